// What the program wrote to the demo camera, read back from the stand-in's
// records in the test's process.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>
#include <strmif.h>

#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_constants.h"

namespace testing_support {

// The values the program wrote to the demo camera's control word (register
// 0x80 of the controller at 0x60), oldest first.
inline std::vector<uint32_t> ControlWordWrites()
{
    std::vector<uint32_t> words;
    const StandInRecords records = orvel::sim::ReadStandInRecords(DefaultDemoStandIn().name);
    for (const TransferRecord& transfer : records.transfers) {
        if (!transfer.write || ((transfer.addressWord >> 16) & 0xFF) != 0x60 ||
            ((transfer.addressWord >> 8) & 0xFF) != 0x80 || transfer.bytes.size() != 4)
            continue;
        const std::vector<uint8_t>& b = transfer.bytes;
        words.push_back(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
    }
    return words;
}

// True once the program has restored the last run's image settings (a
// start-up timer does it about five seconds after the start, and resets the
// reading mode, the aspect mode and the rotation as it goes). The restore
// is the only step that sets the camera's sharpness without the user
// moving its slider, so its record marks it. Records are reset before the
// program starts for this to mean the current run.
inline bool LastRunImageRestored()
{
    const StandInRecords records = orvel::sim::ReadStandInRecords(DefaultDemoStandIn().name);
    for (const ProcAmpSetRecord& set : records.procAmpSets)
        if (set.property == VideoProcAmp_Sharpness)
            return true;
    return false;
}

}  // namespace testing_support
