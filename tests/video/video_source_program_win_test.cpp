// The choice of video source in the real program, with two stand-in
// devices present (the demo Nomad and a Garnet): what the list offers and
// preselects, what OK and Cancel rebuild, what reaches the settings, and a
// stored device that is gone or a chosen one that does not work.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/dialog_reader.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;
using orvel::sim::ReadStandInRecords;

constexpr char kGarnet[] = "Orvel Garnet";
constexpr wchar_t kGarnetW[] = L"Orvel Garnet";
// A device of the family that is not present.
constexpr wchar_t kGoneDevice[] = L"Orvel Desk Garnet";

// How often the graph set a capture format on the device: once per build.
size_t BuildsOf(const char* device)
{
    return ReadStandInRecords(device).formats.size();
}

class VideoSourceChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_HRESULT_SUCCEEDED(
            orvel::sim::WriteStandInConfigs({DefaultDemoStandIn(), StandInFromPreset(DevicePreset::Garnet)}));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
    }
    static void TearDownTestSuite()
    {
        // Back to what a new user has: the demo camera alone.
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(kGarnet, false));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
    }
    void TearDown() override
    {
        program.Close();
        DeleteSettings();
    }

    // Starts the program with `inputFilter` stored (none: the default) and
    // waits for start-up to build the video; a start-up report is
    // dismissed and kept in `startupReports`.
    void Start(const std::optional<std::wstring>& inputFilter = std::nullopt)
    {
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(StoreClassicRenderer());
        if (inputFilter) {
            ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", *inputFilter));
        }
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        WaitFor([&] { return !program.MessageBoxes().empty(); }, 3000);
        startupReports = program.DismissMessageBoxes();
    }

    // Opens the dialog from the Settings menu's command; its window.
    HWND OpenDialog()
    {
        EXPECT_EQ(program.Grayed(ID_SETTINGS_VIDEO_SOURCE), MenuFlag::Clear);
        program.PostCommand(ID_SETTINGS_VIDEO_SOURCE);
        const auto dialog = program.WaitForMessageBox();
        if (!dialog)
            return nullptr;
        EXPECT_EQ(dialog->caption, L"Video source");
        EXPECT_EQ(DialogItemText(dialog->window, IDC_VIDEO_SOURCE_LABEL), L"&Video source:");
        return dialog->window;
    }
    static HWND List(HWND dialog) { return ::GetDlgItem(dialog, IDC_VIDEO_SOURCE_LIST); }
    static std::wstring SelectedText(HWND dialog)
    {
        const int selected = ComboSelection(List(dialog));
        return selected < 0 ? std::wstring() : ComboTexts(List(dialog))[static_cast<size_t>(selected)];
    }

    // Presses a button of the dialog and waits until the program has done
    // what the button asks: the dialog is gone and the program answers a
    // request of its own message loop again.
    void Press(HWND dialog, UINT button)
    {
        MessageBoxInfo box;
        box.window = dialog;
        ASSERT_TRUE(program.DismissMessageBox(box, button));
        ASSERT_NE(program.Grayed(ID_SETTINGS_VIDEO_SOURCE), MenuFlag::Missing) << "the program answers";
    }

    ProgramUnderTest program;
    std::vector<std::wstring> startupReports;
};

TEST_F(VideoSourceChoice, TheListHoldsEveryCaptureDeviceAndPreselectsTheStoredOneIgnoringCase)
{
    const struct {
        const char* name;
        std::optional<std::wstring> stored;
        const wchar_t* preselected;  // empty: none
        bool startupOpens;
    } cases[] = {
        {"the default, the demo camera", std::nullopt, L"Orvel Nomad", true},
        {"a whole name", kGarnetW, L"Orvel Garnet", true},
        // The graph's match keeps the case, the list's does not.
        {"another case", L"orvel garnet", L"Orvel Garnet", false},
        {"a beginning both share: the first in the sorted list", L"Orvel", L"Orvel Garnet", true},
        {"a device that is gone", kGoneDevice, L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start(c.stored));
        EXPECT_EQ(startupReports.empty(), c.startupOpens);
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // The stand-ins' devices, sorted; the system lists no others here.
        EXPECT_EQ(ComboTexts(List(dialog)), (std::vector<std::wstring>{L"Orvel Garnet", L"Orvel Nomad"}));
        EXPECT_EQ(SelectedText(dialog), c.preselected);
        ASSERT_NO_FATAL_FAILURE(Press(dialog, IDCANCEL));
        EXPECT_EQ(program.Close(), 0u);
    }
}

TEST_F(VideoSourceChoice, ChoosingTheGarnetReopensTheVideoWithItAndTheSettingFollowsAtExit)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(startupReports.empty());
    ASSERT_EQ(BuildsOf(kDemoCamera), 1u);
    ASSERT_EQ(BuildsOf(kGarnet), 0u);
    EXPECT_EQ(program.Grayed(ID_ROTATION_LEFT), MenuFlag::Clear) << "a Nomad can be rotated";

    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SelectComboEntry(List(dialog), 0));
    ASSERT_EQ(SelectedText(dialog), kGarnetW);
    ASSERT_NO_FATAL_FAILURE(Press(dialog, IDOK));

    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(BuildsOf(kGarnet), 1u) << "the graph was built on the Garnet";
    EXPECT_EQ(BuildsOf(kDemoCamera), 1u) << "and not again on the Nomad";
    EXPECT_EQ(program.Grayed(ID_ROTATION_LEFT), MenuFlag::Set) << "a Garnet is only shown";
    // The choice is the settings' now, and reaches the registry at exit.
    EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), std::nullopt);
    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), kGarnetW);

    // The next start opens the Garnet.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
    ProgramUnderTest again;
    ASSERT_TRUE(again.Start());
    ASSERT_NE(again.WaitForMainWindow(), nullptr);
    EXPECT_TRUE(WaitFor([] { return BuildsOf(kGarnet) == 1; }, 15000));
    EXPECT_TRUE(again.MessageBoxes().empty());
    EXPECT_EQ(BuildsOf(kDemoCamera), 0u);
    EXPECT_EQ(again.Close(), 0u);
}

TEST_F(VideoSourceChoice, OkRebuildsEvenTheDeviceInUseAndCancelNothing)
{
    const struct {
        const char* name;
        UINT button;
        size_t builds;  // of the demo camera, start-up included
    } cases[] = {
        {"OK with the device in use", IDOK, 2},
        {"Cancel", IDCANCEL, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(startupReports.empty());
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(SelectedText(dialog), kDemoCameraW);
        ASSERT_NO_FATAL_FAILURE(Press(dialog, c.button));
        EXPECT_TRUE(program.MessageBoxes().empty());
        EXPECT_EQ(BuildsOf(kDemoCamera), c.builds);
        EXPECT_EQ(BuildsOf(kGarnet), 0u);
        EXPECT_EQ(program.Close(), 0u);
        EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), kDemoCameraW);
    }
}

TEST_F(VideoSourceChoice, AStoredDeviceThatIsGoneStaysStoredAndOkWithoutAChoiceBuildsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start(kGoneDevice));
    ASSERT_EQ(startupReports.size(), 1u);
    EXPECT_EQ(startupReports[0],
              L"Error: Could not create the input filter. Check whether the device has been properly connected. "
              L"(VFW_E_NOT_FOUND)");

    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ComboSelection(List(dialog)), -1);
    ASSERT_NO_FATAL_FAILURE(Press(dialog, IDOK));
    // Nothing was chosen, so nothing is built and nothing reported again.
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(BuildsOf(kDemoCamera), 0u);
    EXPECT_EQ(BuildsOf(kGarnet), 0u);
    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), kGoneDevice);
}

TEST_F(VideoSourceChoice, AChosenDeviceThatDoesNotAnswerIsReportedAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(startupReports.empty());
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(kGarnet, true));
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SelectComboEntry(List(dialog), 0));
    MessageBoxInfo box;
    box.window = dialog;
    ASSERT_TRUE(program.DismissMessageBox(box, IDOK));

    const auto report = program.WaitForMessageBox();
    ASSERT_TRUE(report.has_value()) << "the failure is reported";
    EXPECT_EQ(report->text.rfind(L"Error: ", 0), 0u) << orvel::sim::NarrowUtf8(report->text);
    EXPECT_TRUE(program.DismissMessageBox(*report));
    EXPECT_TRUE(WaitFor([&] { return program.MessageBoxes().empty(); }, 3000)) << "reported once";

    // The program still takes commands, and another choice brings the
    // video back.
    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SelectComboEntry(List(dialog), 1));
    ASSERT_EQ(SelectedText(dialog), kDemoCameraW);
    ASSERT_NO_FATAL_FAILURE(Press(dialog, IDOK));
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(BuildsOf(kDemoCamera), 2u);
    EXPECT_EQ(program.Close(), 0u);
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(kGarnet, false));
}

}  // namespace
