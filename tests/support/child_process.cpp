/*
 * Runs a child program under the control of one object. Start launches it and polls a finder
 * supplied by the caller until a window turns up, Stop posts WM_CLOSE and collects the exit code,
 * and Kill terminates it. The process handle is the state they share: Stop and Kill act only while
 * it is held and release it afterwards. The two free functions search by process and window class,
 * so a finder can be built from them.
 */
#include "tests/support/child_process.h"

#include <cwchar>
#include <utility>

namespace testing_support {

namespace {

constexpr DWORD kKillWaitMs = 20000;

struct WindowSearch {
    DWORD processId;
    const std::wstring* windowClass;
    HWND found;
};

BOOL CALLBACK FindOwnWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, ARRAYSIZE(name));
    if (processId == search.processId && _wcsicmp(name, search.windowClass->c_str()) == 0) {
        search.found = window;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindTopLevelWindowOf(DWORD processId, const std::wstring& windowClass)
{
    WindowSearch search = {processId, &windowClass, nullptr};
    ::EnumWindows(FindOwnWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMessageWindowOf(DWORD processId, const wchar_t* windowClass)
{
    // Each hit becomes the starting point of the next search, so the loop passes over windows of
    // this class that belong to other processes.
    for (HWND window = nullptr; (window = ::FindWindowExW(HWND_MESSAGE, window, windowClass, nullptr));) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            return window;
    }
    return nullptr;
}

WindowedChildProcess::~WindowedChildProcess()
{
    if (process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT)
        Kill();
}

bool WindowedChildProcess::Start(const std::wstring& executable, const std::wstring& arguments, WindowFinder find,
                                 DWORD timeoutMs)
{
    // The quotes keep a path with spaces together as the program's first argument.
    std::wstring commandLine = L"\"" + executable + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info))
        return false;
    ::CloseHandle(info.hThread);
    process_.Reset(info.hProcess);
    processId_ = info.dwProcessId;
    exitCode_.reset();
    const DWORD start = ::GetTickCount();
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (::GetTickCount() - start < timeoutMs) {
        if ((window_ = find(processId_)))
            return true;
        // This wait is also the 20 ms pause between two polls.
        if (::WaitForSingleObject(process_.Get(), 20) != WAIT_TIMEOUT)
            return false;  // ended before its window came up
    }
    return false;
}

std::optional<DWORD> WindowedChildProcess::Stop(DWORD timeoutMs)
{
    if (!process_)
        return exitCode_;
    if (window_)
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
    // After a timeout the handle and window are kept, so Stop can be repeated or Kill called.
    if (::WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process_.Get(), &exitCode);
    exitCode_ = exitCode;
    process_.Reset();
    window_ = nullptr;
    return exitCode_;
}

void WindowedChildProcess::Kill()
{
    if (!process_)
        return;
    ::TerminateProcess(process_.Get(), 1);
    ::WaitForSingleObject(process_.Get(), kKillWaitMs);
    // exitCode_ stays empty here, so a Stop after Kill returns nullopt.
    process_.Reset();
    window_ = nullptr;
}

}  // namespace testing_support
