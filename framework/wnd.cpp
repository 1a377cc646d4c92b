/*
 * Ties window handles to CWnd objects through the window's user data, so that one static procedure
 * can serve all the classes registered here. CreateEx hands the object over, WindowProc stores it
 * at WM_NCCREATE and passes messages to HandleMessage, and WM_NCDESTROY or the destructor cuts the
 * tie. The frame icon counts only if it is set before the first registration, which happens once
 * per process.
 */
#include "framework/wnd.h"

namespace {

bool g_classesRegistered = false;
HICON g_frameIcon = nullptr;

WNDCLASSEXW MakeClass(const wchar_t* name, UINT style, HBRUSH background, HICON icon)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = &CWnd::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return wc;
}

}  // namespace

void SetFrameClassIcon(HICON icon)
{
    g_frameIcon = icon;
}

void RegisterFrameworkClasses()
{
    if (g_classesRegistered)
        return;
    g_classesRegistered = true;
    // A system colour becomes a class brush as its index plus one; with a null brush, default
    // processing erases nothing.
    const WNDCLASSEXW classes[] = {
        MakeClass(kFrameWndClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), g_frameIcon),
        MakeClass(kViewWndClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr),
        MakeClass(kPlainWndClass, 0, nullptr, nullptr),
    };
    for (const WNDCLASSEXW& wc : classes)
        ::RegisterClassExW(&wc);
}

bool GetFrameworkClassInfo(const wchar_t* className, WNDCLASSEXW* info)
{
    RegisterFrameworkClasses();
    info->cbSize = sizeof(*info);
    return ::GetClassInfoExW(::GetModuleHandleW(nullptr), className, info) != FALSE;
}

CWnd::~CWnd()
{
    if (hwnd_) {
        // The object goes first: detach it so the window procedure stops
        // reaching it, then let the window go.
        HWND hwnd = hwnd_;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // PostNcDestroy does not run on this path, so an object that deletes itself there is not
        // deleted twice.
        hwnd_ = nullptr;
        ::DestroyWindow(hwnd);
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    // Windows with another procedure may keep anything in their user data, so it is read as a CWnd
    // only after this check.
    if (!hwnd || reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &CWnd::WindowProc)
        return nullptr;
    return reinterpret_cast<CWnd*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId)
{
    RegisterFrameworkClasses();
    HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menuOrId,
                                  ::GetModuleHandleW(nullptr), this);
    // The second test fails when the class has a different procedure, which would never have
    // stored the handle.
    return hwnd != nullptr && hwnd_ == hwnd;
}

bool CWnd::DestroyWindow()
{
    return hwnd_ && ::DestroyWindow(hwnd_);
}

LRESULT CWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means a menu or accelerator command; a control's notification carries its
    // window handle and goes to default processing.
    if (message == WM_COMMAND && lParam == 0 && OnCmdMsg(LOWORD(wParam), nullptr))
        return 0;
    return Default(message, wParam, lParam);
}

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWnd*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // stored yet.
    if (!self)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's frames; the message counts
        // as handled with its default answer.
        result = ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Cleared before PostNcDestroy, which may delete the object: its destructor must not
        // destroy the window again, and nothing below may touch self.
        self->hwnd_ = nullptr;
        self->PostNcDestroy();
    }
    return result;
}

std::wstring WindowText(HWND window)
{
    if (!window)
        return {};
    // One extra place holds the terminator: for "abc" the buffer has 4 characters, the call
    // returns 3, and resize drops the rest.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
