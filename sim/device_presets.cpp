/*
 * Turns a preset into the simulated bridge's configuration and the name it is registered under.
 * The two switches and the list are kept by hand, so a new preset needs an entry in each of them.
 */
#include "sim/device_presets.h"

namespace {

constexpr DevicePreset kAll[] = {
    DevicePreset::Nomad,      DevicePreset::PocketNomad,   DevicePreset::TravelNomad,       DevicePreset::Garnet,
    DevicePreset::DeskGarnet, DevicePreset::GenericBridge, DevicePreset::UnderpoweredNomad, DevicePreset::DazzleGrabber,
};

// Sets the shared vendor ID; fields not assigned here keep the defaults of BridgeConfig.
BridgeConfig Orvel(uint16_t productId, uint8_t controllerAddress)
{
    BridgeConfig config;
    config.vendorId = 0xEB1A;
    config.productId = productId;
    config.controllerAddress = controllerAddress;
    return config;
}

}  // namespace

BridgeConfig MakeBridgeConfig(DevicePreset preset)
{
    switch (preset) {
    case DevicePreset::Nomad:
        return Orvel(0xFE02, 0x60);
    case DevicePreset::PocketNomad:
        return Orvel(0xFE03, 0x60);
    case DevicePreset::TravelNomad:
        return Orvel(0xFE04, 0x60);
    case DevicePreset::Garnet:
        return Orvel(0xFE01, 0x60);
    case DevicePreset::DeskGarnet:
        return Orvel(0xFE05, 0xA2);
    case DevicePreset::GenericBridge: {
        BridgeConfig config = Orvel(0x2821, 0);
        config.hasEeprom = false;
        config.chipCode = 0x12;
        config.bridgeRegister = 0x40;
        return config;
    }
    case DevicePreset::UnderpoweredNomad: {
        // Has the same IDs and controller address as the Nomad; just the power word and the
        // friendly name set it apart.
        BridgeConfig config = Orvel(0xFE02, 0x60);
        config.controller.powerWord = 0x00000001;
        return config;
    }
    case DevicePreset::DazzleGrabber: {
        BridgeConfig config;
        config.vendorId = 0x2304;
        config.productId = 0x021A;
        config.controllerAddress = 0;
        return config;
    }
    }
    // Reached only with a value outside the enumeration, which gets the default configuration.
    return {};
}

const char* FriendlyName(DevicePreset preset)
{
    switch (preset) {
    case DevicePreset::Nomad:
        return "Orvel Nomad";
    case DevicePreset::PocketNomad:
        return "Orvel Pocket Nomad";
    case DevicePreset::TravelNomad:
        return "Orvel Travel Nomad";
    case DevicePreset::Garnet:
        return "Orvel Garnet";
    case DevicePreset::DeskGarnet:
        return "Orvel Desk Garnet";
    case DevicePreset::GenericBridge:
        return "USB 2821 Video";
    case DevicePreset::UnderpoweredNomad:
        // The extra word comes first because a name beginning with "Orvel Nomad" would break the
        // rule that no name is a prefix of another.
        return "Underpowered Orvel Nomad";
    case DevicePreset::DazzleGrabber:
        return "Dazzle DVC100 Video";
    }
    return "";
}

std::span<const DevicePreset> AllDevicePresets()
{
    // The span points into a static array, so callers may keep it.
    return kAll;
}
