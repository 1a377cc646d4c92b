/*
 * Checks that a 16-bit time survives being shown as a pattern of two-coloured cells and read back
 * from their colours. The first tests stay with the cells: EncodeStamp makes them, Colours paints
 * them in a chosen pair, and DecodeStamp returns the time or nothing. The last test goes through
 * real pixels: PaintStamp draws into a packed frame, TransformFrame turns it, and one luma sample
 * from the centre of each cell goes to the same decoder.
 */
#include "sim/latency_stamp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "filter/transform.h"

namespace {

// Black and white at the ends of limited-range video, 16 and 235 in each channel, not at 0 and
// 255.
constexpr uint32_t kBlack = 0x101010;
constexpr uint32_t kWhite = 0xEBEBEB;

// A set cell takes the bright colour. Swapping the two arguments therefore gives the negative of
// the same stamp.
std::array<uint32_t, kStampCells> Colours(const StampCells& cells, uint32_t dark, uint32_t bright)
{
    std::array<uint32_t, kStampCells> colours{};
    for (int i = 0; i < kStampCells; ++i)
        colours[size_t(i)] = cells[size_t(i)] ? bright : dark;
    return colours;
}

TEST(LatencyStamp, ReadsBackInEveryColourPairAndPolarity)
{
    // DecodeStamp is not told which pair was used, so it has to work out polarity and threshold
    // from the colours alone. In the negative pair the colour passed as "bright" is the darker
    // one.
    const struct {
        const char* what;
        uint32_t dark;
        uint32_t bright;
    } pairs[] = {
        {"black and white", kBlack, kWhite},
        {"negative", kWhite, kBlack},
        {"blue on yellow", 0x2020C0, 0xE0E020},
        {"red and green of like brightness", 0xC02020, 0x20A020},
        {"a grey threshold band, low contrast", 0x606060, 0x9A9A9A},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.what);
        // The values cover no bits, the lowest bit alone, the highest bit alone, a mixture and all
        // bits set.
        for (const uint16_t ms : {uint16_t{0}, uint16_t{1}, uint16_t{0x8000}, uint16_t{12345}, uint16_t{0xFFFF}}) {
            EXPECT_EQ(DecodeStamp(Colours(EncodeStamp(ms), pair.dark, pair.bright)), ms);
        }
    }
}

TEST(LatencyStamp, RefusesWhatIsNoStamp)
{
    const StampCells cells = EncodeStamp(4242);
    // Any one cell read wrong fails the check.
    for (int i = kStampReferenceCells; i < kStampCells; ++i) {
        SCOPED_TRACE(i);
        // Copied afresh from the good stamp in each round, so exactly one cell is wrong at a time.
        // The loop starts after the reference cells, which are not flipped here.
        StampCells wrong = cells;
        wrong[size_t(i)] = !wrong[size_t(i)];
        EXPECT_EQ(DecodeStamp(Colours(wrong, kBlack, kWhite)), std::nullopt);
    }
    std::array<uint32_t, kStampCells> flat{};
    flat.fill(0x808080);
    EXPECT_EQ(DecodeStamp(flat), std::nullopt) << "a plain area";
}

// A stamped frame, turned by the filter's own transform, reads back at the
// points TurnedPoint gives for every turn and both packed formats.
TEST(LatencyStamp, ReadsBackFromAPaintedFrameInEveryTurn)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    constexpr uint16_t kTime = 0xBEEF;
    // Static storage keeps the tables off the stack. Their contents are rebuilt for each rotation,
    // before the transform uses them.
    static LevelTables tables;
    for (const PixelFormat format : {PixelFormat::YUY2, PixelFormat::UYVY}) {
        const bool lumaFirst = format == PixelFormat::YUY2;
        // 128 in every byte is mid grey with neutral chroma, so the surroundings of the stamp
        // carry no colour.
        std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 2, 128);
        PaintStamp(kTime, frame.data(), kWidth, kHeight, kWidth * 2, lumaFirst);
        for (int rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(::testing::Message() << (lumaFirst ? "YUY2" : "UYVY") << " rotation " << rotation);
            FilterSettings settings;
            settings.rotation = static_cast<uint8_t>(rotation);
            BuildLevelTables(settings, tables);
            // A quarter turn swaps width and height, so the output is 480 by 640 with rows of 960
            // bytes. The total stays 614,400 bytes, which is why the output buffer can take its
            // size from the input.
            const bool turned = rotation == 1 || rotation == 3;
            const int outW = turned ? kHeight : kWidth;
            const int outH = turned ? kWidth : kHeight;
            std::vector<uint8_t> out(frame.size());
            TransformFrame(format, settings, tables, FrameGeometry{kWidth, kHeight, kWidth * 2, 0},
                           FrameGeometry{outW, outH, outW * 2, 0}, frame.data(), out.data());
            std::array<uint32_t, kStampCells> colours{};
            for (int cell = 0; cell < kStampCells; ++cell) {
                const StampPoint p = TurnedPoint(StampCellCentre(cell), rotation);
                // The points are fractions of the turned frame and are scaled to its own size:
                // 0.25 across is pixel 120 when the width is 480.
                const int x = static_cast<int>(p.x * outW);
                const int y = static_cast<int>(p.y * outH);
                const uint8_t luma = out[(size_t(y) * outW + x) * 2 + (lumaFirst ? 0 : 1)];
                // Multiplying by 0x010101 repeats the luma in all three channels, so 0x80 becomes
                // the grey 0x808080.
                colours[size_t(cell)] = uint32_t{luma} * 0x010101;
            }
            EXPECT_EQ(DecodeStamp(colours), kTime);
            // Read upright, a turned frame has no stamp where it was.
            if (rotation != 0) {
                // Guards the check above: if the transform and TurnedPoint both ignored the
                // rotation, they would still agree with each other, but the stamp would then be
                // readable at its upright place.
                for (int cell = 0; cell < kStampCells; ++cell) {
                    const StampPoint p = StampCellCentre(cell);
                    const uint8_t luma =
                        out[(size_t(p.y * outH) * outW + size_t(p.x * outW)) * 2 + (lumaFirst ? 0 : 1)];
                    colours[size_t(cell)] = uint32_t{luma} * 0x010101;
                }
                EXPECT_EQ(DecodeStamp(colours), std::nullopt);
            }
        }
    }
}

}  // namespace
