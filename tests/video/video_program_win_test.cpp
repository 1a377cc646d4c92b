// The program's live picture as the user sees it, with the demo camera:
// the renderer chosen by the settings and by "Video acceleration", the
// picture turned by the rotation commands, and the picture following the
// window in each aspect mode.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "sim/demo_picture.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;
using orvel::sim::ReadStandInRecordLines;
using orvel::sim::ReadStandInRecords;

// The camera's deinterlace property: 1 the renderer deinterlaces, 2 the
// camera does.
constexpr uint32_t kDeinterlaceProperty = 0x41;
constexpr uint32_t kRendererDeinterlaces = 1;
constexpr uint32_t kDeviceDeinterlaces = 2;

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

// The sky of the picture in `view` near `where`; the last centre seen in
// `seen`.
bool SkyAppearsNearIn(HWND view, const Spot& where, Spot* seen, DWORD timeoutMs = 10000)
{
    return WaitFor(
        [&] {
            const Capture capture = CaptureClient(view);
            *seen = LooksLikeCameraPicture(capture) ? SkyCentre(capture) : Spot{};
            if (seen->Found() && seen->Near(where))
                return true;
            ::Sleep(200);
            return false;
        },
        timeoutMs);
}

class ProgramPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";
        // What a test sets comes after the start-up restore of the last
        // run's image settings, which would undo it.
        ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the last run's image settings were restored";
    }
    void TearDown() override
    {
        program.Close();
        DeleteSettings();
    }

    bool ViewShowsThePicture(DWORD timeoutMs = 15000) { return WaitForCameraPicture(program.View(), timeoutMs); }

    bool SkyAppearsNear(const Spot& where, Spot* seen, DWORD timeoutMs = 10000)
    {
        return SkyAppearsNearIn(program.View(), where, seen, timeoutMs);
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
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(WriteDword(L"Settings", L"AcceleratedVideoRenderer", c.acceleratedRenderer));
        ASSERT_TRUE(WriteDword(L"Settings", L"NoHardwareDeinterlacing", c.noHardwareDeinterlacing));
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
        EXPECT_TRUE(WaitForCameraPicture(program.View())) << "the classic renderer shows the picture";
        EXPECT_TRUE(program.MessageBoxes().empty());
        EXPECT_EQ(program.Close(), 0u);
    }
    DeleteSettings();
}

TEST_F(ProgramPicture, WithoutAccelerationTheClassicRendererShowsThePicture)
{
    EXPECT_EQ(program.Checked(ID_VIDEO_ACCELERATION), MenuFlag::Set);

    program.PostCommand(ID_VIDEO_ACCELERATION);
    EXPECT_TRUE(ViewShowsThePicture()) << "the picture fills the view";
    EXPECT_EQ(program.Checked(ID_VIDEO_ACCELERATION), MenuFlag::Clear);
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
    // clang-format off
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
    // clang-format on
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t seen = ReadStandInRecordLines(kDemoCamera).size();
        program.SendCommand(step.command);
        EXPECT_TRUE(SkyAppearsNear(step.sky, &sky)) << "the sky belongs near " << step.sky << ", found at " << sky;
        EXPECT_EQ(program.Checked(step.checked), MenuFlag::Set);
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

TEST(ProgramPictureFromDriverFormats, AQuarterTurnShowsTheTurnedPictureWhateverTheRectanglesAndRowOrder)
{
    // Cameras whose drivers fill rcSource and rcTarget with the whole
    // picture, or give their top-down rows a negative height: turned by a
    // quarter, their picture shows turned like the usual one's, without a
    // report.
    struct BackToTheDemoCamera {
        ~BackToTheDemoCamera()
        {
            EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({}));
            EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
            DeleteSettings();
        }
    } restore;
    const struct {
        const char* name;
        bool filledRectangles;
        bool topDownRows;
    } cases[] = {
        {"whole picture in the rectangles", true, false},
        {"top-down rows", false, true},
        {"both", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInConfig camera = DefaultDemoStandIn();
        camera.filledRectangles = c.filledRectangles;
        camera.topDownRows = c.topDownRows;
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({camera}));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the last run's image settings were restored";
        program.PostCommand(ID_VIDEO_ACCELERATION);  // the classic renderer draws with GDI
        ASSERT_TRUE(WaitForCameraPicture(program.View()));

        const struct {
            const char* name;
            UINT command;
            Spot sky;
        } steps[] = {
            {"left", ID_ROTATION_LEFT, {0.2, 0.2}},
            {"right", ID_ROTATION_RIGHT, {0.8, 0.8}},
            {"normal", ID_ROTATION_NORMAL, {0.8, 0.2}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            program.SendCommand(step.command);
            Spot sky;
            const bool shown = SkyAppearsNearIn(program.View(), step.sky, &sky);
            EXPECT_TRUE(shown) << "the sky belongs near " << step.sky << ", found at " << sky;
            if (!shown)
                CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"driver_format_turn_failed.bmp"));
        }
        EXPECT_TRUE(program.DismissMessageBoxes().empty()) << "no report (\"Error\", message 103)";
        EXPECT_EQ(program.Close(), 0u);
    }
}

//---------------------------------------------------------------------------
// Aspect modes
//
// Each mode puts the frame into the view in its own way: "Stretch" shows
// the whole frame over the whole view, "Clip" fills the whole view with
// the middle of the frame, "Zoom" shows the whole frame at its own aspect
// ratio with bars beside it. Two measurements of a capture tell the three
// apart: where the renderer paints the live picture, and where the demo
// scene's printed page lands in it.

// A rectangle of view pixels, right and bottom exclusive.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

// Where one aspect mode puts a frame of frameWidth x frameHeight into a
// view of viewWidth x viewHeight: the part of the frame shown (frame
// pixels) and the part of the view it fills.
struct Placement {
    double sourceLeft, sourceTop, sourceRight, sourceBottom;
    Box dest;
};

Placement PlacementIn(UINT mode, int viewWidth, int viewHeight, int frameWidth, int frameHeight)
{
    Placement p{0, 0, double(frameWidth), double(frameHeight), {0, 0, viewWidth, viewHeight}};
    const double frameAspect = double(frameWidth) / frameHeight;
    const double viewAspect = double(viewWidth) / viewHeight;
    if (mode == ID_ASPECT_CLIP) {
        if (viewAspect < frameAspect) {
            const double shown = viewAspect * frameHeight;
            p.sourceLeft = (frameWidth - shown) / 2;
            p.sourceRight = p.sourceLeft + shown;
        } else {
            const double shown = frameWidth / viewAspect;
            p.sourceTop = (frameHeight - shown) / 2;
            p.sourceBottom = p.sourceTop + shown;
        }
    } else if (mode == ID_ASPECT_ZOOM) {
        if (viewAspect < frameAspect) {
            const int height = int(viewWidth / frameAspect);
            p.dest.top = (viewHeight - height) / 2;
            p.dest.bottom = p.dest.top + height;
        } else {
            const int width = int(frameAspect * viewHeight);
            p.dest.left = (viewWidth - width) / 2;
            p.dest.right = p.dest.left + width;
        }
    }
    return p;
}

// Where a rectangle of the frame appears in the view, cut to the picture.
Box Place(const Placement& p, const DemoRect& r)
{
    const auto x = [&](double frameX) {
        const double scale = p.dest.Width() / (p.sourceRight - p.sourceLeft);
        return std::clamp(int(std::lround(p.dest.left + (frameX - p.sourceLeft) * scale)), p.dest.left, p.dest.right);
    };
    const auto y = [&](double frameY) {
        const double scale = p.dest.Height() / (p.sourceBottom - p.sourceTop);
        return std::clamp(int(std::lround(p.dest.top + (frameY - p.sourceTop) * scale)), p.dest.top, p.dest.bottom);
    };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

// What one mode must show in a view of the given size.
struct Expected {
    Box painted;  // the live picture
    Box page;     // the printed page in it
};

Expected ExpectedIn(UINT mode, int viewWidth, int viewHeight, int frameWidth, int frameHeight)
{
    const Placement placement = PlacementIn(mode, viewWidth, viewHeight, frameWidth, frameHeight);
    return {placement.dest, Place(placement, LayoutDemoScene(frameWidth, frameHeight).page)};
}

// How far a measured edge may lie from where it belongs: the frame is
// scaled by the renderer and the page's edge is soft by a pixel or two.
// Every row's size keeps the other modes' edges well beyond this.
int Tolerance(int viewDimension)
{
    return 3 + viewDimension / 200;
}

// The ways `measured` differs from `expected`; empty when it matches.
std::string Mismatches(const Expected& expected, const Expected& measured, int viewWidth, int viewHeight)
{
    std::string found;
    const auto compare = [&](const char* what, const Box& want, const Box& got) {
        const int tx = Tolerance(viewWidth), ty = Tolerance(viewHeight);
        if (std::abs(got.left - want.left) > tx || std::abs(got.right - want.right) > tx ||
            std::abs(got.top - want.top) > ty || std::abs(got.bottom - want.bottom) > ty) {
            std::ostringstream out;
            out << what << " at " << got << ", belongs at " << want << "; ";
            found += out.str();
        }
    };
    compare("the picture", expected.painted, measured.painted);
    compare("the page", expected.page, measured.page);
    return found;
}

// The longest run of indexes whose count reaches `threshold`, as [first,
// last); a run goes on over a gap of up to three indexes (an edge of the
// scene that lies across one column).
std::pair<int, int> LongestRun(const std::vector<int>& counts, int threshold)
{
    constexpr int kGap = 3;
    std::pair<int, int> best{0, 0};
    int start = -1, last = -1;
    for (int i = 0; i <= static_cast<int>(counts.size()); ++i) {
        const bool in = i < static_cast<int>(counts.size()) && counts[size_t(i)] >= threshold;
        if (in) {
            if (start < 0 || i - last > kGap + 1)
                start = i;
            last = i;
            if (last + 1 - start > best.second - best.first)
                best = {start, last + 1};
        }
    }
    return best;
}

// The bounding box of the marked pixels of `within`: the longest run of
// columns that are at least half as marked as the most marked column, then
// the longest run of rows of those columns that are at least `rowShare`
// marked.
template <class Marked>
Box MarkedBox(const Capture& capture, const Box& within, double rowShare, Marked marked)
{
    std::vector<int> columns(size_t(capture.width), 0);
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            columns[size_t(x)] += marked(x, y) ? 1 : 0;
    const int most = *std::max_element(columns.begin(), columns.end());
    if (most == 0)
        return {};
    const auto [left, right] = LongestRun(columns, (most + 1) / 2);
    std::vector<int> rows(size_t(capture.height), 0);
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = left; x < right; ++x)
            rows[size_t(y)] += marked(x, y) ? 1 : 0;
    const auto [top, bottom] = LongestRun(rows, std::max(1, int(rowShare * (right - left))));
    return {left, top, right, bottom};
}

// The scene's paper: bright and without colour (the page, the photograph's
// border, the card under it; the page is by far the widest).
bool IsPaper(uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return std::min({r, g, b}) >= 200 && std::max({r, g, b}) - std::min({r, g, b}) <= 30;
}

// The printed page in the natural-colour picture inside `within`, or
// nullopt when there is none (a reading mode turns the paper dark, a
// freshly uncovered part of a window is blank): it is wide, mostly paper,
// and carries dark print.
std::optional<Box> PageIn(const Capture& capture, const Box& within)
{
    const Box page = MarkedBox(capture, within, 0.25, [&](int x, int y) { return IsPaper(capture.At(x, y)); });
    if (page.Width() < within.Width() / 5 || page.Height() < within.Height() / 5)
        return std::nullopt;
    long paper = 0, print = 0;
    for (int y = page.top; y < page.bottom; ++y)
        for (int x = page.left; x < page.right; ++x) {
            const uint32_t p = capture.At(x, y);
            paper += IsPaper(p);
            print += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
        }
    const long area = long(page.Width()) * page.Height();
    if (paper < area * 6 / 10 || print < area / 100)
        return std::nullopt;
    return page;
}

// Where the live picture is: the pixels that differ between the natural
// picture and the negative reading mode. What the renderer does not paint
// (Wine's classic renderer leaves the bars of "Zoom" as they were, a
// Windows renderer paints them black) is the same in both.
Box PaintedBetween(const Capture& natural, const Capture& negative)
{
    const auto differs = [&](int x, int y) {
        const uint32_t a = natural.At(x, y), b = negative.At(x, y);
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return sum > 90;
    };
    return MarkedBox(natural, {0, 0, natural.width, natural.height}, 0.5, differs);
}

TEST_F(ProgramPicture, ThePictureFollowsTheWindowInEveryAspectMode)
{
    program.PostCommand(ID_VIDEO_ACCELERATION);  // the classic renderer draws with GDI
    ASSERT_TRUE(ViewShowsThePicture());
    const StandInRecords records = ReadStandInRecords(kDemoCamera);
    ASSERT_FALSE(records.formats.empty()) << "the graph set the capture format";
    const int frameWidth = records.formats.back().width, frameHeight = records.formats.back().height;
    HWND view = program.View();

    // Captures the view until two captures a moment apart agree on `key`
    // (the renderer draws about 25 frames a second), within 10 s.
    const auto settled = [&](auto key, Capture* capture) {
        std::optional<decltype(key(Capture{}))> last;
        return WaitFor(
            [&] {
                ::Sleep(150);
                *capture = CaptureClient(view);
                auto now = key(*capture);
                const bool same = now && last && *last && **last == *now;
                last = now;
                return same;
            },
            10000);
    };
    const auto noPage = [&](const Capture& c) {
        return PageIn(c, {0, 0, c.width, c.height}) ? std::optional<Box>{} : std::optional<Box>{Box{}};
    };

    // Each row starts from the negative reading mode, and comes back to
    // the natural picture together with its aspect command: natural
    // colours in the view are then a frame drawn in the row's mode.
    Capture capture;
    program.SendCommand(ID_MODE_NEGATIVE);
    ASSERT_TRUE(settled(noPage, &capture)) << "the negative picture has no paper";

    // clang-format off
    const struct {
        const char* name;
        UINT command;
        int width, height;  // outer size of the frame
    } cases[] = {
        {"stretch, wide", ID_ASPECT_STRETCH, 1000, 500}, {"zoom, wide", ID_ASPECT_ZOOM, 1000, 500},
        {"clip, wide", ID_ASPECT_CLIP, 1000, 500},       {"zoom, narrow", ID_ASPECT_ZOOM, 500, 700},
        {"clip, narrow", ID_ASPECT_CLIP, 500, 700},      {"stretch, narrow", ID_ASPECT_STRETCH, 500, 700},
        {"stretch, small", ID_ASPECT_STRETCH, 420, 360}, {"clip, small", ID_ASPECT_CLIP, 420, 360},
        {"zoom, small", ID_ASPECT_ZOOM, 420, 360},
    };
    // clang-format on
    const UINT modes[] = {ID_ASPECT_STRETCH, ID_ASPECT_CLIP, ID_ASPECT_ZOOM};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetWindowPos(program.MainWindow(), nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        program.SendCommand(c.command);
        program.SendCommand(ID_MODE_COLOR);
        Capture natural;
        ASSERT_TRUE(settled(
            [&](const Capture& n) {
                return PageIn(n, {0, 0, n.width, n.height});
            },
            &natural))
            << "the natural picture comes back";
        RECT client{};
        ::GetClientRect(view, &client);
        const int width = client.right, height = client.bottom;
        ASSERT_EQ(natural.width, width);
        ASSERT_EQ(natural.height, height);
        const Expected expected = ExpectedIn(c.command, width, height, frameWidth, frameHeight);
        // The row's size keeps the three modes apart, so a program that
        // ignores the mode fails the row.
        for (UINT other : modes) {
            if (other != c.command) {
                EXPECT_NE(
                    Mismatches(expected, ExpectedIn(other, width, height, frameWidth, frameHeight), width, height), "")
                    << "in a view of " << width << "x" << height << " the modes " << c.command << " and " << other
                    << " look the same";
            }
        }
        const std::wstring bmp = L"aspect_" + std::to_wstring(&c - cases) + L".bmp";
        CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(bmp));
        program.SendCommand(ID_MODE_NEGATIVE);
        Capture negative;
        ASSERT_TRUE(settled(
            [&](const Capture& n) {
                const Box painted = PaintedBetween(natural, n);
                return painted.Width() > 0 ? std::optional<Box>{painted} : std::nullopt;
            },
            &negative))
            << "the negative picture follows";

        Expected measured;
        measured.painted = PaintedBetween(natural, negative);
        const std::optional<Box> page = PageIn(natural, measured.painted);
        ASSERT_TRUE(page.has_value()) << "the page is in the picture";
        measured.page = *page;
        EXPECT_EQ(Mismatches(expected, measured, width, height), "") << "in a view of " << width << "x" << height;
    }
}

}  // namespace
