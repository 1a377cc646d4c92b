// AppSettings: the program-wide settings, loaded at start and saved at an
// orderly exit, under HKCU\Software\Orvel\Orvel Studio. The values
// themselves are the portable SettingsRecord, which the rest of the program
// reads.
#pragma once

#include <cstdint>
#include <string>

#include "common/op_result.h"
#include "common/settings_record.h"

class CWinApp;

class AppSettings : public SettingsRecord {
public:
    // The longest input filter text kept; a longer stored text is cut.
    static constexpr size_t kMaxInputFilterLength = 259;

    explicit AppSettings(CWinApp& application);

    // Reads every value (defaults for missing ones). A stored "Version" that
    // differs from the running program's wipes the whole tree first, keeping
    // only "Locale". Always succeeds.
    OpResult Load();
    // Writes the values that persist, then "Version". Always succeeds.
    OpResult Save();

    CWinApp& application;
};

// The running program's file version (its own version resource), packed
// with PackFileVersion; 0 when the program has no version resource.
uint32_t PackedFileVersion();
