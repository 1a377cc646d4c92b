// Pixel transforms of the video filter: level tables, the choice of path
// for a frame, frame geometry and the RGB conversion. The walks over the
// pixels live in transform_walk.cpp.
#include "filter/transform.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "filter/transform_walk.h"

//--------------------------------------------------------------------------
// Level tables

namespace {

int ClampLevel(int i)
{
    return std::clamp(i, 1, 254);
}

// The level (1..254) that source luma i is shown at.
int MapLevel(const FilterSettings& s, int i)
{
    int v = ClampLevel(i);
    if (s.threshold) {
        const int lo = s.thresholdLow;
        const int hi = s.thresholdHigh;
        if (v < lo) {
            v = s.negative ? 254 : 1;
        } else if (v >= hi) {
            v = s.negative ? 1 : 254;
        } else {
            // lo <= v < hi, so hi - lo > 0.
            const int d = s.negative ? hi - v : v - lo;
            v = (d * 253) / (hi - lo) + 1;
        }
    } else if (s.negative) {
        v = 255 - v;
    }
    return v;
}

}  // namespace

void BuildLevelTables(const FilterSettings& settings, LevelTables& tables)
{
    // Gradient from lowColour (level 1) to highColour (level 254), per
    // component: walked downwards from the larger end when highColour is
    // the smaller one. The step is in 1/128 units so that level 254 lands
    // on highColour up to rounding, without division per entry.
    int dir[3];
    int base[3];
    int step[3];
    for (int k = 0; k < 3; ++k) {
        const int a = settings.lowColour[k];
        const int b = settings.highColour[k];
        dir[k] = b < a ? 1 : 0;
        base[k] = std::min(a, b);
        step[k] = (std::abs(b - a) * 128) / 253;
    }

    for (int i = 0; i < 256; ++i) {
        const int v = MapLevel(settings, i);
        if (settings.twoColour) {
            uint8_t out[3];
            for (int k = 0; k < 3; ++k) {
                const int t = dir[k] ? 254 - v : v - 1;
                out[k] = static_cast<uint8_t>(base[k] + ((t * step[k]) >> 7));
            }
            tables.LY[i] = out[0];
            tables.LU[i] = out[1];
            tables.LV[i] = out[2];
        } else {
            tables.LY[i] = static_cast<uint8_t>(v);
            tables.LU[i] = 128;
            tables.LV[i] = 128;
        }
    }

    // The same values as output pixel words and pairs, per format.
    for (int f = 0; f < 2; ++f) {
        const bool lumaFirst = f == 0;  // YUY2
        uint32_t wordU[256];
        uint32_t wordV[256];
        for (int i = 0; i < 256; ++i) {
            const uint32_t y = tables.LY[i];
            const uint32_t u = tables.LU[i];
            const uint32_t v = tables.LV[i];
            wordU[i] = lumaFirst ? (y | u << 8) : (u | y << 8);
            wordV[i] = lumaFirst ? (y | v << 8) : (v | y << 8);
            tables.lowV[f][i] = wordV[i];
            tables.highU[f][i] = wordU[i] << 16;
        }
        uint32_t* pair = tables.pair[f];
        for (int b = 0; b < 256; ++b) {
            const uint32_t second = wordV[b] << 16;
            for (int a = 0; a < 256; ++a) {
                pair[a | b << 8] = wordU[a] | second;
            }
        }
    }
}

//--------------------------------------------------------------------------
// TransformFrame

void TransformFrame(PixelFormat format, const FilterSettings& settings, const LevelTables& tables,
                    const FrameGeometry& inGeometry, const FrameGeometry& outGeometry, const uint8_t* input,
                    uint8_t* output)
{
    // One read of the settings per frame: the program may change them while
    // the frame runs.
    const int rotation = settings.rotation;
    const bool useTables = settings.twoColour || settings.negative || settings.threshold;
    if (rotation > 3) {
        return;
    }

    WalkJob job;
    job.lumaFirst = format != PixelFormat::UYVY;
    job.rotation = rotation;
    job.tables = useTables ? &tables : nullptr;
    job.in = inGeometry;
    job.out = outGeometry;
    job.input = input;
    job.output = output;

    // Walk only whole 2 x 2 blocks whose turned place fits the output.
    const bool turned = rotation == 1 || rotation == 3;
    const int fitWidth = turned ? outGeometry.height : outGeometry.width;
    const int fitHeight = turned ? outGeometry.width : outGeometry.height;
    job.walkWidth = std::max(0, std::min(inGeometry.width, fitWidth)) & ~1;
    job.walkHeight = std::max(0, std::min(inGeometry.height, fitHeight)) & ~1;
    if (job.walkWidth == 0 || job.walkHeight == 0) {
        return;
    }

    WalkFrame(job);
}

//--------------------------------------------------------------------------
// RGB conversion

uint8_t ClampRound(double x)
{
    if (x > 255.0) {
        return 255;
    }
    if (!(x >= 0.0)) {  // also NaN
        return 0;
    }
    // 0 <= x <= 255: truncation is floor, and ceil(x) is f + 1 whenever
    // x - f >= 0.5. Written as an addition so that it compiles without a
    // branch: the rounding direction differs from pixel to pixel.
    const int f = static_cast<int>(x);
    return static_cast<uint8_t>(f + (x - f >= 0.5 ? 1 : 0));
}

RgbPixel YuvToRgb(uint8_t y, uint8_t u, uint8_t v)
{
    const double dy = y - 16;
    const double du = u - 128;
    const double dv = v - 128;
    RgbPixel p;
    p.r = ClampRound(1.164144354 * dy - 0.001788898 * du + 1.595786205 * dv);
    p.g = ClampRound(1.164144354 * dy - 0.391442764 * du - 0.813482069 * dv);
    p.b = ClampRound(1.164144354 * dy + 2.01782551 * du - 0.001245839 * dv);
    return p;
}

namespace {

// The frame conversion computes YuvToRgb's values in 32.32 fixed point:
// each product below is rounded to a multiple of 2^-32, so a sum is off by
// less than 4e-10. The exact sums (the coefficients have nine decimals) are
// never nearer than 2e-9 to a rounding boundary x.5 over all 2^24 inputs,
// and double arithmetic is off by less than 1e-12, so floor(sum + 1/2),
// clamped, gives the same bytes as ClampRound of the double formula, on
// every build, without a floating-point conversion per channel. The tests
// compare the two on every input.
constexpr int64_t Fixed(double x)
{
    const double scaled = x * 4294967296.0;  // 2^32
    return static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

struct RgbTerms {
    int64_t y[256];  // with the rounding half folded in
    int64_t ur[256], vr[256];
    int64_t ug[256], vg[256];
    int64_t ub[256], vb[256];
};

constexpr RgbTerms MakeRgbTerms()
{
    RgbTerms t{};
    for (int i = 0; i < 256; ++i) {
        const double dy = i - 16;
        const double dc = i - 128;
        t.y[i] = Fixed(1.164144354 * dy) + (int64_t{1} << 31);
        t.ur[i] = Fixed(-0.001788898 * dc);
        t.vr[i] = Fixed(1.595786205 * dc);
        t.ug[i] = Fixed(-0.391442764 * dc);
        t.vg[i] = Fixed(-0.813482069 * dc);
        t.ub[i] = Fixed(2.01782551 * dc);
        t.vb[i] = Fixed(-0.001245839 * dc);
    }
    return t;
}

constexpr RgbTerms kRgbTerms = MakeRgbTerms();

// floor(x + 1/2) of a fixed-point sum that has the half folded in, clamped.
uint8_t FixedToByte(int64_t sum)
{
    const int64_t whole = sum >> 32;  // arithmetic: floor
    return static_cast<uint8_t>(whole < 0 ? 0 : whole > 255 ? 255 : whole);
}

}  // namespace

void ConvertFrameToRgb(PixelFormat format, const FrameGeometry& geometry, const uint8_t* frame, uint8_t* rgb)
{
    const bool lumaFirst = format != PixelFormat::UYVY;
    const int y0Off = lumaFirst ? 0 : 1;
    const int uOff = lumaFirst ? 1 : 0;
    const int y1Off = y0Off + 2;
    const int vOff = uOff + 2;
    const int width = std::max(0, geometry.width);
    const int height = std::max(0, geometry.height);
    const RgbTerms& t = kRgbTerms;

    for (int k = 0; k < height; ++k) {
        const uint8_t* src = frame + geometry.start + static_cast<ptrdiff_t>(height - 1 - k) * geometry.stride;
        uint8_t* dst = rgb + static_cast<ptrdiff_t>(k) * width * 3;
        for (int j = 0; 2 * j + 1 < width; ++j, src += 4, dst += 6) {
            const int64_t ya = t.y[src[y0Off]];
            const int64_t yb = t.y[src[y1Off]];
            const uint8_t u = src[uOff];
            const uint8_t v = src[vOff];
            const int64_t r = t.ur[u] + t.vr[v];
            const int64_t g = t.ug[u] + t.vg[v];
            const int64_t b = t.ub[u] + t.vb[v];
            dst[0] = FixedToByte(ya + b);
            dst[1] = FixedToByte(ya + g);
            dst[2] = FixedToByte(ya + r);
            dst[3] = FixedToByte(yb + b);
            dst[4] = FixedToByte(yb + g);
            dst[5] = FixedToByte(yb + r);
        }
    }
}

//--------------------------------------------------------------------------
// Frame geometry

FrameGeometry ComputeFrameGeometry(const BitmapFormat& bitmap, const TargetRect& target)
{
    const int64_t bits = bitmap.bitCount;
    const int64_t rowSize =
        (bits != 0 && bits % 8 == 0) ? (((bits / 8) * bitmap.width + 3) & ~int64_t{3}) : bitmap.width;
    FrameGeometry g;
    if (target.right <= target.left || target.bottom <= target.top) {
        g.width = bitmap.width;
        g.height = static_cast<int32_t>(std::abs(int64_t{bitmap.height}));
        g.start = 0;
    } else {
        g.width = static_cast<int32_t>(int64_t{target.right} - target.left);
        g.height = static_cast<int32_t>(int64_t{target.bottom} - target.top);
        g.start = static_cast<int32_t>(rowSize * target.top + (bits * target.left) / 8);
    }
    g.stride = static_cast<int32_t>(rowSize);
    return g;
}
