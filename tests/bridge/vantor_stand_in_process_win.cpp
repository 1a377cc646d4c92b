#include "tests/bridge/vantor_stand_in_process_win.h"

#include <utility>

#include "sim/vantor_stand_in_registry_win.h"
#include "sim/vantor_stand_in_win.h"
#include "tests/support/program_driver.h"

namespace bridge_test {

VantorStandInProcess::VantorStandInProcess(std::wstring windowClass, std::wstring options)
    : windowClass_(std::move(windowClass)), options_(std::move(options))
{}

bool VantorStandInProcess::Start()
{
    std::wstring arguments = L"--class " + windowClass_;
    if (!options_.empty())
        arguments += L" " + options_;
    return process_.Start(
        testing_support::BesideTestExecutable(orvel::sim::kVantorStandInFile), arguments,
        [&](DWORD processId) { return testing_support::FindTopLevelWindowOf(processId, windowClass_); });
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
        // The records are read before the time is checked, so even a timeout of 0 gives one
        // reading. When time runs out, the shorter list is returned and the caller's comparison
        // fails.
        if (records.messages.size() >= count || ::GetTickCount() - start >= timeoutMs)
            return records;
        ::Sleep(20);
    }
}

}  // namespace bridge_test
