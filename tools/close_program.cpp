// Closes a running Orvel Studio as a user would (WM_CLOSE to its frame) and
// waits until the process has ended. Used by the run command after its
// screenshot. Exit code: the program's, or 2 when no program was found,
// 3 when it did not end in time.
#include <windows.h>

int wmain()
{
    HWND frame = ::FindWindowW(L"OrvelFrameWnd", nullptr);
    if (!frame)
        return 2;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(frame, &processId);
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    if (!process)
        return 0;
    DWORD code = 3;
    if (::WaitForSingleObject(process, 30000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process, &code);
    ::CloseHandle(process);
    return static_cast<int>(code);
}
