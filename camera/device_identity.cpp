/*
 * Looks models up in one constant table and builds USB identities from raw bridge data. An
 * identity from IdentityFromEeprom or IdentityFromChipCode can go to FindModel, and GetModel takes
 * the index that comes back, kNoModel included. Nothing here keeps state, so the calls depend on
 * no order.
 */
#include "camera/device_identity.h"

#include <array>

namespace {

constexpr uint16_t kBridgeVendor = 0xEB1A;

constexpr CameraModel kNoModelRow{kNoModel, {}, DeviceState::None, 0};

// Indexed by model number - 1.
constexpr std::array<CameraModel, 7> kModels{{
    {1, {kBridgeVendor, 0xFE01}, DeviceState::Garnet, 0x60},
    {2, {kBridgeVendor, 0xFE02}, DeviceState::Nomad, 0x60},
    {3, {kBridgeVendor, 0xFE03}, DeviceState::Nomad, 0x60},
    {4, {kBridgeVendor, 0xFE04}, DeviceState::Nomad, 0x60},
    {5, {kBridgeVendor, 0xFE05}, DeviceState::Garnet, 0xA2},
    {6, {0x2304, 0x021A}, DeviceState::Garnet, 0},  // Dazzle DVC100 grabber
    {7, {}, DeviceState::Garnet, 0},                // HdCaptureSource
}};

}  // namespace

uint32_t FindModel(UsbIdentity identity)
{
    // Row 7 stays out of the search because its identity is 0:0, which an empty identity would
    // match. Stopping at 1 keeps the unsigned index from wrapping.
    for (uint32_t index = kDazzleModel; index >= 1; --index) {
        if (kModels[index - 1].usb == identity)
            return index;
    }
    return kNoModel;
}

const CameraModel& GetModel(uint32_t index)
{
    if (index < 1 || index > kModels.size())
        return kNoModelRow;
    return kModels[index - 1];
}

UsbIdentity IdentityFromEeprom(const uint8_t bytes[4])
{
    // Bytes 1A EB 02 FE give EB1A:FE02, which is row 2.
    return {static_cast<uint16_t>(bytes[0] | bytes[1] << 8), static_cast<uint16_t>(bytes[2] | bytes[3] << 8)};
}

UsbIdentity IdentityFromChipCode(uint32_t bridgeRegister, uint32_t chipCode)
{
    uint16_t product;
    switch (chipCode & 0xFF) {
    case 0x11:
        product = 0x2710;
        break;
    case 0x12:
        product = 0x2820;
        break;
    case 0x14:
        product = 0x2840;
        break;
    default:
        product = 0x2800;
        break;
    }
    // Chip code 0x12 with bit 6 set gives product 0x2821.
    if (bridgeRegister & 0x40)
        product += 1;
    return {kBridgeVendor, product};
}

bool IsSufficientlyPowered(std::optional<uint32_t> powerWord)
{
    return powerWord && (*powerWord & 0x3) == 0x3;
}
