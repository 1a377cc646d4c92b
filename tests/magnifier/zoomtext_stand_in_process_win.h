// One zoomtext-stand-in.exe (sim/zoomtext_stand_in_win.h) as a child
// process of a test: started with its options, ready once its control
// window exists, asked to end, and its records read.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "framework/unique_handle.h"
#include "sim/zoomtext_stand_in_records.h"

namespace magnifier_test {

class ZoomTextStandInProcess {
public:
    explicit ZoomTextStandInProcess(std::wstring options = {});
    ~ZoomTextStandInProcess();  // ends the process if it still runs
    ZoomTextStandInProcess(const ZoomTextStandInProcess&) = delete;
    ZoomTextStandInProcess& operator=(const ZoomTextStandInProcess&) = delete;

    // Starts it and waits until it is set up (mutex, windows, registry and
    // program directory in place).
    [[nodiscard]] bool Start();
    // WM_CLOSE to its control window, then waits: its exit code, nullopt
    // when it did not end or never started.
    std::optional<DWORD> Stop();
    // Ends it at once (one that hangs on purpose).
    void Kill();

    ZoomTextStandInRecords Records() const;

private:
    std::wstring options_;
    UniqueHandle process_;
    DWORD processId_ = 0;
    HWND control_ = nullptr;
};

// The program directory a stand-in started without --directory uses.
std::wstring DefaultZoomTextStandInDirectory();

}  // namespace magnifier_test
