// keyhook_test_focus_window <report window>: a visible window that takes
// the keyboard focus and reports every keyboard message it receives to the
// report window. It does not link the hook library: the system maps the
// library into it while the hook is installed, as into any program. Ends on
// WM_CLOSE, when the report window is gone, or after two minutes.
#include <windows.h>

#include <cstdlib>

#include "tests/keyhook/keyhook_test_messages.h"

namespace {

HWND reportWindow = nullptr;
constexpr UINT_PTR kWatchTimer = 1;
constexpr DWORD kLifetimeMs = 120000;
DWORD started = 0;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        ::PostMessageW(reportWindow, keyhook_test::kFocusWindowKeyDown, wParam, lParam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        ::PostMessageW(reportWindow, keyhook_test::kFocusWindowKeyUp, wParam, lParam);
        return 0;
    case WM_TIMER:
        if (!::IsWindow(reportWindow) || ::GetTickCount() - started > kLifetimeMs)
            ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    reportWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[1], nullptr, 0)));
    started = ::GetTickCount();

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrvelKeyhookTestFocus";
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    if (!::RegisterClassW(&windowClass))
        return 3;
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"keyhook focus window", WS_OVERLAPPEDWINDOW, 100,
                                    100, 320, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr)
        return 4;
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::SetFocus(window);
    ::SetTimer(window, kWatchTimer, 250, nullptr);
    ::PostMessageW(reportWindow, keyhook_test::kFocusWindowReady, reinterpret_cast<WPARAM>(window), 0);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    return 0;
}
