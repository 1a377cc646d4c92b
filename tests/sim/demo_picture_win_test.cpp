// The demo camera's picture: a page of dark text on white paper beside a
// colourful photograph, and every picture control, converter setting and
// zoom position visibly changing it.
#include <gtest/gtest.h>

#include <windows.h>
#include <strmif.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "sim/demo_picture.h"
#include "sim/demo_scene_win.h"
#include "sim/simulated_device_win.h"
#include "sim/stand_in_registry_win.h"

namespace {

// Rows are 2 * 640 = 1280 bytes. The width has to stay even, because one U and one V byte cover
// two neighbouring pixels.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// The accessors hide the byte order, so tests compare pixels and not raw bytes across the two
// formats. They check no bounds: x must lie in 0..639 and y in 0..479.
struct Frame {
    std::vector<uint8_t> bytes;  // YUY2 or UYVY, rows of 2 * kWidth
    PackedYuv format = PackedYuv::Yuy2;

    uint8_t Y(int32_t x, int32_t y) const
    {
        // Each pixel owns two bytes, one of them its luma. For x = 5 the luma is at offset 10 of
        // the row in YUY2 and at 11 in UYVY.
        const size_t row = size_t(y) * kWidth * 2;
        return bytes[row + size_t(x) * 2 + (format == PackedYuv::Yuy2 ? 0 : 1)];
    }
    // U and V of the pixel pair holding x.
    int32_t U(int32_t x, int32_t y) const
    {
        // Dividing x by 2 before multiplying by 4 drops the odd bit, so x = 4 and x = 5 both land
        // on the group at byte 8. Its U is byte 9 in YUY2 and byte 8 in UYVY.
        const size_t pair = size_t(y) * kWidth * 2 + size_t(x / 2) * 4;
        return bytes[pair + (format == PackedYuv::Yuy2 ? 1 : 0)];
    }
    int32_t V(int32_t x, int32_t y) const
    {
        // Same group as for U, two bytes further on: for x = 4 or 5, V is byte 11 in YUY2 and byte
        // 10 in UYVY.
        const size_t pair = size_t(y) * kWidth * 2 + size_t(x / 2) * 4;
        return bytes[pair + (format == PackedYuv::Yuy2 ? 3 : 2)];
    }
};

// Paints one frame from the given controls. Without a scene the frame keeps its zero bytes and
// nothing fails here, so a missing scene shows up only in the checks a test makes on the result.
Frame Render(const DemoPictureControls& controls, PackedYuv format = PackedYuv::Yuy2)
{
    const auto scene = orvel::sim::GetDemoScene(kWidth, kHeight);
    Frame frame;
    frame.format = format;
    frame.bytes.assign(size_t(kWidth) * 2 * kHeight, 0);
    if (scene) {
        // A new renderer for each frame, so nothing one renderer object holds carries over into
        // the next frame a test compares.
        DemoFrameRenderer renderer;
        renderer.Render(*scene, controls, format, frame.bytes.data(), kWidth * 2);
    }
    return frame;
}

// Statistics of a region of a frame.
struct Stats {
    // A neutral grey has U and V at 128 and so a chroma of 0, whatever its brightness.
    double meanY = 0, spreadY = 0, chroma = 0;  // chroma: mean |U-128| + |V-128|
    double bright = 0, dark = 0;                // fractions of Y > 200 and Y < 80
};

// Gathers all sums in one pass over the region, whose right and bottom edges are exclusive. The
// region must hold at least one pixel, since an empty one would divide 0 by 0.
Stats Measure(const Frame& f, const DemoRect& r)
{
    Stats s;
    double sum = 0, sumSq = 0, chroma = 0, bright = 0, dark = 0, n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const double v = f.Y(x, y);
            sum += v;
            sumSq += v * v;
            // A pair's chroma is added once for each of its pixels inside the region, which keeps
            // the result a mean per pixel.
            chroma += std::abs(f.U(x, y) - 128) + std::abs(f.V(x, y) - 128);
            bright += v > 200;
            dark += v < 80;
            ++n;
        }
    s.meanY = sum / n;
    // Standard deviation as the mean of the squares less the square of the mean: luma 100 and 104
    // give 10408 - 10404 = 4, so a spread of 2. On a flat area rounding can push the difference
    // just below zero, and the clamp keeps the square root from becoming NaN.
    s.spreadY = std::sqrt(std::max(0.0, sumSq / n - s.meanY * s.meanY));
    s.chroma = chroma / n;
    s.bright = bright / n;
    s.dark = dark / n;
    return s;
}

// Takes the margin off all four sides, so a margin of 30 costs 60 in width and in height. The
// rectangle must be larger than twice the margin, or its edges cross and it holds no pixels.
DemoRect Inset(DemoRect r, int32_t by)
{
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The middle of the text and of the photograph, clear of the clock and the
// ball.
const DemoSceneLayout kLayout = LayoutDemoScene(kWidth, kHeight);
// This region and the next are computed from kLayout, which therefore has to stay defined above
// them: constants at namespace scope are initialised in the order they are written.
const DemoRect kText = {kLayout.text.left, kLayout.text.top + 40, kLayout.text.right, kLayout.text.bottom - 60};
const DemoRect kPhoto = Inset(kLayout.photo, 30);

// Averages over luma and chroma bytes alike, giving 0 for equal frames and at most 255. Both
// frames must have the same size and byte order, because b is indexed by the length of a.
double MeanDifference(const Frame& a, const Frame& b)
{
    double total = 0;
    for (size_t i = 0; i < a.bytes.size(); ++i)
        total += std::abs(int(a.bytes[i]) - int(b.bytes[i]));
    return total / double(a.bytes.size());
}

// The limits leave room for the grey edges of the letters, which count as neither bright nor dark.
// A chroma below 6 allows U and V to stray by about 3 each from neutral.
TEST(DemoPicture, ShowsDarkTextOnWhitePaperBesideAColourPhotograph)
{
    ASSERT_TRUE(orvel::sim::GetDemoScene(kWidth, kHeight));
    const Frame frame = Render({});
    const Stats text = Measure(frame, kText);
    EXPECT_GT(text.bright, 0.6) << "mostly paper";
    EXPECT_GT(text.dark, 0.04) << "with ink on it";
    EXPECT_LT(text.chroma, 6) << "black on white";
    const Stats photo = Measure(frame, kPhoto);
    EXPECT_GT(photo.chroma, 40) << "a colourful photograph";
}

// Each case changes one control from its default and is measured against the same reference frame.
// Luma effects are judged on the text; saturation is judged on the photograph, because the nearly
// neutral page has too little colour to lose or gain.
TEST(DemoPicture, EveryControlVisiblyChangesThePicture)
{
    using Check = std::function<bool(const Stats& before, const Stats& after)>;
    struct Case {
        const char* name;
        std::function<void(DemoPictureControls&)> change;
        const DemoRect* region;
        Check check;
    };
    // Shifts of the mean are judged by a fixed number of luma levels, spread and chroma by a ratio
    // to the reference. With a reference spread of 60, "flatter" needs a spread below 15.
    const auto brighter = [](const Stats& b, const Stats& a) { return a.meanY > b.meanY + 30; };
    const auto darker = [](const Stats& b, const Stats& a) { return a.meanY < b.meanY - 30; };
    const auto flatter = [](const Stats& b, const Stats& a) { return a.spreadY < b.spreadY / 4; };
    const auto paler = [](const Stats& b, const Stats& a) { return a.chroma < b.chroma / 4; };
    const auto richer = [](const Stats& b, const Stats& a) { return a.chroma > b.chroma * 1.5; };
    // Sharpness moves the spread far less than contrast does, so these limits are narrow: from a
    // spread of 60, crisper means above 63 and softer means below 58.2.
    const auto crisper = [](const Stats& b, const Stats& a) { return a.spreadY > b.spreadY * 1.05; };
    const auto softer = [](const Stats& b, const Stats& a) { return a.spreadY < b.spreadY * 0.97; };
    const auto slightlyBrighter = [](const Stats& b, const Stats& a) { return a.meanY > b.meanY + 5; };
    // clang-format off
    const Case cases[] = {
        {"brightness up", [](auto& c) { c.procAmp[kDemoBrightness] = 255; }, &kText, brighter},
        {"brightness down", [](auto& c) { c.procAmp[kDemoBrightness] = 0; }, &kText, darker},
        {"no contrast", [](auto& c) { c.procAmp[kDemoContrast] = 0; }, &kText, flatter},
        {"no saturation", [](auto& c) { c.procAmp[kDemoSaturation] = 0; }, &kPhoto, paler},
        {"more saturation", [](auto& c) { c.procAmp[kDemoSaturation] = 300; }, &kPhoto, richer},
        {"sharper", [](auto& c) { c.procAmp[kDemoSharpness] = 15; }, &kText, crisper},
        {"softer", [](auto& c) { c.procAmp[kDemoSharpness] = 0; }, &kText, softer},
        {"converter gain", [](auto& c) { c.converterGain = 60; }, &kText, darker},
        {"converter brightness", [](auto& c) { c.converterBrightness = 255; }, &kText, brighter},
        {"converter contrast", [](auto& c) { c.converterContrast = 0; }, &kText, flatter},
        {"converter saturation", [](auto& c) { c.converterSaturation = 0; }, &kPhoto, paler},
        {"lights", [](auto& c) { c.lightsOn = true; }, &kText, slightlyBrighter},
    };
    // clang-format on
    const Frame reference = Render({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh controls in every round keep one case's change from adding to the next.
        DemoPictureControls controls;
        c.change(controls);
        const Frame changed = Render(controls);
        EXPECT_TRUE(c.check(Measure(reference, *c.region), Measure(changed, *c.region)));
    }
}

TEST(DemoPicture, HueTurnsTheColoursOfThePhotograph)
{
    DemoPictureControls turned;
    turned.procAmp[kDemoHue] = 270;
    const Frame reference = Render({});
    const Frame changed = Render(turned);
    // The inner loop steps by two pixels, so each U and V pair is counted once and n is the number
    // of pairs, not of pixels.
    double moved = 0, n = 0;
    for (int32_t y = kPhoto.top; y < kPhoto.bottom; ++y)
        for (int32_t x = kPhoto.left; x < kPhoto.right; x += 2, ++n)
            moved += std::abs(changed.U(x, y) - reference.U(x, y)) + std::abs(changed.V(x, y) - reference.V(x, y));
    EXPECT_GT(moved / n, 20);
    // The luma stays.
    EXPECT_NEAR(Measure(changed, kPhoto).meanY, Measure(reference, kPhoto).meanY, 0.5);
}

TEST(DemoPicture, ZoomMagnifiesTheTextAroundTheCentre)
{
    const Frame reference = Render({});
    DemoPictureControls zoomed;
    // The magnification has eight fractional bits: 256 is life size, so four times is 1024.
    zoomed.magnificationQ8 = 4 * 256;
    const Frame frame = Render(zoomed);
    EXPECT_GT(MeanDifference(reference, frame), 10);
    // At four times, the middle of the frame is all page: paper and large
    // letters, no desk and no photograph.
    const DemoRect middle{kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4};
    const Stats s = Measure(frame, middle);
    EXPECT_GT(s.bright, 0.5);
    EXPECT_GT(s.dark, 0.05);
    EXPECT_LT(s.chroma, 6);
}

// Table of zoom positions and limits against the resulting factor in 1/256 steps, with the edge
// cases of an empty range and a position outside it.
TEST(DemoPicture, MagnificationFollowsTheZoomPositions)
{
    struct Case {
        const char* name;
        uint16_t optical, opticalLower, opticalUpper;
        uint8_t digital, digitalLower, digitalUpper;
        uint32_t magnificationQ8;
    };
    // The expected values follow from 256 as one times. Half the optical range gives 768, three
    // times, and all of it 1280, five times. Full digital zoom triples that again: 1280 * 3 =
    // 3840, fifteen times. Equal limits and a position below the lower limit both give 256, so
    // neither a division by a zero range nor a shrunken picture may come out.
    const Case cases[] = {
        {"wide", 0, 0, 0x8000, 0, 0, 0xC0, 256},
        {"optical half way", 0x4000, 0, 0x8000, 0, 0, 0xC0, 768},
        {"optical tele", 0x8000, 0, 0x8000, 0, 0, 0xC0, 1280},
        {"tele and full digital zoom", 0x8000, 0, 0x8000, 0xC0, 0, 0xC0, 3840},
        {"no optical range", 0x4000, 0x4000, 0x4000, 0, 0, 0xC0, 256},
        {"below the lower limit", 0x1000, 0x2000, 0x8000, 0, 0, 0xC0, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerPicture camera;
        camera.opticalZoom = c.optical;
        camera.opticalLower = c.opticalLower;
        camera.opticalUpper = c.opticalUpper;
        camera.digitalZoom = c.digital;
        camera.digitalLower = c.digitalLower;
        camera.digitalUpper = c.digitalUpper;
        EXPECT_EQ(DemoMagnificationQ8(camera), c.magnificationQ8);
    }
}

TEST(DemoPicture, CentredControlsPaintAsTheirDistanceFromTheDefault)
{
    // The configuration gets its own name, so the records this test makes and clears are not those
    // of the plain preset.
    StandInConfig centred = StandInFromPreset(DevicePreset::Nomad);
    centred.name = "Centred Nomad";
    centred.signedProcAmpRanges = true;
    orvel::sim::SimulatedDevice device(centred);
    EXPECT_EQ(device.SetProcAmp(VideoProcAmp_Hue, -20, VideoProcAmp_Flags_Manual), S_OK);
    // One step past the lower end. The refused value must leave the -20 set before it in place,
    // which the hue check further down relies on.
    EXPECT_EQ(device.SetProcAmp(VideoProcAmp_Hue, -181, VideoProcAmp_Flags_Manual), E_INVALIDARG);
    EXPECT_EQ(device.SetProcAmp(VideoProcAmp_Brightness, 0xFFEC, VideoProcAmp_Flags_Manual), E_INVALIDARG)
        << "-20 as a 16-bit number is out of range";
    EXPECT_EQ(device.SetProcAmp(VideoProcAmp_Brightness, 10, VideoProcAmp_Flags_Manual), S_OK);
    // Values set around zero come back here as offsets from the renderer's defaults: hue -20
    // becomes the neutral hue minus 20, while the untouched contrast stays at its default.
    const DemoPictureControls controls = device.PictureControls();
    const DemoPictureControls neutral;
    EXPECT_EQ(controls.procAmp[kDemoHue], neutral.procAmp[kDemoHue] - 20);
    EXPECT_EQ(controls.procAmp[kDemoBrightness], neutral.procAmp[kDemoBrightness] + 10);
    EXPECT_EQ(controls.procAmp[kDemoContrast], neutral.procAmp[kDemoContrast]);
    EXPECT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(centred.name));
}

// Samples a grid instead of every pixel. The odd step of 5 in x visits both even and odd pixels,
// so both luma places of a pair are compared, and ASSERT stops at the first mismatch instead of
// reporting thousands.
TEST(DemoPicture, Yuy2AndUyvyCarryTheSamePicture)
{
    const Frame yuy2 = Render({}, PackedYuv::Yuy2);
    const Frame uyvy = Render({}, PackedYuv::Uyvy);
    for (int32_t y = 0; y < kHeight; y += 7)
        for (int32_t x = 0; x < kWidth; x += 5) {
            ASSERT_EQ(yuy2.Y(x, y), uyvy.Y(x, y));
            ASSERT_EQ(yuy2.U(x, y), uyvy.U(x, y));
            ASSERT_EQ(yuy2.V(x, y), uyvy.V(x, y));
        }
}

TEST(DemoPicture, ClockAndBallMoveWhileThePageStaysPut)
{
    DemoPictureControls later;
    // Stream time counts in units of 100 ns, so 15,000,000 of them make 1.5 s.
    later.streamTime = 15000000;  // 1.5 s
    const Frame first = Render({});
    const Frame second = Render(later);
    EXPECT_NE(first.bytes, second.bytes);
    const Stats a = Measure(first, kText), b = Measure(second, kText);
    // Exact equality of doubles is right here: unchanged pixels give the same whole-number sums,
    // added in the same order.
    EXPECT_EQ(a.meanY, b.meanY);
    EXPECT_EQ(a.spreadY, b.spreadY);
}

// YUV 41, 240, 110 is full blue in limited-range BT.601. The spread can be compared with 0
// exactly, because a constant luma of 41 gives 1681 - 1681 without rounding.
TEST(DemoPicture, NoSignalIsABlueScreen)
{
    DemoPictureControls controls;
    controls.noSignal = true;
    const Frame frame = Render(controls);
    EXPECT_EQ(frame.Y(5, 5), 41);
    EXPECT_EQ(frame.U(5, 5), 240);
    EXPECT_EQ(frame.V(5, 5), 110);
    EXPECT_EQ(Measure(frame, kPhoto).spreadY, 0);
}

}  // namespace
