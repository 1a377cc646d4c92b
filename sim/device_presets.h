// The devices the stand-ins of the capture source can pretend to be.
//
// Each preset is a bridge configuration and the DirectShow friendly name
// under which the stand-in registers it. No friendly name is a prefix of
// another, because the program finds its source by a prefix match of the
// stored name.
#pragma once

#include <span>

#include "sim/bridge_model.h"

enum class DevicePreset {
    Nomad,              // "Orvel Nomad", 0xEB1A:0xFE02
    PocketNomad,        // 0xEB1A:0xFE03
    TravelNomad,        // 0xEB1A:0xFE04
    Garnet,             // 0xEB1A:0xFE01, controller at 0x60
    DeskGarnet,         // 0xEB1A:0xFE05, controller at 0xA2
    GenericBridge,      // "USB 2821 Video": no EEPROM, chip code 0x12, bit 6
    UnderpoweredNomad,  // a Nomad on one USB port: power word 0x00000001
    DazzleGrabber,      // 0x2304:0x021A, no controller
};

BridgeConfig MakeBridgeConfig(DevicePreset preset);
const char* FriendlyName(DevicePreset preset);
std::span<const DevicePreset> AllDevicePresets();
