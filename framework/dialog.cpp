/*
 * Runs a dialog template as a modal window and moves values between its controls and C++
 * variables. DoModal passes `this` as the init parameter, DialogProc keeps it in the window's
 * DWLP_USER slot, and Dispatch then turns messages into calls of the virtual handlers. hwnd_ is
 * set on WM_INITDIALOG and cleared when the modal call returns; UpdateData and EndDialog do
 * nothing without it. The DDX functions get their control from ExchangeControl, so after one
 * failure the rest of a pass does nothing.
 */
#include "framework/dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>

#include "framework/app_base.h"
#include "framework/modal_loop.h"
#include "framework/resources.h"
#include "framework/wnd.h"

//---------------------------------------------------------------------------
// Data exchange

void CDataExchange::Fail(int id)
{
    // Set before the focus moves; from here on Store() is false and ExchangeControl returns null,
    // so failedControl_ keeps the first failing id of a pass made of DDX calls.
    failed_ = true;
    failedControl_ = id;
    if (HWND control = ::GetDlgItem(dialog_, id)) {
        ::SetFocus(control);
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

namespace {

// The control an exchange works on; null when an earlier exchange failed
// or the dialog has no control `id` (which fails the exchange).
HWND ExchangeControl(CDataExchange& dx, int id)
{
    if (dx.Failed())
        return nullptr;
    HWND control = ::GetDlgItem(dx.Dialog(), id);
    if (!control)
        dx.Fail(id);
    return control;
}

}  // namespace

void DDX_Text(CDataExchange& dx, int id, std::wstring& value)
{
    HWND control = ExchangeControl(dx, id);
    if (!control)
        return;
    if (!dx.SaveAndValidate())
        ::SetWindowTextW(control, value.c_str());
    else if (dx.Store())
        value = WindowText(control);
}

void DDX_Text(CDataExchange& dx, int id, int& value)
{
    HWND control = ExchangeControl(dx, id);
    if (!control)
        return;
    if (!dx.SaveAndValidate()) {
        ::SetWindowTextW(control, std::to_wstring(value).c_str());
        return;
    }
    const std::wstring text = WindowText(control);
    const wchar_t* begin = text.c_str();
    // Skipping the spaces here makes blank text fail: for "   " both begin and end stop at the
    // terminator. Without it, the loop after wcstol would move end past begin and the blanks would
    // pass as 0.
    while (*begin == L' ')
        ++begin;
    wchar_t* end = nullptr;
    errno = 0;
    const long number = std::wcstol(begin, &end, 10);
    while (end && *end == L' ')
        ++end;
    // "12 " passes as 12, while "12a" leaves end at the 'a' and fails. long has 32 bits on
    // Windows, so 3000000000 is caught by ERANGE, which is why errno is cleared before the call.
    if (end == begin || !end || *end != L'\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        dx.Fail(id);
        return;
    }
    if (dx.Store())
        value = static_cast<int>(number);
}

void DDX_Check(CDataExchange& dx, int id, int& state)
{
    HWND control = ExchangeControl(dx, id);
    if (!control)
        return;
    if (!dx.SaveAndValidate())
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    else if (dx.Store())
        state = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
}

// -1 works both ways: CB_SETCURSEL with -1 clears the selection, and CB_GETCURSEL returns CB_ERR,
// which is -1, when nothing is selected.
void DDX_CBIndex(CDataExchange& dx, int id, int& index)
{
    HWND control = ExchangeControl(dx, id);
    if (!control)
        return;
    if (!dx.SaveAndValidate())
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else if (dx.Store())
        index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
}

//---------------------------------------------------------------------------
// CDialog

namespace {

// Puts a dialog over the middle of its owner (of the work area when it has
// no visible owner), inside the work area of the owner's monitor. A user
// who works with a magnified screen looks at the program's window; a box
// that comes up in a corner of the screen may go unseen there.
void CentreOnOwner(HWND dialog)
{
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT work = monitor.rcWork;
    RECT around = work;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &around);
    RECT box{};
    ::GetWindowRect(dialog, &box);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    // An owner from 100 to 900 and a box 300 wide give x = 100 + (800 - 300) / 2 = 350. The result
    // can fall outside the work area when the owner lies near an edge, hence the clamping below.
    LONG x = around.left + (around.right - around.left - width) / 2;
    LONG y = around.top + (around.bottom - around.top - height) / 2;
    // Inside the work area; a box larger than it keeps its top-left corner
    // on the screen.
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

INT_PTR CDialog::DoModal()
{
    DWORD size = 0;
    const void* bytes = FindResourceBytes(RT_DIALOG, templateId_, &size);
    // A set hwnd_ means this object is already running a dialog; a second run would overwrite the
    // handle.
    if (!bytes || hwnd_)
        return -1;
    // Controls of these classes must be registered before the template is instantiated, or
    // creating the dialog fails.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    HWND owner = parent_ ? parent_->Handle() : nullptr;
    if (!owner) {
        if (CWinApp* app = AfxGetApp(); app && app->MainWindow())
            owner = app->MainWindow()->Handle();
    }
    ModalLoopScope modal;
    const INT_PTR result =
        ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), static_cast<const DLGTEMPLATE*>(bytes), owner,
                                  &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // The window is gone by now. Clearing the handle lets the object run again, and callers read
    // results from members, not from controls.
    hwnd_ = nullptr;
    return result;
}

void CDialog::SetItemText(int id, const std::wstring& text) const
{
    if (HWND control = GetDlgItem(id))
        ::SetWindowTextW(control, text.c_str());
}

std::wstring CDialog::GetItemText(int id) const
{
    return WindowText(GetDlgItem(id));
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    if (!hwnd_)
        return false;
    if (saveAndValidate) {
        // DoDataExchange runs twice on a save: first with Store() false, to find failures, then to
        // write. An override that assigns members directly must test Store() itself, or the
        // checking pass would already change them.
        CDataExchange check(hwnd_, true, true);
        DoDataExchange(check);
        if (check.Failed())
            return false;
    }
    CDataExchange dx(hwnd_, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CDialog::EndDialog(INT_PTR result)
{
    // The system only marks the dialog as ended; the window goes after the current handler
    // returns, so hwnd_ and the controls can still be used for the rest of that handler.
    if (hwnd_)
        ::EndDialog(hwnd_, result);
}

BOOL CDialog::OnInitDialog()
{
    // An override that doesn't call this base version has to fill the controls itself.
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::OnCommand(UINT id, UINT /*code*/, HWND /*control*/)
{
    return OnCmdMsg(id, nullptr);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        if (self)
            self->hwnd_ = dialog;
    } else {
        // Null for messages such as WM_SETFONT that arrive before WM_INITDIALOG; those get the
        // default handling.
        self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    }
    if (!self)
        return FALSE;
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (...) {
        // Nothing unwinds into the dialog manager; a failing start closes
        // the dialog as cancelled.
        if (message == WM_INITDIALOG)
            ::EndDialog(dialog, IDCANCEL);
        return FALSE;
    }
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Taken before OnInitDialog so that a move made there shows up as a changed top-left
        // corner; a change of size alone still gets the dialog centred, with its new size.
        RECT before{};
        ::GetWindowRect(hwnd_, &before);
        const BOOL result = OnInitDialog();
        // A dialog that placed itself stays where it put itself, as does
        // one whose template asks for absolute screen coordinates.
        RECT after{};
        ::GetWindowRect(hwnd_, &after);
        const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
        if (after.left == before.left && after.top == before.top && !(style & (WS_CHILD | DS_ABSALIGN)))
            CentreOnOwner(hwnd_);
        return result;
    }
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return OnCommand(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    }
    default: {
        INT_PTR result = 0;
        if (HandleMessage(message, wParam, lParam, &result))
            return result;
        return FALSE;
    }
    }
}
