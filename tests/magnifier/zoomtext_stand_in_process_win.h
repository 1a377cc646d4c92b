// One zoomtext-stand-in.exe (sim/zoomtext_stand_in_win.h) as a child
// process of a test: started with its options, ready once its control
// window exists, asked to end, and its records read.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "sim/zoomtext_stand_in_records.h"
#include "tests/support/child_process.h"

namespace magnifier_test {

class ZoomTextStandInProcess {
public:
    explicit ZoomTextStandInProcess(std::wstring options = {});

    // Starts it and waits until it is set up (mutex, windows, registry and
    // program directory in place).
    [[nodiscard]] bool Start();
    // WM_CLOSE to its control window, then waits: its exit code, nullopt
    // when it did not end or never started.
    std::optional<DWORD> Stop() { return process_.Stop(); }
    // Ends it at once (one that hangs on purpose).
    void Kill() { process_.Kill(); }

    ZoomTextStandInRecords Records() const;

private:
    std::wstring options_;
    testing_support::WindowedChildProcess process_;
};

// The program directory a stand-in started without --directory uses.
std::wstring DefaultZoomTextStandInDirectory();

}  // namespace magnifier_test
