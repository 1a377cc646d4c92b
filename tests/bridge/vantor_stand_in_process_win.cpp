#include "tests/bridge/vantor_stand_in_process_win.h"

#include <cwchar>
#include <utility>

#include "sim/vantor_stand_in_registry_win.h"
#include "sim/vantor_stand_in_win.h"
#include "tests/support/program_driver.h"

namespace bridge_test {

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kStopTimeoutMs = 20000;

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
        return FALSE;
    }
    return TRUE;
}

}  // namespace

VantorStandInProcess::VantorStandInProcess(std::wstring windowClass, std::wstring options)
    : windowClass_(std::move(windowClass)), options_(std::move(options))
{}

VantorStandInProcess::~VantorStandInProcess()
{
    if (process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT)
        Kill();
}

bool VantorStandInProcess::Start()
{
    const std::wstring executable = testing_support::BesideTestExecutable(orvel::sim::kVantorStandInFile);
    std::wstring commandLine = L"\"" + executable + L"\" --class " + windowClass_;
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

    WindowSearch search = {processId_, &windowClass_, nullptr};
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kStartTimeoutMs) {
        ::EnumWindows(FindOwnWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            window_ = search.found;
            return true;
        }
        if (::WaitForSingleObject(process_.Get(), 20) != WAIT_TIMEOUT)
            return false;  // ended before its window came up
    }
    return false;
}

std::optional<DWORD> VantorStandInProcess::Stop()
{
    if (!process_)
        return exitCode_;
    if (window_)
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.Get(), kStopTimeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process_.Get(), &exitCode);
    exitCode_ = exitCode;
    process_.Reset();
    window_ = nullptr;
    return exitCode_;
}

void VantorStandInProcess::Kill()
{
    if (!process_)
        return;
    ::TerminateProcess(process_.Get(), 1);
    ::WaitForSingleObject(process_.Get(), kStopTimeoutMs);
    process_.Reset();
    window_ = nullptr;
}

VantorStandInRecords VantorStandInProcess::Records() const
{
    return orvel::sim::ReadVantorStandInRecords(windowClass_);
}

VantorStandInRecords VantorStandInProcess::WaitForMessages(size_t count, DWORD timeoutMs) const
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        VantorStandInRecords records = Records();
        if (records.messages.size() >= count || ::GetTickCount() - start >= timeoutMs)
            return records;
        ::Sleep(20);
    }
}

}  // namespace bridge_test
