// The controller model: what the demo camera and the transport tests rely
// on. Driven through its I2C face, as the bridge does.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "sim/controller_model.h"

namespace {

using std::chrono::milliseconds;

// Register transfers split into the four-byte pieces the bridge carries.
void WriteRegisters(ControllerModel& model, uint8_t first, std::vector<uint8_t> bytes)
{
    // The last piece may be shorter: 27 bytes at 0x91 go out as six pieces of four and one of
    // three, the last at register 0xA9.
    for (size_t offset = 0; offset < bytes.size(); offset += 4) {
        const size_t n = std::min<size_t>(4, bytes.size() - offset);
        // The assertion leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(model.Write(static_cast<uint8_t>(first + offset), bytes.data() + offset, n));
    }
}

// Collects the pieces into a buffer that starts as zeros. The fatal assertions need a function
// that returns void, so a failed piece is noted with EXPECT and reading goes on.
std::vector<uint8_t> ReadRegisters(ControllerModel& model, uint8_t first, size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t offset = 0; offset < count; offset += 4) {
        const size_t n = std::min<size_t>(4, count - offset);
        EXPECT_TRUE(model.Read(static_cast<uint8_t>(first + offset), bytes.data() + offset, n));
    }
    return bytes;
}

// Sends the word, high byte first, to registers 0x80 to 0x83. It fits in one four-byte transfer,
// so the model gets it whole.
void WriteControlWord(ControllerModel& model, uint32_t word)
{
    WriteRegisters(model, 0x80,
                   {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                    static_cast<uint8_t>(word)});
}

// Pads a request to 27 bytes, registers 0x91 to 0xAB, so that nothing of an earlier request or
// reply remains in the mailbox.
std::vector<uint8_t> Mailbox(std::vector<uint8_t> request)
{
    request.resize(27, 0);
    return request;
}

//--------------------------------------------------------------------------
// Zoom

TEST(ControllerZoom, HeldZoomMovesWithinTheLimits)
{
    // One held key: the limit and start position, the control word, how long it is held, and where
    // optical and digital zoom must end. In the word, 0x4 zooms in and 0x8 out.
    struct Case {
        const char* name;
        uint16_t opticalUpper;
        uint16_t startOptical;
        uint8_t startDigital;
        uint32_t word;
        int heldMs;
        uint16_t optical;
        uint8_t digital;
    };
    // Default speeds: optical 8192/s near, 16384/s far; digital 64/s near,
    // 128/s far.
    const Case cases[] = {
        {"near in", 0x8000, 0, 0, 0x80000004, 1000, 8192, 0},
        {"far in is faster", 0x8000, 0, 0, 0x08000004, 1000, 16384, 0},
        {"optics to the upper limit, then digital", 0x8000, 0, 0, 0x80000004, 5000, 0x8000, 64},
        {"lower upper limit", 0x1000, 0, 0, 0x80000004, 1000, 0x1000, 32},
        {"out gives up digital zoom first", 0x8000, 0x4000, 32, 0x80000008, 1000, 0x4000 - 4096, 0},
        {"digital stops at its limit", 0x8000, 0x8000, 0xB0, 0x08000004, 1000, 0x8000, 0xC0},
        {"in and out together do nothing", 0x8000, 0x100, 0, 0x8000000C, 1000, 0x100, 0},
        {"no zoom bit, no motion", 0x8000, 0x100, 0, 0x80000003, 1000, 0x100, 0},
    };
    // The rows that cross from one zoom to the other: 5 s near in spends 4 s on 32768 optical
    // steps and 1 s on 64 digital ones; with the limit at 0x1000, 0.5 s of optics leaves 32
    // digital steps; out uses 0.5 s to clear 32 digital steps and 0.5 s for 4096 optical ones. In
    // the row that starts at 0xB0, adding 128 would give 304, so it stops at 0xC0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerModel model;
        // The upper optical limit, high byte first. It is set before the motion starts, since it
        // decides where optics hand over to digital zoom.
        WriteRegisters(model, 0x86, {static_cast<uint8_t>(c.opticalUpper >> 8), static_cast<uint8_t>(c.opticalUpper)});
        model.SetZoomPositions(c.startOptical, c.startDigital);
        WriteControlWord(model, c.word);
        model.Advance(milliseconds(c.heldMs));
        WriteControlWord(model, 0);
        model.Advance(milliseconds(1000));  // released: nothing moves any more

        // Registers 0x25 to 0x27 report the position: optical high byte, optical low byte,
        // digital.
        EXPECT_EQ(ReadRegisters(model, 0x25, 3), (std::vector<uint8_t>{static_cast<uint8_t>(c.optical >> 8),
                                                                       static_cast<uint8_t>(c.optical), c.digital}));
    }
}

TEST(ControllerZoom, GoToShowsBusyUntilArrived)
{
    ControllerModel model;
    WriteRegisters(model, 0x88, {0x20, 0x00});  // 500 ms at 16384/s
    // The digital target, next to the optical one in 0x88; bit 0x40 of the control word then
    // starts the move to both.
    WriteRegisters(model, 0x8C, {0x10});
    WriteControlWord(model, 0x80000041);

    // The optical part needs 500 ms, so the checks at 400 ms and 600 ms lie on either side of the
    // arrival. Register 0x80 reads back as status and not as the word written: 0x8000 went into
    // its upper half, 0x0040 comes out.
    model.Advance(milliseconds(400));
    // The busy status is the first two bytes of register 0x80.
    EXPECT_EQ(ReadRegisters(model, 0x80, 2), (std::vector<uint8_t>{0x00, 0x40}));
    model.Advance(milliseconds(200));
    EXPECT_EQ(ReadRegisters(model, 0x80, 2), (std::vector<uint8_t>{0x00, 0x00}));
    EXPECT_EQ(model.Picture().opticalZoom, 0x2000);
    EXPECT_EQ(model.Picture().digitalZoom, 0x10);
}

TEST(ControllerZoom, GoToTargetIsClampedToTheLimits)
{
    ControllerModel model;
    // Limits of 0x4000 optical and 0x20 digital, against targets of 0x9000 and 0xFF.
    WriteRegisters(model, 0x86, {0x40, 0x00});
    WriteRegisters(model, 0x8B, {0x20});
    WriteRegisters(model, 0x88, {0x90, 0x00});
    WriteRegisters(model, 0x8C, {0xFF});
    WriteControlWord(model, 0x00000040);
    model.Advance(milliseconds(5000));
    // The move counts as finished at the limit; a model that kept waiting for the requested target
    // would stay busy for good.
    EXPECT_EQ(model.BusyStatus(), 0);
    EXPECT_EQ(model.Picture().opticalZoom, 0x4000);
    EXPECT_EQ(model.Picture().digitalZoom, 0x20);
}

TEST(ControllerZoom, FollowsAnOwnersClock)
{
    ControllerModel model;
    milliseconds now{5000};
    // The model now takes time from the callback, so no Advance is needed and asking for the
    // picture brings the zoom up to date. Only time that passes after this counts: 500 ms at
    // 8192/s give 4096, whereas counting the initial 5000 ms as well would run to the upper limit.
    model.FollowClock([&now] { return now; });
    WriteControlWord(model, 0x80000004);
    now += milliseconds(500);
    EXPECT_EQ(model.Picture().opticalZoom, 4096);
}

//--------------------------------------------------------------------------
// Mailbox

TEST(ControllerMailbox, CommandsAnswerInTheMailbox)
{
    // A request, its command bit and the expected mailbox. For parameters (0x0100), byte 5 of the
    // reply is 1 if the parameter is known; a two-byte value ends in byte 4, a one-byte value
    // stands in byte 2. For pages (0x4000), the request is page, offset and count, and the data
    // follows from byte 3.
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        uint32_t command;
        std::vector<uint8_t> reply;  // the first bytes of the mailbox afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"aperture, two bytes", {0x42, 2}, 0x0100, {0x42, 2, 0, 0x00, 0x04, 1}},
        {"aperture, one byte", {0x42, 1}, 0x0100, {0x42, 1, 0x04, 0, 0, 1}},
        {"unknown parameter is not valid", {0x17, 2}, 0x0100, {0x17, 2, 0, 0, 0, 0}},
        {"converter page", {74, 3, 10}, 0x4000,
         {74, 3, 10, 0x24, 128, 0, 0, 0, 0, 0, 128, 71, 64, 0}},
        {"page never written reads zeros", {12, 0, 2}, 0x4000, {12, 0, 2, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerModel model;
        // The mailbox is filled before the control word, because the command works on what it
        // finds there.
        WriteRegisters(model, 0x91, Mailbox(c.request));
        WriteControlWord(model, 0x00000001 | c.command);
        // While a command runs, the busy status shows its own bit; 40 ms are enough for it to
        // finish.
        EXPECT_EQ(model.BusyStatus(), c.command);
        model.Advance(milliseconds(40));
        EXPECT_EQ(model.BusyStatus(), 0);
        EXPECT_EQ(ReadRegisters(model, 0x91, c.reply.size()), c.reply);
    }
}

TEST(ControllerMailbox, ApertureAndMemoryWritesChangeThePicture)
{
    ControllerModel model;
    WriteRegisters(model, 0x91, Mailbox({5, 0x42, 0, 0, 0x00, 0x0C}));
    WriteControlWord(model, 0x00000080);
    // The first command has to finish before the mailbox is used again for the second.
    model.Advance(milliseconds(40));
    // Page 74, offset 10, three bytes: these are brightness, contrast and saturation, in that
    // order.
    WriteRegisters(model, 0x91, Mailbox({74, 10, 3, 11, 22, 33}));
    WriteControlWord(model, 0x00002000);
    model.Advance(milliseconds(40));

    const ControllerPicture picture = model.Picture();
    EXPECT_EQ(picture.aperture, 12);
    EXPECT_EQ(picture.brightness, 11);
    EXPECT_EQ(picture.contrast, 22);
    EXPECT_EQ(picture.saturation, 33);
    // Gain was not among the bytes written, so it keeps its default.
    EXPECT_EQ(picture.gain, 128);
}

//--------------------------------------------------------------------------
// Serial-number mailbox (at 0xB0 in the default configuration)

TEST(ControllerSerial, FetchFillsTheMailboxWhenBit2Clears)
{
    ControllerConfig config;
    config.serialNumber = "NMD-42";
    config.serialFetchMs = 300;
    ControllerModel model(config);

    // Bit 0x02 of the mailbox's first byte starts the fetch and stays set until the text is there,
    // so a reader polls it before taking the text.
    WriteRegisters(model, 0xB0, {0x02});
    model.Advance(milliseconds(299));
    // One millisecond early, the flag is still set and no part of the text may show.
    EXPECT_EQ(ReadRegisters(model, 0xB0, 3), (std::vector<uint8_t>{0x02, 0, 0}));
    model.Advance(milliseconds(1));
    const auto mailbox = ReadRegisters(model, 0xB0, 21);
    EXPECT_EQ(mailbox[0] & 0x02, 0);
    EXPECT_EQ(std::string(mailbox.begin() + 1, mailbox.begin() + 7), "NMD-42");
    // The six characters fill bytes 1 to 6, and the byte after them ends the text.
    EXPECT_EQ(mailbox[7], 0);
}

TEST(ControllerSerial, StoreTakesTheMailboxTextAndReprogramIsNoted)
{
    ControllerModel model;
    std::vector<uint8_t> mailbox(21, 0);
    // Twenty characters fill bytes 1 to 20 completely, leaving no room for a terminator, so the
    // model has to stop at the end of the mailbox.
    const std::string text = "ABCDEFGHIJKLMNOPQRST";
    std::copy(text.begin(), text.end(), mailbox.begin() + 1);
    WriteRegisters(model, 0xB0, mailbox);
    EXPECT_EQ(model.SerialNumber(), "NMD1100001") << "written text alone is not stored";
    // Writes the first byte only, so the text already in the mailbox stays in place and is what
    // gets stored.
    WriteRegisters(model, 0xB0, {0x01});
    EXPECT_EQ(model.SerialNumber(), text);

    EXPECT_FALSE(model.EepromReprogramRequested());
    WriteRegisters(model, 0xB0, {0x04});
    EXPECT_TRUE(model.EepromReprogramRequested());
}

//--------------------------------------------------------------------------
// Fixed registers and faults

TEST(ControllerRegisters, InformationBlockAndPowerWord)
{
    ControllerConfig config;
    config.firmwareVersion = {3, 1, 4};
    config.firmwareDate = "Jan  2 2012";
    config.firmwareTime = "08:09:10";
    config.identification = 0xBEEF;
    config.serialMailboxRegister = 0xC8;
    config.powerWord = 0x00000007;
    ControllerModel model(config);

    // The block runs from 0x00 to 0x24: version in 0 to 2, date from 3, time from 20,
    // identification in 29 and 30, the serial mailbox's register in 32 and the power word in 33 to
    // 36, high byte first.
    const auto block = ReadRegisters(model, 0x00, 37);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 3), (std::vector<uint8_t>{3, 1, 4}));
    // The string comparisons rely on a zero byte after each text: the 11 characters of the date
    // end at 13, the 8 of the time at 27.
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[3]), "Jan  2 2012");
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[20]), "08:09:10");
    EXPECT_EQ(block[29], 0xBE);
    EXPECT_EQ(block[30], 0xEF);
    EXPECT_EQ(block[32], 0xC8);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 33, block.end()), (std::vector<uint8_t>{0, 0, 0, 7}));

    // Read-only registers ignore writes.
    WriteRegisters(model, 0x1D, {0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(ReadRegisters(model, 0x1D, 2), (std::vector<uint8_t>{0xBE, 0xEF}));
}

TEST(ControllerFaultInjection, SelectionReadsAndBusyBit)
{
    ControllerModel model;
    ControllerFaults faults;
    faults.refuseSelection = true;
    faults.busyNeverClears = true;
    // Fails only reads that start at 0x25, so the control word written below still arrives.
    faults.failTransfer = [](uint8_t reg, bool write) { return !write && reg == 0x25; };
    model.SetFaults(faults);

    // The refusal concerns selection alone: the transfers further down work without it.
    EXPECT_FALSE(model.Select());
    uint8_t data[2] = {0xAA, 0xAA};
    EXPECT_FALSE(model.Read(0x25, data, 2));
    EXPECT_EQ(data[0], 0xAA);

    WriteControlWord(model, 0x00000100);
    // A minute of model time, against the 40 ms after which the same command is done in the
    // mailbox test.
    model.Advance(milliseconds(60000));
    EXPECT_EQ(model.BusyStatus(), 0x0100);
}

}  // namespace
