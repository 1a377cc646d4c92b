/*
 * Paints a synthetic camera picture and turns it into packed 4:2:2 frames, with controls and zoom
 * applied per frame. The slow work is done once: PaintDemoScene fills an RGB master larger than
 * the output, and DemoScene::FromRgb converts it to YUV planes and halves them down to output
 * size. DemoFrameRenderer::Render then picks a level by magnification, samples it row by row,
 * applies tables for tone and colour, and draws the clock and ball on top. LayoutDemoScene ties
 * the two halves together: painter and renderer both derive their rectangles from the same
 * fractions, at master and at output size.
 */
#include "sim/demo_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Distinct ranges, steps and defaults, so a program that mixes up two
// properties, or assumes a range, shows it.
constexpr DemoProcAmpRange kRanges[kDemoProcAmpCount] = {
    {0, 255, 1, 128},  // brightness
    {0, 200, 2, 100},  // contrast
    {0, 360, 4, 180},  // hue (degrees, 180 = unchanged)
    {0, 300, 5, 150},  // saturation
    {0, 15, 1, 3},     // sharpness
};
// The same centred on zero where drivers often do so.
constexpr DemoProcAmpRange kSignedRanges[kDemoProcAmpCount] = {
    {-64, 64, 1, 0},    // brightness
    {0, 200, 2, 100},   // contrast
    {-180, 180, 4, 0},  // hue (degrees, 0 = unchanged)
    {0, 300, 5, 150},   // saturation
    {0, 15, 1, 3},      // sharpness
};

uint8_t Clamp8(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

//--- Painting helpers (master resolution, once per scene) -------------------

uint32_t Rgb(int32_t r, int32_t g, int32_t b)
{
    // The result is 0x00RRGGBB, which Mix and RgbToYuv take apart again. Clamping each channel
    // first keeps an overflow from spilling into its neighbour.
    return uint32_t{Clamp8(r)} << 16 | uint32_t{Clamp8(g)} << 8 | Clamp8(b);
}

// Blends from a to b; t from 0 to 1.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    // The weight has 257 steps, so t = 1 gives exactly b. Values of t outside 0 to 1 are clamped,
    // which PaintPhoto uses for the near hill. Example: channels 100 and 200 with t = 0.3 give w =
    // 77 and 100 + (7828 >> 8) = 130.
    const int32_t w = std::clamp(static_cast<int32_t>(t * 256.0 + 0.5), 0, 256);
    const auto channel = [&](int shift) {
        const int32_t ca = (a >> shift) & 0xFF;
        const int32_t cb = (b >> shift) & 0xFF;
        return ca + (((cb - ca) * w + 128) >> 8);
    };
    return Rgb(channel(16), channel(8), channel(0));
}

// sin(2 pi i / 1024): the desk's grain needs a sine per pixel of the
// master, which the library function makes slow.
struct SineTable {
    float values[1024];
    SineTable()
    {
        for (int i = 0; i < 1024; ++i)
            values[i] = static_cast<float>(std::sin(2 * kPi * i / 1024));
    }
    float operator()(double radians) const
    {
        // Rounding down and masking wraps any angle into the table, negative ones too: index -1
        // becomes 1023, the entry just before a full turn.
        const auto index = static_cast<int64_t>(std::floor(radians * (1024 / (2 * kPi))));
        return values[index & 1023];
    }
};

// Draws into pixels that the caller owns and that must outlive the canvas; rows lie width_ pixels
// apart without padding. Fill, Shadow and Disc clip to the canvas, whereas At does not check its
// position.
class Canvas {
public:
    Canvas(uint32_t* pixels, int32_t width, int32_t height) : pixels_(pixels), width_(width), height_(height) {}

    void Fill(const DemoRect& r, uint32_t colour)
    {
        for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y)
            for (int32_t x = std::max(r.left, 0); x < std::min(r.right, width_); ++x)
                pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
    }

    // Darkens the part of `r` outside `keep` towards black by `amount`
    // (0..1): the shadow a sheet casts beside itself.
    void Shadow(const DemoRect& r, const DemoRect& keep, double amount)
    {
        for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y)
            for (int32_t x = std::max(r.left, 0); x < std::min(r.right, width_); ++x) {
                // The sheet's own area is skipped, so only the strip that sticks out from under it
                // gets darker.
                if (x >= keep.left && x < keep.right && y >= keep.top && y < keep.bottom)
                    continue;
                uint32_t& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
                // Darkening works on what is already there, so it has to follow the background,
                // and a second call over the same pixels darkens them again. With amount 0.45 a
                // channel of 200 becomes 110.
                p = Mix(p, 0, amount);
            }
    }

    void Disc(double cx, double cy, double radius, uint32_t colour)
    {
        const auto top = static_cast<int32_t>(std::floor(cy - radius));
        const auto bottom = static_cast<int32_t>(std::ceil(cy + radius));
        const auto left = static_cast<int32_t>(std::floor(cx - radius));
        const auto right = static_cast<int32_t>(std::ceil(cx + radius));
        for (int32_t y = std::max(top, 0); y < std::min(bottom, height_); ++y)
            for (int32_t x = std::max(left, 0); x < std::min(right, width_); ++x) {
                // Distance is measured from the pixel's centre, hence the 0.5. The edge is hard;
                // smoothing comes later, when the master is halved.
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius)
                    pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
            }
    }

    // Callers that may leave the canvas ask Inside first, as PaintPhoto does.
    uint32_t& At(int32_t x, int32_t y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

private:
    uint32_t* pixels_;
    int32_t width_;
    int32_t height_;
};

// Edges are cut down to whole pixels, so layouts at two sizes agree only to within rounding.
// Example: a left edge of 0.03 is 19 at width 640 and 38 at width 1280.
DemoRect Fraction(int32_t width, int32_t height, double l, double t, double r, double b)
{
    return {static_cast<int32_t>(l * width), static_cast<int32_t>(t * height), static_cast<int32_t>(r * width),
            static_cast<int32_t>(b * height)};
}

// The photograph: sky, sun, balloons, hills, a house and a row of flowers,
// all strongly coloured so that saturation, hue and the colour pairs of the
// reading modes show.
void PaintPhoto(Canvas& canvas, const DemoRect& r)
{
    // Positions are fractions of the photograph, but the radii of the discs below use only its
    // height, so they stay round whatever its shape.
    const double w = r.Width(), h = r.Height();
    const uint32_t skyTop = Rgb(30, 90, 190), skyLow = Rgb(175, 215, 245);
    const uint32_t farHill = Rgb(70, 135, 80), nearHill = Rgb(45, 165, 45), nearDark = Rgb(20, 95, 25);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const double v = (y - r.top + 0.5) / h;
        for (int32_t x = r.left; x < r.right; ++x) {
            if (!canvas.Inside(x, y))
                continue;
            const double u = (x - r.left + 0.5) / w;
            uint32_t colour = Mix(skyTop, skyLow, std::min(1.0, v / 0.6));
            // The order of these tests is the order of depth: far hills replace sky, and near
            // hills replace both. v grows downwards, so each test holds below a wavy line, here
            // between 0.45 and 0.55 of the height.
            if (v > 0.50 + 0.05 * std::sin(u * 7.0 + 0.5))
                colour = Mix(farHill, Rgb(110, 150, 120), 0.3 * (1.0 - v));
            // Near the crest v can be under 0.6, which makes the blend negative; Mix clamps it to
            // the plain near colour.
            if (v > 0.63 + 0.07 * std::sin(u * 4.0 + 1.3))
                colour = Mix(nearHill, nearDark, std::min(1.0, (v - 0.6) * 2.2));
            canvas.At(x, y) = colour;
        }
    }
    auto at = [&](double u, double v) { return std::pair{r.left + u * w, r.top + v * h}; };
    // Sun with a soft halo.
    {
        auto [cx, cy] = at(0.80, 0.18);
        canvas.Disc(cx, cy, 0.13 * h, Rgb(250, 230, 150));
        canvas.Disc(cx, cy, 0.10 * h, Rgb(255, 205, 40));
    }
    // Balloons on strings.
    const struct {
        double u, v;
        uint32_t colour;
    } balloons[] = {{0.14, 0.16, Rgb(225, 25, 35)},
                    {0.27, 0.11, Rgb(30, 60, 220)},
                    {0.40, 0.20, Rgb(250, 200, 0)},
                    {0.55, 0.13, Rgb(210, 40, 200)}};
    for (const auto& b : balloons) {
        auto [cx, cy] = at(b.u, b.v);
        const double radius = 0.055 * h;
        // The string is three pixels wide and starts at the balloon's lower edge. It is drawn
        // before the disc, so the balloon covers any overlap.
        for (int32_t y = static_cast<int32_t>(cy + radius); y < static_cast<int32_t>(cy + 3.2 * radius); ++y)
            for (int32_t x = static_cast<int32_t>(cx) - 1; x <= static_cast<int32_t>(cx) + 1; ++x)
                if (canvas.Inside(x, y))
                    canvas.At(x, y) = Rgb(60, 60, 60);
        canvas.Disc(cx, cy, radius, b.colour);
        canvas.Disc(cx - radius * 0.35, cy - radius * 0.35, radius * 0.25, Mix(b.colour, 0xFFFFFF, 0.6));
    }
    // A house: red walls, brown roof, a lit window and a door.
    {
        const DemoRect walls{r.left + int32_t(0.16 * w), r.top + int32_t(0.56 * h), r.left + int32_t(0.40 * w),
                             r.top + int32_t(0.80 * h)};
        canvas.Fill(walls, Rgb(200, 35, 30));
        const double roofBase = walls.top, roofTop = r.top + 0.42 * h;
        for (int32_t y = int32_t(roofTop); y < int32_t(roofBase); ++y) {
            const double t = (y - roofTop) / (roofBase - roofTop);
            // Each row widens from the tip. At the base it reaches nearly 0.62 of the wall width
            // on either side of the middle, so walls 100 wide get a roof that overhangs by about
            // 12 at each end.
            const double half = (walls.Width() * 0.62) * t;
            const double mid = (walls.left + walls.right) / 2.0;
            canvas.Fill({int32_t(mid - half), y, int32_t(mid + half), y + 1}, Rgb(110, 55, 25));
        }
        const int32_t ww = walls.Width();
        canvas.Fill({walls.left + ww / 8, walls.top + ww / 8, walls.left + ww * 3 / 8, walls.top + ww * 3 / 8},
                    Rgb(255, 240, 140));
        canvas.Fill({walls.left + ww * 5 / 8, walls.top + ww * 2 / 8, walls.left + ww * 7 / 8, walls.bottom},
                    Rgb(80, 45, 20));
    }
    // Flowers along the bottom.
    const uint32_t petals[] = {Rgb(230, 30, 60),  Rgb(250, 220, 20), Rgb(40, 200, 230),
                               Rgb(200, 40, 220), Rgb(250, 140, 0),  Rgb(255, 255, 255)};
    for (int i = 0; i < 9; ++i) {
        // The remainder runs 0, 1, 2 and repeats, which staggers the flowers over three heights:
        // 0.86, 0.90 and 0.94.
        auto [cx, cy] = at(0.55 + 0.05 * i, 0.86 + 0.04 * ((i * 7) % 3));
        canvas.Disc(cx, cy, 0.028 * h, petals[i % 6]);
        canvas.Disc(cx, cy, 0.010 * h, Rgb(250, 230, 60));
    }
}

void PaintBars(Canvas& canvas, const DemoRect& r)
{
    // 75 % colour bars: white, yellow, cyan, green, magenta, red, blue, black.
    const uint32_t bars[] = {Rgb(191, 191, 191), Rgb(191, 191, 0), Rgb(0, 191, 191), Rgb(0, 191, 0),
                             Rgb(191, 0, 191),   Rgb(191, 0, 0),   Rgb(0, 0, 191),   Rgb(16, 16, 16)};
    for (int i = 0; i < 8; ++i) {
        // Each bar's right edge is computed by the same formula as the next one's left, so no gap
        // or overlap appears when the width is no multiple of 8. Width 100 gives edges 0, 12, 25,
        // 37 and so on up to 100.
        canvas.Fill({r.left + r.Width() * i / 8, r.top, r.left + r.Width() * (i + 1) / 8, r.bottom}, bars[i]);
    }
}

//--- Conversion and pyramid -------------------------------------------------

void RgbToYuv(uint32_t p, uint8_t& y, uint8_t& u, uint8_t& v)
{
    // Integer conversion to limited range: black gives Y 16 and white 235. The weights of U and of
    // V each add up to zero, so greys land on 128. The 128 inside the brackets rounds before the
    // shift.
    const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    y = Clamp8(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
    u = Clamp8(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
    v = Clamp8(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
}

void HalvePlane(const std::vector<uint8_t>& src, int32_t sw, std::vector<uint8_t>& dst, int32_t dw, int32_t dh)
{
    // The source must hold at least 2 * dw columns and 2 * dh rows, since each output pixel reads
    // a 2 x 2 block without a bounds check.
    dst.assign(size_t(dw) * size_t(dh), 0);
    for (int32_t y = 0; y < dh; ++y) {
        const uint8_t* a = &src[size_t(2 * y) * size_t(sw)];
        const uint8_t* b = a + sw;
        uint8_t* d = &dst[size_t(y) * size_t(dw)];
        // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11.
        for (int32_t x = 0; x < dw; ++x)
            d[x] = static_cast<uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    }
}

//--- The overlay: a clock and a moving ball ----------------------------------

// 5 x 7 glyphs, one byte per row, bit 4 leftmost.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// clang-format off
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
};
// clang-format on

const uint8_t* GlyphRows(char c)
{
    // A linear search is enough for so small a set. Characters that are not listed, such as the
    // space in "NO SIGNAL", come back as null and Covers treats them as empty.
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return g.rows;
    return nullptr;  // blank
}

struct OverlayText {
    // Read by length, not up to a terminator: Render copies "NO SIGNAL" without one.
    char text[16];
    int32_t length;
    int32_t left, top, cell;  // cell: pixels per glyph dot
    // A character takes six columns, five of dots and one of space; the space after the last one
    // is taken off. Ten characters at cell 3 are 180 - 3 = 177 pixels wide.
    int32_t Width() const { return length * 6 * cell - cell; }
    int32_t Height() const { return 7 * cell; }
    // True where a dot of the text covers pixel (x, y).
    bool Covers(int32_t x, int32_t y) const
    {
        const int32_t dx = x - left, dy = y - top;
        if (dx < 0 || dy < 0 || dx >= Width() || dy >= Height())
            return false;
        // The range test above keeps dx inside the text, so index stays below length. Example: dx
        // = 40 at cell 3 is column 13, which is character 2, dot 1.
        const int32_t column = dx / cell;
        const int32_t index = column / 6, dot = column % 6;
        if (dot == 5)
            return false;
        const uint8_t* rows = GlyphRows(text[index]);
        // The bit test binds tighter than &&, so a null glyph is never read. Dot 0 is bit 4 and
        // dot 4 is bit 0.
        return rows && (rows[dy / cell] >> (4 - dot)) & 1;
    }
};

// One row of `count` bilinear samples between source rows a and b (fy:
// b's weight in 1/256) at the positions of the index tables.
void SampleRow(const uint8_t* a, const uint8_t* b, int32_t fy, int32_t count, const int32_t* index, const int32_t* next,
               const uint8_t* fraction, bool identity, uint8_t* out)
{
    // The copy is valid only if the index table rises by one from its first entry with all
    // fractions zero; the caller vouches for that through `identity`.
    if (fy == 0 && identity) {
        std::memcpy(out, a + index[0], size_t(count));
        return;
    }
    // Row b carries no weight here, so one horizontal blend gives the same result as the full one
    // below. Example: 100 and 200 with fx = 64 give 32128 >> 8 = 125.
    if (fy == 0) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t fx = fraction[i];
            out[i] = static_cast<uint8_t>((a[index[i]] * (256 - fx) + a[next[i]] * fx + 128) >> 8);
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t i0 = index[i], i1 = next[i], fx = fraction[i];
        // Both rows stay unrounded, scaled by 256, until the final shift, so rounding happens
        // once. The largest sum, 255 * 65536 + 32768, fits easily in 32 bits.
        const int32_t top = a[i0] * (256 - fx) + a[i1] * fx;
        const int32_t bottom = b[i0] * (256 - fx) + b[i1] * fx;
        out[i] = static_cast<uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
    }
}

}  // namespace

//--------------------------------------------------------------------------
// Controls

const DemoProcAmpRange& DemoProcAmpRangeOf(int32_t property, bool signedRanges)
{
    // A property out of range gets the nearest valid entry instead of reading past the table. The
    // reference is to a constant table and stays valid.
    const int32_t index = std::clamp<int32_t>(property, 0, kDemoProcAmpCount - 1);
    return signedRanges ? kSignedRanges[index] : kRanges[index];
}

uint32_t DemoMagnificationQ8(const ControllerPicture& camera)
{
    auto fraction = [](int64_t position, int64_t lower, int64_t upper) {
        // An empty or reversed zoom range counts as no zoom, which also avoids dividing by zero.
        if (upper <= lower)
            return int64_t{0};
        return std::clamp<int64_t>((position - lower) * 256 / (upper - lower), 0, 256);
    };
    // Optical zoom runs from 256 to 1280, that is 1x to 5x, and digital from 256 to 768, or 1x to
    // 3x. Their product is divided by 256 once to stay in Q8, so both at full give 3840, or 15x.
    // Optical zoom at half its range gives 768, or 3x.
    const int64_t optical = 256 + 4 * fraction(camera.opticalZoom, camera.opticalLower, camera.opticalUpper);
    const int64_t digital = 256 + 2 * fraction(camera.digitalZoom, camera.digitalLower, camera.digitalUpper);
    return static_cast<uint32_t>(optical * digital / 256);
}

void ApplyCameraToControls(const ControllerPicture& camera, DemoPictureControls& controls)
{
    // Only what the camera decides is overwritten; procAmp, streamTime and noSignal keep the
    // values they had.
    controls.magnificationQ8 = DemoMagnificationQ8(camera);
    controls.lightsOn = camera.lightsOn;
    controls.converterGain = camera.gain;
    controls.converterBrightness = camera.brightness;
    controls.converterContrast = camera.contrast;
    controls.converterSaturation = camera.saturation;
}

//--------------------------------------------------------------------------
// Scene

DemoSceneLayout LayoutDemoScene(int32_t width, int32_t height)
{
    // Depends on nothing but the size, so Render can find the bars and caption in the output
    // without being told where the painter put them.
    DemoSceneLayout layout;
    layout.page = Fraction(width, height, 0.03, 0.03, 0.61, 0.985);
    layout.text = Fraction(width, height, 0.065, 0.07, 0.585, 0.95);
    layout.photo = Fraction(width, height, 0.665, 0.085, 0.955, 0.585);
    layout.bars = Fraction(width, height, 0.655, 0.67, 0.965, 0.76);
    layout.caption = Fraction(width, height, 0.655, 0.79, 0.965, 0.95);
    return layout;
}

void PaintDemoScene(uint32_t* pixels, int32_t width, int32_t height)
{
    // The caller provides width * height pixels, and all of them are overwritten. Nothing is
    // written into the text and caption rectangles beyond plain paper.
    Canvas canvas(pixels, width, height);
    // The desk: dark wood with a grain.
    static const SineTable sine;
    // The sideways waver of the grain depends only on x, so it is worked out once per column and
    // reused on each row.
    std::vector<double> wave(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x)
        wave[size_t(x)] = 6.0 * sine(9.0 * x / width);
    for (int32_t y = 0; y < height; ++y) {
        const double v = double(y) / height;
        for (int32_t x = 0; x < width; ++x) {
            const double grain = 0.5 + 0.5 * sine(v * 90.0 + wave[size_t(x)]);
            // The weight stays between 0 and 0.75: up to 0.35 from the grain and up to 0.4 from a
            // steady darkening towards the right.
            canvas.At(x, y) = Mix(Rgb(112, 72, 44), Rgb(84, 52, 32), 0.35 * grain + 0.4 * x / width);
        }
    }
    const DemoSceneLayout layout = LayoutDemoScene(width, height);
    const int32_t shadow = std::max(2, width / 160);
    auto shifted = [shadow](DemoRect r) {
        r.left += shadow;
        r.right += shadow;
        r.top += shadow;
        r.bottom += shadow;
        return r;
    };
    // The page, with its shadow.
    canvas.Shadow(shifted(layout.page), layout.page, 0.45);
    canvas.Fill(layout.page, Rgb(250, 249, 243));
    // The photograph in a white border.
    const int32_t border = std::max(2, width / 90);
    const DemoRect print{layout.photo.left - border, layout.photo.top - border, layout.photo.right + border,
                         layout.photo.bottom + border};
    canvas.Shadow(shifted(print), print, 0.45);
    canvas.Fill(print, Rgb(246, 246, 246));
    PaintPhoto(canvas, layout.photo);
    // A card with colour bars and a caption below it.
    const DemoRect card{layout.bars.left - border, layout.bars.top - border, layout.bars.right + border,
                        layout.caption.bottom};
    canvas.Shadow(shifted(card), card, 0.45);
    canvas.Fill(card, Rgb(250, 249, 243));
    PaintBars(canvas, layout.bars);
}

int32_t DemoSceneScale(int32_t outputWidth)
{
    // Narrow outputs get a master four times as large and so three levels, wider ones twice as
    // large and two levels. This keeps the master's size in check; zoom beyond the factor is
    // interpolated by SampleRow.
    return outputWidth <= 720 ? 4 : 2;
}

std::shared_ptr<const DemoScene> DemoScene::FromRgb(const uint32_t* pixels, int32_t outputWidth, int32_t outputHeight,
                                                    int32_t scale)
{
    auto scene = std::make_shared<DemoScene>();
    Plane master;
    // `pixels` must hold the picture at the enlarged size, not the output size. The scale has to
    // be a power of two, because only then does repeated halving end exactly at the output width.
    master.width = outputWidth * scale;
    master.height = outputHeight * scale;
    const size_t count = size_t(master.width) * size_t(master.height);
    master.y.resize(count);
    master.u.resize(count);
    master.v.resize(count);
    for (size_t i = 0; i < count; ++i)
        RgbToYuv(pixels[i], master.y[i], master.u[i], master.v[i]);
    scene->levels_.push_back(std::move(master));
    while (scene->levels_.back().width > outputWidth) {
        // This refers into levels_, and push_back may move the elements, so all three planes are
        // halved before the new level is added.
        const Plane& src = scene->levels_.back();
        Plane half;
        half.width = src.width / 2;
        half.height = src.height / 2;
        HalvePlane(src.y, src.width, half.y, half.width, half.height);
        HalvePlane(src.u, src.width, half.u, half.width, half.height);
        HalvePlane(src.v, src.width, half.v, half.width, half.height);
        scene->levels_.push_back(std::move(half));
    }
    return scene;
}

//--------------------------------------------------------------------------
// Frames

void DemoFrameRenderer::Render(const DemoScene& scene, const DemoPictureControls& c, PackedYuv format, uint8_t* out,
                               int32_t stride)
{
    // Each chroma sample serves two pixels, so the width should be even: the rows below are
    // written in pairs, 4 * pairs bytes each. The row buffers are members reused from frame to
    // frame, so one renderer must not draw two frames at the same time.
    const int32_t width = scene.OutputWidth(), height = scene.OutputHeight();
    const int32_t pairs = width / 2;
    outY_.resize(size_t(width));
    outU_.resize(size_t(pairs));
    outV_.resize(size_t(pairs));

    //--- Luma table: converter gain, contrast, brightness; lights.
    uint8_t lut[256];
    {
        // Gain pivots on black at 16 and contrast on 126, so those levels stay put. With gain 192
        // the factor is 384 / 256 = 1.5, and level 116 becomes 16 + 150 = 166. Contrast 100 with
        // converter contrast 71 is exactly 1x.
        const int64_t gainQ8 = c.converterGain * 2;  // /256, 128 -> 1x
        const int64_t contrastQ16 =
            int64_t{c.procAmp[kDemoContrast]} * 65536 / 100 * c.converterContrast / 71;  // /65536
        // Brightness is read on the zero-based range, where 128 is neutral; hue below likewise
        // takes 180 as no turn. Values from the signed ranges would have to be shifted before they
        // get here.
        const int32_t offset =
            (c.procAmp[kDemoBrightness] - 128) + (int32_t{c.converterBrightness} - 128) / 2 + (c.lightsOn ? 12 : 0);
        for (int32_t i = 0; i < 256; ++i) {
            const int64_t gained = 16 + ((i - 16) * gainQ8) / 256;
            const int64_t contrasted = 126 + ((gained - 126) * contrastQ16) / 65536;
            lut[i] = Clamp8(static_cast<int32_t>(contrasted) + offset);
        }
    }
    //--- Chroma matrix: hue rotation and saturation, Q12.
    int32_t m00, m01, m10, m11;
    {
        const double angle = (c.procAmp[kDemoHue] - 180) * kPi / 180.0;
        const double gain = c.procAmp[kDemoSaturation] / 150.0 * (c.converterSaturation / 64.0);
        // A rotation scaled by the gain, so both diagonal entries are equal. Saturation 150 with
        // converter saturation 64 is gain 1. Hue 270 is a quarter turn: m00 is 0, m01 is -4096 and
        // m10 is 4096, so U becomes -V and V becomes U.
        m00 = static_cast<int32_t>(std::lround(4096 * gain * std::cos(angle)));
        m01 = static_cast<int32_t>(std::lround(-4096 * gain * std::sin(angle)));
        m10 = static_cast<int32_t>(std::lround(4096 * gain * std::sin(angle)));
        m11 = m00;
    }
    const int32_t sharpness = c.procAmp[kDemoSharpness] - DemoProcAmpRangeOf(kDemoSharpness).defaultValue;

    //--- Sampling: the coarsest level that still has a pixel per output pixel.
    const auto& levels = scene.Levels();
    const int32_t last = static_cast<int32_t>(levels.size()) - 1;
    // The floor of 1x keeps the view inside the scene and the division for `step` away from zero.
    const uint32_t magnification = std::max<uint32_t>(c.magnificationQ8, 256);
    int32_t level = last;
    // Levels run from the master at 0 to output size at `last`, so each step back doubles the
    // detail. With three levels, 512 (2x) stops at level 1, while 600 goes on to level 0.
    while (level > 0 && (uint32_t{1} << (last - level)) * 256 < magnification)
        --level;
    const DemoScene::Plane& plane = levels[size_t(level)];
    // The 24 is 16 bits for the Q16 result plus 8 to cancel the Q8 magnification. At 512 on level
    // 1 this is 2^25 / 512 = 65536, exactly one level pixel per output pixel.
    const int64_t step = (int64_t{1} << (last - level + 24)) / magnification;  // Q16 level pixels per output pixel

    auto position = [step](int32_t size, int32_t outputSize, int64_t outputPosQ1) {
        // outputPosQ1: the output position in half pixels.
        const int64_t centre = int64_t{size} << 15;
        const int64_t q16 = centre - (outputSize * step) / 2 + (outputPosQ1 * step) / 2 - 32768;
        return std::clamp<int64_t>(q16, 0, (int64_t{size - 1}) << 16);
    };
    const int32_t lastX = plane.width - 1;
    auto table = [&](int32_t count, int32_t halfPixelsPerStep, int32_t offset, std::vector<int32_t>& index,
                     std::vector<int32_t>& next, std::vector<uint8_t>& fraction) {
        index.resize(size_t(count));
        next.resize(size_t(count));
        fraction.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            const int64_t p = position(plane.width, width, halfPixelsPerStep * i + offset);
            index[size_t(i)] = static_cast<int32_t>(p >> 16);
            // The right neighbour stops at the last column, so SampleRow never reads past the row.
            next[size_t(i)] = std::min(index[size_t(i)] + 1, lastX);
            fraction[size_t(i)] = static_cast<uint8_t>((p >> 8) & 0xFF);
        }
    };
    table(width, 2, 1, xIndex_, xNext_, xFraction_);
    // A chroma sample sits in the middle of its pixel pair, at half-pixel 4i + 2. At 1x, i = 3
    // lands on 6.5, an even blend of columns 6 and 7, which is why chroma never takes the copying
    // path.
    table(pairs, 4, 2, chromaIndex_, chromaNext_, chromaFraction_);
    // At the level's own scale the luma row is a plain copy.
    bool xIdentity = true;
    for (int32_t x = 0; x < width && xIdentity; ++x)
        xIdentity = xFraction_[size_t(x)] == 0 && xIndex_[size_t(x)] == xIndex_[0] + x;
    const bool identityChroma = m00 == 4096 && m01 == 0 && m10 == 0;
    rowY_.resize(size_t(width));

    //--- Overlay geometry: a clock in the top right corner, a ball running
    //--- along the bottom edge.
    const int64_t tenths = c.streamTime / 1000000;
    const int64_t seconds = tenths / 10;
    OverlayText clock{};
    if (c.noSignal) {
        std::memcpy(clock.text, "NO SIGNAL", 9);
        clock.length = 9;
    } else {
        // The remainder on the hours keeps them to two digits, so the text is ten characters long
        // and fits the buffer. A streamTime of 36615000000 is 36615 tenths and shows 01:01:01.5.
        clock.length = std::snprintf(clock.text, sizeof clock.text, "%02d:%02d:%02d.%d", int((seconds / 3600) % 100),
                                     int((seconds / 60) % 60), int(seconds % 60), int(tenths % 10));
    }
    clock.cell = std::max(1, height / 160);
    const int32_t margin = 3 * clock.cell;
    clock.left = c.noSignal ? (width - clock.Width()) / 2 : width - clock.Width() - 2 * margin;
    clock.top = c.noSignal ? (height - clock.Height()) / 2 : 2 * margin;
    const DemoRect clockBox{clock.left - margin, clock.top - margin, clock.left + clock.Width() + margin,
                            clock.top + clock.Height() + margin};
    // The ball runs to and fro on the desk below the photograph's card,
    // clear of the page's text.
    const DemoSceneLayout layout = LayoutDemoScene(width, height);
    const int32_t ballRadius = std::max(3, height / 56);
    const int64_t period = 40000000;  // 4 s across and back
    const int64_t phase = c.streamTime % period;
    const int64_t travel = std::max(0, layout.bars.Width() - 2 * ballRadius);
    // A triangle wave: the first half of the period runs out, the second half runs back. A quarter
    // and three quarters of the way through, the ball is at half its travel. Taking off two radii
    // above keeps it within the width of the bars.
    const int64_t along = phase < period / 2 ? phase * 2 * travel / period : (period - phase) * 2 * travel / period;
    const int32_t ballX = layout.bars.left + ballRadius + static_cast<int32_t>(along);
    const int32_t ballY = (layout.caption.bottom + height) / 2 + 1;

    for (int32_t y = 0; y < height; ++y) {
        uint8_t* dst = out + size_t(y) * size_t(stride);
        if (c.noSignal) {
            // Plain blue, the values RgbToYuv gives for 0x0000FF. It bypasses the tables, so the
            // picture controls do not change it.
            std::fill(outY_.begin(), outY_.end(), uint8_t{41});
            std::fill(outU_.begin(), outU_.end(), uint8_t{240});
            std::fill(outV_.begin(), outV_.end(), uint8_t{110});
        } else {
            // Rows use the same step as columns. Chroma shares the luma's row position because
            // 4:2:2 halves it only horizontally.
            const int64_t py = position(plane.height, height, 2 * y + 1);
            const int32_t y0 = static_cast<int32_t>(py >> 16);
            const int32_t y1 = std::min(y0 + 1, plane.height - 1);
            const int32_t fy = static_cast<int32_t>((py >> 8) & 0xFF);
            const size_t rowA = size_t(y0) * size_t(plane.width), rowB = size_t(y1) * size_t(plane.width);
            uint8_t* rowY = rowY_.data();
            SampleRow(&plane.y[rowA], &plane.y[rowB], fy, width, xIndex_.data(), xNext_.data(), xFraction_.data(),
                      xIdentity, rowY);
            if (sharpness == 0) {
                for (int32_t x = 0; x < width; ++x)
                    outY_[size_t(x)] = lut[rowY[x]];
            } else {
                for (int32_t x = 0; x < width; ++x) {
                    const int32_t centre = rowY[x];
                    const int32_t left = rowY[x > 0 ? x - 1 : 0];
                    const int32_t right = rowY[x + 1 < width ? x + 1 : width - 1];
                    // Adds a share of the difference from the left and right neighbours; at the
                    // borders the pixel stands in for the missing one. With setting 7, sharpness
                    // is 4, and 100 between two 90s becomes 100 + 80 / 8 = 110. Settings below the
                    // default turn it negative and soften.
                    const int32_t sharpened = centre + (sharpness * (2 * centre - left - right)) / 8;
                    // Sharpening can leave 0 to 255, so the value is clamped before it indexes the
                    // table.
                    outY_[size_t(x)] = lut[Clamp8(sharpened)];
                }
            }
            SampleRow(&plane.u[rowA], &plane.u[rowB], fy, pairs, chromaIndex_.data(), chromaNext_.data(),
                      chromaFraction_.data(), false, outU_.data());
            SampleRow(&plane.v[rowA], &plane.v[rowB], fy, pairs, chromaIndex_.data(), chromaNext_.data(),
                      chromaFraction_.data(), false, outV_.data());
            if (!identityChroma) {
                for (int32_t i = 0; i < pairs; ++i) {
                    const int32_t u = outU_[size_t(i)] - 128, v = outV_[size_t(i)] - 128;
                    outU_[size_t(i)] = Clamp8(128 + ((m00 * u + m01 * v + 2048) >> 12));
                    outV_[size_t(i)] = Clamp8(128 + ((m10 * u + m11 * v + 2048) >> 12));
                }
            }
        }

        // Overlay: a dark box with light digits, and the ball.
        if (y >= clockBox.top && y < clockBox.bottom) {
            for (int32_t x = std::max(clockBox.left, 0); x < std::min(clockBox.right, width); ++x) {
                // The picture shows faintly through the box: its luma is squeezed into 24 to 55.
                // Both overlays are drawn after sampling and the tables, so neither zoom nor
                // colour controls affect them.
                outY_[size_t(x)] = clock.Covers(x, y) ? 225 : static_cast<uint8_t>(24 + outY_[size_t(x)] / 8);
                if (x % 2 == 0) {
                    outU_[size_t(x / 2)] = 128;
                    outV_[size_t(x / 2)] = 128;
                }
            }
        }
        if (!c.noSignal && y >= ballY - ballRadius && y < ballY + ballRadius) {
            const int32_t dy = y - ballY;
            for (int32_t x = std::max(ballX - ballRadius, 0); x < std::min(ballX + ballRadius, width); ++x) {
                const int32_t dx = x - ballX;
                if (dx * dx + dy * dy > ballRadius * ballRadius)
                    continue;
                outY_[size_t(x)] = 82;  // red
                // Neighbouring pixels share this sample, so at the rim the colour can reach one
                // pixel beyond the disc while the luma does not.
                outU_[size_t(x / 2)] = 90;
                outV_[size_t(x / 2)] = 240;
            }
        }

        // The formats differ only in byte order: Y U Y V here, U Y V Y below. Bytes between the
        // end of the row and the stride are left alone.
        if (format == PackedYuv::Yuy2) {
            for (int32_t i = 0; i < pairs; ++i) {
                dst[4 * i + 0] = outY_[size_t(2 * i)];
                dst[4 * i + 1] = outU_[size_t(i)];
                dst[4 * i + 2] = outY_[size_t(2 * i + 1)];
                dst[4 * i + 3] = outV_[size_t(i)];
            }
        } else {
            for (int32_t i = 0; i < pairs; ++i) {
                dst[4 * i + 0] = outU_[size_t(i)];
                dst[4 * i + 1] = outY_[size_t(2 * i)];
                dst[4 * i + 2] = outV_[size_t(i)];
                dst[4 * i + 3] = outY_[size_t(2 * i + 1)];
            }
        }
    }
}
