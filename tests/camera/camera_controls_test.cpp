// The mailbox and the camera controls built on it: zoom limits and
// positions, aperture, parameters and the video converter page.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "camera_fixture.h"

namespace {

// Builds a fault set that refuses each transfer the predicate matches. The predicate gets the
// register number and whether the transfer is a write, so a test can break one step and leave the
// rest working.
ControllerFaults FailWhen(std::function<bool(uint8_t, bool)> predicate)
{
    ControllerFaults faults;
    faults.failTransfer = std::move(predicate);
    return faults;
}

// Models a command or zoom move that never completes. The bench clock advances simulated time
// instead of sleeping, so running into a timeout costs no real wait.
ControllerFaults BusyForever()
{
    ControllerFaults faults;
    faults.busyNeverClears = true;
    return faults;
}

//--------------------------------------------------------------------------
// Zoom

TEST(ZoomLimits, SentAsTheirLowBitsInRegisterOrder)
{
    // Limits are listed in call order. Each address word holds the device (0x60), the register and
    // the byte count in its low three bytes: 0x01608402 is two bytes to register 0x84. Values too
    // wide for their register lose the high bits and are not clamped: 70000 is 0x11170 and goes
    // out as 0x11 0x70, and 0x1C0 goes out as 0xC0.
    struct Case {
        const char* name;
        uint32_t limits[6];
        std::vector<TransferRecord> writes;
    };
    // clang-format off
    const Case cases[] = {
        {"defaults",
         {0, 32768, 0, 192, 9216, 16384},
         {Write(0x01608402, {0x00, 0x00}), Write(0x01608602, {0x80, 0x00}),
          Write(0x01608A01, {0x00}), Write(0x01608B01, {0xC0}), Write(0x01608D02, {0x24, 0x00}),
          Write(0x01608F02, {0x40, 0x00})}},
        {"ZoomUpperLimit 70000 and a digital limit above 255",
         {0x0102, 70000, 0x1C0, 0x1FF, 0x12345, 0},
         {Write(0x01608402, {0x01, 0x02}), Write(0x01608602, {0x11, 0x70}),
          Write(0x01608A01, {0xC0}), Write(0x01608B01, {0xFF}), Write(0x01608D02, {0x23, 0x45}),
          Write(0x01608F02, {0x00, 0x00})}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        const uint32_t* l = c.limits;
        EXPECT_EQ(camera.transport.SetZoomLimits(l[0], l[1], l[2], l[3], l[4], l[5]), OpResult());
        // Opened() cleared the trace, so this compares the entire traffic of the call; an extra
        // read or a changed order fails as well.
        EXPECT_EQ(camera.bridge.Transfers(), c.writes);
    }
}

// The third of the six writes is refused. The call must report it and send nothing to 0x8B, 0x8D
// or 0x8F, and it does not roll back the two limits already accepted.
TEST(ZoomLimits, FirstFailureStopsAndEarlierWritesStay)
{
    BenchCamera camera;
    camera.Opened();
    camera.controller().SetFaults(FailWhen([](uint8_t reg, bool) { return reg == 0x8A; }));

    EXPECT_EQ(camera.transport.SetZoomLimits(0x100, 0x7000, 0, 0xC0, 0x2400, 0x4000), CommunicationError());
    // Write() builds an acknowledged record. The refused attempt still appears in the trace, so
    // its flag has to be cleared for the comparison to match.
    TransferRecord refused = Write(0x01608A01, {0x00});
    refused.acknowledged = false;
    const std::vector<TransferRecord> expected = {Write(0x01608402, {0x01, 0x00}), Write(0x01608602, {0x70, 0x00}),
                                                  refused};
    EXPECT_EQ(camera.bridge.Transfers(), expected);
    const ControllerPicture picture = camera.controller().Picture();
    EXPECT_EQ(picture.opticalLower, 0x100);
    EXPECT_EQ(picture.opticalUpper, 0x7000);
}

TEST(ZoomPosition, ReadersGiveThePositionOrZero)
{
    struct Case {
        const char* name;
        std::function<void(BenchCamera&)> setup;
        uint16_t optical;
        uint8_t digital;
    };
    // clang-format off
    const Case cases[] = {
        {"big-endian position", [](BenchCamera&) {}, 0x1234, 0x56},
        {"reads fail",
         [](BenchCamera& c) {
             // Failing just the reads gives the same zero as a closed camera, so a caller cannot
             // tell a failed read from a true position of zero.
             c.controller().SetFaults(FailWhen([](uint8_t, bool write) { return !write; }));
         },
         0, 0},
        {"closed camera", [](BenchCamera& c) { c.transport.Close(); }, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        camera.controller().SetZoomPositions(0x1234, 0x56);
        // Runs after opening and after the positions are set. Faults therefore cannot disturb the
        // opening, and an expected zero comes from the reader, not from a controller that was at
        // zero.
        c.setup(camera);
        EXPECT_EQ(camera.transport.GetOpticalZoom(), c.optical);
        EXPECT_EQ(camera.transport.GetDigitalZoom(), c.digital);
    }
}

TEST(ZoomPosition, MovesThereAndLeavesGoToOutOfTheNextWord)
{
    BenchCamera camera;
    camera.Opened();
    // Sets the kept word to 3, so the words below show that a move preserves flags that were
    // already on.
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlViewerActive | kCtlLights, true), OpResult());

    EXPECT_EQ(camera.transport.SetZoomPosition(0x3000, 0x20), OpResult());
    // Both target positions must be in place before the word that starts the move. That last word
    // is the kept 3 plus 0x80000040.
    const std::vector<TransferRecord> writes = {
        Write(0x01608004, {0x00, 0x00, 0x00, 0x03}),
        Write(0x01608802, {0x30, 0x00}),
        Write(0x01608C01, {0x20}),
        Write(0x01608004, {0x80, 0x00, 0x00, 0x43}),
    };
    EXPECT_EQ(WritesOf(camera.bridge.Transfers()), writes);
    // The call waited for the camera to arrive.
    const ControllerPicture picture = camera.controller().Picture();
    EXPECT_EQ(picture.opticalZoom, 0x3000);
    EXPECT_EQ(picture.digitalZoom, 0x20);

    EXPECT_EQ(camera.transport.GetControlFlags(), 0x00000003u);
    // Autofocus adds 0x10 to the kept 3, giving 0x13. Had the move bits stayed in the copy, this
    // word would be 0x80000053 and would start the move again.
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlAutofocus, true), OpResult());
    EXPECT_EQ(ControlWordsOf(camera.bridge.Transfers()).back(), 0x00000013u);
}

// Running out of time is not an error for a zoom move, unlike a mailbox command. The move bits
// must still be dropped from the kept word.
TEST(ZoomPosition, CameraThatNeverArrivesStillReturns)
{
    BenchCamera camera;
    camera.Opened();
    camera.controller().SetFaults(BusyForever());
    EXPECT_EQ(camera.transport.SetZoomPosition(0x3000, 0x20), OpResult());
    EXPECT_EQ(camera.transport.GetControlFlags() & (kCtlZoomNear | kCtlGoToTarget), 0u);
}

//--------------------------------------------------------------------------
// Mailbox

// The request goes out as seven writes, then one control word carrying
// the command bit, then the status is polled.
TEST(Mailbox, ApertureRequestAndCommandWord)
{
    // The value travels as two half-bytes, high one first: 0xAB becomes 0x0A and 0x0B, while 15
    // becomes 0x00 and 0x0F.
    struct Case {
        const char* name;
        uint8_t value;
        uint8_t byte4, byte5;
    };
    const Case cases[] = {
        {"aperture 4", 4, 0x00, 0x04},
        {"aperture 15", 15, 0x00, 0x0F},
        {"a value above the slider's range", 0xAB, 0x0A, 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        ASSERT_EQ(camera.transport.SetControlFlags(kCtlViewerActive | kCtlLights, true), OpResult());
        // Drops the flag write above, so that the request starts at the first record of the trace.
        camera.bridge.ClearTrace();

        EXPECT_EQ(camera.transport.SetAperture(c.value), OpResult());
        // Seven writes fill the 27 bytes from register 0x91 to 0xAB, unused ones with zeros. The
        // command word comes last and is the kept 3 with 0x80 added, giving 0x83.
        const std::vector<TransferRecord> request = {
            Write(0x01609104, {0x05, 0x42, 0x00, 0x00}),
            Write(0x01609504, {c.byte4, c.byte5, 0x00, 0x00}),
            Write(0x01609904, {0, 0, 0, 0}),
            Write(0x01609D04, {0, 0, 0, 0}),
            Write(0x0160A104, {0, 0, 0, 0}),
            Write(0x0160A504, {0, 0, 0, 0}),
            Write(0x0160A903, {0, 0, 0}),
            Write(0x01608004, {0x00, 0x00, 0x00, 0x83}),
        };
        const auto trace = camera.bridge.Transfers();
        // Strictly greater, because at least one status poll must follow the eight writes.
        // Stopping here also keeps the iterators below in range.
        ASSERT_GT(trace.size(), request.size());
        EXPECT_EQ(std::vector<TransferRecord>(trace.begin(), trace.begin() + 8), request);
        for (auto it = trace.begin() + 8; it != trace.end(); ++it)
            EXPECT_EQ(it->addressWord, 0x01608004u) << "only status reads after the command";
        EXPECT_EQ(camera.controller().Picture().aperture, c.value);

        // The command bit was never kept in the copy.
        EXPECT_EQ(camera.transport.GetControlFlags(), 0x00000003u);
    }
}

// On failure the caller's variable must keep its old value, whether the reply is marked not valid,
// cannot be read or never comes.
TEST(Mailbox, ReadParameter)
{
    struct Case {
        const char* name;
        uint8_t id;
        bool wide;
        std::function<void(BenchCamera&)> setup;
        OpResult result;
        uint32_t value;
    };
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    // A failed ASSERT inside this lambda leaves the lambda, not the test.
    auto aperture9 = [](BenchCamera& c) { ASSERT_EQ(c.transport.SetAperture(9), OpResult()); };
    // clang-format off
    const Case cases[] = {
        {"aperture, two bytes", 0x42, true, aperture9, OpResult(), 9},
        {"aperture, one byte", 0x42, false, aperture9, OpResult(), 9},
        {"aperture the camera starts with", 0x42, true, [](BenchCamera&) {}, OpResult(), 4},
        {"reply says not valid", 0x17, true, [](BenchCamera&) {}, CommunicationError(), kUntouched},
        {"reply cannot be read",
         0x42,
         true,
         [](BenchCamera& c) {
             // Covers the reply bytes, 0x91 to 0xAB, for reads alone. The request still goes out
             // and the status at 0x80 stays readable, so the failure is that of fetching the
             // reply.
             c.controller().SetFaults(FailWhen([](uint8_t reg, bool write) {
                 return !write && reg >= 0x91 && reg <= 0xAB;
             }));
         },
         CommunicationError(),
         kUntouched},
        {"command never finishes", 0x42, true,
         [](BenchCamera& c) { c.controller().SetFaults(BusyForever()); }, CommunicationError(),
         kUntouched},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        c.setup(camera);
        uint32_t value = kUntouched;
        EXPECT_EQ(camera.transport.ReadParameter(c.id, value, c.wide), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(Mailbox, ConverterPageDefaultsAndWrites)
{
    BenchCamera camera;
    camera.Opened();

    uint8_t adc[24] = {};
    ASSERT_EQ(camera.transport.ReadAdcBlock(adc), OpResult());
    EXPECT_EQ(adc[3], 0x24);
    EXPECT_EQ(adc[4], 128);
    EXPECT_EQ(adc[10], 128);
    EXPECT_EQ(adc[11], 71);
    EXPECT_EQ(adc[12], 64);

    const uint8_t bca[3] = {100, 90, 80};
    // Consecutive bytes from offset 10 land in brightness, contrast and saturation, in that order;
    // gain sits apart at offset 4.
    EXPECT_EQ(camera.transport.WriteMemory(kConverterPage, 10, bca, 3), OpResult());
    const uint8_t gain = 200;
    EXPECT_EQ(camera.transport.WriteMemory(kConverterPage, 4, &gain, 1), OpResult());
    const ControllerPicture picture = camera.controller().Picture();
    EXPECT_EQ(picture.brightness, 100);
    EXPECT_EQ(picture.contrast, 90);
    EXPECT_EQ(picture.saturation, 80);
    EXPECT_EQ(picture.gain, 200);

    uint8_t back[3] = {};
    // Read after the gain write, so it also shows that a one-byte write leaves the other settings
    // alone.
    EXPECT_EQ(camera.transport.ReadMemory(kConverterPage, 10, back, 3), OpResult());
    EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(bca, bca + 3));
}

// One request carries at most 24 bytes. A longer one is refused whole, before any transfer, rather
// than shortened or split.
TEST(Mailbox, MoreThan24BytesAreRefusedUnsent)
{
    BenchCamera camera;
    camera.Opened();
    uint8_t buffer[25] = {};
    EXPECT_FALSE(camera.transport.ReadMemory(kConverterPage, 0, buffer, 25).IsOk());
    EXPECT_FALSE(camera.transport.WriteMemory(kConverterPage, 0, buffer, 25).IsOk());
    EXPECT_TRUE(camera.bridge.Transfers().empty());
}

// Being open is not enough: the Garnet opens without error, yet each mailbox call is refused.
TEST(Mailbox, NeedsAnOpenNomadCamera)
{
    struct Case {
        const char* name;
        DevicePreset preset;
        std::function<void(BenchCamera&)> open;
    };
    // clang-format off
    const Case cases[] = {
        {"Garnet device", DevicePreset::Garnet, [](BenchCamera& c) { c.Opened(); }},
        {"Nomad after Close", DevicePreset::Nomad,
         [](BenchCamera& c) { c.Opened().transport.Close(); }},
        {"never opened", DevicePreset::Nomad, [](BenchCamera&) {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera(c.preset);
        c.open(camera);
        uint32_t value = 0;
        uint8_t adc[24] = {};
        const uint8_t byte = 1;
        EXPECT_EQ(camera.transport.SetAperture(4), NotInitialized());
        EXPECT_EQ(camera.transport.ReadParameter(0x42, value, true), NotInitialized());
        EXPECT_EQ(camera.transport.ReadMemory(kConverterPage, 0, adc, 3), NotInitialized());
        EXPECT_EQ(camera.transport.WriteMemory(kConverterPage, 4, &byte, 1), NotInitialized());
        EXPECT_EQ(camera.transport.ReadAdcBlock(adc), NotInitialized());
        // In the closed case the trace was cleared before Close(), so this also expects Close()
        // itself to send nothing.
        EXPECT_TRUE(camera.bridge.Transfers().empty());
    }
}

TEST(Mailbox, FailedRequestSendsNoCommand)
{
    BenchCamera camera;
    camera.Opened();
    // Register 0x99 takes the third of the seven request writes. Stopping there keeps the
    // controller from being told to run a half-written request.
    camera.controller().SetFaults(FailWhen([](uint8_t reg, bool write) { return write && reg == 0x99; }));
    EXPECT_EQ(camera.transport.SetAperture(4), CommunicationError());
    EXPECT_TRUE(ControlWordsOf(camera.bridge.Transfers()).empty());
}

}  // namespace
