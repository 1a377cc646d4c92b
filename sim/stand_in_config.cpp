#include "sim/stand_in_config.h"

#include <algorithm>
#include <cctype>

const char* StandInKindName(StandInKind kind)
{
    switch (kind) {
    case StandInKind::Demo:
        return "demo";
    case StandInKind::Dazzle:
        return "dazzle";
    case StandInKind::Hd:
        return "hd";
    }
    // Reached only by a value outside the enumeration.
    return "demo";
}

std::optional<StandInKind> ParseStandInKind(const std::string& text)
{
    std::string lower = text;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A new kind must be added to this list as well as to StandInKindName, or its word will not
    // parse.
    for (StandInKind kind : {StandInKind::Demo, StandInKind::Dazzle, StandInKind::Hd}) {
        if (lower == StandInKindName(kind))
            return kind;
    }
    return std::nullopt;
}

namespace {

std::string Lowered(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

const char* StandInPixelFormatName(StandInPixelFormat format)
{
    return format == StandInPixelFormat::Nv12 ? "nv12" : "packed";
}

std::optional<StandInPixelFormat> ParseStandInPixelFormat(const std::string& text)
{
    const std::string lower = Lowered(text);
    for (StandInPixelFormat format : {StandInPixelFormat::Packed422, StandInPixelFormat::Nv12}) {
        if (lower == StandInPixelFormatName(format))
            return format;
    }
    return std::nullopt;
}

StandInConfig DefaultDemoStandIn()
{
    return StandInFromPreset(DevicePreset::Nomad);
}

std::vector<StandInConfig> DefaultStandInConfigs()
{
    return {DefaultDemoStandIn()};
}

StandInConfig StandInFromPreset(DevicePreset preset)
{
    const BridgeConfig bridge = MakeBridgeConfig(preset);
    // Fields not set below, such as the crossbar name and the frame interval, keep the defaults of
    // StandInConfig.
    StandInConfig config;
    config.name = FriendlyName(preset);
    config.kind = preset == DevicePreset::DazzleGrabber ? StandInKind::Dazzle : StandInKind::Demo;
    config.vendorId = bridge.vendorId;
    config.productId = bridge.productId;
    config.hasEeprom = bridge.hasEeprom;
    config.chipCode = bridge.chipCode;
    config.bridgeRegister = bridge.bridgeRegister;
    config.controllerAddress = bridge.controllerAddress;
    config.powerWord = bridge.controller.powerWord;
    config.serialNumber = bridge.controller.serialNumber;
    return config;
}

StandInConfig HdStandIn()
{
    // The defaults of StandInConfig describe a bridge device, so its identity, EEPROM, controller
    // and serial number are cleared here.
    StandInConfig config;
    config.name = "HD Capture Source";
    config.kind = StandInKind::Hd;
    config.vendorId = 0;
    config.productId = 0;
    config.hasEeprom = false;
    config.controllerAddress = 0;
    config.serialNumber.clear();
    return config;
}

BridgeConfig MakeBridgeConfig(const StandInConfig& config)
{
    BridgeConfig bridge;
    bridge.vendorId = config.vendorId;
    bridge.productId = config.productId;
    bridge.hasEeprom = config.hasEeprom;
    bridge.chipCode = config.chipCode;
    bridge.bridgeRegister = config.bridgeRegister;
    // A dazzle instance has no controller whatever its configuration says; otherwise the default
    // address 0x60 would give it one.
    bridge.controllerAddress = config.kind == StandInKind::Dazzle ? 0 : config.controllerAddress;
    bridge.controller.powerWord = config.powerWord;
    // An empty serial number leaves the bridge model's default in place; a longer one is cut to 20
    // characters.
    if (!config.serialNumber.empty())
        bridge.controller.serialNumber = config.serialNumber.substr(0, 20);
    // Tests whether a delay was set, not its value, so an explicit 0 replaces the default as well.
    if (config.controllerDelayMs)
        bridge.controller.mailboxCommandMs = *config.controllerDelayMs;
    return bridge;
}
