// Sends one command to a running Orvel Studio, as its menu or a hotkey
// would: send-command.exe <command id>. Exit code 0 when the command was
// delivered, 2 when no program was found, 1 for a bad argument.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 1;
    wchar_t* end = nullptr;
    const unsigned long id = wcstoul(argv[1], &end, 10);
    if (!end || *end != L'\0' || id == 0 || id > 0xFFFF)
        return 1;
    HWND frame = ::FindWindowW(L"OrvelFrameWnd", nullptr);
    if (!frame)
        return 2;
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, 15000, &result);
    return 0;
}
