// A helper program of a test (a stand-in of a program beside the viewer)
// as a child process: started with its command line, ready once a window
// of its own exists, asked to end with WM_CLOSE, or ended at once.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/unique_handle.h"

namespace testing_support {

class WindowedChildProcess {
public:
    // Finds the child's ready window among the windows of its process.
    using WindowFinder = std::function<HWND(DWORD processId)>;

    WindowedChildProcess() = default;
    ~WindowedChildProcess();  // ends the process if it still runs
    WindowedChildProcess(const WindowedChildProcess&) = delete;
    WindowedChildProcess& operator=(const WindowedChildProcess&) = delete;

    // Starts `executable` with `arguments` and waits until `find` finds
    // its window; false when it cannot start, ends before or takes too
    // long.
    [[nodiscard]] bool Start(const std::wstring& executable, const std::wstring& arguments, WindowFinder find,
                             DWORD timeoutMs = 20000);
    HWND Window() const { return window_; }
    DWORD ProcessId() const { return processId_; }

    // WM_CLOSE to its window, then waits: its exit code, nullopt when it
    // did not end or never started. Once ended, the same exit code again.
    std::optional<DWORD> Stop(DWORD timeoutMs = 20000);
    // Ends it at once (one that hangs on purpose).
    void Kill();

private:
    UniqueHandle process_;
    DWORD processId_ = 0;
    HWND window_ = nullptr;
    std::optional<DWORD> exitCode_;
};

// The first top-level window of `processId` whose class is `windowClass`
// (compared without case), or nullptr.
HWND FindTopLevelWindowOf(DWORD processId, const std::wstring& windowClass);

// The first message-only window of `processId` with class `windowClass`.
HWND FindMessageWindowOf(DWORD processId, const wchar_t* windowClass);

}  // namespace testing_support
