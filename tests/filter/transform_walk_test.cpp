// TransformFrame: the block walk with its turns, the copy and table paths,
// both pixel formats, odd frames and the bytes around a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "filter/transform.h"

namespace {

// The tables are too large for a test thread's stack under Wine.
std::unique_ptr<LevelTables> BuildTables(const FilterSettings& settings)
{
    auto tables = std::make_unique<LevelTables>();
    BuildLevelTables(settings, *tables);
    return tables;
}

constexpr uint8_t kFill = 0xA5;  // unwritten bytes; the same in either byte order

//--------------------------------------------------------------------------
// Frames in buffers

// A frame inside a buffer of exactly the bytes the geometry spans plus
// `guardAfter`, so that AddressSanitizer sees any access beyond the end and
// the bytes before `start`, between rows and after the frame are guards.
struct Frame {
    FrameGeometry g;
    std::vector<uint8_t> bytes;

    uint8_t* Pixel(int row, int col)
    {
        return bytes.data() + g.start + static_cast<ptrdiff_t>(row) * g.stride + 2 * col;
    }
    const uint8_t* Pixel(int row, int col) const
    {
        return bytes.data() + g.start + static_cast<ptrdiff_t>(row) * g.stride + 2 * col;
    }
    bool InFrame(size_t offset) const
    {
        if (offset < static_cast<size_t>(g.start)) {
            return false;
        }
        const size_t rel = offset - g.start;
        const size_t row = rel / g.stride;
        return row < static_cast<size_t>(g.height) && rel % g.stride < 2u * g.width;
    }
};

Frame MakeFrame(int width, int height, int strideExtra, int start, int guardAfter, uint8_t fill = kFill)
{
    Frame f;
    f.g.width = width;
    f.g.height = height;
    f.g.stride = 2 * width + strideExtra;
    f.g.start = start;
    const size_t span = height > 0 ? static_cast<size_t>(height - 1) * f.g.stride + 2 * width : 0;
    f.bytes.assign(start + span + guardAfter, fill);
    return f;
}

void FillRandom(Frame& f, std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (int r = 0; r < f.g.height; ++r) {
        for (int c = 0; c < 2 * f.g.width; ++c) {
            f.Pixel(r, 0)[c] = static_cast<uint8_t>(byte(rng));
        }
    }
}

// Exchanges the two bytes of every pixel word: YUY2 <-> UYVY.
void SwapWords(Frame& f)
{
    for (int r = 0; r < f.g.height; ++r) {
        for (int c = 0; c < f.g.width; ++c) {
            std::swap(f.Pixel(r, c)[0], f.Pixel(r, c)[1]);
        }
    }
}

bool Turned(int rotation)
{
    return rotation == 1 || rotation == 3;
}

// An output frame of the size a turn of `in` needs, plus extras.
Frame MakeOutputFor(const FrameGeometry& in, int rotation, int extraW = 0, int extraH = 0, int strideExtra = 0,
                    int start = 0, int guardAfter = 0)
{
    const int w = (Turned(rotation) ? in.height : in.width) + extraW;
    const int h = (Turned(rotation) ? in.width : in.height) + extraH;
    return MakeFrame(w, h, strideExtra, start, guardAfter);
}

//--------------------------------------------------------------------------
// The walk as defined, one 2 x 2 block at a time. Blocks that would reach
// past an odd last row or column, or whose turned place does not fit the
// output, are left out.

void ReferenceWalk(PixelFormat format, const FilterSettings& s, const LevelTables& t, const Frame& in, Frame& out)
{
    const int rotation = s.rotation;
    if (rotation > 3) {
        return;
    }
    const bool tablePath = s.twoColour || s.negative || s.threshold;
    const int lumaOff = format == PixelFormat::YUY2 ? 0 : 1;
    const int chromaOff = 1 - lumaOff;
    const int W = out.g.width;
    const int H = out.g.height;
    struct Px {
        int row, col;
    };
    // Chroma source (index into TL, TR, BL, BR) for each place, copy path.
    const int chromaFrom[4][4] = {{0, 1, 2, 3}, {0, 0, 3, 3}, {1, 0, 3, 2}, {1, 1, 2, 2}};

    for (int r = 0; r + 1 < in.g.height; r += 2) {
        for (int c = 0; c + 1 < in.g.width; c += 2) {
            const Px src[4] = {{r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
            Px dst[4];
            switch (rotation) {
            case 0:
                dst[0] = {r, c}, dst[1] = {r, c + 1}, dst[2] = {r + 1, c}, dst[3] = {r + 1, c + 1};
                break;
            case 1:
                dst[0] = {H - 1 - c, r}, dst[1] = {H - 2 - c, r};
                dst[2] = {H - 1 - c, r + 1}, dst[3] = {H - 2 - c, r + 1};
                break;
            case 2:
                dst[0] = {H - 1 - r, W - 1 - c}, dst[1] = {H - 1 - r, W - 2 - c};
                dst[2] = {H - 2 - r, W - 1 - c}, dst[3] = {H - 2 - r, W - 2 - c};
                break;
            default:
                dst[0] = {c, W - 1 - r}, dst[1] = {c + 1, W - 1 - r};
                dst[2] = {c, W - 2 - r}, dst[3] = {c + 1, W - 2 - r};
                break;
            }
            bool fits = true;
            for (const Px& p : dst) {
                fits = fits && p.row >= 0 && p.row < H && p.col >= 0 && p.col < W;
            }
            if (!fits) {
                continue;
            }
            for (int p = 0; p < 4; ++p) {
                const uint8_t* from = in.Pixel(src[p].row, src[p].col);
                uint8_t* to = out.Pixel(dst[p].row, dst[p].col);
                const uint8_t y = from[lumaOff];
                if (tablePath) {
                    to[lumaOff] = t.LY[y];
                    to[chromaOff] = dst[p].col % 2 == 0 ? t.LU[y] : t.LV[y];
                } else {
                    const Px& cs = src[chromaFrom[rotation][p]];
                    to[lumaOff] = y;
                    to[chromaOff] = in.Pixel(cs.row, cs.col)[chromaOff];
                }
            }
        }
    }
}

// Describes the first difference of two buffers, or returns "".
std::string FirstDifference(const Frame& expected, const std::vector<uint8_t>& actual)
{
    if (expected.bytes.size() != actual.size()) {
        return "sizes differ";
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (expected.bytes[i] != actual[i]) {
            std::string where = "outside the frame";
            if (expected.InFrame(i)) {
                const size_t rel = i - expected.g.start;
                where = "row " + std::to_string(rel / expected.g.stride) + " col " +
                        std::to_string(rel % expected.g.stride / 2) + " byte " + std::to_string(rel % 2);
            }
            return "offset " + std::to_string(i) + " (" + where + "): expected " + std::to_string(expected.bytes[i]) +
                   ", got " + std::to_string(actual[i]);
        }
    }
    return "";
}

std::string Describe(PixelFormat format, const FilterSettings& s, const FrameGeometry& in, const FrameGeometry& out)
{
    auto geo = [](const FrameGeometry& g) {
        return std::to_string(g.width) + "x" + std::to_string(g.height) + " stride " + std::to_string(g.stride) +
               " start " + std::to_string(g.start);
    };
    return std::string(format == PixelFormat::YUY2 ? "YUY2" : "UYVY") + " rotation " + std::to_string(s.rotation) +
           (s.negative ? " negative" : "") + (s.twoColour ? " twoColour" : "") + (s.threshold ? " threshold" : "") +
           " in " + geo(in) + " out " + geo(out);
}

// Runs TransformFrame and the reference walk on copies of `out` and expects
// identical buffers, guards included.
void ExpectSameAsReference(PixelFormat format, const FilterSettings& s, const Frame& in, const Frame& out)
{
    const auto t = BuildTables(s);
    Frame expected = out;
    ReferenceWalk(format, s, *t, in, expected);
    std::vector<uint8_t> actual = out.bytes;
    TransformFrame(format, s, *t, in.g, out.g, in.bytes.data(), actual.data());
    const std::string diff = FirstDifference(expected, actual);
    EXPECT_EQ(diff, "") << Describe(format, s, in.g, out.g);
}

FilterSettings WithRotation(int rotation)
{
    FilterSettings s;
    s.rotation = static_cast<uint8_t>(rotation);
    return s;
}

FilterSettings NegativeWithRotation(int rotation)
{
    FilterSettings s = WithRotation(rotation);
    s.negative = 1;
    return s;
}

constexpr PixelFormat kFormats[] = {PixelFormat::YUY2, PixelFormat::UYVY};

//--------------------------------------------------------------------------
// Examples

TEST(TransformFrame, NaturalUprightFrameIsCopiedWordForWord)
{
    std::mt19937 rng(1);
    for (PixelFormat format : kFormats) {
        Frame in = MakeFrame(64, 48, 6, 3, 0);
        FillRandom(in, rng);
        Frame out = MakeFrame(64, 48, 6, 3, 0, 0);
        const auto t = BuildTables(FilterSettings{});
        TransformFrame(format, FilterSettings{}, *t, in.g, out.g, in.bytes.data(), out.bytes.data());
        for (size_t i = 0; i < in.bytes.size(); ++i) {
            ASSERT_EQ(out.bytes[i], in.InFrame(i) ? in.bytes[i] : 0) << i;
        }
    }
}

TEST(TransformFrame, HalfTurnMovesTheFirstPairToTheEndReversed)
{
    Frame in = MakeFrame(8, 4, 0, 0, 0, 0);
    const uint8_t firstPair[4] = {10, 20, 30, 40};
    std::memcpy(in.Pixel(0, 0), firstPair, 4);
    Frame out = MakeOutputFor(in.g, 2);
    const auto t = BuildTables(WithRotation(2));
    TransformFrame(PixelFormat::YUY2, WithRotation(2), *t, in.g, out.g, in.bytes.data(), out.bytes.data());
    const uint8_t* end = out.Pixel(3, 6);
    EXPECT_EQ(std::vector<uint8_t>(end, end + 4), (std::vector<uint8_t>{30, 20, 10, 40}));
}

// Each pixel gets its own luma; its row and column in the lumas below.
uint8_t LumaAt(int row, int col)
{
    return static_cast<uint8_t>(row * 16 + col);
}

TEST(TransformFrame, QuarterTurnsSwapTheSidesAndMoveTheCorners)
{
    struct Case {
        const char* name;
        int rotation;
        int srcRow, srcCol;  // in the 6 x 4 input (4 rows)
        int dstRow, dstCol;  // in the 4 x 6 output (6 rows)
    };
    const Case cases[] = {
        {"anticlockwise: top-right becomes top-left", 1, 0, 5, 0, 0},
        {"anticlockwise: top-left becomes bottom-left", 1, 0, 0, 5, 0},
        {"anticlockwise: bottom-left becomes bottom-right", 1, 3, 0, 5, 3},
        {"clockwise: top-left becomes top-right", 3, 0, 0, 0, 3},
        {"clockwise: bottom-left becomes top-left", 3, 3, 0, 0, 0},
        {"clockwise: top-right becomes bottom-right", 3, 0, 5, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool table : {false, true}) {
            SCOPED_TRACE(table ? "table path" : "copy path");
            Frame in = MakeFrame(6, 4, 0, 0, 0);
            for (int r = 0; r < 4; ++r) {
                for (int col = 0; col < 6; ++col) {
                    in.Pixel(r, col)[0] = LumaAt(r, col);
                }
            }
            const FilterSettings s = table ? NegativeWithRotation(c.rotation) : WithRotation(c.rotation);
            const auto t = BuildTables(s);
            Frame out = MakeOutputFor(in.g, c.rotation);
            ASSERT_EQ(out.g.width, 4);
            ASSERT_EQ(out.g.height, 6);
            TransformFrame(PixelFormat::YUY2, s, *t, in.g, out.g, in.bytes.data(), out.bytes.data());
            const uint8_t luma = LumaAt(c.srcRow, c.srcCol);
            EXPECT_EQ(out.Pixel(c.dstRow, c.dstCol)[0], table ? t->LY[luma] : luma);
        }
    }
}

// After a quarter turn each output pair is built from two source rows: U
// from the upper and V from the lower one anticlockwise, the other way
// round clockwise.
TEST(TransformFrame, QuarterTurnsPairChromaAcrossRows)
{
    // One 2 x 2 block: top pair (Y 1, U 2, Y 3, V 4), bottom (5, 6, 7, 8).
    Frame in = MakeFrame(2, 2, 0, 0, 0);
    const uint8_t top[4] = {1, 2, 3, 4};
    const uint8_t bottom[4] = {5, 6, 7, 8};
    std::memcpy(in.Pixel(0, 0), top, 4);
    std::memcpy(in.Pixel(1, 0), bottom, 4);
    struct Case {
        int rotation;
        std::vector<uint8_t> row0, row1;
    };
    // clang-format off
    const Case cases[] = {
        {0, {1, 2, 3, 4}, {5, 6, 7, 8}},
        {1, {3, 2, 7, 8}, {1, 2, 5, 8}},
        {2, {7, 6, 5, 8}, {3, 2, 1, 4}},
        {3, {5, 6, 1, 4}, {7, 6, 3, 4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        Frame out = MakeOutputFor(in.g, c.rotation);
        const auto t = BuildTables(WithRotation(c.rotation));
        TransformFrame(PixelFormat::YUY2, WithRotation(c.rotation), *t, in.g, out.g, in.bytes.data(), out.bytes.data());
        EXPECT_EQ(std::vector<uint8_t>(out.Pixel(0, 0), out.Pixel(0, 0) + 4), c.row0);
        EXPECT_EQ(std::vector<uint8_t>(out.Pixel(1, 0), out.Pixel(1, 0) + 4), c.row1);
    }
}

TEST(TransformFrame, RotationAboveThreeWritesNothing)
{
    std::mt19937 rng(2);
    for (int rotation : {4, 5, 255}) {
        for (bool table : {false, true}) {
            SCOPED_TRACE("rotation " + std::to_string(rotation) + (table ? " table" : " copy"));
            Frame in = MakeFrame(16, 8, 0, 0, 0);
            FillRandom(in, rng);
            Frame out = MakeFrame(16, 16, 0, 0, 0);
            const FilterSettings s = table ? NegativeWithRotation(rotation) : WithRotation(rotation);
            const auto t = BuildTables(s);
            TransformFrame(PixelFormat::YUY2, s, *t, in.g, out.g, in.bytes.data(), out.bytes.data());
            EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), kFill));
        }
    }
}

TEST(TransformFrame, UyvyGivesTheSamePicturesAsYuy2)
{
    std::mt19937 rng(3);
    for (int rotation = 0; rotation < 4; ++rotation) {
        for (bool table : {false, true}) {
            SCOPED_TRACE("rotation " + std::to_string(rotation) + (table ? " table" : " copy"));
            Frame yuy2In = MakeFrame(38, 22, 2, 1, 0);
            FillRandom(yuy2In, rng);
            Frame uyvyIn = yuy2In;
            SwapWords(uyvyIn);
            FilterSettings s = table ? NegativeWithRotation(rotation) : WithRotation(rotation);
            s.twoColour = table ? 1 : 0;
            s.lowColour[0] = 41, s.lowColour[1] = 240, s.lowColour[2] = 110;
            const auto t = BuildTables(s);
            Frame yuy2Out = MakeOutputFor(yuy2In.g, rotation, 0, 0, 4, 2, 3);
            Frame uyvyOut = yuy2Out;
            TransformFrame(PixelFormat::YUY2, s, *t, yuy2In.g, yuy2Out.g, yuy2In.bytes.data(), yuy2Out.bytes.data());
            TransformFrame(PixelFormat::UYVY, s, *t, uyvyIn.g, uyvyOut.g, uyvyIn.bytes.data(), uyvyOut.bytes.data());
            SwapWords(uyvyOut);
            EXPECT_EQ(uyvyOut.bytes, yuy2Out.bytes);
        }
    }
}

//--------------------------------------------------------------------------
// Odd frames and the bytes around a frame

// Frames with an odd width or height: the unpaired last column or row is
// left out, and no byte outside the output frame changes (the input buffers
// end exactly at the frame, so AddressSanitizer sees reads beyond it).
TEST(TransformFrame, OddFramesStayInsideTheirBuffers)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{5, 4}, {4, 5}, {5, 5}, {1, 1}, {1, 6}, {7, 1}, {3, 2}, {65, 33}};
    std::mt19937 rng(4);
    for (const Case& c : cases) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            for (bool table : {false, true}) {
                for (PixelFormat format : kFormats) {
                    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " rotation " +
                                 std::to_string(rotation) + (table ? " table" : " copy"));
                    Frame in = MakeFrame(c.width, c.height, 0, 0, 0);
                    FillRandom(in, rng);
                    Frame out = MakeOutputFor(in.g, rotation, 0, 0, 3, 5, 7);
                    const FilterSettings s = table ? NegativeWithRotation(rotation) : WithRotation(rotation);
                    ExpectSameAsReference(format, s, in, out);

                    const auto t = BuildTables(s);
                    TransformFrame(format, s, *t, in.g, out.g, in.bytes.data(), out.bytes.data());
                    for (size_t i = 0; i < out.bytes.size(); ++i) {
                        if (!out.InFrame(i)) {
                            ASSERT_EQ(out.bytes[i], kFill) << "offset " << i;
                        }
                    }
                }
            }
        }
    }
}

// An output larger than the turned input keeps its extra pixels; one
// smaller than it gets only the blocks that fit.
TEST(TransformFrame, OutputOfAnotherSizeGetsOnlyTheBlocksThatFit)
{
    struct Case {
        int extraW, extraH;
    };
    const Case cases[] = {{2, 0}, {0, 2}, {4, 6}, {1, 1}, {-2, 0}, {0, -2}, {-3, -1}, {-19, -19}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            for (bool table : {false, true}) {
                SCOPED_TRACE("extra " + std::to_string(c.extraW) + "," + std::to_string(c.extraH));
                Frame in = MakeFrame(36, 20, 0, 0, 0);
                FillRandom(in, rng);
                Frame out = MakeOutputFor(in.g, rotation, c.extraW, c.extraH, 1, 2, 3);
                const FilterSettings s = table ? NegativeWithRotation(rotation) : WithRotation(rotation);
                ExpectSameAsReference(PixelFormat::YUY2, s, in, out);
            }
        }
    }
}

//--------------------------------------------------------------------------
// Turning back

// Lumas of a frame, row by row.
std::vector<uint8_t> Lumas(const Frame& f, PixelFormat format)
{
    std::vector<uint8_t> v;
    const int off = format == PixelFormat::YUY2 ? 0 : 1;
    for (int r = 0; r < f.g.height; ++r) {
        for (int c = 0; c < f.g.width; ++c) {
            v.push_back(f.Pixel(r, c)[off]);
        }
    }
    return v;
}

Frame Turn(PixelFormat format, const Frame& in, int rotation)
{
    Frame out = MakeOutputFor(in.g, rotation, 0, 0, 2, 1, 0);
    const FilterSettings s = WithRotation(rotation);
    const auto t = BuildTables(s);
    TransformFrame(format, s, *t, in.g, out.g, in.bytes.data(), out.bytes.data());
    return out;
}

// The natural picture turned all the way round comes back: all of it after
// two half turns (a half turn keeps each pair's chroma), its lumas after
// four quarter turns (a quarter turn pairs chroma across rows).
TEST(TransformFrame, TurningAllTheWayRoundGivesTheInputBack)
{
    struct Case {
        const char* name;
        int rotation;
        int turns;
        bool wholeFrame;
    };
    const Case cases[] = {
        {"two half turns", 2, 2, true},
        {"four quarter turns anticlockwise", 1, 4, false},
        {"four quarter turns clockwise", 3, 4, false},
    };
    std::mt19937 rng(6);
    for (const Case& c : cases) {
        for (PixelFormat format : kFormats) {
            for (auto size : {std::pair{96, 64}, std::pair{70, 34}, std::pair{2, 130}}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.first) + "x" +
                             std::to_string(size.second));
                Frame in = MakeFrame(size.first, size.second, 2, 1, 0);
                FillRandom(in, rng);
                Frame f = in;
                for (int i = 0; i < c.turns; ++i) {
                    f = Turn(format, f, c.rotation);
                }
                if (c.wholeFrame) {
                    EXPECT_EQ(f.bytes, in.bytes);
                } else {
                    EXPECT_EQ(Lumas(f, format), Lumas(in, format));
                }
            }
        }
    }
}

//--------------------------------------------------------------------------
// Against the reference walk

FilterSettings RandomSettings(std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255);
    auto flag = [&] {
        // Any non-zero value counts as set.
        static const int32_t values[] = {0, 0, 1, -1, 7};
        return values[byte(rng) % 5];
    };
    FilterSettings s;
    if (byte(rng) % 3 != 0) {
        do {
            s.negative = flag();
            s.twoColour = flag();
            s.threshold = flag();
        } while (!s.negative && !s.twoColour && !s.threshold);
    }
    for (int k = 0; k < 3; ++k) {
        s.lowColour[k] = static_cast<uint8_t>(byte(rng));
        s.highColour[k] = static_cast<uint8_t>(byte(rng));
    }
    s.thresholdLow = static_cast<uint8_t>(byte(rng));
    s.thresholdHigh = static_cast<uint8_t>(byte(rng));
    s.rotation = static_cast<uint8_t>(byte(rng) % 4);
    return s;
}

// Random frames, geometries, settings, rotations and formats: sizes from
// one pixel to a few 32 x 32 tiles, even and odd sides, strides and starts,
// outputs of the turned size and of other sizes.
TEST(TransformFrame, RandomFramesMatchTheReferenceWalk)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> small(0, 7);
    std::uniform_int_distribution<int> side(1, 80);
    std::uniform_int_distribution<int> bigSide(81, 260);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int run = 0; run < 600; ++run) {
        const bool even = percent(rng) < 50;
        int w = percent(rng) < 20 ? bigSide(rng) : side(rng);
        int h = percent(rng) < 20 ? bigSide(rng) : side(rng);
        if (even) {
            w = (w + 1) & ~1;
            h = (h + 1) & ~1;
        }
        const FilterSettings s = RandomSettings(rng);
        const PixelFormat format = kFormats[run % 2];
        const int inStrideExtra = even && percent(rng) < 50 ? 0 : small(rng);
        Frame in = MakeFrame(w, h, inStrideExtra, small(rng), 0);
        FillRandom(in, rng);
        int extraW = 0;
        int extraH = 0;
        if (percent(rng) < 30) {
            extraW = small(rng) - 2;
            extraH = small(rng) - 2;
        }
        const int outStrideExtra = even && percent(rng) < 50 ? 0 : small(rng);
        Frame out = MakeOutputFor(in.g, s.rotation, extraW, extraH, outStrideExtra, small(rng), small(rng));
        if (out.g.width <= 0 || out.g.height <= 0) {
            continue;
        }
        SCOPED_TRACE("run " + std::to_string(run));
        ExpectSameAsReference(format, s, in, out);
        if (HasFailure()) {
            break;
        }
    }
}

// Frames of camera sizes, every rotation, path and format.
TEST(TransformFrame, CameraSizedFramesMatchTheReferenceWalk)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{640, 480}, {720, 576}, {352, 288}, {638, 478}};
    std::mt19937 rng(8);
    for (const Case& c : cases) {
        Frame in = MakeFrame(c.width, c.height, 0, 0, 0);
        FillRandom(in, rng);
        for (int rotation = 0; rotation < 4; ++rotation) {
            for (bool table : {false, true}) {
                for (PixelFormat format : kFormats) {
                    FilterSettings s = WithRotation(rotation);
                    if (table) {
                        s.twoColour = 1;
                        s.threshold = 1;
                        s.lowColour[0] = 41, s.lowColour[1] = 240, s.lowColour[2] = 110;
                        s.highColour[0] = 210, s.highColour[1] = 16, s.highColour[2] = 146;
                    }
                    ExpectSameAsReference(format, s, in, MakeOutputFor(in.g, rotation));
                }
            }
        }
    }
}

}  // namespace
