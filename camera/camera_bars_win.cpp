/*
 * Gives the labelled trackbars of a dialog bar a live value text and a double-click reset, and
 * turns held toolbar buttons into start and stop calls for the zoom. Creating the bar pairs labels
 * with sliders, makes the value texts and subclasses the sliders; the pairs in `parts_` then serve
 * the later lookups. A movement refreshes the value text and notifies the frame, while a
 * double-click on slider or label arrives as a command and leaves as a reset notification. The
 * subclass holds pointers into `parts_`, so that vector must not grow or move after creation.
 */
#include "camera/camera_bars_win.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "camera/camera_commands_win.h"
#include "framework/accessible_slider_win.h"

//---------------------------------------------------------------------------
// Slider bars

namespace {

// Window property under which a subclassed trackbar carries the pointer to its SliderParts; the
// static SliderProc has no other way to reach them.
constexpr wchar_t kPartsProperty[] = L"OrvelSliderBar";

bool IsTrackbar(HWND window)
{
    wchar_t name[32] = L"";
    ::GetClassNameW(window, name, ARRAYSIZE(name));
    return lstrcmpiW(name, TRACKBAR_CLASSW) == 0;
}

bool IsStatic(HWND window)
{
    wchar_t name[32] = L"";
    ::GetClassNameW(window, name, ARRAYSIZE(name));
    return lstrcmpiW(name, L"Static") == 0;
}

}  // namespace

CMyDialogBarVideoSliders::~CMyDialogBarVideoSliders()
{
    // The properties point into `parts_`, which is about to be freed, so trackbars that still
    // exist get their own procedure back. One that was destroyed earlier has a null `sliderProc`
    // and is skipped.
    for (const SliderParts& p : parts_)
        if (p.sliderProc && ::IsWindow(p.slider)) {
            ::SetWindowLongPtrW(p.slider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(p.sliderProc));
            ::RemovePropW(p.slider, kPartsProperty);
        }
}

bool CMyDialogBarVideoSliders::Create(CFrameWnd* frame, UINT templateId, DWORD style, UINT id)
{
    if (!CDialogBar::Create(frame, templateId, style, id))
        return false;
    AddValueDisplays();
    return true;
}

void CMyDialogBarVideoSliders::AddValueDisplays()
{
    HWND dialog = DialogHandle();
    if (!dialog)
        return;
    // Every trackbar whose label comes just before it: the label gives up
    // the right third of its line to the value, which follows the slider in
    // the tab order, so a screen reader still names the slider by its label.
    std::vector<std::pair<HWND, HWND>> labelled;
    // The pairs are gathered before any value text exists: the texts are Statics placed right
    // after a slider, and would otherwise be taken for the label of a trackbar that follows.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        HWND previous = ::GetWindow(child, GW_HWNDPREV);
        if (IsTrackbar(child) && previous && IsStatic(previous))
            labelled.emplace_back(previous, child);
    }
    parts_.reserve(labelled.size());
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
    for (const auto& [label, slider] : labelled) {
        RECT line{};
        ::GetWindowRect(label, &line);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&line), 2);
        const int width = line.right - line.left;
        // A label 90 pixels wide keeps 60, and the value gets the 30 up to the old right edge.
        const int valueWidth = width / 3;
        ::SetWindowPos(label, nullptr, 0, 0, width - valueWidth, line.bottom - line.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        HWND value =
            ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_NOPREFIX,
                              line.right - valueWidth, line.top, valueWidth, line.bottom - line.top, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), ::GetModuleHandleW(nullptr), nullptr);
        // Without a value text the slider gets no entry: it is not subclassed, and PartsOf finds
        // nothing for it.
        if (!value)
            continue;
        ::SendMessageW(value, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SetWindowPos(value, slider, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The label takes clicks, so that a double-click on it arrives.
        ::SetWindowLongW(label, GWL_STYLE, ::GetWindowLongW(label, GWL_STYLE) | SS_NOTIFY);
        parts_.push_back({slider, label, value});
    }
    // Subclassed once the vector no longer moves: the property points into it.
    for (SliderParts& p : parts_) {
        // A trackbar's own accessible object knows no label; ours speaks
        // the label's text. Installed first, so that it stays below our
        // subclass and outlasts its removal.
        InstallSliderAccessible(p.slider, p.label);
        ::SetPropW(p.slider, kPartsProperty, reinterpret_cast<HANDLE>(&p));
        p.sliderProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            p.slider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMyDialogBarVideoSliders::SliderProc)));
        ShowValue(p.slider);
    }
}

LRESULT CALLBACK CMyDialogBarVideoSliders::SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* p = static_cast<SliderParts*>(::GetPropW(slider, kPartsProperty));
    // Also covers messages that arrive before AddValueDisplays has stored the previous procedure.
    if (!p || !p->sliderProc)
        return ::DefWindowProcW(slider, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Copied first, because the field is cleared before the trackbar gets its last message;
        // the null tells the destructor to leave this window alone.
        const WNDPROC original = p->sliderProc;
        ::SetWindowLongPtrW(slider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        ::RemovePropW(slider, kPartsProperty);
        p->sliderProc = nullptr;
        return ::CallWindowProcW(original, slider, message, wParam, lParam);
    }
    // The trackbar class has no double-clicks of its own: a second press
    // within the system's double-click time and distance is one.
    bool doubleClick = message == WM_LBUTTONDBLCLK;
    if (message == WM_LBUTTONDOWN) {
        const DWORD now = static_cast<DWORD>(::GetMessageTime());
        // The casts through short keep coordinates left of or above the client area negative.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
        // ms. The system's width and height span the whole rectangle, so half is allowed on either
        // side: 4 gives 2 pixels.
        doubleClick = p->pressPending && now - p->lastPressTime <= ::GetDoubleClickTime() &&
                      std::abs(at.x - p->lastPressPoint.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(at.y - p->lastPressPoint.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // A completed double-click leaves no press pending, so a quick third press starts a new
        // pair instead of counting as another double-click.
        p->pressPending = !doubleClick;
        p->lastPressTime = now;
        p->lastPressPoint = at;
    }
    // Sent in the form a label's own double-click has, so OnControlCommand handles both. The
    // trackbar never sees this press and so does not move its thumb.
    if (doubleClick) {
        ::SendMessageW(::GetParent(slider), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(slider), STN_DBLCLK),
                       reinterpret_cast<LPARAM>(slider));
        return 0;
    }
    return ::CallWindowProcW(p->sliderProc, slider, message, wParam, lParam);
}

// Accepts the slider or its label, but not the value text; null when neither matches.
const CMyDialogBarVideoSliders::SliderParts* CMyDialogBarVideoSliders::PartsOf(HWND window) const
{
    for (const SliderParts& p : parts_)
        if (p.slider == window || p.label == window)
            return &p;
    return nullptr;
}

void CMyDialogBarVideoSliders::ShowValue(HWND slider) const
{
    const SliderParts* p = PartsOf(slider);
    if (!p || !p->value)
        return;
    const std::wstring text = std::to_wstring(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    ::SetWindowTextW(p->value, text.c_str());
}

HWND CMyDialogBarVideoSliders::ValueDisplay(int sliderId) const
{
    // An unknown id yields a null window, which matches no entry.
    const SliderParts* p = PartsOf(GetDlgItem(sliderId));
    return p ? p->value : nullptr;
}

void CMyDialogBarVideoSliders::OnUpdateCmdUI(CFrameWnd* target)
{
    // The base class goes first, so that the value texts copy the state the sliders have after the
    // update.
    CDialogBar::OnUpdateCmdUI(target);
    // A value is greyed with its slider.
    for (const SliderParts& p : parts_) {
        const bool enabled = ::IsWindowEnabled(p.slider) != FALSE;
        // Touches the window only on a change, which spares needless repaints.
        if ((::IsWindowEnabled(p.value) != FALSE) != enabled)
            ::EnableWindow(p.value, enabled);
    }
}

void CMyDialogBarVideoSliders::OnControlCommand(UINT id, UINT code, HWND control)
{
    if (code == STN_DBLCLK) {
        if (const SliderParts* p = PartsOf(control)) {
            // The slider is passed on even when the label was clicked, so the receiver deals with
            // sliders only.
            NotifyFrame(p->slider, kSliderResetCode);
            return;
        }
    }
    CDialogBar::OnControlCommand(id, code, control);
}

// The position is set last because a trackbar clamps it to the range in force; the old range could
// cut it short. Only that last message redraws. A line size of 2 gives a page of 10.
void CMyDialogBarVideoSliders::InitSlider(int id, int position, int minimum, int maximum, int lineSize) const
{
    HWND slider = GetDlgItem(id);
    if (!slider)
        return;
    ::SendMessageW(slider, TBM_SETRANGEMIN, FALSE, minimum);
    ::SendMessageW(slider, TBM_SETRANGEMAX, FALSE, maximum);
    ::SendMessageW(slider, TBM_SETPAGESIZE, 0, 5 * lineSize);
    ::SendMessageW(slider, TBM_SETLINESIZE, 0, lineSize);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
    ShowValue(slider);
}

void CMyDialogBarVideoSliders::SetSliderPos(int id, int position) const
{
    if (HWND slider = GetDlgItem(id)) {
        ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
        // A trackbar sends no scroll message for a position set by program, so the text is
        // refreshed here, and the frame is not notified.
        ShowValue(slider);
    }
}

int CMyDialogBarVideoSliders::GetSliderPos(int id) const
{
    HWND slider = GetDlgItem(id);
    // A missing slider reads as 0, which callers cannot tell from a real position of 0.
    return slider ? static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0)) : 0;
}

void CMyDialogBarVideoSliders::OnHScroll(UINT /*code*/, UINT /*position*/, HWND control)
{
    if (!control)
        return;
    // The text is updated before the frame is told, so it already shows the new position while the
    // notification is handled.
    ShowValue(control);
    NotifyFrame(control, kSliderMovedCode);
}

//---------------------------------------------------------------------------
// Camera toolbar

void CMyToolBar::OnButtonPressed(UINT id)
{
    // Remembered even without a zoom target, so HeldButton still reports the button.
    heldCommand_ = id;
    if (zoomTarget_)
        zoomTarget_->ZoomMotion(id, false);
}

void CMyToolBar::OnButtonReleased(UINT /*id*/)
{
    // Ends the motion of the remembered button, not of the id passed in, so that what was started
    // is what stops. A release with no press before it does nothing.
    if (zoomTarget_ && heldCommand_)
        zoomTarget_->ZoomMotion(heldCommand_, true);
    heldCommand_ = 0;
}
