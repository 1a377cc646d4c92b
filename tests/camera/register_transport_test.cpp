// Opening a camera, block transfers, the control word and the busy wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "camera_fixture.h"

namespace {

using std::chrono::milliseconds;

// Builds a fault set in which only the transfer predicate is filled in. The predicate gets the
// register number and a flag that is true for writes, and answering true makes that transfer fail.
// It is kept inside the returned faults, so a variable it captures by reference has to live as
// long as the controller may still run transfers.
ControllerFaults FailWhen(std::function<bool(uint8_t, bool)> predicate)
{
    ControllerFaults faults;
    faults.failTransfer = std::move(predicate);
    return faults;
}

//--------------------------------------------------------------------------
// Opening

TEST(OpenBridge, IdentifiesTheDeviceAndChecksPower)
{
    // One way of opening. The setup runs after the bench camera is built and before Open, so its
    // faults already act while the device is identified. Keeping the bridge and preparing
    // streaming are separate expectations because they can differ: the generic bridge is kept
    // although streaming is not prepared.
    struct Case {
        const char* name;
        BridgeConfig config;
        std::function<void(BridgeModel&)> setup;
        OpResult result;
        DeviceState state;
        uint32_t model;
        bool bridgeKept;
        bool streamingPrepared;
    };
    auto preset = MakeBridgeConfig;
    auto none = [](BridgeModel&) {};
    // Returns a setup function for one power word. The inner lambda copies the word, since the
    // parameter is gone by the time the table's setup runs.
    auto power = [](uint32_t word) { return [word](BridgeModel& b) { b.Controller()->SetPowerWord(word); }; };
    const OpResult ok;
    // Low power is reported but does not stop the opening: these cases still expect a known state
    // and model, a kept bridge and prepared streaming. A power word that cannot be read counts as
    // low power too.
    const OpResult lowPower(IDS_INSUFFICIENT_POWER);
    const Case cases[] = {
        {"Orvel Nomad", preset(DevicePreset::Nomad), none, ok, DeviceState::Nomad, 2, true, true},
        {"Nomad 0xFE03", preset(DevicePreset::PocketNomad), none, ok, DeviceState::Nomad, 3, true, true},
        {"Nomad 0xFE04", preset(DevicePreset::TravelNomad), none, ok, DeviceState::Nomad, 4, true, true},
        {"Garnet 0xFE01", preset(DevicePreset::Garnet), none, ok, DeviceState::Garnet, 1, true, true},
        {"Garnet 0xFE05", preset(DevicePreset::DeskGarnet), none, ok, DeviceState::Garnet, 5, true, true},
        {"Dazzle grabber", preset(DevicePreset::DazzleGrabber), none, ok, DeviceState::Garnet, 6, true, true},
        {"generic USB 2821 is refused", preset(DevicePreset::GenericBridge), none, OpResult(IDS_NOT_ORVEL_DEVICE),
         DeviceState::None, 0, true, false},
        {"Nomad on one USB port", preset(DevicePreset::UnderpoweredNomad), none, lowPower, DeviceState::Nomad, 2, true,
         true},
        {"power word fourth byte 0x07", preset(DevicePreset::Nomad), power(0x00000007), ok, DeviceState::Nomad, 2, true,
         true},
        {"power word fourth byte 0x02", preset(DevicePreset::Nomad), power(0x00000002), lowPower, DeviceState::Nomad, 2,
         true, true},
        {"power word that cannot be read", preset(DevicePreset::Nomad),
         [](BridgeModel& b) { b.Controller()->SetFaults(FailWhen([](uint8_t reg, bool) { return reg == 0x21; })); },
         lowPower, DeviceState::Nomad, 2, true, true},
        {"controller cannot be selected", preset(DevicePreset::Nomad),
         [](BridgeModel& b) {
             // The refusal comes after the device has been identified, so state and model stay at
             // Nomad and 2, while the result is a communication error and streaming is left
             // unprepared.
             ControllerFaults faults;
             faults.refuseSelection = true;
             b.Controller()->SetFaults(faults);
         },
         CommunicationError(), DeviceState::Nomad, 2, true, false},
        {"unplugged bridge", preset(DevicePreset::Nomad), [](BridgeModel& b) { b.SetUnplugged(true); },
         OpResult(IDS_DEVICE_QUERY_FAILED, static_cast<uint32_t>(kBridgeNotConnected)), DeviceState::None, 0, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new camera for each case, so a property set in one case cannot satisfy the checks of
        // the next.
        BenchCamera camera(c.config);
        c.setup(camera.bridge);

        EXPECT_EQ(camera.Open(), c.result);
        EXPECT_EQ(camera.transport.GetState(), c.state);
        EXPECT_EQ(camera.transport.GetModel(), c.model);
        EXPECT_EQ(camera.transport.HasBridge(), c.bridgeKept);
        if (c.streamingPrepared) {
            EXPECT_EQ(camera.bridge.LastValueSet(kPropSuppressedLines), 1u);
            EXPECT_EQ(camera.bridge.LastValueSet(kPropStreamingEnable), 1u);
            EXPECT_EQ(camera.bridge.LastValueSet(kPropDeinterlace), 1u);
        } else {
            // An empty optional means the property was never set, which is stricter than finding a
            // zero in it.
            EXPECT_EQ(camera.bridge.LastValueSet(kPropSuppressedLines), std::nullopt);
            EXPECT_EQ(camera.bridge.LastValueSet(kPropDeinterlace), std::nullopt);
        }
        // Models whose table entry has controller address 0 have no selection to compare, so the
        // check is skipped for them.
        const uint8_t controller = GetModel(c.model).controllerAddress;
        if (c.streamingPrepared && controller != 0) {
            EXPECT_EQ(camera.bridge.SelectedDevice(), controller);
        }
        // Checked in the failing cases as well: only the Dazzle model gets input 3, and for the
        // others the property must never have been written.
        EXPECT_EQ(camera.bridge.LastValueSet(kPropDazzleInput),
                  c.model == kDazzleModel ? std::optional<uint32_t>(3) : std::nullopt);
    }
}

// An address word reads from the top byte down as 0x01, device, register, byte count. 0x01602104
// is thus device 0x60, register 0x21, four bytes. The traces are compared whole, so an additional
// read during opening fails this test, as does a change in their order.
TEST(OpenBridge, PowerCheckReadsTheWordFromRegister0x21)
{
    BenchCamera camera;
    ASSERT_EQ(camera.Open(), OpResult());
    const auto trace = camera.bridge.Transfers();
    // EEPROM identity, then the power word; nothing else touches the bus.
    const std::vector<TransferRecord> expected = {
        Read(0x01A00404, {0x1A, 0xEB, 0x02, 0xFE}),
        Read(0x01602104, {0x00, 0x00, 0x00, 0x03}),
    };
    EXPECT_EQ(trace, expected);
}

// The copy of the control word lives in the transport and outlasts the bridge. Viewer active
// (0x01) and lights (0x02) are set before the close, and autofocus (0x10) after the second
// opening, so the last word is 0x13. If Close cleared the copy it would be 0x10.
TEST(OpenBridge, CloseKeepsTheControlWordCopy)
{
    BenchCamera camera;
    ASSERT_EQ(camera.Open(), OpResult());
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlViewerActive | kCtlLights, true), OpResult());
    camera.transport.Close();
    EXPECT_EQ(camera.transport.GetState(), DeviceState::None);
    EXPECT_FALSE(camera.transport.HasBridge());

    ASSERT_EQ(camera.Open(), OpResult());
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlAutofocus, true), OpResult());
    EXPECT_EQ(ControlWordsOf(camera.bridge.Transfers()).back(), 0x00000013u);
}

// Off is written as 1 and not as 0, the same value that opening leaves in the property; on is
// written as 2.
TEST(OpenBridge, DeinterlaceByDeviceSetsProperty65)
{
    BenchCamera camera;
    ASSERT_EQ(camera.Open(), OpResult());
    camera.transport.SetDeinterlace(true);
    EXPECT_EQ(camera.bridge.LastValueSet(kPropDeinterlace), 2u);
    camera.transport.SetDeinterlace(false);
    EXPECT_EQ(camera.bridge.LastValueSet(kPropDeinterlace), 1u);
}

// This source gets a state and a model without a bridge behind it. Calls that would need one have
// to return quietly: the deinterlace setting touches no property and the zoom reads 0.
TEST(OpenBridge, HdCaptureSourceHasNoBridge)
{
    BenchCamera camera;
    camera.transport.OpenHdCaptureSource();
    EXPECT_EQ(camera.transport.GetState(), DeviceState::Garnet);
    EXPECT_EQ(camera.transport.GetModel(), kHdCaptureSourceModel);
    camera.transport.SetDeinterlace(true);
    EXPECT_EQ(camera.transport.GetOpticalZoom(), 0);
    EXPECT_TRUE(camera.bridge.PropertyCalls().empty());
}

//--------------------------------------------------------------------------
// Block transfers

// Four registers per transfer; each transfer's first register wraps at 256.
TEST(BlockTransfer, SplitsIntoTransfersOfAtMostFourBytes)
{
    // The expected words follow from first register and count: 33 bytes from 0x00 give eight words
    // with count 4 and then 0x01602001, which is register 0x20 with count 1. From 0xFE the second
    // transfer starts at 0xFE + 4 = 0x102, cut to 0x02.
    struct Case {
        const char* name;
        uint8_t first;
        size_t count;
        std::vector<uint32_t> words;
    };
    // clang-format off
    const Case cases[] = {
        {"information block: eight of four and one of one",
         0x00,
         33,
         {0x01600004, 0x01600404, 0x01600804, 0x01600C04, 0x01601004, 0x01601404, 0x01601804,
          0x01601C04, 0x01602001}},
        {"8 bytes at 0xFE wrap to register 0x02", 0xFE, 8, {0x0160FE04, 0x01600204}},
        {"mailbox: six of four and one of three",
         0x91,
         27,
         {0x01609104, 0x01609504, 0x01609904, 0x01609D04, 0x0160A104, 0x0160A504, 0x0160A903}},
        {"nothing for a count of 0", 0x10, 0, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Reads and writes must split a block in the same way, so both run against the same
        // expected words.
        for (const bool write : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (write ? ", write" : ", read"));
            BenchCamera camera;
            camera.Opened();
            // For a count of 0 the vector is empty and its data pointer may be null; the call must
            // still succeed and send nothing.
            std::vector<uint8_t> buffer(c.count, 0);
            const OpResult result = write ? camera.transport.WriteBlock(0x60, c.first, c.count, buffer.data())
                                          : camera.transport.ReadBlock(0x60, c.first, c.count, buffer.data());
            EXPECT_EQ(result, OpResult());

            // The list is compared whole, so it may hold only the transfers of this block and none
            // from opening the camera.
            std::vector<uint32_t> words;
            std::vector<uint8_t> delivered;
            for (const TransferRecord& record : camera.bridge.Transfers()) {
                EXPECT_EQ(record.write, write);
                words.push_back(record.addressWord);
                delivered.insert(delivered.end(), record.bytes.begin(), record.bytes.end());
            }
            EXPECT_EQ(words, c.words);
            // A read hands over exactly what the bus delivered, in order.
            if (!write) {
                EXPECT_EQ(buffer, delivered);
            }
        }
    }
}

// The fault hits the third transfer, after registers 0x00 and 0x04 have been read successfully.
// Their eight bytes must not show up in the caller's buffer either, so a read hands over its data
// only when the whole block has arrived.
TEST(BlockTransfer, FailedReadLeavesTheBufferUntouched)
{
    BenchCamera camera;
    camera.Opened();
    camera.controller().SetFaults(FailWhen([](uint8_t reg, bool) { return reg == 0x08; }));

    uint8_t info[33];
    // A marker in each byte, so that a partial copy shows wherever it lands.
    std::fill(std::begin(info), std::end(info), 0xEE);
    EXPECT_EQ(camera.transport.ReadBlock(0x60, 0x00, 33, info), CommunicationError());
    EXPECT_TRUE(std::all_of(std::begin(info), std::end(info), [](uint8_t b) { return b == 0xEE; }));

    // The walk stops at the failure and the address property is reset.
    const auto trace = camera.bridge.Transfers();
    EXPECT_EQ(trace.back().addressWord, 0x01600804u);
    EXPECT_FALSE(trace.back().acknowledged);
    EXPECT_EQ(camera.bridge.AddressWord(), 0u);
}

// A transport that was never opened answers with its own error, before it touches a property. That
// keeps it apart from an unplugged camera, which gives a communication error.
TEST(BlockTransfer, WithoutBridgeNothingIsSent)
{
    BenchCamera camera;  // never opened
    uint8_t data[4] = {};
    EXPECT_EQ(camera.transport.ReadBlock(0x60, 0x25, 2, data), NotInitialized());
    EXPECT_EQ(camera.transport.WriteBlock(0x60, 0x84, 2, data), NotInitialized());
    EXPECT_TRUE(camera.bridge.PropertyCalls().empty());
}

//--------------------------------------------------------------------------
// Control word

TEST(ControlWord, EveryWordCarriesTheWholeCopy)
{
    // Setting ORs the mask into the copy and clearing removes its bits; the word written is the
    // whole result, not the mask. With 0x00000003 in the copy, zoom in (near) writes 0x80000007,
    // and clearing the same mask writes 0x00000003 again.
    struct Step {
        uint32_t mask;
        bool set;
        uint32_t written;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // clang-format off
    const Case cases[] = {
        {"Zoom in (near) with viewer active and lights",
         {{kCtlViewerActive, true, 0x00000001},
          {kCtlLights, true, 0x00000003},
          {kZoomInNearMask, true, 0x80000007},
          {kZoomInNearMask, false, 0x00000003}}},
        {"Zoom out (far) keeps autofocus",
         {{kCtlAutofocus, true, 0x00000010},
          {kZoomOutFarMask, true, 0x08000018},
          {kZoomOutFarMask, false, 0x00000010}}},
        {"Zoom out (near) and Zoom in (far)",
         {{kZoomOutNearMask, true, 0x80000008},
          {kZoomOutNearMask, false, 0x00000000},
          {kZoomInFarMask, true, 0x08000004}}},
        {"clear every bit but viewer active",
         {{0x8800001F, true, 0x8800001F}, {0xFFFFFFFE, false, 0x00000001}}},
        {"lights toggled off during a zoom",
         {{kCtlLights, true, 0x00000002},
          {kZoomInNearMask, true, 0x80000006},
          {kCtlLights, false, 0x80000004}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        std::vector<uint32_t> expected;
        // The steps of a case share one camera, so each builds on the copy left by the one before.
        for (const Step& step : c.steps) {
            EXPECT_EQ(camera.transport.SetControlFlags(step.mask, step.set), OpResult());
            expected.push_back(step.written);
        }
        // Each step must send exactly one control word. The last one has to agree in three places:
        // on the bus, in the transport's copy and in the controller.
        EXPECT_EQ(ControlWordsOf(camera.bridge.Transfers()), expected);
        EXPECT_EQ(camera.transport.GetControlFlags(), expected.back());
        EXPECT_EQ(camera.controller().ControlWord(), expected.back());
    }
}

// The copy changes even though the write fails, so the next word that gets through carries the
// lights bit as well. The predicate tests the write flag because register 0x80 is also read, for
// the busy status.
TEST(ControlWord, FailedWriteKeepsTheNewCopy)
{
    BenchCamera camera;
    camera.Opened();
    camera.controller().SetFaults(FailWhen([](uint8_t reg, bool write) { return write && reg == 0x80; }));
    EXPECT_EQ(camera.transport.SetControlFlags(kCtlLights, true), CommunicationError());
    EXPECT_EQ(camera.transport.GetControlFlags(), kCtlLights);
    EXPECT_EQ(camera.bridge.AddressWord(), 0u);
}

TEST(ControlWord, HeldZoomMovesTheCamera)
{
    BenchCamera camera;
    camera.Opened();
    ASSERT_EQ(camera.transport.SetControlFlags(kZoomInNearMask, true), OpResult());
    camera.controller().Advance(milliseconds(1000));
    ASSERT_EQ(camera.transport.SetControlFlags(kZoomInNearMask, false), OpResult());
    // The second advance comes after the release and must add nothing: the position stays where
    // one second of holding brought it.
    camera.controller().Advance(milliseconds(1000));
    EXPECT_EQ(camera.transport.GetOpticalZoom(), 8192);
}

//--------------------------------------------------------------------------
// Busy wait

TEST(BusyWait, EndsWhenTheGoToMoveArrives)
{
    BenchCamera camera;
    camera.Opened();
    // The first two bytes are the optical target, high byte first (0x2000), and the third is the
    // digital target. Both are written before the go-to bit, since that bit starts the move
    // towards whatever the target registers hold.
    const uint8_t target[3] = {0x20, 0x00, 0x10};
    ASSERT_EQ(camera.transport.WriteBlock(0x60, 0x88, 2, target), OpResult());
    ASSERT_EQ(camera.transport.WriteBlock(0x60, 0x8C, 1, target + 2), OpResult());
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlGoToTarget | kCtlZoomNear, true), OpResult());

    // The controller echoes the control word's low half after the busy
    // status, so looking for bit 0x40 anywhere but in the first two bytes
    // never sees the move end.
    EXPECT_EQ(camera.transport.WaitWhileBusy(0x40), OpResult());
    const ControllerPicture picture = camera.controller().Picture();
    EXPECT_EQ(picture.opticalZoom, 0x2000);
    EXPECT_EQ(picture.digitalZoom, 0x10);
}

TEST(BusyWait, FailedStatusReadsKeepTheWaitGoing)
{
    BenchCamera camera;
    camera.Opened();
    const uint8_t target[2] = {0x20, 0x00};  // 500 ms away at the go-to speed
    ASSERT_EQ(camera.transport.WriteBlock(0x60, 0x88, 2, target), OpResult());
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlGoToTarget, true), OpResult());
    // The first status read sees the move; the next three fail.
    int statusReads = 0;
    // Set only after the target and the go-to command are written, so the count starts with the
    // wait's own reads. Writes and other registers pass uncounted.
    camera.controller().SetFaults(FailWhen([&statusReads](uint8_t reg, bool write) {
        if (write || reg != 0x80)
            return false;
        ++statusReads;
        return statusReads >= 2 && statusReads <= 4;
    }));

    EXPECT_EQ(camera.transport.WaitWhileBusy(0x40), OpResult());
    // Shows that the wait did not take a failed read for the end of the move: had it returned
    // then, the zoom would still be short of its target.
    EXPECT_EQ(camera.controller().Picture().opticalZoom, 0x2000);
}

// With a busy bit that never clears, the wait has to give up by itself and report a communication
// error. A case without a timeout leaves SetBusyTimeout uncalled and so tests the built-in bound
// of 10000 ms.
TEST(BusyWait, NeverClearingBusyBitEndsAfterTheBound)
{
    struct Case {
        const char* name;
        std::optional<milliseconds> timeout;
        milliseconds bound;
    };
    const Case cases[] = {
        {"default bound", std::nullopt, milliseconds(10000)},
        {"configured bound", milliseconds(1000), milliseconds(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        if (c.timeout)
            camera.transport.SetBusyTimeout(*c.timeout);
        ControllerFaults faults;
        faults.busyNeverClears = true;
        camera.controller().SetFaults(faults);
        ASSERT_EQ(camera.transport.SetControlFlags(kCtlGoToTarget, true), OpResult());

        EXPECT_EQ(camera.transport.WaitWhileBusy(0x40), CommunicationError());
        // The bench clock is read as time since the camera was built. The wait may not give up
        // early and may overrun by less than one poll pause: with a bound of 1000 ms it ends at
        // 1000 ms or later, but before 1000 ms plus the pause.
        EXPECT_GE(camera.clock.Now(), c.bound);
        EXPECT_LT(camera.clock.Now(), c.bound + RegisterTransport::kBusyPollPause);
    }
}

//--------------------------------------------------------------------------
// Unplugged

TEST(Unplugged, EveryOperationFailsAndZoomReadsZero)
{
    BenchCamera camera;
    camera.Opened();
    // Positions other than zero, so that the zeros read below come from the failed reads and not
    // from a camera at rest.
    camera.controller().SetZoomPositions(0x1234, 0x56);
    camera.bridge.SetUnplugged(true);

    // A failed ReadParameter must leave the caller's variable alone; the 7 shows whether it did.
    uint32_t value = 7;
    uint8_t adc[24] = {};
    EXPECT_EQ(camera.transport.SetControlFlags(kCtlLights, true), CommunicationError());
    EXPECT_EQ(camera.transport.SetZoomLimits(0, 0x8000, 0, 0xC0, 0x2400, 0x4000), CommunicationError());
    EXPECT_EQ(camera.transport.SetAperture(4), CommunicationError());
    EXPECT_EQ(camera.transport.ReadParameter(0x42, value, true), CommunicationError());
    EXPECT_EQ(camera.transport.ReadAdcBlock(adc), CommunicationError());
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(camera.transport.GetOpticalZoom(), 0);
    EXPECT_EQ(camera.transport.GetDigitalZoom(), 0);
    EXPECT_EQ(camera.transport.GetSerialNumber(), L"");
    EXPECT_TRUE(camera.bridge.Transfers().empty());
}

}  // namespace
