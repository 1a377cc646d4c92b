/*
 * Hosts a dialog template inside a control bar and connects its controls to the frame. Create
 * adapts the template, creates the bar window, then the dialog as its child, and measures the
 * dialog; that size later serves both CalcContentSize and LayoutContent. Clicks and scroll
 * messages travel from DialogProc through HandleDialogMessage to the frame, while OnUpdateCmdUI
 * carries the enabled and checked states back to the controls. Tooltip texts are looked up on
 * demand by control id.
 */
#include "framework/dialog_bar.h"

#include <commctrl.h>

#include <vector>

#include "framework/frame_wnd.h"
#include "framework/resources.h"

namespace {

// A dialog template made fit for a child of the bar: whatever the template
// says, the dialog is a visible control parent without caption or frame.
std::vector<BYTE> ChildTemplate(const void* bytes, DWORD size)
{
    std::vector<BYTE> copy(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size);
    // The style of an extended template occupies bytes 12 to 15, so 16 bytes must be there before
    // either form is read. The empty result makes Create fail.
    if (size < 16)
        return {};
    const auto* words = reinterpret_cast<const WORD*>(copy.data());
    // DLGTEMPLATEEX starts {dlgVer 1, signature 0xFFFF, helpID, exStyle,
    // style}; DLGTEMPLATE starts with the style.
    const size_t styleOffset = (words[0] == 1 && words[1] == 0xFFFF) ? 12 : 0;
    DWORD style = 0;
    memcpy(&style, copy.data() + styleOffset, sizeof(style));
    // Other bits stay, among them DS_SETFONT, which tells the system that font data follows in the
    // template. For example, 0x80C800C0 (popup, caption, system menu, modal frame, font) becomes
    // 0x40 here and 0x50000440 after the next line.
    style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_DISABLED);
    style |= WS_CHILD | WS_VISIBLE | DS_CONTROL;
    memcpy(copy.data() + styleOffset, &style, sizeof(style));
    return copy;
}

bool IsButtonControl(HWND control)
{
    wchar_t name[16] = {};
    ::GetClassNameW(control, name, ARRAYSIZE(name));
    return lstrcmpiW(name, WC_BUTTONW) == 0;
}

}  // namespace

//---------------------------------------------------------------------------
// CDialogItemCmdUI

void CDialogItemCmdUI::Enable(bool on)
{
    CCmdUI::Enable(on);
    // Updates run again and again at idle time, so the window is touched only when its state
    // really changes; this avoids needless repainting.
    if ((::IsWindowEnabled(control_) != FALSE) != on)
        ::EnableWindow(control_, on ? TRUE : FALSE);
}

void CDialogItemCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    // An update handler may call SetCheck for a control of another class; the button messages are
    // kept from it.
    if (IsButtonControl(control_) && ::SendMessageW(control_, BM_GETCHECK, 0, 0) != static_cast<LRESULT>(check))
        ::SendMessageW(control_, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

//---------------------------------------------------------------------------
// CDialogBar

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar()
{
    // The tooltip is a popup, not a child of the bar, so it needs its own call. The dialog is a
    // child and goes with the bar's window.
    if (tooltip_)
        ::DestroyWindow(tooltip_);
    if (Handle())
        ::DestroyWindow(Handle());
}

bool CDialogBar::Create(CFrameWnd* frame, UINT templateId, DWORD style, UINT id)
{
    DWORD size = 0;
    const void* bytes = FindResourceBytes(RT_DIALOG, templateId, &size);
    if (!bytes)
        return false;
    // The template is checked and converted before CreateBar, so a missing or too short one fails
    // without leaving a bar window behind.
    const std::vector<BYTE> dialogTemplate = ChildTemplate(bytes, size);
    if (dialogTemplate.empty())
        return false;
    if (!CreateBar(frame, style, id))
        return false;
    HWND dialog = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                               reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), Handle(),
                                               &CDialogBar::DialogProc, reinterpret_cast<LPARAM>(this));
    if (!dialog)
        return false;
    dialog_ = dialog;
    // A template gives its size in dialog units, which depend on the font; only the created window
    // shows the size in pixels.
    RECT r{};
    ::GetWindowRect(dialog_, &r);
    dialogSize_ = {r.right - r.left, r.bottom - r.top};
    if (style & CBRS_TOOLTIPS)
        CreateTooltips();
    return true;
}

void CDialogBar::CreateTooltips()
{
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog_, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_)
        return;
    for (HWND child = ::GetWindow(dialog_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        // Static controls usually carry the id -1, which reads as 0xFFFF from a template with
        // 16-bit ids. Such controls have no command to take a tip from.
        if (id == 0 || id == 0xFFFF || id == -1)
            continue;
        TOOLINFOW info{};
        // The shorter structure size is accepted by common controls before version 6 as well,
        // which reject the full one.
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        // The tool is identified by its window handle, and the tooltip watches the control's mouse
        // messages itself, so nobody has to relay them.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = dialog_;
        info.uId = reinterpret_cast<UINT_PTR>(child);
        // Makes the tooltip ask dialog_ for the text with TTN_GETDISPINFOW, which OnControlNotify
        // answers.
        info.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

LRESULT CDialogBar::NotifyFrame(HWND control, UINT code) const
{
    if (!Frame() || !Frame()->Handle())
        return 0;
    NMHDR header{};
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(control));
    header.code = code;
    // The send is synchronous, so the header may live on the stack; a receiver must not keep the
    // pointer.
    return ::SendMessageW(Frame()->Handle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CDialogBar::OnHScroll(UINT code, UINT position, HWND control)
{
    if (Frame() && Frame()->Handle())
        ::SendMessageW(Frame()->Handle(), WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control));
}

void CDialogBar::OnVScroll(UINT code, UINT position, HWND control)
{
    if (Frame() && Frame()->Handle())
        ::SendMessageW(Frame()->Handle(), WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control));
}

// BN_CLICKED is 0, the same code a message without a control may carry, so the code alone can't
// identify a click and the handle is tested too.
void CDialogBar::OnControlCommand(UINT id, UINT code, HWND control)
{
    // Only clicks are commands; Enter and Escape in the dialog (no control)
    // and other notifications stay here.
    if (code == BN_CLICKED && control && Frame() && Frame()->Handle())
        ::SendMessageW(Frame()->Handle(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

bool CDialogBar::OnControlNotify(NMHDR* header, LRESULT* result)
{
    if (header && header->code == TTN_GETDISPINFOW && header->hwndFrom == tooltip_) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // idFrom holds the control's window handle, not its id, because the tools were added with
        // TTF_IDISHWND.
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
        // The tooltip reads the text after this method has returned, so it is kept in a member; a
        // local string would leave a dangling pointer.
        tipBuffer_ = LoadCommandTip(id);
        info->lpszText = tipBuffer_.data();
        info->hinst = nullptr;
        *result = 0;
        return true;
    }
    return false;
}

INT_PTR CALLBACK CDialogBar::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialogBar* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialogBar*>(lParam);
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        if (self)
            self->dialog_ = dialog;
        // The bar must not take the focus from the view when it appears.
        return FALSE;
    }
    self = reinterpret_cast<CDialogBar*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self)
        return FALSE;
    try {
        return self->HandleDialogMessage(message, wParam, lParam);
    } catch (...) {
        // Nothing unwinds into the dialog manager.
        return FALSE;
    }
}

INT_PTR CDialogBar::HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_COMMAND:
        OnControlCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        LRESULT result = 0;
        // For WM_NOTIFY the dialog procedure's return value only says whether the message was
        // handled; the sender gets the actual result from DWLP_MSGRESULT.
        if (OnControlNotify(reinterpret_cast<NMHDR*>(lParam), &result)) {
            ::SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, result);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target)
{
    if (!dialog_ || !target)
        return;
    for (HWND child = ::GetWindow(dialog_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id == 0 || id == 0xFFFF || id == -1)
            continue;
        CDialogItemCmdUI ui(child, static_cast<UINT>(id));
        // The handler found along the frame's route calls Enable or SetCheck on ui, which acts on
        // this child at once.
        target->OnCmdMsg(static_cast<UINT>(id), &ui);
    }
}

bool CDialogBar::PreTranslateMessage(MSG* msg)
{
    if (!dialog_ || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return false;
    if (msg->hwnd != dialog_ && !::IsChild(dialog_, msg->hwnd))
        return false;
    // The frame's shortcuts first, then the dialog's own keys (Tab, arrows);
    // but what is typed into a text field is the field's, unless Ctrl or Alt
    // is held: letters, digits, Delete and the arrows are hotkeys elsewhere.
    wchar_t className[16] = L"";
    ::GetClassNameW(msg->hwnd, className, ARRAYSIZE(className));
    // GetKeyState is negative while a key is down. Delete in an edit control therefore skips the
    // frame, while Ctrl+S there is offered to the frame first.
    const bool typing = lstrcmpiW(className, L"Edit") == 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
                        ::GetKeyState(VK_MENU) >= 0 && msg->message != WM_SYSKEYDOWN && msg->message != WM_SYSKEYUP;
    if (!typing && Frame() && Frame()->PreTranslateMessage(msg))
        return true;
    // IsDialogMessageW dispatches what it processes, so returning true also keeps the message from
    // being dispatched twice.
    return ::IsDialogMessageW(dialog_, msg) != FALSE;
}

SIZE CDialogBar::CalcContentSize(bool /*horizontal*/)
{
    return dialogSize_;
}

void CDialogBar::LayoutContent(const RECT& content)
{
    // Only the origin of content is used: the dialog keeps its measured size and is not stretched.
    // dialog_ is still null while CreateBar runs.
    if (dialog_)
        ::SetWindowPos(dialog_, nullptr, content.left, content.top, dialogSize_.cx, dialogSize_.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}
