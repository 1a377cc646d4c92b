#include "framework/frame_wnd.h"

#include <algorithm>

#include "framework/app_base.h"
#include "framework/control_bar.h"
#include "framework/dock.h"
#include "framework/resources.h"
#include "framework/screen_dpi.h"
#include "framework/unique_handle.h"

CFrameWnd::CFrameWnd() = default;

// The bars' floating windows go with the layout; the bars themselves are
// members of the derived frame or the program's and are gone by now, or are
// told that their frame went first.
CFrameWnd::~CFrameWnd() = default;

CDockLayout& CFrameWnd::DockLayout()
{
    if (!dockLayout_)
        dockLayout_ = std::make_unique<CDockLayout>(this);
    return *dockLayout_;
}

bool CFrameWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent,
                       const wchar_t* menuName, DWORD exStyle, CCreateContext* /*context*/)
{
    const bool useDefault = rect.left == static_cast<LONG>(CW_USEDEFAULT);
    CREATESTRUCTW cs{};
    cs.lpszClass = className;
    cs.lpszName = title;
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = exStyle;
    cs.x = useDefault ? CW_USEDEFAULT : rect.left;
    cs.y = useDefault ? CW_USEDEFAULT : rect.top;
    cs.cx = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.hwndParent = parent ? parent->Handle() : nullptr;
    cs.hInstance = ::GetModuleHandleW(nullptr);
    if (!PreCreateWindow(cs))
        return false;

    // The menu is the window's once it exists; until then it is ours.
    UniqueMenu menu;
    if (menuName)
        menu.Reset(LoadResMenu(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(menuName))));
    if (!CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                  cs.hwndParent, menu.Get()))
        return false;
    menu.Release();
    return true;
}

void CFrameWnd::DelayRecalcLayout()
{
    // The layout waits for the next idle time. A command sent from another
    // thread or process does not pass through the message loop, so nothing
    // would bring that idle time: an empty posted message does.
    if (!layoutPending_ && Handle())
        ::PostMessageW(Handle(), WM_NULL, 0, 0);
    layoutPending_ = true;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = kFrameWndClass;
    return true;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->newViewClass || !context->newViewClass->createObject)
        return nullptr;
    CView* view = context->newViewClass->createObject();
    if (!view)
        return nullptr;
    if (!view->Create(this, id)) {
        delete view;
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* view, bool /*notify*/)
{
    activeView_ = view;
    if (view && Handle() && ::GetFocus() == Handle())
        ::SetFocus(view->Handle());
}

RECT CFrameWnd::ViewArea()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    if (!dockLayout_)
        return client;
    return dockLayout_->Layout(client, false);
}

void CFrameWnd::RecalcLayout()
{
    if (!Handle() || inLayout_)
        return;
    inLayout_ = true;
    layoutPending_ = false;
    if (dockLayout_) {
        RECT client{};
        ::GetClientRect(Handle(), &client);
        dockLayout_->Layout(client, true);
    }
    if (HWND view = ::GetDlgItem(Handle(), AFX_IDW_PANE_FIRST)) {
        const RECT area = ViewArea();
        ::SetWindowPos(view, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    inLayout_ = false;
}

void CFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (!info || !dockLayout_ || !Handle())
        return;
    // The frame is never made so small that a shown bar is cut off; the
    // picture keeps a little room too.
    const int viewMinimum = ScaleToScreen(kMinimumViewSize);
    const SIZE client = dockLayout_->MinimumClientSize(SIZE{viewMinimum, viewMinimum});
    RECT window{0, 0, client.cx, client.cy};
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_EXSTYLE));
    if (!::AdjustWindowRectEx(&window, style, ::GetMenu(Handle()) != nullptr, exStyle))
        return;
    info->ptMinTrackSize.x = std::max(info->ptMinTrackSize.x, window.right - window.left);
    info->ptMinTrackSize.y = std::max(info->ptMinTrackSize.y, window.bottom - window.top);
}

bool CFrameWnd::OnCmdMsg(UINT id, CCmdUI* ui)
{
    if (activeView_ && activeView_->OnCmdMsg(id, ui))
        return true;
    if (HandleOwnCommand(id, ui))
        return true;
    if (OnBarCommand(id, ui))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, ui);
}

bool CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (accelerators_ && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorW(Handle(), accelerators_, msg) != 0;
    return false;
}

void CFrameWnd::UpdateMenuItems(HMENU popup)
{
    const int count = ::GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        const UINT id = ::GetMenuItemID(popup, position);
        if (id == 0 || id == static_cast<UINT>(-1))  // separator or sub-menu
            continue;
        CMenuCmdUI ui(popup, static_cast<UINT>(position), id);
        if (!OnCmdMsg(id, &ui))
            ui.Enable(false);
    }
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    // The status bar tells what the highlighted command does; sub-menus and
    // separators leave it empty, and a closed menu gives the program's note
    // back.
    const bool closed = flags == 0xFFFF && !menu;
    if (closed) {
        EndPrompt();
        return;
    }
    const bool command = !(flags & (MF_POPUP | MF_SEPARATOR)) && item != 0;
    ShowPrompt(command ? LoadCommandPrompt(item) : std::wstring());
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

LRESULT CFrameWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam)) == -1 ? -1 : 0;
    case WM_SIZE:
        Default(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED)
            RecalcLayout();
        return 0;
    case WM_SYSCOLORCHANGE:
        // Only top-level windows hear of a new colour scheme; every bar,
        // docked or floating, learns of it here.
        Default(message, wParam, lParam);
        if (dockLayout_)
            for (CControlBar* bar : dockLayout_->Bars())
                if (bar->Handle())
                    ::SendMessageW(bar->Handle(), WM_SYSCOLORCHANGE, wParam, lParam);
        ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case WM_GETMINMAXINFO:
        Default(message, wParam, lParam);
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SETFOCUS:
        if (activeView_ && activeView_->Handle()) {
            ::SetFocus(activeView_->Handle());
            return 0;
        }
        break;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lParam))
            UpdateMenuItems(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_COMMAND:
        // Menus, accelerators and controls that send commands (lParam is
        // the control) all take the same route.
        if (HIWORD(wParam) <= 1 || lParam != 0) {
            if (OnCmdMsg(LOWORD(wParam), nullptr))
                return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (header && OnNotifyMsg(static_cast<UINT>(header->idFrom), header, &result))
            return result;
        break;
    }
    case WM_CLOSE:
        OnClose();
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->MainWindow() == this) {
        app->SetMainWindow(nullptr);
        ::PostQuitMessage(0);
    }
    delete this;
}

//---------------------------------------------------------------------------
// CView

bool CView::Create(CFrameWnd* frame, UINT id)
{
    frame_ = frame;
    RECT area{};
    ::GetClientRect(frame->Handle(), &area);
    return CreateEx(0, kViewWndClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, area.right, area.bottom,
                    frame->Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

LRESULT CView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(Handle(), &ps);
        OnDraw(dc);
        ::EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // Clicking the view activates the frame, as for any child window.
        break;
    default:
        break;
    }
    return CWnd::HandleMessage(message, wParam, lParam);
}
