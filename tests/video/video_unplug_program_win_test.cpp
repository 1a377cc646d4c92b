// The camera pulled out of the computer while the program shows its
// picture, and plugged in again: the picture stops, the status bar says the
// camera is disconnected, no box comes up and the window answers; once the
// camera is back the program opens it by itself, with the picture set-up
// the user had chosen before.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "tests/support/status_bar_text.h"

namespace {

using namespace testing_support;

constexpr wchar_t kDisconnected[] = L"The camera is disconnected. The picture comes back when it is plugged in again.";
constexpr wchar_t kReconnected[] = L"The camera is connected again.";

std::string Narrow(const std::wstring& text)
{
    return orvel::sim::NarrowUtf8(text);
}

// The window handles a message within two seconds.
bool Answers(HWND window)
{
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0;
}

// The demo picture in positive reading mode with black and yellow: dark
// print on a yellow page, and nothing white, grey or blue (the natural
// picture's page, the empty view, the photograph's sky).
bool LooksLikeBlackOnYellow(const Capture& capture)
{
    if (capture.width < 8 || capture.height < 8)
        return false;
    int yellow = 0, withoutBlue = 0, samples = 0;
    for (int y = 0; y < capture.height; y += 4)
        for (int x = 0; x < capture.width; x += 4) {
            const uint32_t p = capture.At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            yellow += r > 150 && g > 150 && b < 100;
            withoutBlue += b < 100;
            ++samples;
        }
    return yellow > samples / 5 && withoutBlue > samples * 95 / 100;
}

// The empty view: the plain grey the view paints without a picture.
bool LooksEmpty(const Capture& capture)
{
    if (capture.width < 8 || capture.height < 8)
        return false;
    int grey = 0, samples = 0;
    for (int y = 0; y < capture.height; y += 4)
        for (int x = 0; x < capture.width; x += 4) {
            grey += capture.At(x, y) == 0x7F7F7F;
            ++samples;
        }
    return grey > samples * 95 / 100;
}

class ProgramUnplug : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInRemoved(kDemoCamera, false));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";
        // What the test sets comes after the start-up restore of the last
        // run's image settings, which would undo it.
        ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the last run's image settings were restored";
    }
    void TearDown() override
    {
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::SetStandInRemoved(kDemoCamera, false));
        if (::testing::Test::HasFailure())
            CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"unplug_failed.bmp"));
        program.Close();
        DeleteSettings();
    }

    bool ViewShows(bool (*looks)(const Capture&), DWORD timeoutMs = 15000)
    {
        return WaitFor(
            [&] {
                if (looks(CaptureClient(program.View())))
                    return true;
                ::Sleep(200);
                return false;
            },
            timeoutMs);
    }

    ProgramUnderTest program;
};

TEST_F(ProgramUnplug, APulledOutCameraIsSaidDisconnectedAndComesBackWithTheRunsPictureSettings)
{
    // The classic renderer draws with GDI, so the picture can be looked at.
    program.PostCommand(ID_VIDEO_ACCELERATION);
    ASSERT_TRUE(WaitForCameraPicture(program.View())) << "the picture before the camera is pulled out";
    program.SendCommand(ID_MODE_POSITIVE);
    program.SendCommand(ID_COLORS_BLACK_YELLOW);
    ASSERT_TRUE(ViewShows(LooksLikeBlackOnYellow)) << "black print on yellow before the camera is pulled out";

    // 1. Pulled out: the picture goes, the status bar says why, the window
    // stays usable without a box, and the camera's commands wait for it.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInRemoved(kDemoCamera, true));
    EXPECT_TRUE(WaitFor([&] { return StatusBarText(program) == kDisconnected; }, 10000))
        << "the status bar says " << Narrow(StatusBarText(program));
    EXPECT_TRUE(ViewShows(LooksEmpty, 5000)) << "the last picture does not stay in the view";
    EXPECT_TRUE(program.MessageBoxes().empty()) << "no box for a camera pulled out";
    EXPECT_TRUE(Answers(program.MainWindow())) << "the window answers";
    EXPECT_EQ(program.Grayed(ID_ROTATION_NORMAL), MenuFlag::Set) << "the camera's commands wait for the camera";
    EXPECT_EQ(program.Grayed(ID_SNAPSHOT_FILE), MenuFlag::Set) << "no snapshot of a stopped picture";

    // 2. Plugged in again: the same camera is opened by itself, and the
    // picture comes back in the reading mode and colours chosen before.
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInRemoved(kDemoCamera, false));
    EXPECT_TRUE(ViewShows(LooksLikeBlackOnYellow)) << "black print on yellow again";
    EXPECT_TRUE(WaitFor([&] { return StatusBarText(program) == kReconnected; }, 10000))
        << "the status bar says " << Narrow(StatusBarText(program));
    EXPECT_EQ(program.Grayed(ID_ROTATION_NORMAL), MenuFlag::Clear) << "the camera's commands are back";
    EXPECT_TRUE(program.MessageBoxes().empty()) << "no box when the camera is back";
    EXPECT_TRUE(Answers(program.MainWindow()));
}

}  // namespace
