// The real program, started with a given registry and closed in each of
// the ways a user can close it.
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

class Program : public ::testing::Test {
protected:
    void SetUp() override { DeleteSettings(); }
    void TearDown() override { DeleteSettings(); }

    // Starts the program, waits for its window and dismisses a start-up
    // report (without a camera in the test machine the video cannot start).
    void StartAndWait()
    {
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
        program.DismissMessageBoxes();
    }

    ProgramUnderTest program;
};

TEST_F(Program, FirstRunShowsTheFrameAndSavesAtExit)
{
    StartAndWait();
    wchar_t title[64] = L"";
    ::GetWindowTextW(program.MainWindow(), title, ARRAYSIZE(title));
    EXPECT_STREQ(title, kProgramName);
    EXPECT_TRUE(program.HasMenu());

    // Only the locale is written while the program runs.
    EXPECT_EQ(ReadDword(L"Settings", L"Locale"), 1024u);
    EXPECT_FALSE(ReadDword(L"", L"Version").has_value());

    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
    EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), kDemoCameraW);
    EXPECT_EQ(ReadDword(L"Settings", L"ZoomUpperLimit"), 32768u);
}

TEST_F(Program, EveryWayOfClosingSavesTheSettingsAndExitsWithZero)
{
    const struct {
        const char* name;
        UINT command;  // 0: WM_CLOSE
    } cases[] = {{"WM_CLOSE", 0}, {"File > Quit", ID_APP_EXIT_FILE}, {"pop-up Quit", ID_APP_EXIT_POPUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettings();
        ProgramUnderTest run;
        ASSERT_TRUE(run.Start());
        ASSERT_NE(run.WaitForMainWindow(), nullptr);
        run.DismissMessageBoxes();
        std::optional<DWORD> exitCode;
        if (c.command == 0) {
            exitCode = run.Close();
        } else {
            run.PostCommand(c.command);
            exitCode = run.WaitForExit();
        }
        EXPECT_EQ(exitCode, 0u);
        EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
        EXPECT_EQ(ReadDword(L"Settings", L"nSuppressedVideoLines"), 1u);
    }
}

TEST_F(Program, HandSetSettingsSurviveAnExitButNotAVersionChange)
{
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    for (const wchar_t* name : {L"NoHardwareDeinterlacing", L"NoVideoFilter", L"Diag"})
        ASSERT_TRUE(WriteDword(L"Settings", name, 1));
    ASSERT_TRUE(WriteDword(L"Settings", L"AcceleratedVideoRenderer", 2));
    ASSERT_TRUE(WriteDword(L"Settings", L"Locale", 1031));
    ASSERT_TRUE(WriteDword(L"Frames\\Pos_001", L"AspectMode", 1));

    StartAndWait();
    EXPECT_EQ(program.Close(), 0u);
    for (const wchar_t* name : {L"NoHardwareDeinterlacing", L"NoVideoFilter", L"Diag"})
        EXPECT_EQ(ReadDword(L"Settings", name), 1u) << name;
    EXPECT_EQ(ReadDword(L"Settings", L"AcceleratedVideoRenderer"), 2u);
    EXPECT_TRUE(KeyExists(L"Frames\\Pos_001"));

    // The same tree under another version: only the locale is kept.
    ASSERT_TRUE(WriteDword(L"", L"Version", 0x00090000));
    ProgramUnderTest next;
    ASSERT_TRUE(next.Start());
    ASSERT_NE(next.WaitForMainWindow(), nullptr);
    next.DismissMessageBoxes();
    EXPECT_EQ(next.Close(), 0u);
    for (const wchar_t* name : {L"NoHardwareDeinterlacing", L"NoVideoFilter", L"Diag", L"AcceleratedVideoRenderer"})
        EXPECT_FALSE(ReadDword(L"Settings", name).has_value()) << name;
    // The hand-set preset went with the old tree; the close then saved
    // this run's window layout, and nothing else.
    EXPECT_FALSE(KeyExists(L"Frames\\Pos_001"));
    EXPECT_EQ(ReadDword(L"Frames\\Pos_-01", L"AspectMode"), std::nullopt);
    EXPECT_EQ(ReadDword(L"Settings", L"Locale"), 1031u);
    EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
}

TEST_F(Program, WithoutACameraOneReportAndAGreyUsableWindow)
{
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"No Such Camera"));
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForMessageBox().has_value());

    const std::vector<MessageBoxInfo> boxes = program.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "exactly one report";
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(boxes[0].text,
              L"Error: Could not create the input filter. Check whether the device has been properly connected. "
              L"(VFW_E_NOT_FOUND)");
    ASSERT_TRUE(program.DismissMessageBox(boxes[0]));
    EXPECT_TRUE(program.MessageBoxes().empty()) << "no second report";

    HWND view = program.View();
    ASSERT_NE(view, nullptr);
    ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(WaitFor(
        [&] {
            const Capture capture = CaptureClient(view);
            return capture.width > 0 && capture.At(capture.width / 2, capture.height / 2) == 0x7F7F7F;
        },
        5000))
        << "the view is filled with grey RGB(127,127,127)";

    // The window still answers: a menu command runs and the update rules hold.
    EXPECT_EQ(program.Grayed(ID_VIDEO_ACCELERATION), MenuFlag::Clear);
    EXPECT_EQ(program.Checked(ID_VIDEO_ACCELERATION), MenuFlag::Set);
    EXPECT_EQ(program.Grayed(ID_ROTATION_LEFT), MenuFlag::Set) << "no camera: no rotation";
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Program, ClosingWhileTheStartupReportIsShownEndsCleanly)
{
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"No Such Camera"));
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForMessageBox().has_value());
    ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
    ::Sleep(300);
    EXPECT_TRUE(program.IsRunning()) << "the close waits for the report";
    program.DismissMessageBoxes();
    EXPECT_EQ(program.WaitForExit(), 0u);
    EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
}

// A close posted by another program while a handler waits in a box or
// dialog of its own is held until the handler has returned: closing inside
// the box's loop would delete the frame and view under that handler.
TEST_F(Program, AClosePostedWhileABoxOrDialogIsOpenWaitsForIt)
{
    const struct {
        const char* name;
        UINT command;
        UINT dismissWith;
    } cases[] = {
        {"the message of the locked built-in window preset", ID_WINDOWPOSITION_SAVE_1, IDOK},
        {"the video source dialog", ID_SETTINGS_VIDEO_SOURCE, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(StoreClassicRenderer());
        ProgramUnderTest run;
        ASSERT_TRUE(run.Start());
        ASSERT_NE(run.WaitForMainWindow(), nullptr);
        run.DismissMessageBoxes();

        run.PostCommand(c.command);
        const auto box = run.WaitForMessageBox();
        ASSERT_TRUE(box.has_value());
        ::PostMessageW(run.MainWindow(), WM_CLOSE, 0, 0);
        // Closing takes a few seconds (the camera is parked first); long
        // enough to see a close that did not wait.
        EXPECT_FALSE(WaitFor([&] { return !run.IsRunning() || !::IsWindow(box->window); }, 8000))
            << "the close waits for the box, and the box stays until the user answers it";

        ASSERT_TRUE(run.DismissMessageBox(*box, c.dismissWith));
        EXPECT_EQ(run.WaitForExit(), 0u) << "the held close runs once the box is answered";
        EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
        EXPECT_TRUE(KeyExists(L"Frames\\Pos_-01\\Dock")) << "the close saved this run's layout";
    }
}

TEST_F(Program, TheStoredLocaleChoosesTheLanguageOfTheMenus)
{
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteDword(L"Settings", L"Locale", 1031));
    StartAndWait();
    EXPECT_EQ(program.MenuBarText(0), L"&Datei");
    const auto quit = program.ReadMenuItem(ID_APP_EXIT_FILE);
    ASSERT_TRUE(quit.has_value());
    EXPECT_EQ(quit->text, L"&Beenden");
    EXPECT_EQ(program.Grayed(ID_APP_EXIT_FILE), MenuFlag::Clear);
    const auto cameraTop = program.ReadMenuItem(ID_SPLIT_TOP);
    ASSERT_TRUE(cameraTop.has_value());
    EXPECT_EQ(cameraTop->text, L"Kamera &oben");
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
