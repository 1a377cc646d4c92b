// Colour conversion to RGB, the frame-to-bitmap conversion and the frame
// geometry of a format.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "filter/transform.h"

namespace {

//--------------------------------------------------------------------------
// ClampRound and YuvToRgb

TEST(ClampRound, ClampsAndRoundsHalvesUp)
{
    // Halves go up and not to the nearest even number, so 2.5 gives 3. Values outside 0..255 and
    // NaN need handling before the conversion to an integer, since converting a double that does
    // not fit is undefined in C++; NaN is expected to give 0.
    struct Case {
        double x;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {-1000.0, 0}, {-0.5, 0}, {-1e-9, 0}, {0.0, 0},       {0.49999, 0},   {0.5, 1},
        {1.5, 2},     {2.5, 3},  {127.4, 127}, {254.5, 255}, {254.49, 254},  {255.0, 255},
        {255.4, 255}, {255.6, 255}, {1e9, 255}, {NAN, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x));
        EXPECT_EQ(ClampRound(c.x), c.expected);
    }
}

// Luma 16..235 is stretched to 0..255. Y 128 gives 1.164144354 * 112 = 130.38, hence the mid grey
// of 130. Lumas outside the studio range are clamped to plain black or white.
TEST(YuvToRgb, StudioRangeColours)
{
    struct Case {
        const char* name;
        uint8_t y, u, v;
        int r, g, b;
    };
    const Case cases[] = {
        {"black", 16, 128, 128, 0, 0, 0},
        {"white", 235, 128, 128, 255, 255, 255},
        {"mid grey", 128, 128, 128, 130, 130, 130},
        {"red", 82, 90, 240, 255, 1, 0},
        {"below black clamps", 0, 128, 128, 0, 0, 0},
        {"above white clamps", 255, 128, 128, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbPixel p = YuvToRgb(c.y, c.u, c.v);
        EXPECT_EQ(p.r, c.r);
        EXPECT_EQ(p.g, c.g);
        EXPECT_EQ(p.b, c.b);
    }
}

// The conversion as a formula, evaluated in double precision.
uint8_t FormulaRound(double x)
{
    // Clamping comes first, because the cast below is only defined for values that fit a byte. The
    // rounding is written out here rather than borrowed from ClampRound, so an error there cannot
    // hide in the expected values too.
    if (x > 255)
        return 255;
    if (x < 0)
        return 0;
    const double f = std::floor(x);
    // Halves go up: for 2.5 the floor is 2 and the difference is not below 0.5, so the ceiling, 3,
    // is taken.
    return static_cast<uint8_t>(x - f < 0.5 ? f : std::ceil(x));
}

// Luma is counted from 16 and chroma from 128. The tiny U term in red and V term in blue stay
// below a quarter, but they can still tip a value over a rounding edge, and the tests compare
// exactly.
RgbPixel FormulaRgb(int y, int u, int v)
{
    RgbPixel p;
    p.r = FormulaRound(1.164144354 * (y - 16) - 0.001788898 * (u - 128) + 1.595786205 * (v - 128));
    p.g = FormulaRound(1.164144354 * (y - 16) - 0.391442764 * (u - 128) - 0.813482069 * (v - 128));
    p.b = FormulaRound(1.164144354 * (y - 16) + 2.01782551 * (u - 128) - 0.001245839 * (v - 128));
    return p;
}

// Runs through all 16.7 million inputs, so a faster YuvToRgb must still agree with the formula in
// every rounding case.
TEST(YuvToRgb, EveryInputMatchesTheFormula)
{
    for (int y = 0; y < 256; ++y) {
        for (int u = 0; u < 256; ++u) {
            for (int v = 0; v < 256; ++v) {
                const RgbPixel got = YuvToRgb(uint8_t(y), uint8_t(u), uint8_t(v));
                const RgbPixel want = FormulaRgb(y, u, v);
                // A plain comparison keeps the loop cheap, and FAIL leaves the test at the first
                // mismatch.
                if (got.r != want.r || got.g != want.g || got.b != want.b) {
                    FAIL() << "Y " << y << " U " << u << " V " << v << ": got " << int(got.r) << "," << int(got.g)
                           << "," << int(got.b) << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
                }
            }
        }
    }
}

//--------------------------------------------------------------------------
// ConvertFrameToRgb

struct YuvFrame {
    // The geometry describes the bytes beside it: the top row begins at g.start, and each next row
    // is g.stride bytes further on.
    FrameGeometry g;
    std::vector<uint8_t> bytes;
};

YuvFrame RandomFrame(int width, int height, int strideExtra, int start, std::mt19937& rng)
{
    YuvFrame f;
    f.g = {width, height, 2 * width + strideExtra, start};
    // The last row has no padding after it, so the buffer ends with the last pixel. Width 5,
    // height 3, one extra byte and start 3 give a stride of 11 and 3 + 2 * 11 + 10 = 35 bytes.
    f.bytes.resize(start + static_cast<size_t>(height - 1) * f.g.stride + 2 * width);
    // The distribution draws int because the standard does not allow uint8_t as its type.
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& b : f.bytes) {
        b = static_cast<uint8_t>(byte(rng));
    }
    return f;
}

TEST(ConvertFrameToRgb, BottomRowComesFirstInBlueGreenRedOrder)
{
    // Two rows of one pair each, in YUY2 and in UYVY.
    struct Case {
        PixelFormat format;
        std::vector<uint8_t> frame;
    };
    // clang-format off
    const Case cases[] = {
        {PixelFormat::YUY2, {235, 128, 16, 128, 82, 90, 128, 240}},
        {PixelFormat::UYVY, {128, 235, 128, 16, 90, 82, 240, 128}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format == PixelFormat::YUY2 ? "YUY2" : "UYVY");
        std::vector<uint8_t> rgb(2 * 2 * 3, 0x5A);
        ConvertFrameToRgb(c.format, {2, 2, 4, 0}, c.frame.data(), rgb.data());
        // The second pixel of the bottom row has its own luma, 128, but shares U 90 and V 240 with
        // the red pixel beside it.
        const RgbPixel grey = YuvToRgb(128, 90, 240);
        const std::vector<uint8_t> expected = {
            0,   1,   255, grey.b, grey.g, grey.r,  // bottom row: red, then Y 128 with red's chroma
            255, 255, 255, 0,      0,      0,       // top row: white, black
        };
        EXPECT_EQ(rgb, expected);
    }
}

// Every (Y, U, V) once: one row per chroma pair, lumas 0..255 along it.
TEST(ConvertFrameToRgb, EveryInputMatchesTheFormula)
{
    const int width = 256;
    // One row for each of the 256 * 256 chroma pairs. The YUV frame takes 32 MiB and the RGB image
    // 48 MiB.
    const int height = 65536;
    for (PixelFormat format : {PixelFormat::YUY2, PixelFormat::UYVY}) {
        SCOPED_TRACE(format == PixelFormat::YUY2 ? "YUY2" : "UYVY");
        // Luma is the first byte of each two in YUY2 and the second in UYVY; 1 - lumaOff is then
        // the chroma byte.
        const int lumaOff = format == PixelFormat::YUY2 ? 0 : 1;
        std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 2);
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                uint8_t* px = &frame[(static_cast<size_t>(row) * width + x) * 2];
                px[lumaOff] = static_cast<uint8_t>(x);
                // Even pixels carry U and odd ones V. The row number supplies both: row 0x1234 has
                // U 0x34 and V 0x12.
                px[1 - lumaOff] = static_cast<uint8_t>(x % 2 == 0 ? row & 0xFF : row >> 8);
            }
        }
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        ConvertFrameToRgb(format, {width, height, width * 2, 0}, frame.data(), rgb.data());
        for (int k = 0; k < height; ++k) {
            const int row = height - 1 - k;  // bottom-up
            const int u = row & 0xFF;
            const int v = row >> 8;
            for (int y = 0; y < width; ++y) {
                const uint8_t* out = &rgb[(static_cast<size_t>(k) * width + y) * 3];
                const RgbPixel want = FormulaRgb(y, u, v);
                if (out[0] != want.b || out[1] != want.g || out[2] != want.r) {
                    FAIL() << "Y " << y << " U " << u << " V " << v << ": got " << int(out[2]) << "," << int(out[1])
                           << "," << int(out[0]);
                }
            }
        }
    }
}

// Every pixel against the formula, on frames with odd sides, strides and
// starts; a last odd column leaves its three bytes unwritten, and nothing is
// written beyond width * height * 3 bytes.
TEST(ConvertFrameToRgb, RandomFramesMatchTheFormula)
{
    struct Case {
        int width, height, strideExtra, start;
    };
    // Extra stride 1 makes rows start at odd addresses. At width 1 there is no complete pair, so
    // the whole image must stay untouched.
    const Case cases[] = {{2, 1, 0, 0},   {1, 3, 0, 0}, {5, 3, 1, 3},     {64, 48, 0, 0},
                          {33, 17, 6, 2}, {7, 9, 3, 1}, {720, 576, 0, 0}, {3, 1, 0, 5}};
    std::mt19937 rng(9);
    // Marks the bytes that the conversion has not written.
    const uint8_t fill = 0x5A;
    for (const Case& c : cases) {
        for (PixelFormat format : {PixelFormat::YUY2, PixelFormat::UYVY}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            const YuvFrame f = RandomFrame(c.width, c.height, c.strideExtra, c.start, rng);
            const size_t size = static_cast<size_t>(c.width) * c.height * 3;
            // The 16 spare bytes catch writes past the end of the image.
            std::vector<uint8_t> rgb(size + 16, fill);
            ConvertFrameToRgb(format, f.g, f.bytes.data(), rgb.data());

            const int lumaOff = format == PixelFormat::YUY2 ? 0 : 1;
            for (int k = 0; k < c.height; ++k) {
                // Output row k comes from the source row counted from the bottom, so k = 0 reads
                // the last one.
                const uint8_t* row = f.bytes.data() + c.start + (c.height - 1 - k) * f.g.stride;
                for (int x = 0; x < c.width; ++x) {
                    // Output rows are packed: 5 pixels take 15 bytes, without padding to four.
                    const uint8_t* out = &rgb[(static_cast<size_t>(k) * c.width + x) * 3];
                    // The last pixel of an odd row has only half a pair, a luma and a U but no V,
                    // so there is no full colour to convert.
                    if (x + 1 == c.width && c.width % 2 == 1) {
                        ASSERT_EQ(out[0], fill);
                        ASSERT_EQ(out[1], fill);
                        ASSERT_EQ(out[2], fill);
                        continue;
                    }
                    // Two pixels share four bytes. For x = 3 in UYVY the pair starts at byte 4,
                    // its luma is at 4 + 2 + 1 = 7, U is at 4 and V at 6.
                    const uint8_t* pair = row + (x / 2) * 4;
                    const int y = pair[(x % 2) * 2 + lumaOff];
                    const int u = pair[1 - lumaOff];
                    const int v = pair[3 - lumaOff];
                    const RgbPixel want = FormulaRgb(y, u, v);
                    ASSERT_EQ(out[0], want.b) << "row " << k << " col " << x;
                    ASSERT_EQ(out[1], want.g) << "row " << k << " col " << x;
                    ASSERT_EQ(out[2], want.r) << "row " << k << " col " << x;
                }
            }
            for (size_t i = size; i < rgb.size(); ++i) {
                ASSERT_EQ(rgb[i], fill) << i;
            }
        }
    }
}

//--------------------------------------------------------------------------
// ComputeFrameGeometry

TEST(ComputeFrameGeometry, FromBitmapHeaderAndTargetRect)
{
    struct Case {
        const char* name;
        // Bit count, width and height; a negative height marks a bottom-up bitmap and only its
        // size is used.
        BitmapFormat bitmap;
        // Left, top, right and bottom. Unless right is above left and bottom above top, the
        // rectangle counts as empty and the whole bitmap is used.
        TargetRect target;
        FrameGeometry expected;  // width, height, stride, start
    };
    // clang-format off
    const Case cases[] = {
        {"empty target: the whole bitmap", {16, 720, 576}, {0, 0, 0, 0}, {720, 576, 1440, 0}},
        {"bottom-up height is taken as its size", {16, 720, -576}, {}, {720, 576, 1440, 0}},
        {"target with no height is empty", {16, 640, 480}, {10, 5, 100, 5}, {640, 480, 1280, 0}},
        {"inverted target is empty", {16, 640, 480}, {100, 5, 10, 50}, {640, 480, 1280, 0}},
        {"target moves start to its top-left pixel",
         {16, 720, 576}, {8, 4, 712, 572}, {704, 568, 1440, 1440 * 4 + 16}},
        {"target at the origin", {16, 720, 576}, {0, 0, 360, 288}, {360, 288, 1440, 0}},
        {"rows are padded to four bytes", {24, 5, 2}, {}, {5, 2, 16, 0}},
        {"16 bits on an odd width", {16, 7, 2}, {}, {7, 2, 16, 0}},
        {"no bit count: row size is the width", {0, 30, 2}, {}, {30, 2, 30, 0}},
        {"bit count not a whole byte: row size is the width",
         {12, 100, 8}, {3, 1, 13, 5}, {10, 4, 100, 100 + 4}},
        {"left offset rounds toward zero", {12, 100, 8}, {-3, 1, 13, 5}, {16, 4, 100, 100 - 4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameGeometry g = ComputeFrameGeometry(c.bitmap, c.target);
        EXPECT_EQ(g.width, c.expected.width);
        EXPECT_EQ(g.height, c.expected.height);
        // The stride comes from the bitmap, not the target: a 360 pixel wide target in a 720 pixel
        // wide, 16-bit bitmap still steps 1440 bytes per row.
        EXPECT_EQ(g.stride, c.expected.stride);
        // Top times stride plus the left offset in bytes. At 12 bits, left 3 is 4.5 bytes and
        // gives 4, while left -3 gives -4 and not -5; with top 1 and stride 100 the starts are 104
        // and 96.
        EXPECT_EQ(g.start, c.expected.start);
    }
}

}  // namespace
