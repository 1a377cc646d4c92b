// The ZoomText stand-in's configuration, records and installation in the
// registry.
//
// Configuration, read by the stand-in command library on every call (the
// library runs in the process that loaded it, so it learns what to answer
// from here); written by zoomtext-stand-in.exe from its command line:
//   HKEY_CURRENT_USER\Software\Orvel\Magnifier Stand-in\ZoomText
//     VersionWord     REG_DWORD what ZoomTextVersionRunning answers while
//                               the stand-in's mutex exists
//     Magnifying      REG_DWORD the state query's (214) answer
//     CameraFeature   REG_DWORD the camera feature query's (1030) value
//     Result          REG_DWORD what it writes into the result fields
//     LeaveResult     REG_DWORD 1: writes no result field at all
//     Return          REG_DWORD ZxCommandApi's return value for every
//                               command but the state query
//     AnswerApi       REG_DWORD Result, LeaveResult and Return apply to
//                               this API number only (the others succeed);
//                               0: to all
//     AreaLeft, AreaTop, AreaRight, AreaBottom
//                     REG_DWORD (signed) the camera area of every split
//                               answer; without them the half of the
//                               screen the position names
//     Gap             REG_DWORD the gap of every split answer
// Records: one line per value (sim/zoomtext_stand_in_records.h) under
//   HKEY_CURRENT_USER\Software\Orvel\Magnifier Stand-in\Records\ZoomText
// Installation, where the program looks for ZoomText:
//   HKEY_LOCAL_MACHINE\Software\Ai Squared               LastRun
//   ...\ZoomText Xtra\<key>\Settings\Reader              Software Version,
//                                                        Program Directory
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/video_types.h"
#include "sim/zoomtext_stand_in_records.h"

namespace orvel::sim {

struct ZoomTextStandInConfig {
    uint32_t versionWord = 0x09040000;
    uint32_t magnifying = 1;
    int32_t cameraFeature = 1;
    uint32_t result = 0;
    bool leaveResult = false;
    uint32_t returnValue = 0;
    uint32_t answerApi = 0;
    std::optional<Rect> cameraArea;
    int32_t gap = 12;
};

HRESULT WriteZoomTextStandInConfig(const ZoomTextStandInConfig& config);
// The written configuration; the defaults above where nothing is written.
ZoomTextStandInConfig ReadZoomTextStandInConfig();

HRESULT AppendZoomTextStandInRecord(const std::string& line);
ZoomTextStandInRecords ReadZoomTextStandInRecords();
HRESULT ResetZoomTextStandInRecords();

// One installation: the values of its version key and the key name.
struct ZoomTextInstallation {
    std::string versionKey = "9.0";
    std::string softwareVersion = "9.04";
    std::string programDirectory;
};
HRESULT WriteZoomTextInstallation(const ZoomTextInstallation& installation);
HRESULT WriteZoomTextLastRun(uint32_t lastRun);
// Removes every installation and "LastRun" (the whole Ai Squared key).
HRESULT RemoveZoomTextInstallations();

}  // namespace orvel::sim
