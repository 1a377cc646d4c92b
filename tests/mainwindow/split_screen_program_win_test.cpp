// Split screen in the real program with a Vantor magnifier: the stand-in
// (vantor-stand-in.exe) records what the bridge asked of it, and the
// screen shows where the program drew its picture. ZoomText does not run
// here, so the Vantor family takes the split.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "sim/demo_picture.h"
#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "sim/vantor_stand_in_registry_win.h"
#include "sim/vantor_stand_in_win.h"
#include "tests/bridge/vantor_stand_in_process_win.h"
#include "tests/mainwindow/xp_program_copy_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "tests/support/scene_finder.h"

namespace {

using namespace testing_support;
using bridge_test::VantorStandInProcess;

constexpr uint32_t kGap = 8;
const MagnifierMessageRecord kOptions = {1051, 0, kGap};
const MagnifierMessageRecord kCleared = {1053, 0, 0};

// The camera rectangle as the bridge packs it into message 1052.
MagnifierMessageRecord Viewport(int left, int top, int right, int bottom)
{
    return {1052, static_cast<uint32_t>((left & 0xFFFF) | (top << 16)),
            static_cast<uint32_t>((right & 0xFFFF) | (bottom << 16))};
}

int ScreenWidth()
{
    return ::GetSystemMetrics(SM_CXSCREEN);
}
int ScreenHeight()
{
    return ::GetSystemMetrics(SM_CYSCREEN);
}

// The camera area the Vantor family gets for each position: the half of
// the screen the position names.
MagnifierMessageRecord ViewportOf(UINT command)
{
    const int w = ScreenWidth(), h = ScreenHeight();
    switch (command) {
    case ID_SPLIT_LEFT:
        return Viewport(0, 0, w / 2, h);
    case ID_SPLIT_RIGHT:
        return Viewport(w / 2, 0, w, h);
    case ID_SPLIT_TOP:
        return Viewport(0, 0, w, h / 2);
    case ID_SPLIT_BOTTOM:
        return Viewport(0, h / 2, w, h);
    default:
        return {};
    }
}

// The messages that came after the first `seen`.
std::vector<MagnifierMessageRecord> After(const VantorStandInRecords& records, size_t seen)
{
    if (seen >= records.messages.size())
        return {};
    return {records.messages.begin() + static_cast<std::ptrdiff_t>(seen), records.messages.end()};
}

bool Contains(const std::vector<MagnifierMessageRecord>& messages, const MagnifierMessageRecord& wanted)
{
    return std::find(messages.begin(), messages.end(), wanted) != messages.end();
}

// At least a tenth of the pixels are not black.
bool SomethingDrawnIn(const Capture& capture)
{
    const auto drawn = std::count_if(capture.pixels.begin(), capture.pixels.end(), [](uint32_t p) { return p != 0; });
    return !capture.pixels.empty() && static_cast<size_t>(drawn) * 10 >= capture.pixels.size();
}

bool AllBlack(const Capture& capture)
{
    return !capture.pixels.empty() &&
           std::all_of(capture.pixels.begin(), capture.pixels.end(), [](uint32_t p) { return p == 0; });
}

// The program's split position commands, with the one that is checked.
const UINT kPositionCommands[] = {ID_SPLIT_NONE, ID_SPLIT_TOP, ID_SPLIT_BOTTOM, ID_SPLIT_LEFT, ID_SPLIT_RIGHT};

class SplitProgram : public ::testing::Test {
protected:
    // With `magnifier` a Vantor stand-in runs before the program starts.
    void StartProgram(bool magnifier)
    {
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        if (magnifier) {
            ASSERT_TRUE(standIn.Start());
        }
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";
        ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the last run's image settings were restored";
    }
    void TearDown() override
    {
        program.Close();
        standIn.Stop();
        DeleteSettings();
    }

    // Starts with the magnifier, reads the frame size the graph set on the
    // demo camera and moves the program's window to the right half.
    void StartForThePicture(int* frameWidth, int* frameHeight)
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram(true));
        const StandInRecords records = orvel::sim::ReadStandInRecords(kDemoCamera);
        ASSERT_FALSE(records.formats.empty()) << "the graph set the capture format";
        *frameWidth = records.formats.back().width;
        *frameHeight = records.formats.back().height;
        MoveFrameTo(ScreenWidth() / 2 + 40, 40, 500, 400);
    }

    // Keeps the program's own window out of the half the camera takes.
    void MoveFrameTo(int x, int y, int width, int height)
    {
        ::SetWindowPos(program.MainWindow(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::vector<UINT> CheckedPositions() const
    {
        std::vector<UINT> checked;
        for (UINT id : kPositionCommands)
            if (program.Checked(id) == MenuFlag::Set)
                checked.push_back(id);
        return checked;
    }

    VantorStandInProcess standIn{L"VANTORCTRLWINDOW"};
    ProgramUnderTest program;
};

TEST_F(SplitProgram, CameraLeftSendsTheLeftHalfWithTheGapAndThePictureTakesThatHalf)
{
    StartProgram(true);
    MoveFrameTo(ScreenWidth() / 2 + 40, 40, 500, 400);
    const size_t seen = standIn.Records().messages.size();
    program.SendCommand(ID_SPLIT_LEFT);
    EXPECT_TRUE(program.MessageBoxes().empty()) << "the magnifier took the split";

    const std::vector<MagnifierMessageRecord> sent = After(standIn.WaitForMessages(seen + 2), seen);
    EXPECT_TRUE(Contains(sent, kOptions)) << "the gap goes with the viewport";
    EXPECT_TRUE(Contains(sent, ViewportOf(ID_SPLIT_LEFT)));
    EXPECT_FALSE(Contains(sent, kCleared));
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_LEFT});

    // Our presenter draws at the camera window's place on the screen: the
    // left half less the gap. (How much of the page shows is the presenter's
    // matter; here it is where the drawing goes.)
    const int half = ScreenWidth() / 2;
    const RECT cameraStart = {0, 0, (half - static_cast<int>(kGap)) / 2, ScreenHeight()};
    EXPECT_TRUE(WaitFor([&] { return SomethingDrawnIn(CaptureScreen(cameraStart)); }, 15000))
        << "the picture is drawn in the camera half";
    // The strip between picture and magnifier is the black of the camera
    // area, and the magnifier's half below the program's window is left
    // alone.
    const RECT gap = {half - static_cast<int>(kGap) + 1, 0, half - 1, ScreenHeight()};
    const RECT magnifierHalf = {half + 1, 480, ScreenWidth(), ScreenHeight()};
    EXPECT_TRUE(AllBlack(CaptureScreen(gap))) << "the gap stays black";
    EXPECT_TRUE(AllBlack(CaptureScreen(magnifierHalf))) << "nothing is drawn on the magnifier's half";
}

// Where a rectangle of the camera's frame lands when the whole frame is
// stretched over an area of width x height.
PixelBox Stretched(const DemoRect& r, int frameWidth, int frameHeight, int width, int height)
{
    const auto x = [&](int frameX) { return frameX * width / frameWidth; };
    const auto y = [&](int frameY) { return frameY * height / frameHeight; };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

TEST_F(SplitProgram, TheCameraHalfShowsTheDemoCamerasPageAndPhotographWhereTheSceneHasThem)
{
    int frameWidth = 0, frameHeight = 0;
    ASSERT_NO_FATAL_FAILURE(StartForThePicture(&frameWidth, &frameHeight));
    // Stretched, the whole frame fills the camera window.
    program.SendCommand(ID_ASPECT_STRETCH);
    program.SendCommand(ID_SPLIT_LEFT);
    ASSERT_TRUE(program.MessageBoxes().empty()) << "the magnifier took the split";

    // The camera window: the left half less the gap.
    const RECT camera = {0, 0, ScreenWidth() / 2 - static_cast<int>(kGap), ScreenHeight()};
    const int width = camera.right - camera.left, height = camera.bottom - camera.top;
    const DemoSceneLayout scene = LayoutDemoScene(frameWidth, frameHeight);
    const PixelBox page = Stretched(scene.page, frameWidth, frameHeight, width, height);
    const PixelBox photo = Stretched(scene.photo, frameWidth, frameHeight, width, height);
    // The frame is scaled by GDI and the page's edges are soft.
    const int tolerance = 4 + width / 100;

    Capture capture;
    std::optional<PixelBox> found;
    std::optional<PixelSpot> sky;
    const bool seen = WaitFor(
        [&] {
            capture = CaptureScreen(camera);
            found = FindPage(capture);
            sky = FindSky(capture);
            if (found && EdgesWithin(*found, page, tolerance) && sky)
                return true;
            ::Sleep(200);
            return false;
        },
        15000);
    if (!seen)
        capture.SaveBmp(BesideTestExecutable(L"split_renderless_picture.bmp"));
    ASSERT_TRUE(found.has_value()) << "the printed page shows in natural colours in the camera half";
    EXPECT_TRUE(EdgesWithin(*found, page, tolerance)) << "the page is at " << *found << ", belongs at " << page;
    ASSERT_TRUE(sky.has_value()) << "the photograph's sky shows blue";
    // The sky is the upper half of the photograph, right of the page.
    EXPECT_GE(sky->x, photo.left - tolerance);
    EXPECT_LE(sky->x, photo.right + tolerance);
    EXPECT_GE(sky->y, photo.top - tolerance);
    EXPECT_LE(sky->y, photo.top + photo.Height() / 2 + tolerance);
}

TEST_F(SplitProgram, AnImagePresetLoadThatRebuildsNothingPutsTheSplitInPlaceAndThePictureFollows)
{
    int frameWidth = 0, frameHeight = 0;
    ASSERT_NO_FATAL_FAILURE(StartForThePicture(&frameWidth, &frameHeight));
    // Preset 2 stretches the picture; the split starts zoomed.
    program.SendCommand(ID_ASPECT_STRETCH);
    program.SendCommand(ID_VIDEOSETTINGS_SAVE_2);
    ASSERT_TRUE(program.MessageBoxes().empty()) << "the preset was saved";
    program.SendCommand(ID_ASPECT_ZOOM);
    program.SendCommand(ID_SPLIT_LEFT);
    const size_t seen = standIn.WaitForMessages(standIn.Records().messages.size()).messages.size();
    ASSERT_TRUE(Contains(standIn.Records().messages, ViewportOf(ID_SPLIT_LEFT)));

    program.SendCommand(ID_VIDEOSETTINGS_LOAD_2);
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_TRUE(Contains(After(standIn.WaitForMessages(seen + 1), seen), ViewportOf(ID_SPLIT_LEFT)))
        << "the camera half is sent again with the preset's picture";
    const RECT camera = {0, 0, ScreenWidth() / 2 - static_cast<int>(kGap), ScreenHeight()};
    const int width = camera.right - camera.left, height = camera.bottom - camera.top;
    const PixelBox page =
        Stretched(LayoutDemoScene(frameWidth, frameHeight).page, frameWidth, frameHeight, width, height);
    std::optional<PixelBox> found;
    EXPECT_TRUE(WaitFor(
        [&] {
            found = FindPage(CaptureScreen(camera));
            return found && EdgesWithin(*found, page, 4 + width / 100);
        },
        15000))
        << "the page stretched over the camera window, at " << (found ? *found : PixelBox{}) << ", belongs at " << page;
}

TEST_F(SplitProgram, NoSplitscreenClearsTheViewportAndLeftToRightOnlyMovesIt)
{
    StartProgram(true);
    program.SendCommand(ID_SPLIT_LEFT);
    size_t seen = standIn.WaitForMessages(standIn.Records().messages.size()).messages.size();

    program.SendCommand(ID_SPLIT_RIGHT);
    std::vector<MagnifierMessageRecord> sent = After(standIn.WaitForMessages(seen + 1), seen);
    EXPECT_TRUE(Contains(sent, ViewportOf(ID_SPLIT_RIGHT))) << "the new half is sent";
    EXPECT_FALSE(Contains(sent, kCleared)) << "the old half is not cleared first";
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_RIGHT});
    seen += sent.size();

    program.SendCommand(ID_SPLIT_NONE);
    sent = After(standIn.WaitForMessages(seen + 1), seen);
    EXPECT_EQ(sent, std::vector<MagnifierMessageRecord>{kCleared}) << "the split is given up, nothing else sent";
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_NONE});
}

TEST_F(SplitProgram, ToggleWalksNoneTopBottomLeftRightNone)
{
    StartProgram(true);
    const UINT order[] = {ID_SPLIT_TOP, ID_SPLIT_BOTTOM, ID_SPLIT_LEFT, ID_SPLIT_RIGHT, ID_SPLIT_NONE};
    size_t seen = standIn.Records().messages.size();
    for (UINT expected : order) {
        SCOPED_TRACE(expected);
        program.SendCommand(ID_TOGGLEMAGNIFICATIONMODE);
        EXPECT_EQ(CheckedPositions(), std::vector<UINT>{expected});
        const std::vector<MagnifierMessageRecord> sent = After(standIn.WaitForMessages(seen + 1), seen);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), expected == ID_SPLIT_NONE ? kCleared : ViewportOf(expected));
        seen += sent.size();
    }
    EXPECT_TRUE(program.MessageBoxes().empty());
}

TEST_F(SplitProgram, TheMagnifiersNoticeThatItEndedMarksTheBridgeAbsent)
{
    StartProgram(true);
    program.SendCommand(ID_SPLIT_LEFT);
    // While a Vantor magnifier answers, "Video acceleration" is not the
    // user's choice.
    EXPECT_EQ(program.Grayed(ID_VIDEO_ACCELERATION), MenuFlag::Set);
    const size_t seen = standIn.WaitForMessages(standIn.Records().messages.size()).messages.size();

    ASSERT_EQ(1, ::SendMessageW(standIn.ControlWindow(), orvel::sim::kNotifyProgram, 0,
                                reinterpret_cast<LPARAM>(program.MainWindow())))
        << "the stand-in found the program's published window";
    EXPECT_TRUE(WaitFor([&] { return program.Grayed(ID_VIDEO_ACCELERATION) == MenuFlag::Clear; }, 15000))
        << "the bridge counts as absent";
    // The split is given up without asking the magnifier that has gone.
    EXPECT_FALSE(Contains(After(standIn.Records(), seen), kCleared));
    // The notice itself shows nothing; the position stays chosen.
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_LEFT});
}

TEST_F(SplitProgram, ClosingTheProgramGivesTheMagnifierItsScreenBack)
{
    StartProgram(true);
    program.SendCommand(ID_SPLIT_BOTTOM);
    const size_t seen = standIn.WaitForMessages(standIn.Records().messages.size()).messages.size();
    ASSERT_TRUE(Contains(standIn.Records().messages, ViewportOf(ID_SPLIT_BOTTOM)));
    ASSERT_EQ(program.Close(), std::optional<DWORD>(0));
    EXPECT_TRUE(Contains(After(standIn.WaitForMessages(seen + 1), seen), kCleared));
}

TEST_F(SplitProgram, WithoutAMagnifierACameraPositionIsReportedAndStaysChecked)
{
    StartProgram(false);
    program.PostCommand(ID_SPLIT_LEFT);
    const std::optional<MessageBoxInfo> box = program.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_NE(box->text.find(L"No compatible screen magnifier active."), std::wstring::npos) << box->text;
    EXPECT_TRUE(program.DismissMessageBox(*box));
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_LEFT});
    // The toggle reports the same for the next position.
    program.PostCommand(ID_TOGGLEMAGNIFICATIONMODE);
    const std::optional<MessageBoxInfo> next = program.WaitForMessageBox();
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(program.DismissMessageBox(*next));
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_RIGHT});
}

TEST_F(SplitProgram, WithACameraTheSplitCommandsAreEnabledAndNoSplitIsChecked)
{
    StartProgram(false);
    for (UINT id : kPositionCommands) {
        SCOPED_TRACE(id);
        EXPECT_EQ(program.Grayed(id), MenuFlag::Clear);
    }
    EXPECT_EQ(CheckedPositions(), std::vector<UINT>{ID_SPLIT_NONE});
}

}  // namespace

namespace {

// The frame's views: children with the view's control id.
int ViewCount(HWND frame)
{
    int count = 0;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgCtrlID(child) == 0xE900)
            ++count;
    return count;
}

class SplitRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On Windows XP split screen draws with the windowless VMR-9 into
        // the clipping window.
        ASSERT_TRUE(copy_.Make());
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({DefaultDemoStandIn(), HdStandIn()}));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"HD Capture Source"));
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        ASSERT_TRUE(standIn.Start());
    }
    void TearDown() override
    {
        if (program)
            program->Close();
        standIn.Stop();
        copy_.Remove();
        // Back to what a new user has: the demo camera alone.
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
    }

    mainwindow_test::XpProgramCopy copy_;
    VantorStandInProcess standIn{L"VANTORCTRLWINDOW"};
    std::optional<ProgramUnderTest> program;
};

TEST_F(SplitRestart, ASecondPositionWithTheHdSourceOnWindowsXpBringsTheFrameUpAgainWithOneView)
{
    program.emplace(copy_.Path());
    ASSERT_TRUE(program->Start());
    const HWND frame = program->WaitForMainWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(program->MessageBoxes().empty()) << "the HD source opens";

    program->SendCommand(ID_SPLIT_LEFT);
    size_t seen = standIn.WaitForMessages(standIn.Records().messages.size()).messages.size();
    ASSERT_TRUE(Contains(standIn.Records().messages, ViewportOf(ID_SPLIT_LEFT))) << "the first split is put in place";
    for (const MessageBoxInfo& box : program->MessageBoxes())
        FAIL() << "a report: " << std::string(box.text.begin(), box.text.end());
    EXPECT_EQ(ViewCount(frame), 1);

    // The windowless renderer cannot follow: the frame closes its video, the
    // split and the bridge, and is brought up again with the new position.
    program->SendCommand(ID_SPLIT_RIGHT);
    const std::vector<MagnifierMessageRecord> sent = After(standIn.WaitForMessages(seen + 3), seen);
    EXPECT_TRUE(Contains(sent, kCleared)) << "the bridge was closed";
    EXPECT_TRUE(Contains(sent, ViewportOf(ID_SPLIT_RIGHT))) << "the new position after the restart";
    EXPECT_TRUE(program->IsRunning());
    EXPECT_EQ(program->MainWindow(), frame) << "the window stays";
    EXPECT_EQ(ViewCount(frame), 1) << "the old view went before the new one came";
    for (const MessageBoxInfo& box : program->MessageBoxes())
        ADD_FAILURE() << "a report: " << std::string(box.text.begin(), box.text.end());
}

}  // namespace
