/*
 * Pins down the arithmetic that fits a video frame into a display area, by exact tables of sizes
 * and expected rectangles and by one sweep over many sizes. A table row is fed to the function
 * under test and its result is compared field by field, with the row's name or value put into the
 * failure trace. The geometry tables share one runner, while the sweep recomputes the ideal ratio
 * in floating point and accepts less than a pixel of loss. The later tables cover the choice of
 * area, the cycle of aspect modes and the split-screen rectangles with the gap taken off. The
 * tests keep no state between them, so they can run in any order.
 */
#include "common/video_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

// Readable failures for the rectangle types.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// googletest looks for PrintTo through the namespace of the argument's type, so this overload
// stands ahead of the unnamed namespace. Moved inside it, the overload would be missed and a
// failed comparison would fall back to the library's default printing.
void PrintTo(const PositionAndSize& p, std::ostream* os)
{
    *os << "at (" << p.x << ", " << p.y << ") size " << p.width << " x " << p.height;
}

namespace {

using AM = AspectMode;
using RK = RendererKind;

// Together with kMin this drives the overflow rows. The distance from kMin to kMax is 4294967295,
// which does not fit into 32 signed bits, so a plain subtraction of edges would go wrong.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

//--------------------------------------------------------------------------
// ComputeVideoGeometry

struct GeometryCase {
    // All rows are compared by the same few lines, so this text is what tells a failing row from
    // the others.
    const char* name;
    Size area;
    Size video;
    AM aspect;
    RK kind;
    // Changes the expected result only together with Vmr9Windowless and only for Zoom and Clip.
    // The rows with other kinds or with Stretch expect the ordinary rectangles although it is set.
    bool hd;
    Rect source;
    Rect dest;
    // Says that Clip worked out a source rectangle, not that pixels were lost. With equal ratios
    // it is expected true although the whole frame is shown, and with an empty area or frame it is
    // false even for Clip.
    bool sourceCut;
    // The counterpart for Zoom: true even where the picture fills the whole area without bars,
    // false when either size is empty.
    bool destCut;
};

// Uses EXPECT throughout, so a wrong rectangle does not hide the flags of the same row or the rows
// after it.
void RunGeometryCases(const GeometryCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const GeometryCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The braces fill the input by position, so the order area, frame, aspect, kind, HD flag
        // has to match the declaration of the input type.
        const VideoGeometry g = ComputeVideoGeometry({c.area, c.video, c.aspect, c.kind, c.hd});
        EXPECT_EQ(g.sourceRect, c.source);
        EXPECT_EQ(g.destRect, c.dest);
        EXPECT_EQ(g.sourceCut, c.sourceCut);
        EXPECT_EQ(g.destCut, c.destCut);
    }
}

// Zoom shrinks the destination and Clip shrinks the source. For a 640 x 480 frame in 1000 x 500,
// Zoom gets 500 * 640 / 480 = 666.67 columns, keeps 666 and puts (1000 - 666) / 2 = 167 before
// them, hence 167 to 833. Clip gets 640 * 500 / 1000 = 320 rows and starts at (480 - 320) / 2 =
// 80, hence 80 to 400.
TEST(ComputeVideoGeometry, AspectModes)
{
    // The rows with small frames guard the rounding. In double arithmetic 1.0 / 49 * 98 comes out
    // just below 2, so dropping the fraction would give one column where the 1 x 49 row expects
    // two. Whoever changes the order of multiplying and dividing has to keep these rows exact.
    const RK w = RK::ClassicRenderer;
    // clang-format off
    const GeometryCase cases[] = {
        // A 4:3 frame in a wide and in a tall area.
        {"4:3 in wide area, Zoom: bars left and right", {1000, 500}, {640, 480}, AM::Zoom, w,
         false, {0, 0, 640, 480}, {167, 0, 833, 500}, false, true},
        {"4:3 in wide area, Clip: top and bottom cut", {1000, 500}, {640, 480}, AM::Clip, w,
         false, {0, 80, 640, 400}, {0, 0, 1000, 500}, true, false},
        {"4:3 in wide area, Stretch", {1000, 500}, {640, 480}, AM::Stretch, w, false,
         {0, 0, 640, 480}, {0, 0, 1000, 500}, false, false},
        {"4:3 in tall area, Zoom: bars above and below", {500, 1000}, {640, 480}, AM::Zoom, w,
         false, {0, 0, 640, 480}, {0, 312, 500, 687}, false, true},
        {"4:3 in tall area, Clip: sides cut", {500, 1000}, {640, 480}, AM::Clip, w, false,
         {200, 0, 440, 480}, {0, 0, 500, 1000}, true, false},
        {"4:3 in tall area, Stretch", {500, 1000}, {640, 480}, AM::Stretch, w, false,
         {0, 0, 640, 480}, {0, 0, 500, 1000}, false, false},

        // Equal ratios take the "otherwise" branch and change nothing.
        {"equal ratios, Zoom: the whole area", {800, 600}, {640, 480}, AM::Zoom, w, false,
         {0, 0, 640, 480}, {0, 0, 800, 600}, false, true},
        {"equal ratios, Clip: the whole frame", {800, 600}, {640, 480}, AM::Clip, w, false,
         {0, 0, 640, 480}, {0, 0, 800, 600}, true, false},
        {"equal ratios of a 1 x 49 frame, Zoom", {2, 98}, {1, 49}, AM::Zoom, w,
         false, {0, 0, 1, 49}, {0, 0, 2, 98}, false, true},
        {"equal ratios of a 1 x 93 frame, Clip", {2, 186}, {1, 93}, AM::Clip, w,
         false, {0, 0, 1, 93}, {0, 0, 2, 186}, true, false},

        // Odd sizes: the cut drops its fraction, the offset halves down.
        {"odd width, Zoom", {1001, 500}, {640, 480}, AM::Zoom, w, false, {0, 0, 640, 480},
         {167, 0, 833, 500}, false, true},
        {"odd width, Clip: 319.68 rows kept as 319", {1001, 500}, {640, 480}, AM::Clip, w,
         false, {0, 80, 640, 399}, {0, 0, 1001, 500}, true, false},
        {"odd width, tall, Zoom: 375.75 rows kept as 375", {501, 1000}, {640, 480}, AM::Zoom, w,
         false, {0, 0, 640, 480}, {0, 312, 501, 687}, false, true},
        {"odd frame width, Clip: 401 columns cut, 200 before", {500, 1000}, {641, 480},
         AM::Clip, w, false, {200, 0, 440, 480}, {0, 0, 500, 1000}, true, false},

        // Cuts that are whole numbers stay whole, in every build.
        {"41 x 40 area, Clip keeps 41/40 of 480 columns", {41, 40}, {640, 480}, AM::Clip, w,
         false, {74, 0, 566, 480}, {0, 0, 41, 40}, true, false},
        {"40 x 41 area, Zoom keeps 30 rows", {40, 41}, {640, 480}, AM::Zoom, w, false,
         {0, 0, 640, 480}, {0, 5, 40, 35}, false, true},

        // A quarter turn reaches the geometry as the renderer's turned size.
        {"turned frame, Zoom", {1000, 500}, {480, 640}, AM::Zoom, w, false, {0, 0, 480, 640},
         {312, 0, 687, 500}, false, true},
        {"turned frame, Clip", {1000, 500}, {480, 640}, AM::Clip, w, false,
         {0, 200, 480, 440}, {0, 0, 1000, 500}, true, false},

        // Stored values outside the three modes stretch.
        {"aspect 3 stretches", {1000, 500}, {640, 480}, static_cast<AM>(3), w, false,
         {0, 0, 640, 480}, {0, 0, 1000, 500}, false, false},
        {"aspect -1 stretches", {1000, 500}, {640, 480}, static_cast<AM>(-1), w, false,
         {0, 0, 640, 480}, {0, 0, 1000, 500}, false, false},

        // The same arithmetic for every renderer kind without the HD source.
        {"windowless VMR-9, Zoom", {1000, 500}, {640, 480}, AM::Zoom, RK::Vmr9Windowless, false,
         {0, 0, 640, 480}, {167, 0, 833, 500}, false, true},
        {"renderless VMR-9, Clip", {500, 1000}, {640, 480}, AM::Clip, RK::Vmr9Renderless,
         false, {200, 0, 440, 480}, {0, 0, 500, 1000}, true, false},
    };
    // clang-format on
    RunGeometryCases(cases, std::size(cases));
}

TEST(ComputeVideoGeometry, HdSourceOnTheWindowlessVmr9CarriesA16By9Picture)
{
    // The one kind for which the HD flag matters. The control rows use other kinds or clear the
    // flag, and their Zoom gives 720 * 720 / 576 = 900 columns, from 190 to 1090, instead of the
    // full 1280.
    const RK wl = RK::Vmr9Windowless;
    // clang-format off
    const GeometryCase cases[] = {
        {"Zoom fits 16:9: a 16:9 area is filled", {1280, 720}, {720, 576}, AM::Zoom, wl, true,
         {0, 0, 720, 576}, {0, 0, 1280, 720}, false, true},
        {"Zoom fits 16:9 into a square area", {1000, 1000}, {1280, 720}, AM::Zoom, wl, true,
         {0, 0, 1280, 720}, {0, 219, 1000, 781}, false, true},
        {"Clip takes three quarters of the area's ratio", {1280, 720}, {1280, 720}, AM::Clip,
         wl, true, {160, 0, 1120, 720}, {0, 0, 1280, 720}, true, false},
        {"Clip, 4:3 frame in a 16:9 area: ratios meet, whole frame", {1280, 720}, {640, 480},
         AM::Clip, wl, true, {0, 0, 640, 480}, {0, 0, 1280, 720}, true, false},
        {"Clip, ratios of a 1 x 39 frame meet", {4, 117}, {1, 39}, AM::Clip,
         wl, true, {0, 0, 1, 39}, {0, 0, 4, 117}, true, false},
        {"Clip, a twelfth of the frame's ratio: 40 columns", {1, 9}, {640, 480}, AM::Clip, wl,
         true, {300, 0, 340, 480}, {0, 0, 1, 9}, true, false},
        {"Zoom into a 16:9 multiple: 1280 columns", {1300, 720}, {640, 480}, AM::Zoom, wl,
         true, {0, 0, 640, 480}, {10, 0, 1290, 720}, false, true},
        {"Stretch is unchanged", {1280, 720}, {720, 576}, AM::Stretch, wl, true,
         {0, 0, 720, 576}, {0, 0, 1280, 720}, false, false},

        // Only the windowless VMR-9 takes the frame as 16:9.
        {"HD on a windowed renderer, Zoom", {1280, 720}, {720, 576}, AM::Zoom, RK::Vmr7Windowed,
         true, {0, 0, 720, 576}, {190, 0, 1090, 720}, false, true},
        {"HD on the renderless VMR-9, Zoom", {1280, 720}, {720, 576}, AM::Zoom,
         RK::Vmr9Renderless, true, {0, 0, 720, 576}, {190, 0, 1090, 720}, false, true},
        {"HD on the renderless VMR-9, Clip", {1280, 720}, {1280, 720}, AM::Clip,
         RK::Vmr9Renderless, true, {0, 0, 1280, 720}, {0, 0, 1280, 720}, true, false},
        {"other source on the windowless VMR-9, Zoom", {1280, 720}, {720, 576}, AM::Zoom, wl,
         false, {0, 0, 720, 576}, {190, 0, 1090, 720}, false, true},
    };
    // clang-format on
    RunGeometryCases(cases, std::size(cases));
}

// A zero or negative side counts as zero and turns the ratio arithmetic off, so even an area of -8
// x 768 yields a destination of 0 x 768. At the small end a cut is raised to one pixel: Clip into
// 1 x 1000 would keep 0.48 columns, keeps one and starts at (640 - 1) / 2 = 319. At the large end
// three quarters of 2147483647 is 1610612735.25, which leaves 536870912 columns to cut and
// 268435456 before the picture.
TEST(ComputeVideoGeometry, EmptyAndExtremeSizes)
{
    // A different windowed kind from the one in the AspectModes table; the rows that need the
    // windowless or renderless path name it themselves.
    const RK w = RK::Vmr9Windowed;
    // clang-format off
    const GeometryCase cases[] = {
        // Nothing to keep a ratio for: defaults, no cut (no division by zero).
        {"minimised window, Clip", {0, 0}, {640, 480}, AM::Clip, w, false, {0, 0, 640, 480},
         {0, 0, 0, 0}, false, false},
        {"minimised window, Zoom", {0, 0}, {640, 480}, AM::Zoom, w, false, {0, 0, 640, 480},
         {0, 0, 0, 0}, false, false},
        {"area without height, Clip", {1000, 0}, {640, 480}, AM::Clip, w, false,
         {0, 0, 640, 480}, {0, 0, 1000, 0}, false, false},
        {"area without width, Zoom", {0, 500}, {640, 480}, AM::Zoom, w, false,
         {0, 0, 640, 480}, {0, 0, 0, 500}, false, false},
        {"inverted camera window, Zoom", {-8, 768}, {640, 480}, AM::Zoom, RK::Vmr9Windowless,
         false, {0, 0, 640, 480}, {0, 0, 0, 768}, false, false},
        {"no frame size yet, Zoom", {1000, 500}, {0, 0}, AM::Zoom, RK::Vmr9Renderless, false,
         {0, 0, 0, 0}, {0, 0, 1000, 500}, false, false},
        {"frame without height, Clip", {1000, 500}, {640, 0}, AM::Clip, w, false,
         {0, 0, 640, 0}, {0, 0, 1000, 500}, false, false},
        {"negative frame size, Clip", {1000, 500}, {-640, -480}, AM::Clip, w, false,
         {0, 0, 0, 0}, {0, 0, 1000, 500}, false, false},

        // A cut keeps at least one pixel.
        {"one-pixel-wide area, Clip keeps one column", {1, 1000}, {640, 480}, AM::Clip, w,
         false, {319, 0, 320, 480}, {0, 0, 1, 1000}, true, false},
        {"one-pixel area, Zoom keeps one row", {1, 1}, {640, 480}, AM::Zoom, w, false,
         {0, 0, 640, 480}, {0, 0, 1, 1}, false, true},

        // The largest sizes neither overflow nor leave the frame or area.
        {"largest wide area, tall frame, Zoom", {kMax, 1}, {1, kMax}, AM::Zoom, w, false,
         {0, 0, 1, kMax}, {kMax / 2, 0, kMax / 2 + 1, 1}, false, true},
        {"largest wide area, tall frame, Clip", {kMax, 1}, {1, kMax}, AM::Clip, w, false,
         {0, kMax / 2, 1, kMax / 2 + 1}, {0, 0, kMax, 1}, true, false},
        {"largest sizes, HD windowless, Clip", {kMax, kMax}, {kMax, kMax}, AM::Clip,
         RK::Vmr9Windowless, true, {268435456, 0, 1879048191, kMax}, {0, 0, kMax, kMax}, true,
         false},
    };
    // clang-format on
    RunGeometryCases(cases, std::size(cases));
}

// Over many sizes: the picture keeps its ratio to within a pixel, stays
// inside frame and area, and is centred with any odd pixel after it.
::testing::AssertionResult CheckFit(Size area, Size video, AM aspect, bool wide)
{
    // The kind is fixed to the windowless VMR-9 because it is the one that reacts to the HD flag,
    // so `wide` alone switches between the ordinary and the 16:9 arithmetic.
    const VideoGeometry g = ComputeVideoGeometry({area, video, aspect, RK::Vmr9Windowless, wide});
    const Rect& s = g.sourceRect;
    const Rect& d = g.destRect;
    // Puts all inputs and both rectangles into the message. The sweep sets no trace, so this text
    // is the only way to learn which combination failed.
    auto fail = [&](const char* what) {
        return ::testing::AssertionFailure()
               << what << ": area " << area.width << " x " << area.height << ", frame " << video.width << " x "
               << video.height << ", aspect " << static_cast<int>(aspect) << (wide ? ", 16:9 picture" : "")
               << "; source (" << s.left << ", " << s.top << ", " << s.right << ", " << s.bottom << "), dest ("
               << d.left << ", " << d.top << ", " << d.right << ", " << d.bottom << ")";
    };
    // Runs before the ratio checks because those take for granted that both rectangles hold at
    // least one pixel and lie inside their bounds.
    if (s.left < 0 || s.top < 0 || s.right > video.width || s.bottom > video.height || s.Width() < 1 ||
        s.Height() < 1) {
        return fail("source outside the frame or empty");
    }
    if (d.left < 0 || d.top < 0 || d.right > area.width || d.bottom > area.height || d.Width() < 1 || d.Height() < 1) {
        return fail("destination outside the area or empty");
    }
    // Accepts equal margins or one pixel more after the picture. With 375 rows in an area of 1000
    // the margins are 312 and 313, which passes; 313 before and 312 after would not.
    const auto centred = [](int32_t before, int32_t after) { return before <= after && after <= before + 1; };
    if (!centred(s.left, video.width - s.right) || !centred(s.top, video.height - s.bottom) ||
        !centred(d.left, area.width - d.right) || !centred(d.top, area.height - d.bottom)) {
        return fail("not centred");
    }
    // The kept side, given the other one, is within one pixel of the ideal.
    const auto within = [](int32_t got, double ideal) { return got <= ideal + 1e-6 && got > ideal - 1 - 1e-6; };
    // The other branch stands for Clip and demands a full destination, so passing Stretch to this
    // helper would in general fail on the ratio.
    if (aspect == AM::Zoom) {
        const double ratio = wide ? 16.0 / 9.0 : double(video.width) / video.height;
        // Zoom may only add bars, so the source has to be the complete frame whatever the sizes
        // are.
        if (s != Rect{0, 0, video.width, video.height}) {
            return fail("Zoom cut the frame");
        }
        // One side must fill the area, and the other is measured against the ideal. For 640 x 480
        // in 1000 x 500 the width of 666 is not the full 1000, so the height has to be 500, and
        // 666 must lie above 665.67 and not above 666.67.
        const bool ok = d.Width() == area.width ? within(d.Height(), area.width / ratio)
                                                : d.Height() == area.height && within(d.Width(), area.height * ratio);
        // A side raised to the one-pixel minimum may exceed its ideal, as with a 4:3 frame in a 1
        // x 1 area, where 0.75 rows become one. Such results are excused from the ratio check but
        // have passed the bounds and centring checks.
        if (!ok && !(d.Width() == 1 || d.Height() == 1)) {
            return fail("Zoom does not keep the picture's ratio");
        }
    } else {
        // The 0.75 repeats the factor from the HD table, so a change of that rule has to be made
        // here as well.
        const double ratio = double(area.width) / area.height * (wide ? 0.75 : 1.0);
        if (d != Rect{0, 0, area.width, area.height}) {
            return fail("Clip did not fill the area");
        }
        // Mirrors the Zoom check with frame and area exchanged: either all columns are kept and
        // the rows follow from the ratio, or all rows are kept and the columns follow.
        const bool ok = s.Width() == video.width
                            ? within(s.Height(), video.width / ratio)
                            : s.Height() == video.height && within(s.Width(), video.height * ratio);
        // The same excuse for the one-pixel minimum, here for a very narrow or very flat area that
        // would keep less than one column or row.
        if (!ok && !(s.Width() == 1 || s.Height() == 1)) {
            return fail("Clip does not keep the area's ratio");
        }
    }
    return ::testing::AssertionSuccess();
}

// Calls the helper for 54 widths, 80 heights, 7 frames, 2 modes and 2 picture ratios, 120960
// combinations in all. The width step of 3 mixes odd and even widths, while the heights are all
// odd. Both start at 1 because the helper divides by the height and demands a picture that is not
// empty.
TEST(ComputeVideoGeometry, PictureStaysInsideAndCentredOverManySizes)
{
    // Wide, tall, odd and extremely narrow frames. Their sides must stay positive, as the helper
    // divides by the frame's height too.
    const Size frames[] = {{640, 480}, {480, 640}, {720, 576}, {1280, 720}, {641, 481}, {1, 49}, {3, 1}};
    for (const Size video : frames) {
        for (int32_t width = 1; width <= 160; width += 3) {
            for (int32_t height = 1; height <= 160; height += 2) {
                for (const AM aspect : {AM::Clip, AM::Zoom}) {
                    for (const bool wide : {false, true}) {
                        // ASSERT ends the sweep at the first bad combination, since a broken
                        // formula would otherwise report thousands of them.
                        ASSERT_TRUE(CheckFit({width, height}, video, aspect, wide));
                    }
                }
            }
        }
    }
}

//--------------------------------------------------------------------------
// Video area, positions, aspect toggle

TEST(VideoAreaSize, WindowedKindsUseTheVideoWindowOthersTheCameraWindow)
{
    // The two candidates differ in both directions, 800 x 600 against 1024 x 376, so taking even
    // one side from the wrong window shows up.
    const Size window{800, 600};
    const Rect cameraWindow{0, 392, 1024, 768};
    // clang-format off
    struct Case {
        const char* name;
        RK kind;
        // Held per row so that the last rows can bring in shifted, inverted and extreme windows;
        // the plain name in the rows above them means the local constant.
        Rect cameraWindow;
        Size expected;
    } cases[] = {
        {"classic renderer", RK::ClassicRenderer, cameraWindow, {800, 600}},
        {"VMR-7 windowed", RK::Vmr7Windowed, cameraWindow, {800, 600}},
        {"VMR-9 windowed", RK::Vmr9Windowed, cameraWindow, {800, 600}},
        {"VMR-9 windowless", RK::Vmr9Windowless, cameraWindow, {1024, 376}},
        {"VMR-9 renderless", RK::Vmr9Renderless, cameraWindow, {1024, 376}},
        {"camera window away from the origin", RK::Vmr9Renderless, {520, 10, 1024, 768},
         {504, 758}},
        {"inverted camera window", RK::Vmr9Windowless, {0, 0, -8, 768}, {0, 768}},
        {"extreme camera window", RK::Vmr9Windowless, {kMin, kMin, kMax, kMax}, {kMax, kMax}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A window inverted in width only gives 0 x 768, so each side is limited on its own. From
        // kMin to kMax the true distance is too large for the type and is held at kMax.
        EXPECT_EQ(VideoAreaSize(c.kind, window, c.cameraWindow), c.expected);
    }
}

// The corner is passed on unchanged and only the size is limited: 833 - 167 gives 666, an inverted
// pair such as 10 and 5 gives 0, and the distance from kMin to kMax is capped at kMax.
TEST(ToPositionAndSize, WidthAndHeightFromTheCorners)
{
    // clang-format off
    struct Case {
        const char* name;
        Rect rect;
        PositionAndSize expected;
    } cases[] = {
        {"zoom destination", {167, 0, 833, 500}, {167, 0, 666, 500}},
        {"camera window at the bottom", {0, 392, 1024, 768}, {0, 392, 1024, 376}},
        {"inverted", {10, 20, 5, 15}, {10, 20, 0, 0}},
        {"extreme", {kMin, 0, kMax, 1}, {kMin, 0, kMax, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToPositionAndSize(c.rect), c.expected);
    }
}

// Values outside 0 to 2 come back as they were, so the toggle does not pull an unknown stored
// value into the cycle.
TEST(NextAspectMode, StretchClipZoomAndBack)
{
    struct Case {
        int32_t from, to;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Casting in and out lets the table hold values that have no enumerator, such as 3 and -1,
        // and shows a failure as a number.
        EXPECT_EQ(static_cast<int32_t>(NextAspectMode(static_cast<AM>(c.from))), c.to);
    }
}

//--------------------------------------------------------------------------
// Split-screen rectangles

TEST(ComputeVantorSplit, CameraHalfAndWindowLessTheGap)
{
    // clang-format off
    struct Case {
        const char* name;
        Size screen;
        // A plain number and not limited to the named constants, because other values such as 2
        // and 7 also reach the function and have to give the whole screen.
        int32_t position;
        int32_t gap;
        // The half of the screen before the gap is taken off. An odd pixel goes to the right or
        // bottom half: 1365 / 2 = 682, so the left half is 682 wide and the right one 683.
        Rect area;
        Rect window;
    } cases[] = {
        {"1024 x 768, left", {1024, 768}, kSplitCameraLeft, 8, {0, 0, 512, 768},
         {0, 0, 504, 768}},
        {"1024 x 768, top", {1024, 768}, kSplitCameraTop, 8, {0, 0, 1024, 384},
         {0, 0, 1024, 376}},
        {"1024 x 768, right", {1024, 768}, kSplitCameraRight, 8, {512, 0, 1024, 768},
         {520, 0, 1024, 768}},
        {"1024 x 768, bottom", {1024, 768}, kSplitCameraBottom, 8, {0, 384, 1024, 768},
         {0, 392, 1024, 768}},
        {"odd screen, left", {1365, 767}, kSplitCameraLeft, 8, {0, 0, 682, 767},
         {0, 0, 674, 767}},
        {"odd screen, right: the larger half", {1365, 767}, kSplitCameraRight, 8,
         {682, 0, 1365, 767}, {690, 0, 1365, 767}},
        {"odd screen, top", {1365, 767}, kSplitCameraTop, 8, {0, 0, 1365, 383},
         {0, 0, 1365, 375}},
        {"odd screen, bottom: the larger half", {1365, 767}, kSplitCameraBottom, 8,
         {0, 383, 1365, 767}, {0, 391, 1365, 767}},
        {"no gap", {1024, 768}, kSplitCameraLeft, 0, {0, 0, 512, 768}, {0, 0, 512, 768}},
        {"no split position: whole screen", {1024, 768}, kSplitNone, 8, {0, 0, 1024, 768},
         {0, 0, 1024, 768}},
        {"ZoomText's whole-screen position", {1024, 768}, 2, 8, {0, 0, 1024, 768},
         {0, 0, 1024, 768}},
        {"ZoomText's refused position", {1024, 768}, 7, 8, {0, 0, 1024, 768},
         {0, 0, 1024, 768}},
        {"gap wider than the half", {10, 10}, kSplitCameraLeft, 8, {0, 0, 5, 10},
         {0, 0, 0, 10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gap comes off the inner edge, the one facing the other half. For the right half of
        // 1365 the left edge moves from 682 to 690, and for a half of 5 with a gap of 8 the window
        // ends up 0 wide instead of -3.
        const SplitRects got = ComputeVantorSplit(c.screen, c.position, c.gap);
        EXPECT_EQ(got.cameraArea, c.area);
        EXPECT_EQ(got.cameraWindowRect, c.window);
    }
}

// For left and top the far edge moves back, for right and bottom the near edge moves forward, and
// either stops at the opposite edge. An inverted area from 100 to 50 becomes empty at 100.
TEST(CameraWindowFromArea, ShrinksOnTheMagnifierSideAndNeverInverts)
{
    // clang-format off
    struct Case {
        const char* name;
        Rect area;
        int32_t position;
        // Negative values act as 0, so the window cannot grow beyond its area. With kMax the edge
        // must stop before the sum overflows: kMax - 1 plus the gap is held at the right edge,
        // kMax.
        int32_t gap;
        Rect window;
    } cases[] = {
        {"left half", {0, 0, 512, 768}, kSplitCameraLeft, 8, {0, 0, 504, 768}},
        {"top half", {0, 0, 1024, 384}, kSplitCameraTop, 8, {0, 0, 1024, 376}},
        {"right half", {512, 0, 1024, 768}, kSplitCameraRight, 8, {520, 0, 1024, 768}},
        {"bottom half", {0, 384, 1024, 768}, kSplitCameraBottom, 8, {0, 392, 1024, 768}},
        {"a larger gap", {0, 0, 512, 768}, kSplitCameraLeft, 20, {0, 0, 492, 768}},
        {"docked rectangle: whole area", {100, 100, 400, 300}, 1, 8, {100, 100, 400, 300}},
        {"no position: whole area", {100, 100, 400, 300}, kSplitNone, 8, {100, 100, 400, 300}},
        {"area left empty by ZoomText, left", {0, 0, 0, 0}, kSplitCameraLeft, 8, {0, 0, 0, 0}},
        {"area left empty by ZoomText, right", {0, 0, 0, 0}, kSplitCameraRight, 8,
         {0, 0, 0, 0}},
        {"area left empty by ZoomText, bottom", {0, 0, 0, 0}, kSplitCameraBottom, 8,
         {0, 0, 0, 0}},
        {"area narrower than the gap", {0, 0, 5, 768}, kSplitCameraLeft, 8, {0, 0, 0, 768}},
        {"inverted area", {100, 0, 50, 768}, kSplitCameraLeft, 8, {100, 0, 100, 768}},
        {"inverted area, no split", {100, 300, 50, 200}, kSplitNone, 8, {100, 300, 100, 300}},
        {"negative gap counts as none", {0, 0, 512, 768}, kSplitCameraLeft, -8,
         {0, 0, 512, 768}},
        {"extreme values do not overflow", {kMin, kMin, kMin + 1, kMax}, kSplitCameraLeft, kMax,
         {kMin, kMin, kMin, kMax}},
        {"extreme values, right", {kMax - 1, 0, kMax, 10}, kSplitCameraRight, kMax,
         {kMax, 0, kMax, 10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CameraWindowFromArea(c.area, c.position, c.gap), c.window);
    }
}

}  // namespace
