// The model table, the identity of the bridge and the power check.
#include <gtest/gtest.h>

#include <optional>

#include "camera/device_identity.h"
#include "camera_fixture.h"

namespace {

// FindModel matches the vendor and product pair together: {0x2304, 0xFE02} has a listed product
// under another vendor and gives 0. Index 0 is the answer for no match, and GetModel must still
// accept it, returning DeviceState::None and controller address 0.
TEST(ModelTable, UsbIdentityGivesModelStateAndController)
{
    // The controller address belongs to the model, not to the state: of the three Garnet rows one
    // has 0x60, one 0xA2 and one 0, which stands for no controller.
    struct Case {
        const char* name;
        UsbIdentity usb;
        uint32_t model;
        DeviceState state;
        uint8_t controller;
    };
    // clang-format off
    const Case cases[] = {
        {"Garnet with the bridge", {0xEB1A, 0xFE01}, 1, DeviceState::Garnet, 0x60},
        {"Orvel Nomad", {0xEB1A, 0xFE02}, 2, DeviceState::Nomad, 0x60},
        {"Nomad 0xFE03", {0xEB1A, 0xFE03}, 3, DeviceState::Nomad, 0x60},
        {"Nomad 0xFE04", {0xEB1A, 0xFE04}, 4, DeviceState::Nomad, 0x60},
        {"Garnet 0xFE05 has its controller at 0xA2", {0xEB1A, 0xFE05}, 5, DeviceState::Garnet, 0xA2},
        {"Dazzle grabber has no controller", {0x2304, 0x021A}, 6, DeviceState::Garnet, 0},
        {"generic bridge is not the maker's", {0xEB1A, 0x2821}, 0, DeviceState::None, 0},
        {"product id alone does not match", {0x2304, 0xFE02}, 0, DeviceState::None, 0},
        {"no identity never finds the HD camera", {0, 0}, 0, DeviceState::None, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t model = FindModel(c.usb);
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(GetModel(model).state, c.state);
        EXPECT_EQ(GetModel(model).controllerAddress, c.controller);
    }
    // The HD source has no USB pair to look it up by, as the {0, 0} row shows, so its entry is
    // checked through its own index.
    EXPECT_EQ(GetModel(kHdCaptureSourceModel).state, DeviceState::Garnet);
}

// Bytes are counted from the most significant end, so the fourth is the low one. Both bits are
// needed: 0x07 & 0x03 is 0x03 and passes, while 0x02 & 0x03 is 0x02 and fails.
TEST(PowerWord, BothLowBitsOfTheFourthByteMeanEnoughPower)
{
    struct Case {
        const char* name;
        // An empty word is a failed read. It has to count as too little power, just as a word with
        // the bits clear does.
        std::optional<uint32_t> word;
        bool sufficient;
    };
    const Case cases[] = {
        {"fourth byte 0x03", 0x00000003, true},
        {"fourth byte 0x07", 0x00000007, true},
        {"fourth byte 0x01", 0x00000001, false},
        {"fourth byte 0x02", 0x00000002, false},
        {"both bits in the first byte only", 0x03000000, false},
        {"other bytes do not matter", 0xFFFFFF03, true},
        {"word could not be read", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSufficientlyPowered(c.word), c.sufficient);
    }
}

// The identity as the bridge reports it: EEPROM bytes 4..7 little-endian,
// or for a bridge without EEPROM the chip code refined by bit 6 of 0x1000.
TEST(BridgeIdentity, FromEepromOrChipCode)
{
    struct Case {
        const char* name;
        // This flag decides which of the following fields count. The Nomad row also carries
        // register 0x40 and chip code 0x12, which alone would give EB1A:2821, so its expected FE02
        // shows that the EEPROM wins.
        bool hasEeprom;
        uint16_t eepromVendor, eepromProduct;
        // 0xBF has each bit of its byte set except bit 6, so the 0x2820 row shows that no other
        // bit of that byte is taken for it. Chip code 0x5A14 is cut to 0x14.
        uint32_t bridgeRegister, chipCode;
        UsbIdentity expected;
    };
    // clang-format off
    const Case cases[] = {
        {"EEPROM of a Nomad", true, 0xEB1A, 0xFE02, 0x40, 0x12, {0xEB1A, 0xFE02}},
        {"EEPROM of the Dazzle grabber", true, 0x2304, 0x021A, 0, 0, {0x2304, 0x021A}},
        {"chip 0x12 with bit 6", false, 0, 0, 0x40, 0x12, {0xEB1A, 0x2821}},
        {"chip 0x12 without bit 6", false, 0, 0, 0xBF, 0x12, {0xEB1A, 0x2820}},
        {"chip 0x11", false, 0, 0, 0, 0x11, {0xEB1A, 0x2710}},
        {"chip 0x14, only the low byte counts", false, 0, 0, 0x40, 0x5A14, {0xEB1A, 0x2841}},
        {"unknown chip", false, 0, 0, 0, 0x99, {0xEB1A, 0x2800}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeConfig config;
        config.hasEeprom = c.hasEeprom;
        config.vendorId = c.eepromVendor;
        config.productId = c.eepromProduct;
        config.bridgeRegister = c.bridgeRegister;
        config.chipCode = c.chipCode;
        // The channel works on the bridge model, so the model is declared first and outlives it.
        BridgeModel bridge(config);
        BridgeChannel channel(bridge);

        UsbIdentity identity;
        EXPECT_EQ(channel.GetIdentity(identity), kBridgeOk);
        EXPECT_EQ(identity, c.expected);
    }
}

// A failed GetIdentity has two duties: to hand back the bridge's own status, which LastStatus then
// repeats, and to leave the caller's identity alone.
TEST(BridgeIdentity, UnpluggedBridgeAnswersItsStatusAndNoIdentity)
{
    BridgeModel bridge;
    bridge.SetUnplugged(true);
    BridgeChannel channel(bridge);

    // Non-zero start values make an untouched output distinguishable from one that was cleared to
    // {0, 0}.
    UsbIdentity identity{0x1111, 0x2222};
    EXPECT_EQ(channel.GetIdentity(identity), kBridgeNotConnected);
    EXPECT_EQ(channel.LastStatus(), kBridgeNotConnected);
    EXPECT_EQ(identity, (UsbIdentity{0x1111, 0x2222}));
}

}  // namespace
