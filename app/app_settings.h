// AppSettings: the program-wide settings, loaded at start and saved at an
// orderly exit, under HKCU\Software\Orvel\Orvel Studio.
#pragma once

#include <cstdint>
#include <string>

#include "common/op_result.h"

class CWinApp;

class AppSettings {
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
    std::wstring inputFilter = L"Orvel Nomad";
    uint32_t locale = 1024;
    uint32_t zoomLowerLimit = 0;
    uint32_t zoomUpperLimit = 32768;
    uint32_t dZoomLowerLimit = 0;
    uint32_t dZoomUpperLimit = 192;
    uint32_t iqZoomSwitch = 9216;
    uint32_t iqZoomSwitch2 = 16384;
    uint32_t suppressedVideoLines = 1;
    // Set by hand in the registry only: read at every start, never written.
    uint32_t noHardwareDeinterlacing = 0;
    uint32_t noVideoFilter = 0;
    uint32_t diag = 0;
    uint32_t acceleratedVideoRenderer = 0;
};

// The running program's file version (its own version resource), packed
// with PackFileVersion; 0 when the program has no version resource.
uint32_t PackedFileVersion();
