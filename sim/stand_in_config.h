// StandInConfig: one configured device of the DirectShow stand-ins.
//
// Each instance is a capture source the device enumerator lists under its
// FriendlyName. Three kinds exist:
//   demo    a capture source behind a simulated USB 28xx bridge (any USB
//           identity, with or without EEPROM, with or without a camera
//           controller on the bus) that shows the demo picture;
//   dazzle  the same behind the Dazzle grabber's identity, with no
//           controller, plus a crossbar device of its own name;
//   hd      the HD capture filter: its own class id, 1280 x 720 at 60
//           frames per second, no picture controls and no bridge.
// The Windows side keeps the configuration in the registry (see
// sim/stand_in_registry_win.h); this header is the portable model of it.
#pragma once

#include "camera/dazzle_crossbar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/bridge_model.h"
#include "sim/device_presets.h"

enum class StandInKind { Demo, Dazzle, Hd };

// "demo", "dazzle", "hd"; ParseStandInKind accepts them in any case.
const char* StandInKindName(StandInKind kind);
std::optional<StandInKind> ParseStandInKind(const std::string& text);

// What an instance's capture pin delivers: packed YUV 4:2:2 (YUY2 and
// UYVY, what the program's video filter takes) or planar NV12 alone, which
// intelligent connect has to convert in front of the video filter.
enum class StandInPixelFormat { Packed422, Nv12 };

// "packed", "nv12"; ParseStandInPixelFormat accepts them in any case.
const char* StandInPixelFormatName(StandInPixelFormat format);
std::optional<StandInPixelFormat> ParseStandInPixelFormat(const std::string& text);

struct StandInConfig {
    // The instance's name: its registry key and the name of its records.
    std::string name;
    // What the device enumerator shows; the instance's name when empty.
    std::string friendlyName;
    StandInKind kind = StandInKind::Demo;

    // The bridge (demo and dazzle only).
    uint16_t vendorId = 0xEB1A;
    uint16_t productId = 0xFE02;
    bool hasEeprom = true;
    uint32_t chipCode = 0x12;          // property 0x101C without EEPROM
    uint32_t bridgeRegister = 0;       // property 0x1000 without EEPROM
    uint8_t controllerAddress = 0x60;  // 0: no camera controller
    // The controller's power word (registers 0x21..0x24).
    uint32_t powerWord = 0x00000003;
    std::string serialNumber = "NMD1100001";

    // Dazzle only: the crossbar device's FriendlyName and the crossbar
    // input that carries the camera's picture.
    std::string crossbarName = kDazzleCrossbarName;
    int32_t cameraInput = kDazzleCompositeInput;

    // Demo only: picture controls whose ranges reach below zero, as many
    // capture drivers report them (brightness -64..64, hue -180..180, both
    // 0 by default; see DemoProcAmpRangeOf).
    bool signedProcAmpRanges = false;
    // How long the camera controller works on one mailbox command, in ms:
    // its busy bit stays set that long. Empty: the controller's default.
    std::optional<uint32_t> controllerDelayMs;
    // A slow stream: at least this many ms from one frame to the next (0:
    // the chosen format's frame interval).
    uint32_t frameIntervalMs = 0;
    // How the capture formats describe the picture, as some drivers do:
    // rcSource and rcTarget hold the whole picture instead of being left
    // empty; the height is negative, which says the rows run top-down (as
    // packed YUV rows always do).
    bool filledRectangles = false;
    bool topDownRows = false;
    // Demo and hd: every frame carries its capture time in a band of cells
    // along its bottom edge (sim/latency_stamp.h), for measuring the delay
    // to the screen. Off by default: the band covers part of the scene.
    bool latencyStamp = false;
    // The capture formats (every kind).
    StandInPixelFormat pixelFormat = StandInPixelFormat::Packed422;

    // The FriendlyName actually listed.
    const std::string& ListedName() const { return friendlyName.empty() ? name : friendlyName; }
    bool HasBridge() const { return kind != StandInKind::Hd; }

    bool operator==(const StandInConfig&) const = default;
};

// The power word of a camera on one USB port only.
constexpr uint32_t kInsufficientPowerWord = 0x00000001;

// "Orvel Nomad" (0xEB1A:0xFE02): what a new user gets with no configuration.
StandInConfig DefaultDemoStandIn();
// The configuration used when nothing is configured at all.
std::vector<StandInConfig> DefaultStandInConfigs();
// One of the bridge presets as an instance named by its FriendlyName; the
// Dazzle preset becomes a dazzle instance with its crossbar.
StandInConfig StandInFromPreset(DevicePreset preset);
// The HD capture filter, "HD Capture Source".
StandInConfig HdStandIn();

// The bridge model's configuration of a demo or dazzle instance.
BridgeConfig MakeBridgeConfig(const StandInConfig& config);
