// The controller's information block and its serial-number mailbox.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "camera/device_info_text.h"
#include "camera_fixture.h"

namespace {

// The serial mailbox of the default controller sits at 0xB0.
constexpr uint32_t Word(uint8_t reg, uint8_t count)
{
    // The controller address 0x60 sits in bits 16 to 23, the register in bits 8 to 15 and the byte
    // count in the low byte: Word(0xB0, 4) is 0x0160B004. A controller at another address needs
    // its word written out.
    return 0x01600000u | uint32_t{reg} << 8 | count;
}

// The block starts with three version bytes, and the identification follows with its high byte
// first, so 0x1234 gives 0x12 at offset 29 and 0x34 at offset 30. The mailbox entry holds a
// register number, not the serial number itself.
TEST(DeviceInfo, BlockFields)
{
    ControllerConfig controller;
    controller.firmwareVersion = {2, 5, 1};
    controller.identification = 0x1234;
    controller.firmwareDate = "Nov 21 2011";
    controller.firmwareTime = "14:05:37";
    BridgeConfig config = MakeBridgeConfig(DevicePreset::Nomad);
    // The controller settings must be in the bridge configuration before the camera is built from
    // it.
    config.controller = controller;
    BenchCamera camera(config);
    camera.Opened();

    uint8_t info[kInfoBlockSize] = {};
    // A default OpResult stands for success.
    ASSERT_EQ(camera.transport.ReadDeviceInfo(info), OpResult());
    EXPECT_EQ(info[0], 2);
    EXPECT_EQ(info[1], 5);
    EXPECT_EQ(info[2], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + kInfoFirmwareDate), "Nov 21 2011");
    EXPECT_STREQ(reinterpret_cast<const char*>(info + kInfoFirmwareTime), "14:05:37");
    EXPECT_EQ(info[29], 0x12);
    EXPECT_EQ(info[30], 0x34);
    EXPECT_EQ(info[kInfoSerialMailbox], 0xB0);
}

// A missing controller and a closed bridge are refused in the same way by ReadDeviceInfo, and
// GetSerialNumber gives an empty text for both.
TEST(DeviceInfo, NeedsAControllerBehindAnOpenBridge)
{
    struct Case {
        const char* name;
        DevicePreset preset;
        bool close;
        OpResult result;
        std::wstring serial;
    };
    const Case cases[] = {
        {"Garnet with a controller", DevicePreset::DeskGarnet, false, OpResult(), L"NMD1100001"},
        {"Dazzle grabber has no controller", DevicePreset::DazzleGrabber, false, NotInitialized(), L""},
        {"closed Nomad", DevicePreset::Nomad, true, NotInitialized(), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera(c.preset);
        camera.Opened();
        if (c.close)
            camera.transport.Close();
        uint8_t info[kInfoBlockSize] = {};
        EXPECT_EQ(camera.transport.ReadDeviceInfo(info), c.result);
        EXPECT_EQ(camera.transport.GetSerialNumber(), c.serial);
        // The refusal has to come before any bus traffic, for the block as well as for the serial
        // number.
        if (!c.result.IsOk()) {
            EXPECT_TRUE(camera.bridge.Transfers().empty());
        }
    }
}

// ReadDeviceInfo reports whether reading was possible, not whether bytes arrived. A caller that
// has to know the difference uses QueryDeviceInfo, which is empty when the block cannot be read.
TEST(DeviceInfo, FailedReadStillSucceedsAndLeavesTheBuffer)
{
    BenchCamera camera;
    camera.Opened();
    ControllerFaults faults;
    // The faults are set only after opening, so that opening itself still works. This one fails
    // reads and writes of each register.
    faults.failTransfer = [](uint8_t, bool) { return true; };
    camera.controller().SetFaults(faults);
    uint8_t info[kInfoBlockSize] = {};
    // The marker shows that the buffer keeps the caller's bytes and is not zeroed.
    info[0] = 0x77;
    EXPECT_EQ(camera.transport.ReadDeviceInfo(info), OpResult());
    EXPECT_EQ(info[0], 0x77);
}

// The fetch takes longer than one poll, and the mailbox holds no text until
// it is done: reading without waiting for bit 0x02 finds nothing.
TEST(SerialNumber, FetchWaitsForTheController)
{
    BridgeConfig config = MakeBridgeConfig(DevicePreset::Nomad);
    config.controller.serialNumber = "NMD1100042";
    // With a pause of 200 ms between polls, 700 ms falls between the third and the fourth pause,
    // so a single look at the status would come too early.
    config.controller.serialFetchMs = 700;
    BenchCamera camera(config);
    camera.Opened();

    EXPECT_EQ(camera.transport.GetSerialNumber(), L"NMD1100042");
    const auto writes = WritesOf(camera.bridge.Transfers());
    // The only write of a fetch is the command 0x02; waiting and collecting the text are done with
    // reads.
    EXPECT_EQ(writes, std::vector<TransferRecord>{Write(Word(0xB0, 1), {0x02})});
}

// SetSerialNumber accepts texts that do not fit and converts them itself. U+0141 has the low byte
// 0x41, which is the letter A, so the text reads back as ABC.
TEST(SerialNumber, StoreAndReadBack)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::string stored;
    };
    const Case cases[] = {
        {"20 characters, no terminating zero", L"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"25 characters keep the first 20", L"0123456789ABCDEFGHIJKLMNO", "0123456789ABCDEFGHIJ"},
        {"characters beyond 8 bits keep their low 8 bits", L"\u0141BC", "ABC"},
        {"short text", L"SN-7", "SN-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        camera.transport.SetSerialNumber(c.text);
        EXPECT_EQ(camera.controller().SerialNumber(), c.stored);
        // The stored bytes are widened one by one, which matches the way the text was reduced to 8
        // bits.
        EXPECT_EQ(camera.transport.GetSerialNumber(), std::wstring(c.stored.begin(), c.stored.end()));
    }
}

// The mailbox takes a zero byte and then the text, 21 bytes here: five writes of four bytes and
// one of a single byte, with the register advancing by 4 from 0xB0 to 0xC4. The zero keeps the
// command register empty while the text is written. The command 0x01 overwrites it last, when the
// text is complete.
TEST(SerialNumber, StoreWritesTheMailboxThenTheCommand)
{
    BenchCamera camera;
    camera.Opened();
    camera.transport.SetSerialNumber(L"ABCDEFGHIJKLMNOPQRST");
    const std::vector<TransferRecord> expected = {
        Write(Word(0xB0, 4), {0x00, 'A', 'B', 'C'}),
        Write(Word(0xB4, 4), {'D', 'E', 'F', 'G'}),
        Write(Word(0xB8, 4), {'H', 'I', 'J', 'K'}),
        Write(Word(0xBC, 4), {'L', 'M', 'N', 'O'}),
        Write(Word(0xC0, 4), {'P', 'Q', 'R', 'S'}),
        Write(Word(0xC4, 1), {'T'}),
        Write(Word(0xB0, 1), {0x01}),
    };
    EXPECT_EQ(WritesOf(camera.bridge.Transfers()), expected);
}

// Both faults must end in NoAnswer after a bounded wait. An unreadable status counts as not
// finished, not as done.
TEST(SerialNumber, FetchThatNeverFinishesGivesNoText)
{
    struct Case {
        const char* name;
        ControllerFaults faults;
    };
    ControllerFaults busy;
    busy.busyNeverClears = true;
    ControllerFaults statusUnreadable;
    // Only reads of 0xB0 fail, so the information block can still be read and the fetch command
    // still goes out. The fetch therefore gets as far as its polling loop.
    statusUnreadable.failTransfer = [](uint8_t reg, bool write) { return !write && reg == 0xB0; };
    const Case cases[] = {
        {"busy bit never clears", busy},
        {"status byte cannot be read", statusUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera;
        camera.Opened();
        camera.controller().SetFaults(c.faults);
        const SerialFetch fetch = camera.transport.FetchSerialNumber();
        EXPECT_EQ(fetch.status, SerialFetchStatus::NoAnswer);
        EXPECT_EQ(fetch.text, L"");
        // At most 25 polls of 200 ms: the user waits in front of a dialog.
        EXPECT_LE(camera.clock.Now(), RegisterTransport::kSerialFetchPolls * RegisterTransport::kBusyPollPause);
        // The lower bound shows that the fetch does not give up early. With 25 polls of 200 ms the
        // clock must stand between 4800 and 5000 ms; the pause after the last poll may be left
        // out.
        EXPECT_GE(camera.clock.Now(), (RegisterTransport::kSerialFetchPolls - 1) * RegisterTransport::kBusyPollPause);
    }
}

// GetSerialNumber returns an empty text in both situations. FetchSerialNumber adds the status,
// which lets the dialog choose between its two placeholders.
TEST(SerialNumber, FetchTellsAMissingControllerFromOneThatDoesNotAnswer)
{
    struct Case {
        const char* name;
        DevicePreset preset;
        bool failReads;
        SerialFetchStatus status;
        std::wstring text;
    };
    const Case cases[] = {
        {"Nomad", DevicePreset::Nomad, false, SerialFetchStatus::Read, L"NMD1100001"},
        {"Dazzle grabber", DevicePreset::DazzleGrabber, false, SerialFetchStatus::NoController, L""},
        {"generic bridge", DevicePreset::GenericBridge, false, SerialFetchStatus::NoController, L""},
        {"Nomad whose block cannot be read", DevicePreset::Nomad, true, SerialFetchStatus::NoAnswer, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchCamera camera(c.preset);
        // The result is ignored on purpose: Open refuses the generic bridge with a message, but
        // the fetch must still answer NoController for it.
        IgnoreResult(camera.Open());
        // Opening a camera may write registers, and the check below is about the writes of the
        // fetch alone.
        camera.bridge.ClearTrace();
        if (c.failReads) {
            ControllerFaults faults;
            // Only reads fail. Writes still reach the controller, so a command sent without a
            // known mailbox would show up in the trace.
            faults.failTransfer = [](uint8_t, bool write) { return !write; };
            camera.controller().SetFaults(faults);
        }
        const SerialFetch fetch = camera.transport.FetchSerialNumber();
        EXPECT_EQ(fetch.status, c.status);
        EXPECT_EQ(fetch.text, c.text);
        // NoAnswer implies a controller: the failed reads do not change what is known about the
        // model.
        EXPECT_EQ(camera.transport.HasController(), c.status != SerialFetchStatus::NoController);
        if (c.failReads) {
            EXPECT_TRUE(WritesOf(camera.bridge.Transfers()).empty()) << "no command to a register nobody named";
            EXPECT_FALSE(camera.transport.QueryDeviceInfo().has_value());
        }
    }
}

// The conversion is available without a camera and must agree with what StoreAndReadBack finds in
// the controller: cut to 20 characters, then the low 8 bits of each.
TEST(SerialNumber, StoredFormIsWhatTheControllerKeeps)
{
    EXPECT_EQ(RegisterTransport::StoredSerialNumber(L"0123456789ABCDEFGHIJKLMNO"), L"0123456789ABCDEFGHIJ");
    EXPECT_EQ(RegisterTransport::StoredSerialNumber(L"\u0141BC"), L"ABC");
    EXPECT_EQ(RegisterTransport::StoredSerialNumber(L""), L"");
}

TEST(SerialNumber, StoreAndReprogramSayWhetherTheCommandArrived)
{
    BenchCamera camera;
    camera.Opened();
    EXPECT_TRUE(camera.transport.SetSerialNumber(L"SN-1"));
    EXPECT_TRUE(camera.transport.ReprogramUsbEeprom());
    ControllerFaults faults;
    // Writes fail while reads keep working, so the false results below come from the commands that
    // did not arrive.
    faults.failTransfer = [](uint8_t, bool write) { return write; };
    camera.controller().SetFaults(faults);
    EXPECT_FALSE(camera.transport.SetSerialNumber(L"SN-2"));
    EXPECT_FALSE(camera.transport.ReprogramUsbEeprom());
    // Empty faults make the controller work again. The failed store must have left the earlier
    // number in place.
    camera.controller().SetFaults({});
    EXPECT_EQ(camera.transport.GetSerialNumber(), L"SN-1");

    // Without a controller the same calls return false too, but here nothing may be sent at all.
    BenchCamera grabber(DevicePreset::DazzleGrabber);
    grabber.Opened();
    EXPECT_FALSE(grabber.transport.SetSerialNumber(L"SN-3"));
    EXPECT_FALSE(grabber.transport.ReprogramUsbEeprom());
    EXPECT_TRUE(grabber.bridge.Transfers().empty());
}

// Open refuses this bridge but leaves it open, so its identity can still be shown to the user.
// Only Close makes the identity unknown.
TEST(SerialNumber, TheOpenBridgeKeepsItsUsbIdentity)
{
    BenchCamera camera(DevicePreset::GenericBridge);
    EXPECT_EQ(camera.Open(), OpResult(IDS_NOT_ORVEL_DEVICE));
    ASSERT_TRUE(camera.transport.GetUsbIdentity().has_value());
    EXPECT_EQ(*camera.transport.GetUsbIdentity(), (UsbIdentity{0xEB1A, 0x2821}));
    camera.transport.Close();
    EXPECT_FALSE(camera.transport.GetUsbIdentity().has_value());
}

//--------------------------------------------------------------------------
// The dialog's texts

DeviceInfoBlock BlockWith(std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    // Bytes that are not listed stay zero, which the texts show as 0 or as an empty field.
    DeviceInfoBlock block{};
    for (const auto& [offset, value] : bytes)
        block[offset] = value;
    return block;
}

TEST(DeviceInfoTexts, BlockFieldsAsTheDialogShowsThem)
{
    // The version bytes are shown as decimal numbers, the identification as four hexadecimal
    // digits.
    DeviceInfoBlock full = BlockWith({{0, 2}, {1, 5}, {2, 1}, {29, 0x12}, {30, 0x34}});
    EXPECT_EQ(FormatFirmwareVersion(full), L"2.5.1");
    EXPECT_EQ(FormatIdentification(full), L"0x1234");
    // The digits are lower case and the low byte keeps its leading zero: 0xAB and 0x0C give
    // 0xab0c, not 0xabc. The USB identity further down uses upper case and no prefix.
    EXPECT_EQ(FormatIdentification(BlockWith({{29, 0xAB}, {30, 0x0C}})), L"0xab0c");

    // Each date text ends at its zero byte or at the end of its field.
    DeviceInfoBlock dates{};
    const std::string first = "Nov 21 2011";
    const std::string second = "14:05:37";
    std::copy(first.begin(), first.end(), dates.begin() + 3);
    std::copy(second.begin(), second.end(), dates.begin() + 20);
    EXPECT_EQ(FormatFirmwareDate(dates), L"Nov 21 2011 14:05:37");
    DeviceInfoBlock unterminated{};
    // This fills offsets 3 to 28 without a zero byte. The date must stop after 17 characters, at
    // offset 19, and the time after 9, at offset 28, so that the identification at 29 is not read
    // as text.
    std::fill(unterminated.begin() + 3, unterminated.begin() + 29, 'x');
    EXPECT_EQ(FormatFirmwareDate(unterminated), std::wstring(17, L'x') + L" " + std::wstring(9, L'x'));
    // The space between date and time is added even when both are empty, so a zeroed block gives
    // one space and not an empty text.
    EXPECT_EQ(FormatFirmwareDate(DeviceInfoBlock{}), L" ");
    EXPECT_EQ(FormatUsbIdentity({0xEB1A, 0xFE02}), L"EB1A:FE02");
}

// The two placeholders mean different things: the first is for what the device does not have, the
// second for a controller that is there but gave no data.
TEST(DeviceInfoTexts, WhatCannotBeKnownSaysSo)
{
    const DeviceInfoPlaceholders words{L"n/a", L"no answer"};
    // Offset 29 stays zero and offset 30 is 7, which gives 0x0007. The date bytes are zero as
    // well, hence the single space in the Nomad row.
    const DeviceInfoBlock block = BlockWith({{0, 1}, {1, 2}, {2, 3}, {30, 7}});
    struct Case {
        const char* name;
        std::optional<UsbIdentity> usb;
        // When the block is missing, this flag decides which placeholder its three fields get. The
        // serial number follows its own fetch status instead.
        bool controller;
        std::optional<DeviceInfoBlock> block;
        SerialFetch serial;
        DeviceInfoTexts expected;
    };
    const Case cases[] = {
        {"Nomad",
         UsbIdentity{0xEB1A, 0xFE02},
         true,
         block,
         {SerialFetchStatus::Read, L"SN"},
         {L"Orvel Nomad", L"EB1A:FE02", L"0x0007", L"SN", L"1.2.3", L" "}},
        {"controller that does not answer",
         UsbIdentity{0xEB1A, 0xFE02},
         true,
         std::nullopt,
         {SerialFetchStatus::NoAnswer, L""},
         {L"Orvel Nomad", L"EB1A:FE02", L"no answer", L"no answer", L"no answer", L"no answer"}},
        {"grabber without controller",
         UsbIdentity{0x2304, 0x021A},
         false,
         std::nullopt,
         {SerialFetchStatus::NoController, L""},
         {L"Orvel Nomad", L"2304:021A", L"n/a", L"n/a", L"n/a", L"n/a"}},
        {"HD source without bridge",
         std::nullopt,
         false,
         std::nullopt,
         {SerialFetchStatus::NoController, L""},
         {L"Orvel Nomad", L"n/a", L"n/a", L"n/a", L"n/a", L"n/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeDeviceInfoTexts(L"Orvel Nomad", c.usb, c.controller, c.block, c.serial, words), c.expected);
    }
}

TEST(SerialNumber, ReprogramSendsCommand4)
{
    BenchCamera camera;
    camera.Opened();
    camera.transport.ReprogramUsbEeprom();
    EXPECT_TRUE(camera.controller().EepromReprogramRequested());
    // The command goes to the same register as the serial number commands and needs no text before
    // it.
    EXPECT_EQ(WritesOf(camera.bridge.Transfers()), std::vector<TransferRecord>{Write(Word(0xB0, 1), {0x04})});
}

// Neither the controller address nor the mailbox register may be fixed in the code: here the
// address 0xA2 comes with the model and the register 0xD0 from the block.
TEST(SerialNumber, MailboxRegisterComesFromTheInformationBlock)
{
    BridgeConfig config = MakeBridgeConfig(DevicePreset::DeskGarnet);
    config.controller.serialMailboxRegister = 0xD0;
    BenchCamera camera(config);
    camera.Opened();
    camera.transport.SetSerialNumber(L"G5");
    const auto writes = WritesOf(camera.bridge.Transfers());
    // The last write is looked at because the command follows the text; back() on an empty list
    // would be undefined.
    ASSERT_FALSE(writes.empty());
    // The Garnet 0xFE05 controller answers at 0xA2.
    EXPECT_EQ(writes.back(), Write(0x01A2D001, {0x01}));
    // The fetch has to find the moved mailbox as well, not only the store.
    EXPECT_EQ(camera.transport.GetSerialNumber(), L"G5");
}

}  // namespace
