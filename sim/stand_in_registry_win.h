// The stand-in devices' configuration and records in the registry.
//
// Everything lives under HKEY_CURRENT_USER\Software\Orvel\Device Stand-ins,
// away from the program's own tree (which the program wipes when its
// version changes):
//
//   Instances\<name>      one key per configured instance:
//     FriendlyName        REG_SZ    listed name (default: the key's name)
//     Kind                REG_SZ    "demo" (default), "dazzle" or "hd"
//     Vendor, Product     REG_DWORD USB identity in the EEPROM (default
//                                   0xEB1A:0xFE02; dazzle 0x2304:0x021A)
//     HasEeprom           REG_DWORD 1 (default) or 0
//     ChipCode            REG_DWORD property 0x101C without EEPROM (0x12)
//     BridgeRegister      REG_DWORD property 0x1000 without EEPROM (0)
//     ControllerAddress   REG_DWORD camera controller's I2C address (0x60;
//                                   0 for none; dazzle: always none)
//     PowerInsufficient   REG_DWORD 1: the controller's power word is
//                                   0x00000001 (default 0: 0x00000003)
//     PowerWord           REG_DWORD the power word itself (overrides)
//     SerialNumber        REG_SZ    the controller's serial number
//     CrossbarName        REG_SZ    dazzle: the crossbar's FriendlyName
//                                   ("Dazzle DVC100 Crossbar")
//     CameraInput         REG_DWORD dazzle: the crossbar input with the
//                                   picture (3)
//     Unplugged           REG_DWORD 1: no frames, every bridge call fails;
//                                   read live, no new registration needed
//     Removed             REG_DWORD 1: pulled out of the computer: as
//                                   Unplugged, and a source in a graph
//                                   tells the graph (EC_DEVICE_LOST, 0)
//                                   and again when it is back (1); read
//                                   live
//     SignedRanges        REG_DWORD demo: 1 for picture controls reaching
//                                   below zero (brightness -64..64, hue
//                                   -180..180, default 0); 0 (default):
//                                   ranges from 0 up
//     ControllerDelay     REG_DWORD ms the controller stays busy with each
//                                   mailbox command (a slow controller;
//                                   default 40)
//     FrameInterval       REG_DWORD ms at least between two frames (a slow
//                                   stream; default 0: the format's rate)
//     FilledRectangles    REG_DWORD 1: the capture formats carry the whole
//                                   picture in rcSource and rcTarget
//                                   (default 0: both empty)
//     TopDownRows         REG_DWORD 1: the capture formats have a negative
//                                   biHeight; the rows are written
//                                   top-down either way (default 0)
//     LatencyStamp        REG_DWORD 1: every frame carries its capture time
//                                   in a band of cells along its bottom
//                                   edge (demo, hd; default 0)
//     Format              REG_SZ    the capture formats: "packed" (default:
//                                   YUY2 and UYVY) or "nv12" (NV12 alone,
//                                   which needs the stand-in NV12 converter
//                                   in front of the video filter)
//   Records\<name>        what the instance recorded: values "00000000",
//                         "00000001", ... holding one line each (format in
//                         sim/stand_in_records.h), and "Next", the number
//                         of the next line.
//
// With no key under Instances the configuration is one demo instance,
// "Orvel Nomad" (0xEB1A:0xFE02). A changed configuration reaches the
// device enumerator through a new registration (regsvr32 of
// OrvelDemoDevices.dll, or RegisterStandInDevices below); objects that are
// bound afterwards pick up the new settings.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sim/stand_in_config.h"
#include "sim/stand_in_records.h"

namespace orvel::sim {

constexpr wchar_t kStandInsKey[] = L"Software\\Orvel\\Device Stand-ins";

//--- Configuration ----------------------------------------------------------

// The configured instances in registry order; DefaultStandInConfigs() when
// none is configured.
std::vector<StandInConfig> ReadStandInConfigs();
// True when at least one instance is configured.
bool HasStandInConfiguration();
// Replaces the whole configuration with `configs` (empty: back to the
// default). Records are kept.
HRESULT WriteStandInConfigs(const std::vector<StandInConfig>& configs);
// Adds or replaces one instance.
HRESULT WriteStandInConfig(const StandInConfig& config);

// The live "Unplugged" switch of an instance (by instance name).
HRESULT SetStandInUnplugged(const std::string& name, bool unplugged);
bool IsStandInUnplugged(const std::string& name);
// The live "Removed" switch: the device pulled out of the computer and
// plugged in again, as Windows and the device's source filter see it.
HRESULT SetStandInRemoved(const std::string& name, bool removed);
bool IsStandInRemoved(const std::string& name);

//--- Records ----------------------------------------------------------------

// Appends one line to the instance's records.
HRESULT AppendStandInRecord(const std::string& name, const std::string& line);
// The instance's records, oldest first.
StandInRecords ReadStandInRecords(const std::string& name);
// The raw lines, oldest first.
std::vector<std::string> ReadStandInRecordLines(const std::string& name);
// Forgets the instance's records; an empty name forgets those of all
// instances.
HRESULT ResetStandInRecords(const std::string& name = {});

//--- Record stores of other stand-ins --------------------------------------

// The same store of lines (values "00000000", "00000001", ... and "Next")
// under any key of HKEY_CURRENT_USER, for stand-ins that keep their
// records apart from the devices' ones.
HRESULT AppendRecordLine(const std::wstring& recordsKey, const std::string& line);
// The lines, oldest first.
std::vector<std::string> ReadRecordLines(const std::wstring& recordsKey);
// Deletes the key with every line below it.
HRESULT DeleteRecordLines(const std::wstring& recordsKey);

//--- Registration -----------------------------------------------------------

// Runs the registration of OrvelDemoDevices.dll, found beside the calling
// executable unless `dllPath` names it, in this process: the device
// enumerator then lists exactly the configured instances.
HRESULT RegisterStandInDevices(const wchar_t* dllPath = nullptr);

//--- Text helpers -----------------------------------------------------------

std::wstring WidenUtf8(const std::string& text);
std::string NarrowUtf8(const std::wstring& text);

}  // namespace orvel::sim
