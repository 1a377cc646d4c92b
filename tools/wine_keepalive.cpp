// Keeps the Wine desktop alive between test programs: a message-only window
// and a message loop. The first argument names a file created once the
// window exists, so the test script knows when to go on.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    HWND window = ::CreateWindowW(L"STATIC", L"keepalive", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!window)
        return 1;
    if (argc > 1) {
        if (FILE* ready = _wfopen(argv[1], L"w"))
            fclose(ready);
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    return 0;
}
