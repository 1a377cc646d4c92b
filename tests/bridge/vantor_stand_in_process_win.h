// One vantor-stand-in.exe (sim/vantor_stand_in_win.h) as a child process of
// a test: started with its options, found by its control window, asked to
// end, and its records read.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "sim/vantor_stand_in_records.h"
#include "tests/support/child_process.h"

namespace bridge_test {

class VantorStandInProcess {
public:
    // `options` besides the class, e.g. L"--no-camera-thread". The records
    // go by the class name.
    explicit VantorStandInProcess(std::wstring windowClass, std::wstring options = {});

    // Starts it and waits until its control window exists (its control
    // thread takes messages by then).
    [[nodiscard]] bool Start();
    HWND ControlWindow() const { return process_.Window(); }
    const std::wstring& WindowClass() const { return windowClass_; }

    // WM_CLOSE, then waits: its exit code, nullopt when it did not end or
    // never started. Once ended, the same exit code again.
    std::optional<DWORD> Stop() { return process_.Stop(); }
    // Ends it at once (a stand-in that hangs on purpose).
    void Kill() { process_.Kill(); }

    VantorStandInRecords Records() const;
    // Waits until it recorded at least `count` messages; the records then.
    VantorStandInRecords WaitForMessages(size_t count, DWORD timeoutMs = 10000) const;

private:
    std::wstring windowClass_;
    std::wstring options_;
    testing_support::WindowedChildProcess process_;
};

}  // namespace bridge_test
