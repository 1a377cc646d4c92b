/*
 * Gives a bar its window, measures and paints its frame parts, and turns mouse input on its
 * gripper into docking actions. The bits in barStyle_ drive most of it: alignment and floating
 * decide orientation, gripper and border, from which InsetsFor derives the space around the
 * content. Measuring adds those insets to the content size, and ContentRect takes them off again
 * when WM_SIZE lays the content out, so both must use the same rule. Dragging and placement live
 * in the frame's CDockLayout, shared by its bars; CreateBar enters the bar there and the
 * destructor takes it out.
 */
#include "framework/control_bar.h"

#include <windowsx.h>
#include <commctrl.h>

#include "framework/dock.h"
#include "framework/frame_wnd.h"
#include "framework/screen_dpi.h"

namespace {

// Frame parts of a bar, in pixels. The gripper is wide enough to be found
// and grabbed without precise pointing.
constexpr int kGripperSize = 11;
constexpr int kBorderSize = 2;

bool g_barClassesRegistered = false;

}  // namespace

void RegisterControlBarClasses()
{
    if (g_barClassesRegistered)
        return;
    // Set before the work and not undone on failure, so registration is tried once per process.
    g_barClassesRegistered = true;

    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const struct {
        const wchar_t* name;
        UINT style;
        // A system colour index plus 1 is accepted by Windows in place of a brush handle; null
        // leaves the background unerased.
        HBRUSH background;
    } classes[] = {
        {kControlBarClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
        {kMiniFrameClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
        {kDragFrameClass, 0, nullptr},
    };
    for (const auto& c : classes) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = c.style;
        wc.lpfnWndProc = &CWnd::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = c.background;
        wc.lpszClassName = c.name;
        ::RegisterClassExW(&wc);
    }
}

DWORD DockSideAlignment(UINT dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
        return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_ALIGN_RIGHT;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_ALIGN_BOTTOM;
    default:
        return 0;
    }
}

UINT DockSideFromAlignment(DWORD align)
{
    // If several alignment bits are set, the first match in the order top, bottom, left, right
    // wins; no bit gives 0.
    if (align & CBRS_ALIGN_TOP)
        return AFX_IDW_DOCKBAR_TOP;
    if (align & CBRS_ALIGN_BOTTOM)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if (align & CBRS_ALIGN_LEFT)
        return AFX_IDW_DOCKBAR_LEFT;
    if (align & CBRS_ALIGN_RIGHT)
        return AFX_IDW_DOCKBAR_RIGHT;
    return 0;
}

//---------------------------------------------------------------------------
// CControlBar

CControlBar::~CControlBar()
{
    // The window first (it may sit in a floating window the layout owns),
    // then the frame's record of the bar.
    if (Handle())
        ::DestroyWindow(Handle());
    // registered_ is set only once AddBar has run, so a bar whose window creation failed is not
    // removed from a layout it never entered.
    if (registered_ && frame_)
        frame_->DockLayout().RemoveBar(this);
}

bool CControlBar::CreateBar(CFrameWnd* frame, DWORD style, UINT id)
{
    // A bar gets one window at a time, and its frame's window must exist first because it becomes
    // the parent.
    if (!frame || !frame->Handle() || Handle())
        return false;
    RegisterControlBarClasses();
    // Set ahead of CreateEx so that a message handled during creation already finds the frame.
    frame_ = frame;
    barStyle_ = style & CBRS_ALL;
    // The caller passes bar bits and window bits in one value. The CBRS_ bits are kept in
    // barStyle_ and must be stripped here, since Windows would read them as window styles. The
    // window starts with no size.
    const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CreateEx(0, kControlBarClass, L"", windowStyle, 0, 0, 0, 0, frame->Handle(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return false;
    frame->DockLayout().AddBar(this);
    registered_ = true;
    return true;
}

UINT CControlBar::ControlId() const
{
    return Handle() ? static_cast<UINT>(::GetDlgCtrlID(Handle())) : 0;
}

void CControlBar::SetBarStyle(DWORD style)
{
    barStyle_ = style & CBRS_ALL;
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

void CControlBar::EnableDocking(DWORD dockStyle)
{
    dockStyle_ = dockStyle & CBRS_ALIGN_ANY;
}

bool CControlBar::IsVisible() const
{
    // Reads the bar's own style bit, not IsWindowVisible, so a bar inside a hidden parent still
    // counts as visible.
    return Handle() && (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool CControlBar::IsHorizontal() const
{
    // A bar with no alignment at all also counts as horizontal.
    return IsFloating() || (barStyle_ & CBRS_ORIENT_HORZ) != 0 || (barStyle_ & CBRS_ALIGN_ANY) == 0;
}

UINT CControlBar::DockSite() const
{
    return frame_ ? frame_->DockLayout().Placement(this).dockSite : 0;
}

void CControlBar::SetCaption(const std::wstring& caption)
{
    if (Handle())
        ::SetWindowTextW(Handle(), caption.c_str());
}

std::wstring CControlBar::Caption() const
{
    if (!Handle())
        return {};
    // GetWindowTextW needs room for the terminator, which the second resize drops: a caption of 4
    // characters takes a buffer of 5 and ends as a string of 4.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void CControlBar::SetPlacementStyle(DWORD alignment, bool floating)
{
    const DWORD old = barStyle_;
    // Replaces the alignment and floating bits and keeps the others, such as gripper and border.
    // The insets depend on these bits, but the change only causes a repaint; the content is laid
    // out again on WM_SIZE.
    barStyle_ =
        (barStyle_ & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (alignment & CBRS_ALIGN_ANY) | (floating ? CBRS_FLOATING : 0);
    if (old != barStyle_ && Handle())
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

int CControlBar::GripperSize() const
{
    return (barStyle_ & CBRS_GRIPPER) && !IsFloating() ? ScaleToScreen(kGripperSize) : 0;
}

UINT CControlBar::BorderEdge() const
{
    if (IsFloating() || !(barStyle_ & CBRS_BORDER_ANY))
        return 0;
    // One etched edge on the side that faces the view.
    if (barStyle_ & CBRS_ALIGN_TOP)
        return BF_BOTTOM;
    if (barStyle_ & CBRS_ALIGN_BOTTOM)
        return BF_TOP;
    if (barStyle_ & CBRS_ALIGN_LEFT)
        return BF_RIGHT;
    if (barStyle_ & CBRS_ALIGN_RIGHT)
        return BF_LEFT;
    return BF_BOTTOM;
}

// Works out the insets for either orientation, including one the bar does not have at present, so
// that a layout can measure it before moving it. For a top-aligned bar with gripper and border,
// padding 1 and no scaling, the horizontal insets are left 1 + 11 = 12, top 1, right 1 and bottom
// 1 + 2 = 3.
RECT CControlBar::InsetsFor(bool horizontal) const
{
    RECT insets{padding_, padding_, padding_, padding_};
    if (horizontal)
        insets.left += GripperSize();
    else
        insets.top += GripperSize();
    UINT edge = BorderEdge();
    // BorderEdge answers for the current side. When the other orientation is asked for, the edge
    // moves to one that fits it: a top-aligned bar has BF_BOTTOM, which becomes BF_RIGHT when
    // measured vertically.
    if (edge && horizontal && edge != BF_TOP && edge != BF_BOTTOM)
        edge = BF_BOTTOM;
    if (edge && !horizontal && edge != BF_LEFT && edge != BF_RIGHT)
        edge = BF_RIGHT;
    switch (edge) {
    case BF_TOP:
        insets.top += ScaleToScreen(kBorderSize);
        break;
    case BF_BOTTOM:
        insets.bottom += ScaleToScreen(kBorderSize);
        break;
    case BF_LEFT:
        insets.left += ScaleToScreen(kBorderSize);
        break;
    case BF_RIGHT:
        insets.right += ScaleToScreen(kBorderSize);
        break;
    default:
        break;
    }
    return insets;
}

SIZE CControlBar::CalcFixedLayout(bool horizontal)
{
    const SIZE content = CalcContentSize(horizontal);
    const RECT insets = InsetsFor(horizontal);
    return {content.cx + insets.left + insets.right, content.cy + insets.top + insets.bottom};
}

SIZE CControlBar::CalcFloatingSize()
{
    const SIZE content = CalcContentSize(true);
    // A floating bar has neither gripper nor border, so only the padding counts. InsetsFor is not
    // used because it would add both while the bar is still docked.
    return {content.cx + 2 * padding_, content.cy + 2 * padding_};
}

RECT CControlBar::ContentRect() const
{
    RECT client{};
    if (Handle())
        ::GetClientRect(Handle(), &client);
    const RECT insets = InsetsFor(IsHorizontal());
    RECT content{client.left + insets.left, client.top + insets.top, client.right - insets.right,
                 client.bottom - insets.bottom};
    // A window smaller than its insets, as at creation, would give a reversed rectangle. With
    // width 0 and insets 12 and 1, left is 12 and right -1; right is raised to 12, leaving an
    // empty width.
    if (content.right < content.left)
        content.right = content.left;
    if (content.bottom < content.top)
        content.bottom = content.top;
    return content;
}

RECT CControlBar::GripperRect() const
{
    RECT grip{};
    // The empty rectangle contains no point, so the mouse handlers need no separate test for a bar
    // that cannot be docked.
    if (!Handle() || GripperSize() == 0 || dockStyle_ == 0)
        return grip;
    ::GetClientRect(Handle(), &grip);
    if (IsHorizontal())
        grip.right = grip.left + GripperSize();
    else
        grip.bottom = grip.top + GripperSize();
    return grip;
}

void CControlBar::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    if (GripperSize()) {
        // Two raised ridges along the gripper strip.
        for (int ridge = 0; ridge < 2; ++ridge) {
            RECT r = client;
            if (IsHorizontal()) {
                // Before scaling, the ridges cover pixels 2 to 5 and 6 to 9 of the 11 in the
                // strip.
                r.left = client.left + 2 + ridge * 4;
                r.right = r.left + 3;
                r.top += 3;
                r.bottom -= 3;
            } else {
                r.top = client.top + 2 + ridge * 4;
                r.bottom = r.top + 3;
                r.left += 3;
                r.right -= 3;
            }
            ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        }
    }
    if (const UINT edge = BorderEdge())
        ::DrawEdge(dc, &client, EDGE_ETCHED, edge);
    // The content is drawn last, over the gripper and the border.
    OnPaintBar(dc);
    ::EndPaint(Handle(), &ps);
}

LRESULT CControlBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    CDockLayout* layout = frame_ ? &frame_->DockLayout() : nullptr;
    // Drags are tracked in screen coordinates. The signed GET_X_LPARAM and GET_Y_LPARAM matter
    // because a captured mouse can be left of or above the bar, where client coordinates are
    // negative.
    const auto screenPoint = [&] {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(Handle(), &pt);
        return pt;
    };
    switch (message) {
    case WM_SYSCOLORCHANGE:
        // Common controls draw with the colours they took when created
        // until they are told of a new scheme.
        for (HWND child = ::GetWindow(Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
        ::InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_COMMAND:
        // Buttons of the bar take the frame's command route.
        if (frame_ && frame_->Handle())
            return ::SendMessageW(frame_->Handle(), WM_COMMAND, wParam, lParam);
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        // `result` goes back to the control only if OnChildNotify claims the notification;
        // otherwise the base class handles it.
        if (OnChildNotify(reinterpret_cast<NMHDR*>(lParam), &result))
            return result;
        break;
    }
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        // The content is placed from the new client size, so resizing the window is enough to lay
        // it out again.
        LayoutContent(ContentRect());
        ::InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_SHOWWINDOW:
        // Whoever shows or hides a bar (ShowWindow on its handle as well as
        // ShowControlBar) changes the frame's layout. lParam 0: the bar's
        // own state changes, not its parent's.
        if (frame_ && lParam == 0 && !IsFloating())
            frame_->DelayRecalcLayout();
        break;
    case WM_WINDOWPOSCHANGED: {
        // SetWindowPos with SWP_SHOWWINDOW or SWP_HIDEWINDOW does the same.
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (frame_ && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && !IsFloating())
            frame_->DelayRecalcLayout();
        break;
    }
    case WM_SETTEXT: {
        // The bar stores its own text first, then a floating window around it gets the same
        // caption.
        const LRESULT result = Default(message, wParam, lParam);
        if (layout) {
            if (HWND floating = layout->FloatingWindow(this))
                ::SetWindowTextW(floating, reinterpret_cast<const wchar_t*>(lParam));
        }
        return result;
    }
    case WM_SETCURSOR:
        // Child windows pass WM_SETCURSOR up to their parent, so wParam is compared to leave their
        // cursors alone.
        if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT) {
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(Handle(), &pt);
            const RECT grip = GripperRect();
            if (::PtInRect(&grip, pt)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT grip = GripperRect();
        if (layout && ::PtInRect(&grip, pt)) {
            layout->BeginDrag(this, Handle(), screenPoint());
            return 0;
        }
        break;
    }
    // Sent only because the bar's class has CS_DBLCLKS; the first click of the pair has already
    // arrived as WM_LBUTTONDOWN and begun a drag.
    case WM_LBUTTONDBLCLK: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT grip = GripperRect();
        if (layout && ::PtInRect(&grip, pt)) {
            layout->ToggleDocking(this);
            return 0;
        }
        break;
    }
    case WM_MOUSEMOVE:
        // The layout serves all the frame's bars, so each handler checks that the drag is its own.
        if (layout && layout->IsDragging(this)) {
            layout->DragTo(screenPoint());
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (layout && layout->IsDragging(this)) {
            layout->EndDrag(screenPoint());
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (layout && layout->IsDragging(this)) {
            layout->CancelDrag();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the drag without docking; a message that names
        // this bar as the new owner is no loss.
        if (layout && layout->IsDragging(this) && reinterpret_cast<HWND>(lParam) != Handle())
            layout->CancelDrag();
        break;
    default:
        break;
    }
    return CWnd::HandleMessage(message, wParam, lParam);
}
