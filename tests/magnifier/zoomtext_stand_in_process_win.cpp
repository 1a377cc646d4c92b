#include "tests/magnifier/zoomtext_stand_in_process_win.h"

#include <utility>

#include "sim/zoomtext_stand_in_registry_win.h"
#include "sim/zoomtext_stand_in_win.h"
#include "tests/support/program_driver.h"

namespace magnifier_test {

ZoomTextStandInProcess::ZoomTextStandInProcess(std::wstring options) : options_(std::move(options)) {}

bool ZoomTextStandInProcess::Start()
{
    // Ready once its message-only control window exists: it creates that
    // last, after the mutex, the windows, the registry and the directory.
    return process_.Start(
        testing_support::BesideTestExecutable(orvel::sim::kZoomTextStandInFile), options_, [](DWORD processId) {
            return testing_support::FindMessageWindowOf(processId, orvel::sim::kZoomTextStandInControlClass);
        });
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
