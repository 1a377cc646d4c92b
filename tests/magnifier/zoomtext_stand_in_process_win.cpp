#include "tests/magnifier/zoomtext_stand_in_process_win.h"

#include <utility>

#include "sim/zoomtext_stand_in_registry_win.h"
#include "sim/zoomtext_stand_in_win.h"
#include "tests/support/program_driver.h"

namespace magnifier_test {

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kStopTimeoutMs = 20000;

// The stand-in's message-only control window in process `processId`.
HWND FindControlWindow(DWORD processId)
{
    for (HWND window = nullptr;
         (window = ::FindWindowExW(HWND_MESSAGE, window, orvel::sim::kZoomTextStandInControlClass, nullptr));) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            return window;
    }
    return nullptr;
}

}  // namespace

ZoomTextStandInProcess::ZoomTextStandInProcess(std::wstring options) : options_(std::move(options)) {}

ZoomTextStandInProcess::~ZoomTextStandInProcess()
{
    if (process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT)
        Kill();
}

bool ZoomTextStandInProcess::Start()
{
    const std::wstring executable = testing_support::BesideTestExecutable(orvel::sim::kZoomTextStandInFile);
    std::wstring commandLine = L"\"" + executable + L"\"";
    if (!options_.empty())
        commandLine += L" " + options_;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info))
        return false;
    ::CloseHandle(info.hThread);
    process_.Reset(info.hProcess);
    processId_ = info.dwProcessId;
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kStartTimeoutMs) {
        if ((control_ = FindControlWindow(processId_)))
            return true;
        if (::WaitForSingleObject(process_.Get(), 20) != WAIT_TIMEOUT)
            return false;  // ended before it was set up
    }
    return false;
}

std::optional<DWORD> ZoomTextStandInProcess::Stop()
{
    if (!process_)
        return std::nullopt;
    if (control_)
        ::PostMessageW(control_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.Get(), kStopTimeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process_.Get(), &exitCode);
    process_.Reset();
    control_ = nullptr;
    return exitCode;
}

void ZoomTextStandInProcess::Kill()
{
    if (!process_)
        return;
    ::TerminateProcess(process_.Get(), 1);
    ::WaitForSingleObject(process_.Get(), kStopTimeoutMs);
    process_.Reset();
    control_ = nullptr;
}

ZoomTextStandInRecords ZoomTextStandInProcess::Records() const
{
    return orvel::sim::ReadZoomTextStandInRecords();
}

std::wstring DefaultZoomTextStandInDirectory()
{
    return testing_support::BesideTestExecutable(orvel::sim::kZoomTextStandInDirectory);
}

}  // namespace magnifier_test
