// The program's live picture as the user sees it, with the demo camera:
// the renderer chosen by the settings and by "Video acceleration", the
// picture turned by the rotation commands, and the picture following the
// window in each aspect mode.
#include <windows.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;
using orvel::sim::ReadStandInRecordLines;
using orvel::sim::ReadStandInRecords;

constexpr char kDemoCamera[] = "Orvel Nomad";
// The camera's deinterlace property: 1 the renderer deinterlaces, 2 the
// camera does.
constexpr uint32_t kDeinterlaceProperty = 0x41;
constexpr uint32_t kRendererDeinterlaces = 1;
constexpr uint32_t kDeviceDeinterlaces = 2;

constexpr DWORD kThisVersion = 0x01000000;

// The picture inside the view: where the columns stop being black bars.
struct PictureSpan {
    int left = -1;
    int right = -1;
};

PictureSpan HorizontalSpan(const Capture& capture)
{
    PictureSpan span;
    const int y = capture.height / 2;
    for (int x = 0; x < capture.width; ++x) {
        if (capture.At(x, y) != 0) {
            if (span.left < 0)
                span.left = x;
            span.right = x;
        }
    }
    return span;
}

// A point of the view, as fractions of its width and height.
struct Spot {
    double x = -1;
    double y = -1;
    bool Found() const { return x >= 0; }
    bool Near(const Spot& other) const { return std::fabs(x - other.x) < 0.2 && std::fabs(y - other.y) < 0.2; }
};

std::ostream& operator<<(std::ostream& out, const Spot& spot)
{
    return out << "(" << spot.x << ", " << spot.y << ")";
}

// Where the photograph's sky is in a capture of the demo picture: the
// centre of its strongly blue pixels. Upright, the sky lies in the top
// right corner of the scene (the page on the left, the photograph top
// right, the colour bars below it), so every quarter turn puts it in
// another corner.
Spot SkyCentre(const Capture& capture)
{
    double sumX = 0, sumY = 0;
    long blue = 0, samples = 0;
    for (int y = 0; y < capture.height; y += 2)
        for (int x = 0; x < capture.width; x += 2) {
            const uint32_t p = capture.At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ++samples;
            if (b > r + 80 && b > g) {
                sumX += x;
                sumY += y;
                ++blue;
            }
        }
    if (blue == 0 || blue < samples / 200)
        return {};
    return {sumX / blue / capture.width, sumY / blue / capture.height};
}

// The two windows have client areas of the same size.
bool SameClientSize(HWND a, HWND b)
{
    RECT ra{}, rb{};
    return ::GetClientRect(a, &ra) && ::GetClientRect(b, &rb) && ra.right == rb.right && ra.bottom == rb.bottom;
}

// The records the camera added after the first `seen` lines.
StandInRecords RecordsAfter(size_t seen)
{
    StandInRecords records;
    const std::vector<std::string> lines = ReadStandInRecordLines(kDemoCamera);
    for (size_t i = seen; i < lines.size(); ++i)
        ParseRecordLine(lines[i], records);
    return records;
}

class ProgramPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettings();
        WriteDword(L"", L"Version", kThisVersion);
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";
    }
    void TearDown() override
    {
        program.Close();
        DeleteSettings();
    }

    bool ViewShowsThePicture(DWORD timeoutMs = 15000)
    {
        return WaitFor(
            [&] {
                if (LooksLikeCameraPicture(CaptureClient(program.View())))
                    return true;
                ::Sleep(200);
                return false;
            },
            timeoutMs);
    }

    // The sky of the picture near `where`; the last centre seen in `seen`.
    bool SkyAppearsNear(const Spot& where, Spot* seen, DWORD timeoutMs = 10000)
    {
        return WaitFor(
            [&] {
                const Capture capture = CaptureClient(program.View());
                *seen = LooksLikeCameraPicture(capture) ? SkyCentre(capture) : Spot{};
                if (seen->Found() && seen->Near(where))
                    return true;
                ::Sleep(200);
                return false;
            },
            timeoutMs);
    }

    ProgramUnderTest program;
};

TEST(ProgramRenderer, TheSettingsChooseTheAcceleratedRendererAndSwitchingOffGivesTheClassicOne)
{
    // Under Wine the two VMRs draw into windows of the same kind that stay
    // blank on a virtual display, so the renderer shows in what the program
    // does around it: its video window in the view, and what the camera is
    // told about deinterlacing, which only the VMR-9 does itself.
    const struct {
        const char* name;
        DWORD acceleratedRenderer;      // "AcceleratedVideoRenderer"
        DWORD noHardwareDeinterlacing;  // "NoHardwareDeinterlacing"
        uint32_t deinterlace;           // what the camera is told
    } cases[] = {
        {"VMR-7", 1, 0, kDeviceDeinterlaces},
        {"VMR-9", 2, 0, kRendererDeinterlaces},
        {"VMR-9 without hardware deinterlacing", 2, 1, kDeviceDeinterlaces},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvel::sim::ResetStandInRecords(kDemoCamera);
        DeleteSettings();
        WriteDword(L"", L"Version", kThisVersion);
        WriteDword(L"Settings", L"AcceleratedVideoRenderer", c.acceleratedRenderer);
        WriteDword(L"Settings", L"NoHardwareDeinterlacing", c.noHardwareDeinterlacing);
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";

        // The video is opened by a start-up step after the frame shows; the
        // window appears when the graph runs.
        HWND accelerated = nullptr;
        WaitFor(
            [&] {
                accelerated = program.RendererWindow();
                return accelerated && ::IsWindowVisible(accelerated);
            },
            15000);
        ASSERT_NE(accelerated, nullptr) << "the renderer's own window is in the view";
        EXPECT_TRUE(::IsWindowVisible(accelerated));
        EXPECT_TRUE(SameClientSize(accelerated, program.View())) << "and fills it";
        const StandInRecords opened = ReadStandInRecords(kDemoCamera);
        EXPECT_EQ(opened.LastValueSet(kDeinterlaceProperty), c.deinterlace);
        ASSERT_FALSE(opened.formats.empty()) << "the graph set the capture format";

        program.SendCommand(ID_VIDEO_ACCELERATION);
        const HWND classic = program.RendererWindow();
        ASSERT_NE(classic, nullptr);
        EXPECT_FALSE(::IsWindow(accelerated)) << "the accelerated renderer is gone";
        EXPECT_TRUE(SameClientSize(classic, program.View()));
        const StandInRecords switched = ReadStandInRecords(kDemoCamera);
        EXPECT_EQ(switched.formats, opened.formats) << "only the renderer was replaced";
        EXPECT_EQ(switched.LastValueSet(kDeinterlaceProperty), kDeviceDeinterlaces)
            << "the classic renderer does not deinterlace";
        EXPECT_TRUE(WaitFor(
            [&] {
                if (LooksLikeCameraPicture(CaptureClient(program.View())))
                    return true;
                ::Sleep(200);
                return false;
            },
            15000))
            << "the classic renderer shows the picture";
        EXPECT_TRUE(program.MessageBoxes().empty());
        EXPECT_EQ(program.Close(), 0u);
    }
    DeleteSettings();
}

TEST_F(ProgramPicture, WithoutAccelerationTheClassicRendererShowsThePicture)
{
    const auto accelerated = program.ReadMenuItem(ID_VIDEO_ACCELERATION);
    ASSERT_TRUE(accelerated.has_value());
    EXPECT_TRUE(accelerated->Checked());

    program.PostCommand(ID_VIDEO_ACCELERATION);
    EXPECT_TRUE(ViewShowsThePicture()) << "the picture fills the view";
    const auto after = program.ReadMenuItem(ID_VIDEO_ACCELERATION);
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(after->Checked());
    EXPECT_TRUE(program.MessageBoxes().empty());
    CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"classic_renderer.bmp"));
}

TEST_F(ProgramPicture, RotationTurnsThePictureAndOnlyAQuarterTurnReconnects)
{
    program.PostCommand(ID_VIDEO_ACCELERATION);  // the classic renderer draws with GDI
    ASSERT_TRUE(ViewShowsThePicture());
    Spot sky;
    ASSERT_TRUE(SkyAppearsNear({0.8, 0.2}, &sky)) << "upright the sky is top right, found at " << sky;
    const HWND renderer = program.RendererWindow();
    ASSERT_NE(renderer, nullptr);

    // A half turn is written into the running filter; a quarter turn
    // changes the frame's shape, so the filter and the renderer connect
    // again, after which the camera is told again who deinterlaces. Neither
    // builds the graph anew (which would set the capture format again) or
    // replaces the renderer.
    const struct {
        const char* name;
        UINT command;
        UINT checked;  // the rotation item with the check mark afterwards
        Spot sky;
        bool reconnects;
    } steps[] = {
        {"upside down", ID_ROTATION_UPSIDE_DOWN, ID_ROTATION_UPSIDE_DOWN, {0.2, 0.8}, false},
        {"normal again", ID_ROTATION_NORMAL, ID_ROTATION_NORMAL, {0.8, 0.2}, false},
        {"left", ID_ROTATION_LEFT, ID_ROTATION_LEFT, {0.2, 0.2}, true},
        {"right", ID_ROTATION_RIGHT, ID_ROTATION_RIGHT, {0.8, 0.8}, false},
        {"rotate on from right", ID_ROTATE, ID_ROTATION_NORMAL, {0.8, 0.2}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t seen = ReadStandInRecordLines(kDemoCamera).size();
        program.SendCommand(step.command);
        EXPECT_TRUE(SkyAppearsNear(step.sky, &sky)) << "the sky belongs near " << step.sky << ", found at " << sky;
        const auto item = program.ReadMenuItem(step.checked);
        ASSERT_TRUE(item.has_value());
        EXPECT_TRUE(item->Checked());
        EXPECT_EQ(program.RendererWindow(), renderer) << "the same renderer";
        EXPECT_TRUE(SameClientSize(renderer, program.View())) << "its window still fills the view";
        const StandInRecords added = RecordsAfter(seen);
        EXPECT_TRUE(added.formats.empty()) << "the graph was not built anew";
        if (step.reconnects) {
            EXPECT_EQ(added.LastValueSet(kDeinterlaceProperty), kDeviceDeinterlaces);
        } else {
            EXPECT_TRUE(added.propertyCalls.empty() && added.transfers.empty()) << "the camera was left alone";
        }
        if (::testing::Test::HasFailure())
            CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"rotation_failed.bmp"));
    }
    EXPECT_TRUE(program.MessageBoxes().empty());
}

TEST_F(ProgramPicture, ThePictureFollowsTheWindowInEveryAspectMode)
{
    program.PostCommand(ID_VIDEO_ACCELERATION);  // the classic renderer draws with GDI
    ASSERT_TRUE(ViewShowsThePicture());

    const struct {
        const char* name;
        UINT command;
        int width, height;  // outer size of the frame
        bool bars;          // black bars left and right of the picture
    } cases[] = {
        {"stretch, wide", ID_ASPECT_STRETCH, 1000, 500, false},
        {"zoom, wide", ID_ASPECT_ZOOM, 1000, 500, true},
        {"clip, wide", ID_ASPECT_CLIP, 1000, 500, false},
        {"zoom, narrow", ID_ASPECT_ZOOM, 500, 700, false},
        {"stretch, small", ID_ASPECT_STRETCH, 420, 360, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetWindowPos(program.MainWindow(), nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        program.SendCommand(c.command);
        HWND view = program.View();
        RECT client{};
        ::GetClientRect(view, &client);
        ASSERT_TRUE(ViewShowsThePicture());
        // The middle row, once the renderer has drawn a frame at the new
        // size (a loaded machine may take a while). Wine's classic renderer
        // leaves the bars of "Zoom" as they were instead of painting them
        // black, so only the filled modes are measured; in "Zoom" the
        // picture is still there.
        Capture capture;
        PictureSpan span{};
        auto fillsTheWidth = [&] { return span.left <= 1 && span.right >= capture.width - 2; };
        WaitFor(
            [&] {
                capture = CaptureClient(view);
                span = HorizontalSpan(capture);
                if (c.bars || fillsTheWidth())
                    return true;
                ::Sleep(200);
                return false;
            },
            10000);
        CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"aspect_" + std::to_wstring(&c - cases) + L".bmp"));
        ASSERT_EQ(capture.width, client.right);
        if (!c.bars) {
            EXPECT_LE(span.left, 1) << "the picture reaches the left edge";
            EXPECT_GE(span.right, capture.width - 2) << "and the right edge";
        }
    }
}

}  // namespace
