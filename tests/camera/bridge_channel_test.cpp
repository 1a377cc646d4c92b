// Single I2C transfers through the driver's properties 0x1007 and 0x1008.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "camera_fixture.h"

namespace {

TEST(I2cTransfer, AddressWordNamesDeviceRegisterAndCount)
{
    BridgeModel bridge;
    bridge.Controller()->SetZoomPositions(0x1234, 0);
    BridgeChannel channel(bridge);

    uint8_t data[4] = {};
    ASSERT_EQ(channel.I2cRead(0x60, 0x25, 2, data), kBridgeOk);
    EXPECT_EQ(data[0], 0x12);
    EXPECT_EQ(data[1], 0x34);

    const uint8_t limit[1] = {0xC0};
    ASSERT_EQ(channel.I2cWrite(0x60, 0x8B, 1, limit), kBridgeOk);

    const std::vector<TransferRecord> expected = {
        Read(0x01602502, {0x12, 0x34}),
        Write(0x01608B01, {0xC0}),
    };
    EXPECT_EQ(bridge.Transfers(), expected);
}

// A failed transfer must not leave the driver holding a half-started
// transfer: the address property goes back to 0, and the caller sees the
// status of the call that failed.
TEST(I2cTransfer, FailureResetsTheAddressProperty)
{
    struct Case {
        const char* name;
        std::function<void(BridgeModel&)> fault;
        uint8_t device;
        bool write;
        BridgeStatus status;
        uint32_t addressAfter;  // what the bridge holds afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"read from an absent device", [](BridgeModel&) {}, 0x42, false, kBridgeFail, 0},
        {"write the controller does not acknowledge",
         [](BridgeModel& b) {
             ControllerFaults faults;
             faults.failTransfer = [](uint8_t, bool write) { return write; };
             b.Controller()->SetFaults(faults);
         },
         0x60, true, kBridgeFail, 0},
        {"unplugged: the address word itself fails",
         [](BridgeModel& b) { b.SetUnplugged(true); }, 0x60, false, kBridgeNotConnected,
         0x01600004},  // an unplugged bridge takes no reset either
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeModel bridge;
        BridgeChannel channel(bridge);
        // A good transfer first, so the address property holds a word.
        uint8_t data[4] = {};
        ASSERT_EQ(channel.I2cRead(0x60, 0x00, 4, data), kBridgeOk);
        c.fault(bridge);

        const BridgeStatus status =
            c.write ? channel.I2cWrite(c.device, 0x84, 2, data) : channel.I2cRead(c.device, 0x84, 2, data);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(channel.LastStatus(), c.status);
        const PropertyCall last = bridge.PropertyCalls().back();
        EXPECT_EQ(last.propertyId, kPropI2cAddress);
        EXPECT_TRUE(last.set);
        EXPECT_EQ(last.value, 0u);
        EXPECT_EQ(bridge.AddressWord(), c.addressAfter);
    }
}

TEST(I2cTransfer, WriteSendsOnlyItsCountFromTheCallersBuffer)
{
    BridgeModel bridge;
    BridgeChannel channel(bridge);
    // One byte: the driver must not be handed a pointer it may read four
    // bytes from (ASan watches this buffer).
    const auto single = std::make_unique<uint8_t>(0x24);
    ASSERT_EQ(channel.I2cWrite(0x60, 0x8D, 1, single.get()), kBridgeOk);
    EXPECT_EQ(bridge.Transfers().back(), Write(0x01608D01, {0x24}));
}

}  // namespace
