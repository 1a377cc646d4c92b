// SettingsRecord: the values of the program-wide settings record, with
// their defaults. The application's AppSettings loads and saves them
// (app/app_settings.h); the frame hands the record down to the view and its
// handlers, so the subsystems read the settings without knowing the
// application object.
#pragma once

#include <cstdint>
#include <string>

struct SettingsRecord {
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
