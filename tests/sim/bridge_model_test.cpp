// The bridge model: the driver's properties and the I2C bus behind them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/bridge_model.h"
#include "sim/device_presets.h"

namespace {

// Drives a BridgeModel through its property calls and compares the returned statuses, the bytes
// and the trace of bus transfers. A transfer takes two calls in a fixed order: property 0x1007
// stores an address word, then getting 0x1008 reads from the bus or setting it writes. Other
// properties are answered by the bridge itself, and 0x100B selects a device by its 8-bit address.
// Failures come from malformed words, absent devices, injected controller faults or an unplugged
// bridge. The last test needs no bridge and compares the preset names pairwise.
BridgeStatus SetWord(BridgeModel& bridge, uint32_t id, uint32_t value)
{
    return bridge.SetValue(id, &value);
}

TEST(BridgeTransfers, ReadsFillFourBytesAndAreTraced)
{
    BridgeModel bridge;  // Orvel Nomad
    uint8_t data[4] = {0, 0, 0, 0};
    // The address word packs four bytes: 0x01A00402 is the fixed lead 0x01, device 0xA0, register
    // 0x04 and a count of 2.
    ASSERT_EQ(SetWord(bridge, 0x1007, 0x01A00402), kBridgeOk);
    ASSERT_EQ(bridge.GetValue(0x1008, data), kBridgeOk);
    // EEPROM bytes 4..5: the vendor id, little-endian; the rest of the
    // receiving buffer is what an idle bus reads.
    EXPECT_EQ(std::vector<uint8_t>(data, data + 4), (std::vector<uint8_t>{0x1A, 0xEB, 0xFF, 0xFF}));

    uint8_t target[2] = {0x12, 0x34};
    ASSERT_EQ(SetWord(bridge, 0x1007, 0x01608802), kBridgeOk);
    ASSERT_EQ(bridge.SetValue(0x1008, target), kBridgeOk);

    // The trace keeps only the bytes that the count covers, so the read holds two bytes although
    // the caller's buffer received four.
    const std::vector<TransferRecord> expected = {
        {0x01A00402, false, {0x1A, 0xEB}, true},
        {0x01608802, true, {0x12, 0x34}, true},
    };
    EXPECT_EQ(bridge.Transfers(), expected);
}

TEST(BridgeTransfers, MalformedOrUnansweredTransfersFail)
{
    struct Case {
        const char* name;
        uint32_t word;
        BridgeStatus status;
        // Tells a word rejected before any bus traffic from one that is sent and not answered: the
        // latter still leaves a record in the trace.
        bool reachesBus;
    };
    const Case cases[] = {
        {"no address word yet", 0, kBridgeInvalidArg, false},
        {"wrong leading byte", 0x02602502, kBridgeInvalidArg, false},
        {"count 0", 0x01602500, kBridgeInvalidArg, false},
        {"count 5", 0x01602505, kBridgeInvalidArg, false},
        {"absent device", 0x01422502, kBridgeFail, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeModel bridge;
        // A word of 0 means that 0x1007 is left unset, which tests a read with no address word at
        // all.
        if (c.word != 0)
            SetWord(bridge, 0x1007, c.word);
        uint8_t data[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(bridge.GetValue(0x1008, data), c.status);
        // A failed read must leave the caller's buffer alone, so the 0xAA fill has to survive.
        EXPECT_EQ(data[0], 0xAA);
        EXPECT_EQ(!bridge.Transfers().empty(), c.reachesBus);
    }
}

TEST(BridgeProperties, WhichPropertiesAnswer)
{
    struct Case {
        const char* name;
        uint32_t id;
        bool set;
        bool ok;
    };
    const Case cases[] = {
        {"Dazzle input", 0x0000, true, true},
        {"deinterlace", 0x0041, true, true},
        {"suppressed lines", 0x0042, true, true},
        {"streaming", 0x0043, true, true},
        {"streaming property cannot be read", 0x0043, false, false},
        {"bridge register", 0x1000, false, true},
        {"chip code", 0x101C, false, true},
        {"chip code cannot be set", 0x101C, true, false},
        {"unknown property", 0x1234, true, false},
        {"unknown property read", 0x1234, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeConfig config;
        config.chipCode = 0x5A12;
        config.bridgeRegister = 0x40;
        BridgeModel bridge(config);
        // For a set this is the value sent; for a get it is a filler that a successful call must
        // replace.
        uint32_t value = 3;
        const BridgeStatus status = c.set ? bridge.SetValue(c.id, &value) : bridge.GetValue(c.id, &value);
        EXPECT_EQ(BridgeSucceeded(status), c.ok);
        if (c.ok && c.set) {
            EXPECT_EQ(bridge.LastValueSet(c.id), 3u);
        }
        if (c.ok && !c.set) {
            // Of the readable rows only 0x101C returns the chip code; the other one, 0x1000,
            // returns the configured bridge register 0x40.
            EXPECT_EQ(value, c.id == 0x101C ? 0x5A12u : 0x40u);
        }
    }
    BridgeModel bridge;
    EXPECT_EQ(bridge.SetValue(0x0041, nullptr), kBridgeNullPointer);
}

TEST(BridgeProperties, SelectFailsForAbsentDevices)
{
    struct Case {
        const char* name;
        DevicePreset preset;
        uint32_t address;
        bool ok;
    };
    // The last row guards against truncation: the low byte of 0x160 is 0x60, which would find the
    // Nomad controller if the upper bits were dropped.
    const Case cases[] = {
        {"Nomad controller", DevicePreset::Nomad, 0x60, true},
        {"Nomad EEPROM", DevicePreset::Nomad, 0xA0, true},
        {"nothing at 0xA2 on a Nomad", DevicePreset::Nomad, 0xA2, false},
        {"Garnet 0xFE05 controller", DevicePreset::DeskGarnet, 0xA2, true},
        {"generic bridge has no EEPROM", DevicePreset::GenericBridge, 0xA0, false},
        {"Dazzle grabber has no controller", DevicePreset::DazzleGrabber, 0x60, false},
        {"not an 8-bit address", DevicePreset::Nomad, 0x160, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeModel bridge(MakeBridgeConfig(c.preset));
        EXPECT_EQ(BridgeSucceeded(SetWord(bridge, 0x100B, c.address)), c.ok);
    }

    // A device that is present can refuse as well: the same address 0x60 succeeds in the table
    // above.
    BridgeModel refusing;
    ControllerFaults faults;
    faults.refuseSelection = true;
    refusing.Controller()->SetFaults(faults);
    EXPECT_EQ(SetWord(refusing, 0x100B, 0x60), kBridgeFail);
}

TEST(BridgeProperties, UnpluggedEveryCallFails)
{
    BridgeModel bridge;
    bridge.SetUnplugged(true);
    uint32_t value = 0;
    uint8_t data[4] = {};
    EXPECT_EQ(SetWord(bridge, 0x100B, 0x60), kBridgeNotConnected);
    EXPECT_EQ(SetWord(bridge, 0x0041, 1), kBridgeNotConnected);
    EXPECT_EQ(bridge.GetValue(0x1000, &value), kBridgeNotConnected);
    EXPECT_EQ(SetWord(bridge, 0x1007, 0x01600004), kBridgeNotConnected);
    EXPECT_EQ(bridge.GetValue(0x1008, data), kBridgeNotConnected);
    // The failed read leaves no record, unlike one to an absent device, because it never gets as
    // far as the bus.
    EXPECT_TRUE(bridge.Transfers().empty());

    bridge.SetUnplugged(false);
    // The address word is sent again, since the one written while unplugged was refused.
    EXPECT_EQ(SetWord(bridge, 0x1007, 0x01600004), kBridgeOk);
    EXPECT_EQ(bridge.GetValue(0x1008, data), kBridgeOk);
}

// The stand-ins register each preset under its friendly name, and the
// program takes the first device whose name starts with the stored name:
// no preset may hide behind another's name.
TEST(DevicePresets, NoFriendlyNameIsAPrefixOfAnother)
{
    for (const DevicePreset a : AllDevicePresets()) {
        for (const DevicePreset b : AllDevicePresets()) {
            // Every name is a prefix of itself, so a preset is not compared with itself.
            if (a == b)
                continue;
            const std::string nameA = FriendlyName(a);
            const std::string nameB = FriendlyName(b);
            SCOPED_TRACE(nameA + " / " + nameB);
            // Both orders of a pair come up in the loops, so testing one direction is enough. A
            // nameB shorter than nameA compares unequal, and two identical names fail.
            EXPECT_FALSE(nameB.compare(0, nameA.size(), nameA) == 0);
        }
    }
}

}  // namespace
