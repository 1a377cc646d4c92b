// Split screen in the real program with both magnifier families running:
// the ZoomText stand-in (its command library records every command) and
// the Vantor stand-in (records what the bridge posted). ZoomText takes the
// split from 9.04 on while it magnifies; an older or idle ZoomText leaves
// it to the Vantor family.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "sim/stand_in_registry_win.h"
#include "sim/vantor_stand_in_registry_win.h"
#include "sim/zoomtext_stand_in_registry_win.h"
#include "tests/bridge/vantor_stand_in_process_win.h"
#include "tests/magnifier/zoomtext_stand_in_process_win.h"
#include "tests/mainwindow/xp_program_copy_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "tests/support/scene_finder.h"

namespace {

using namespace testing_support;
using bridge_test::VantorStandInProcess;
using magnifier_test::ZoomTextStandInProcess;

// ZoomText's split requests: the 40-byte one of 9.12 and later, the 36-byte
// one before (Windows XP only). The position is a word of the block.
constexpr uint32_t kSplitRequest = 1033;
constexpr uint32_t kOlderSplitRequest = 1023;
constexpr uint32_t kCameraLeft = 3;
constexpr uint32_t kViewportMessage = 1052;

// ZoomText's render announcements: begin (process id, thread id, result)
// and end (process id, 0, result).
constexpr uint32_t kBeginRender = 1025;
constexpr uint32_t kEndRender = 1026;

// The threads the begin-render announcements named, oldest first, other
// than `except`.
std::vector<uint32_t> AnnouncedThreads(const ZoomTextStandInRecords& records, DWORD except)
{
    std::vector<uint32_t> threads;
    for (const ZoomTextCommandRecord& command : records.CommandsOf(kBeginRender))
        if (command.block.size() >= 2 && command.block[1] != except)
            threads.push_back(command.block[1]);
    return threads;
}

int ScreenWidth()
{
    return ::GetSystemMetrics(SM_CXSCREEN);
}
int ScreenHeight()
{
    return ::GetSystemMetrics(SM_CYSCREEN);
}

bool AllOf(const Capture& capture, uint32_t colour)
{
    return !capture.pixels.empty() &&
           std::all_of(capture.pixels.begin(), capture.pixels.end(), [&](uint32_t p) { return p == colour; });
}

void PaintScreen(const RECT& area, COLORREF colour)
{
    const WindowDc screen(nullptr);
    const UniqueBrush brush(::CreateSolidBrush(colour));
    ::FillRect(screen.Get(), &area, brush.Get());
}

// Lets the camera's frames come for a while (it sends 30 a second).
void LetFramesCome()
{
    WaitFor([] { return false; }, 1500);
}

bool AnyViewport(const VantorStandInRecords& records)
{
    return std::any_of(records.messages.begin(), records.messages.end(),
                       [](const MagnifierMessageRecord& m) { return m.message == kViewportMessage; });
}

class SplitWithBothMagnifiers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_HRESULT_SUCCEEDED(orvel::sim::RemoveZoomTextInstallations()); }
    void TearDown() override { EndRow(); }

    // Both magnifiers run, then the program (the copy that runs as Windows
    // XP with `xp`) with the demo camera.
    void StartRow(const std::wstring& zoomTextOptions, bool xp)
    {
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        zoomText.emplace(zoomTextOptions);
        ASSERT_TRUE(zoomText->Start());
        ASSERT_TRUE(vantor.Start());
        if (xp) {
            ASSERT_TRUE(xpCopy.Make());
        }
        program.emplace(xp ? xpCopy.Path() : BesideTestExecutable(kProgramFile));
        ASSERT_TRUE(program->Start());
        ASSERT_NE(program->WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program->MessageBoxes().empty()) << "the demo camera opens";
        // The restore of the last run's image settings re-evaluates the
        // video; the split comes after it.
        ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the last run's image settings were restored";
    }
    void EndRow()
    {
        if (program) {
            program->Close();
            program.reset();
        }
        vantor.Stop();
        if (zoomText) {
            zoomText->Kill();
            zoomText.reset();
        }
        xpCopy.Remove();
        orvel::sim::RemoveZoomTextInstallations();
        DeleteSettings();
    }

    std::optional<ZoomTextStandInProcess> zoomText;
    VantorStandInProcess vantor{L"VANTORCTRLWINDOW"};
    mainwindow_test::XpProgramCopy xpCopy;
    std::optional<ProgramUnderTest> program;
};

TEST_F(SplitWithBothMagnifiers, ZoomTextFrom904OnWhileMagnifyingTakesTheSplitElseTheVantorFamily)
{
    const struct {
        const char* name;
        const wchar_t* zoomTextOptions;
        bool xp;
        // The split request ZoomText gets and the word of its block that
        // holds the position; 0 when the Vantor family takes the split.
        uint32_t request;
        size_t positionWord;
    } cases[] = {
        {"ZoomText 9.04 on Windows XP", L"--version 09040000", true, kOlderSplitRequest, 3},
        {"ZoomText 9.03 on Windows XP", L"--version 09030000", true, 0, 0},
        {"ZoomText 9.12", L"--version 090C0000", false, kSplitRequest, 4},
        {"ZoomText 9.12 not magnifying", L"--version 090C0000 --not-magnifying", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartRow(c.zoomTextOptions, c.xp));
        program->SendCommand(ID_SPLIT_LEFT);
        EXPECT_TRUE(program->MessageBoxes().empty()) << "a magnifier took the split";
        EXPECT_EQ(program->Checked(ID_SPLIT_LEFT), MenuFlag::Set);

        const ZoomTextStandInRecords zoomTextRecords = zoomText->Records();
        if (c.request != 0) {
            const std::vector<ZoomTextCommandRecord> requests = zoomTextRecords.CommandsOf(c.request);
            ASSERT_FALSE(requests.empty()) << "ZoomText was asked for the split";
            ASSERT_GT(requests.back().block.size(), c.positionWord);
            EXPECT_EQ(requests.back().block[c.positionWord], kCameraLeft);
            // The bridge posts and waits while SendCommand runs: a viewport
            // would be recorded by now.
            EXPECT_FALSE(AnyViewport(vantor.Records())) << "the Vantor magnifier gets no viewport";
        } else {
            EXPECT_TRUE(AnyViewport(vantor.WaitForMessages(2))) << "the Vantor magnifier got the camera half";
            EXPECT_TRUE(zoomTextRecords.CommandsOf(kSplitRequest).empty());
            EXPECT_TRUE(zoomTextRecords.CommandsOf(kOlderSplitRequest).empty());
        }
        EndRow();
    }
}

// ZoomText 9.12 on this (later than XP) Windows: the renderless presenter
// draws on the screen itself. ZoomText's default answer for camera left is
// the left half with a gap of 12 pixels, which lies in the camera area
// beside the camera window.
class RenderlessSplitWithZoomText : public SplitWithBothMagnifiers {
protected:
    void SetUp() override
    {
        SplitWithBothMagnifiers::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartRow(L"--version 090C0000", false));
        uiThread = ::GetWindowThreadProcessId(program->MainWindow(), nullptr);
        ::SetWindowPos(program->MainWindow(), nullptr, ScreenWidth() / 2 + 40, 40, 500, 400,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        program->SendCommand(ID_ASPECT_STRETCH);
        program->SendCommand(ID_SPLIT_LEFT);
        ASSERT_FALSE(zoomText->Records().CommandsOf(kSplitRequest).empty()) << "ZoomText took the split";
        ASSERT_TRUE(WaitFor([&] { return FindPage(CaptureScreen(camera)).has_value(); }, 15000))
            << "the presenter draws the picture";
    }

    const int half = ScreenWidth() / 2;
    const RECT camera = {0, 0, half - kGap, ScreenHeight()};
    // Inside the gap, off its edges.
    const RECT gap = {half - kGap + 2, 10, half - 2, ScreenHeight() - 10};
    static constexpr int kGap = 12;
    DWORD uiThread = 0;
};

TEST_F(RenderlessSplitWithZoomText, AClearRequestBlackensTheCameraAreaOnOneFrameOnly)
{
    constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0;
    // Frames without a request leave the camera area as it is.
    PaintScreen(gap, RGB(255, 255, 255));
    LetFramesCome();
    EXPECT_TRUE(AllOf(CaptureScreen(gap), kWhite)) << "the area is cleared with no request";

    // A new geometry asks for the area to be cleared: the next frame does.
    program->SendCommand(ID_ASPECT_ZOOM);
    EXPECT_TRUE(WaitFor([&] { return AllOf(CaptureScreen(gap), kBlack); }, 10000)) << "the request is honoured";
    PaintScreen(gap, RGB(255, 255, 255));
    LetFramesCome();
    EXPECT_TRUE(AllOf(CaptureScreen(gap), kWhite)) << "the request is honoured more than once";
}

TEST_F(RenderlessSplitWithZoomText, ThePresenterAnnouncesItsThreadOnceAndAgainAfterTheEndOfRendering)
{
    std::vector<uint32_t> announced;
    ASSERT_TRUE(WaitFor(
        [&] {
            announced = AnnouncedThreads(zoomText->Records(), uiThread);
            return !announced.empty();
        },
        10000))
        << "the presenter's thread was announced";
    LetFramesCome();
    EXPECT_EQ(AnnouncedThreads(zoomText->Records(), uiThread), announced) << "announced once, not per frame";
    // A quarter turn reconnects the filter: the video is opened anew,
    // rendering ends, and the next frame announces the thread again.
    const size_t endsBefore = zoomText->Records().CommandsOf(kEndRender).size();
    program->SendCommand(ID_ROTATION_RIGHT);
    EXPECT_GT(zoomText->Records().CommandsOf(kEndRender).size(), endsBefore) << "the end of rendering was told";
    std::vector<uint32_t> again;
    EXPECT_TRUE(WaitFor(
        [&] {
            again = AnnouncedThreads(zoomText->Records(), uiThread);
            return again.size() > announced.size();
        },
        10000))
        << "the thread is announced again";
    LetFramesCome();
    EXPECT_EQ(AnnouncedThreads(zoomText->Records(), uiThread), again) << "and again only once";
}

}  // namespace
