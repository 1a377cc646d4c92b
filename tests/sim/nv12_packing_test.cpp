// NV12 and YUY2 into each other, as the NV12 stand-in camera and the NV12
// converter use them.
#include "sim/nv12_packing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A YUY2 frame whose bytes follow from their place; `chroma(row, x)` gives
// the chroma byte of the macropixel's byte `x` (1 for U, 3 for V).
template <class Chroma>
std::vector<uint8_t> MakeYuy2(int32_t width, int32_t height, int32_t stride, Chroma chroma)
{
    // The 0xEE filling stays in the bytes between the end of the picture and the end of the row.
    std::vector<uint8_t> frame(static_cast<size_t>(stride) * height, 0xEE);
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* p = frame.data() + static_cast<size_t>(row) * stride;
        for (int32_t x = 0; x < width; x += 2, p += 4) {
            // Neighbouring lumas differ by one and each row starts 7 higher, so a shifted or
            // swapped byte shows: row 1, x 2 holds 25 and 26.
            p[0] = static_cast<uint8_t>(16 + row * 7 + x);
            p[1] = chroma(row, x, 1);
            p[2] = static_cast<uint8_t>(17 + row * 7 + x);
            p[3] = chroma(row, x, 3);
        }
    }
    return frame;
}

// Packs to NV12 and back, then compares with values worked out here from the chroma formula, not
// with the output of either conversion. Both buffers start as 0xEE, so a write past the picture's
// width is noticed too.
TEST(Nv12Packing, LumaIsKeptAndEachChromaRowServesTwoRows)
{
    // Shared chroma must return unchanged, differing chroma as an average. The odd height leaves a
    // last row without a partner.
    const struct {
        const char* name;
        int32_t width, height;
        int32_t yuy2Stride, nv12Stride;
        bool pairsShareChroma;  // the two rows of each pair carry the same chroma
    } cases[] = {
        {"rows as long as the picture, shared chroma", 8, 4, 16, 8, true},
        {"longer rows on both sides", 6, 4, 20, 10, true},
        {"chroma that differs between the rows of a pair", 8, 4, 16, 8, false},
        {"an odd height", 4, 3, 8, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chroma = [&](int32_t row, int32_t x, int byte) {
            // Halving the row number gives rows 2 and 3 the same chroma. The largest value in the
            // table is 40 + 90 + 18 + 3 = 151, so the cast to a byte cuts nothing off.
            const int32_t pairRow = c.pairsShareChroma ? row / 2 : row;
            return static_cast<uint8_t>(40 + pairRow * 30 + x * 3 + byte);
        };
        const std::vector<uint8_t> yuy2 = MakeYuy2(c.width, c.height, c.yuy2Stride, chroma);
        std::vector<uint8_t> nv12(Nv12FrameBytes(c.nv12Stride, c.height), 0xEE);
        PackYuy2AsNv12(yuy2.data(), c.yuy2Stride, c.width, c.height, nv12.data(), c.nv12Stride);
        std::vector<uint8_t> back(yuy2.size(), 0xEE);
        UnpackNv12AsYuy2(nv12.data(), c.nv12Stride, c.width, c.height, back.data(), c.yuy2Stride);

        for (int32_t row = 0; row < c.height; ++row) {
            // The pair's chroma: the rounded average of its rows.
            const int32_t top = row - row % 2;
            // At height 3 the last row is its own partner: top and bottom are both 2, and the
            // average returns that row's chroma as it was.
            const int32_t bottom = top + 1 < c.height ? top + 1 : top;
            for (int32_t x = 0; x < c.width; x += 2) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", x " << x);
                const size_t at = static_cast<size_t>(row) * c.yuy2Stride + 2 * x;
                EXPECT_EQ(back[at], yuy2[at]) << "Y0";
                EXPECT_EQ(back[at + 2], yuy2[at + 2]) << "Y1";
                for (int byte : {1, 3}) {
                    // The sum is an int and cannot wrap at 255. With differing rows, U at x 0 is
                    // 41 in row 0 and 71 in row 1, so both rows must come back with 113 / 2 = 56.
                    const int expected = (chroma(top, x, byte) + chroma(bottom, x, byte) + 1) / 2;
                    EXPECT_EQ(back[at + byte], expected) << (byte == 1 ? "U" : "V");
                    if (c.pairsShareChroma) {
                        EXPECT_EQ(back[at + byte], yuy2[at + byte]) << "unchanged";
                    }
                }
            }
            // YUY2 takes two bytes a pixel, so at width 6 and stride 20 the bytes 12 to 19 of each
            // row must be untouched.
            for (int32_t padding = 2 * c.width; padding < c.yuy2Stride; ++padding)
                EXPECT_EQ(back[static_cast<size_t>(row) * c.yuy2Stride + padding], 0xEE) << "past the picture";
        }
        // NV12 has one chroma row for every two luma rows, rounded up: height 3 gives 3 + 2 = 5
        // rows to look at.
        for (int32_t row = 0; row < c.height + (c.height + 1) / 2; ++row)
            for (int32_t padding = c.width; padding < c.nv12Stride; ++padding)
                EXPECT_EQ(nv12[static_cast<size_t>(row) * c.nv12Stride + padding], 0xEE) << "past the picture";
    }
}

}  // namespace
