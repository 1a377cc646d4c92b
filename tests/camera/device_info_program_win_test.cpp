// The device information dialog and the service controls in the real
// program: against the demo Nomad (firmware, identity, a serial number set
// and read back, the EEPROM request, each asked first) and against devices
// without a camera controller, whose fields say what they cannot know.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "camera_program_win.h"
#include "resources/resource.h"
#include "tests/support/status_bar_text.h"

namespace {

using namespace camera_program;
using orvel::sim::ReadStandInRecords;

// The clean-up runs once, after the last test of the suite, so that later suites find the default
// devices again. Nothing is restored between the tests here, which is why each one presents its
// own device before it starts the program.
class DeviceInfoProgram : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        // EXPECT rather than ASSERT lets the remaining clean-up steps run even when one of them
        // fails. The configurations are written before the devices are registered.
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
    }
};

// The member order matters: ReadInfoDialog and the expected values fill this struct by position,
// so a member added or moved here must be moved there as well.
struct InfoFields {
    std::wstring type, usb, identification, serial, version, date;
    bool operator==(const InfoFields&) const = default;
};

// GoogleTest prints mismatching values with this operator. The wide texts are narrowed to UTF-8
// because the stream takes narrow characters.
std::ostream& operator<<(std::ostream& out, const InfoFields& f)
{
    auto n = [](const std::wstring& w) { return orvel::sim::NarrowUtf8(w); };
    return out << "{" << n(f.type) << " | " << n(f.usb) << " | " << n(f.identification) << " | " << n(f.serial) << " | "
               << n(f.version) << " | " << n(f.date) << "}";
}

// Opens the dialog with the Help menu's command, reads its fields and
// closes it with OK.
std::optional<InfoFields> ReadInfoDialog(const ProgramUnderTest& program)
{
    // The command is posted, not sent, so that this thread can go on to look for the dialog while
    // the program is busy showing it.
    program.PostCommand(ID_HELP_DEVICE_INFO);
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            // The dialog is told from other boxes by its serial number field: GetDlgItem returns
            // null for a window that has no control with that id.
            for (const MessageBoxInfo& box : program.MessageBoxes())
                if (::GetDlgItem(box.window, IDC_DEVICE_INFO_SERIAL_NUMBER))
                    dialog = box.window;
            return dialog != nullptr;
        },
        15000);
    // An empty result means the dialog did not appear in 15 seconds or did not close. The callers
    // assert on it before they use the fields.
    if (!dialog)
        return std::nullopt;
    auto field = [&](int id) { return ControlText(::GetDlgItem(dialog, id)); };
    // The texts are read while the dialog is still open, since its controls are gone once it is
    // dismissed.
    InfoFields fields{field(IDC_DEVICE_INFO_TYPE),
                      field(IDC_DEVICE_INFO_USB_IDENTITY),
                      field(IDC_DEVICE_INFO_IDENTIFICATION),
                      field(IDC_DEVICE_INFO_SERIAL_NUMBER),
                      field(IDC_DEVICE_INFO_FIRMWARE_VERSION),
                      field(IDC_DEVICE_INFO_FIRMWARE_DATE)};
    // Only the window handle is filled in here; the other members keep their defaults.
    MessageBoxInfo box;
    box.window = dialog;
    if (!program.DismissMessageBox(box, IDOK))
        return std::nullopt;
    return fields;
}

// The field is looked up anew on each call, so no handle is kept from one program run to the next.
// The result is null when the control is not found.
HWND SerialField(const ProgramUnderTest& program)
{
    return FindControl(program.MainWindow(), IDC_SERIAL_NUMBER);
}

// WM_SETTEXT is not bound by the edit control's text limit, which only restricts typing. That is
// how the 25-character text gets into a field limited to 20. The timeout keeps a hung program from
// blocking the test forever.
void TypeSerial(const ProgramUnderTest& program, const std::wstring& text)
{
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(SerialField(program), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                          5000, &ignored);
}

// Posts a service command, answers its question and waits for the status.
std::optional<MessageBoxInfo> AnswerQuestion(const ProgramUnderTest& program, UINT command, UINT answer)
{
    // Posting returns before the question is answered; a sent command would wait for the very box
    // that this function has to dismiss.
    program.PostCommand(command);
    std::optional<MessageBoxInfo> box = program.WaitForMessageBox(10000);
    // With no box within 10 seconds the answer is dropped and the empty result tells the caller
    // that nothing was asked.
    if (box)
        program.DismissMessageBox(*box, answer);
    // Command 0 is sent rather than posted and serves as the wait: the callers read the status bar
    // and the records as soon as this function returns.
    program.SendCommand(0);
    return box;
}

// Looks for a write of exactly one byte to register 0xB0. The serial text starts at the same
// register, but its first write has four bytes, so it is not mistaken for a command. The search
// covers the records since the last reset, so a caller that expects false must know what was
// written before.
bool SerialMailboxWritten(uint8_t command)
{
    for (const RegisterWrite& write : RegisterWrites(ReadStandInRecords(kDemoCamera)))
        if (write.first == 0xB0 && write.second == std::vector<uint8_t>{command})
            return true;
    return false;
}

// The steps build on each other: the number stored here is the one that Get and then the dialog
// must show, so the order cannot be changed freely.
TEST_F(DeviceInfoProgram, TheDemoNomadShowsItsFirmwareIdentityAndTheSerialNumberSetWithIt)
{
    ASSERT_NO_FATAL_FAILURE(PresentDevice(DefaultDemoStandIn()));
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));
    // Clear means that the menu entry is not grayed, so the command can be chosen.
    EXPECT_EQ(program.Grayed(ID_HELP_DEVICE_INFO), MenuFlag::Clear);
    program.SendCommand(ID_VIEW_BAR_ADVANCED_SETTINGS);
    ASSERT_NE(SerialField(program), nullptr);
    // The limit equals the 20 characters that the controller keeps of a serial number.
    EXPECT_EQ(::SendMessageW(SerialField(program), EM_GETLIMITTEXT, 0, 0), 20);

    // Set asks first; No leaves the camera alone.
    TypeSerial(program, L"NMD-TEST-0042");
    // Starting the program may already have written registers. The reset leaves only what the Set
    // command causes.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
    std::optional<MessageBoxInfo> question = AnswerQuestion(program, ID_SERIAL_NUMBER_SET, IDNO);
    ASSERT_TRUE(question.has_value());
    EXPECT_NE(question->text.find(L"\"NMD-TEST-0042\""), std::wstring::npos);
    // The buttons are sorted because their order in the box does not matter here. IDYES is 6 and
    // IDNO is 7, so the expected list is already ascending.
    std::vector<UINT> buttons = question->buttons;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<UINT>{IDYES, IDNO}));
    EXPECT_EQ(StatusBarText(program), L"Cancelled; the camera was not changed.");
    EXPECT_FALSE(SerialMailboxWritten(0x01));

    // The field still holds the text from before, as the answer No does not clear it. The records
    // need no reset either, because the check above found no store command in them.
    question = AnswerQuestion(program, ID_SERIAL_NUMBER_SET, IDYES);
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(StatusBarText(program), L"The serial number was sent to the camera.");
    EXPECT_TRUE(SerialMailboxWritten(0x01));

    // Get reads it back into the field.
    TypeSerial(program, L"");
    program.SendCommand(ID_SERIAL_NUMBER_GET);
    // The field was emptied first, so this text can only have come from the camera.
    EXPECT_EQ(ControlText(SerialField(program)), L"NMD-TEST-0042");
    EXPECT_EQ(StatusBarText(program), L"The serial number was read from the camera.");

    const std::optional<InfoFields> fields = ReadInfoDialog(program);
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(*fields, (InfoFields{L"Orvel Nomad", L"EB1A:FE02", L"0x1234", L"NMD-TEST-0042", L"2.5.1",
                                   L"Nov 21 2011 14:05:37"}));

    // A text longer than the field is not cut short and stored.
    TypeSerial(program, L"0123456789ABCDEFGHIJKLMNO");
    // The store command from above is still in the records and would break the check that nothing
    // was written.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
    // No question is expected, so the command can be sent directly. The length is refused before
    // the user is asked.
    program.SendCommand(ID_SERIAL_NUMBER_SET);
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(StatusBarText(program), L"The serial number is longer than 20 characters; nothing was stored.");
    // This asks for no register writes at all, not merely for a missing store command, so a partly
    // written text would fail too.
    EXPECT_TRUE(RegisterWrites(ReadStandInRecords(kDemoCamera)).empty());

    // The EEPROM request asks too.
    question = AnswerQuestion(program, ID_REPROGRAM_USB_EEPROM, IDNO);
    ASSERT_TRUE(question.has_value());
    // The records still date from the reset before the refused serial number, and nothing has been
    // written since.
    EXPECT_FALSE(SerialMailboxWritten(0x04));
    question = AnswerQuestion(program, ID_REPROGRAM_USB_EEPROM, IDYES);
    ASSERT_TRUE(question.has_value());
    EXPECT_TRUE(SerialMailboxWritten(0x04));
    EXPECT_EQ(StatusBarText(program), L"The camera was asked to reprogram its USB EEPROM.");
    EXPECT_EQ(program.Close(), 0u);
}

// The program has to run and close normally with each of these devices. Only the type and, where
// there is a bridge, the USB identity are known; the four fields that come from the controller
// carry the same placeholder.
TEST_F(DeviceInfoProgram, DevicesWithoutAControllerSayWhatTheyCannotKnow)
{
    const std::wstring na = L"Not available for this device";
    const struct {
        const char* name;
        StandInConfig device;
        std::wstring usb;
        // This covers the menu entry only. The generic bridge has it grayed, yet the posted
        // command must still open the dialog with the same kind of fields.
        bool menuEnabled;
    } cases[] = {
        {"Dazzle grabber", StandInFromPreset(DevicePreset::DazzleGrabber), L"2304:021A", true},
        {"HD source", HdStandIn(), na, true},
        {"generic bridge", StandInFromPreset(DevicePreset::GenericBridge), L"EB1A:2821", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(PresentDevice(c.device));
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        // The generic bridge is refused at start (message 102).
        WaitFor([&] { return !program.MessageBoxes().empty(); }, 3000);
        // The result of the wait is not checked, because a device that is accepted need not show a
        // box; the wait then simply runs out after 3 seconds. Open boxes are closed before the
        // dialog is asked for.
        program.DismissMessageBoxes();
        EXPECT_EQ(program.Grayed(ID_HELP_DEVICE_INFO), MenuFlagOf(!c.menuEnabled));

        const std::optional<InfoFields> fields = ReadInfoDialog(program);
        ASSERT_TRUE(fields.has_value());
        // The type is the name under which the device is listed, so it needs neither bridge nor
        // controller.
        EXPECT_EQ(*fields, (InfoFields{orvel::sim::WidenUtf8(c.device.ListedName()), c.usb, na, na, na, na}));

        TypeSerial(program, L"SN-1");
        program.SendCommand(ID_SERIAL_NUMBER_SET);
        // The missing controller is noticed before the question, otherwise the user would confirm
        // something that cannot be done.
        EXPECT_TRUE(program.MessageBoxes().empty()) << "nothing to ask about";
        EXPECT_EQ(StatusBarText(program), L"This device has no camera controller for this function.");
        program.SendCommand(ID_SERIAL_NUMBER_GET);
        // Get without a controller empties the field. The SN-1 typed above must not stay there
        // looking like a number that was read.
        EXPECT_EQ(ControlText(SerialField(program)), L"");
        program.SendCommand(ID_REPROGRAM_USB_EEPROM);
        EXPECT_TRUE(program.MessageBoxes().empty());
        EXPECT_EQ(program.Close(), 0u);
    }
}

}  // namespace
