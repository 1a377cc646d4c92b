// The real program against the stand-in devices: how it identifies each
// kind of device, what it writes to the camera when it opens the video, and
// what the user is told when a device is not usable.
#include <windows.h>

#include <gtest/gtest.h>

#include "camera/bridge_port.h"
#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;
using orvel::sim::ReadStandInRecords;

// Bytes written to a controller register, in the order they were written.
std::vector<std::pair<uint8_t, std::vector<uint8_t>>> RegisterWrites(const StandInRecords& records, uint8_t device)
{
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> writes;
    for (const TransferRecord& transfer : records.transfers) {
        if (!transfer.write || ((transfer.addressWord >> 16) & 0xFF) != device)
            continue;
        writes.emplace_back(static_cast<uint8_t>((transfer.addressWord >> 8) & 0xFF), transfer.bytes);
    }
    return writes;
}

class ProgramWithDevice : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        // Back to what a new user has: the demo camera alone.
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
    }

    // Presents exactly this device, starts the program on it and waits until
    // start-up has opened it (or reported why not).
    static void StartWith(ProgramUnderTest& program, const StandInConfig& device)
    {
        ASSERT_TRUE(SUCCEEDED(orvel::sim::WriteStandInConfigs({device})));
        ASSERT_TRUE(SUCCEEDED(orvel::sim::RegisterStandInDevices()));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", orvel::sim::WidenUtf8(device.ListedName())));
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        // Start-up is over once the timer of the last step runs; a report
        // shows up before that.
        WaitFor([&] { return !program.MessageBoxes().empty(); }, 3000);
    }
};

TEST_F(ProgramWithDevice, ANomadIsOpenedStartedAndGivenItsZoomLimits)
{
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartWith(program, DefaultDemoStandIn()));
    EXPECT_TRUE(program.MessageBoxes().empty());
    const StandInRecords records = ReadStandInRecords(kDemoCamera);

    EXPECT_EQ(records.LastValueSet(0x42), 1u) << "suppressed video lines";
    EXPECT_EQ(records.LastValueSet(0x43), 1u);
    EXPECT_EQ(records.LastValueSet(0x41), 1u) << "the renderer deinterlaces, not the device";

    const auto writes = RegisterWrites(records, 0x60);
    const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> expected = {
        {0x80, {0x00, 0x00, 0x00, 0x01}},  // viewer active
        {0x84, {0x00, 0x00}},              // optical zoom limits
        {0x86, {0x80, 0x00}},
        {0x8A, {0x00}},  // digital zoom limits
        {0x8B, {0xC0}},
        {0x8D, {0x24, 0x00}},  // IQ switch points
        {0x8F, {0x40, 0x00}},
    };
    // Then the slider bar is filled from the camera (mailbox traffic).
    ASSERT_GE(writes.size(), expected.size());
    EXPECT_EQ(std::vector(writes.begin(), writes.begin() + expected.size()), expected);

    EXPECT_EQ(program.Grayed(40121), MenuFlag::Clear) << "a Nomad can be rotated";
    EXPECT_EQ(program.Close(), 0u);

    // Closing parks the camera: viewer-active and lights off.
    const auto afterClose = RegisterWrites(ReadStandInRecords(kDemoCamera), 0x60);
    ASSERT_FALSE(afterClose.empty());
    EXPECT_EQ(afterClose.back(), (std::pair<uint8_t, std::vector<uint8_t>>{0x80, {0x00, 0x00, 0x00, 0x00}}));
}

TEST_F(ProgramWithDevice, EachKindOfDeviceIsIdentifiedAsItShouldBe)
{
    const struct {
        const char* name;
        StandInConfig device;
        const wchar_t* report;  // nullptr: opened without a report
        bool registerTraffic;
        bool rotatable;  // a Nomad (device state 2)
    } cases[] = {
        {"generic bridge", StandInFromPreset(DevicePreset::GenericBridge),
         L"Error: The selected video source is not an Orvel device.", true, false},
        {"insufficient power", StandInFromPreset(DevicePreset::UnderpoweredNomad),
         L"Error: The device is insufficiently powered. Check whether both USB ports are connected.", true, true},
        {"Garnet", StandInFromPreset(DevicePreset::DeskGarnet), nullptr, true, false},
        {"grabber", StandInFromPreset(DevicePreset::DazzleGrabber), nullptr, true, false},
        {"HD source", HdStandIn(), nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramUnderTest program;
        ASSERT_NO_FATAL_FAILURE(StartWith(program, c.device));
        const std::vector<MessageBoxInfo> boxes = program.MessageBoxes();
        if (c.report) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.report);
        } else {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : orvel::sim::NarrowUtf8(boxes[0].text));
        }
        program.DismissMessageBoxes();
        const StandInRecords records = ReadStandInRecords(c.device.name);
        EXPECT_EQ(!records.propertyCalls.empty(), c.registerTraffic);
        if (c.device.kind == StandInKind::Dazzle) {
            ASSERT_EQ(records.routes.size(), 1u) << "the crossbar is routed once";
            EXPECT_EQ(records.routes[0].output, 0);
            EXPECT_EQ(records.routes[0].input, 3);
            EXPECT_TRUE(RegisterWrites(records, 0x60).empty()) << "no camera controller";
        }
        if (c.device.kind == StandInKind::Hd) {
            EXPECT_EQ(records.hdCalls.size(), 1u) << "the HD filter's set-up call";
        }
        EXPECT_EQ(program.Grayed(40121), MenuFlagOf(!c.rotatable));
        EXPECT_EQ(program.Close(), 0u);
    }
}

}  // namespace
