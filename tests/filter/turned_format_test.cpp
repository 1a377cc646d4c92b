// The output placement offered for a turned picture, and whether a frame
// holds a turned one.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "filter/turned_format.h"

namespace {

// Rectangles compare as text, which also names them in a failure.
std::string Text(const TargetRect& r)
{
    // Gives a failure both rectangles in full. {8, 0, 712, 576} reads "(8, 0, 712, 576)", so a
    // swapped pair of edges shows at once.
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// A quarter turn swaps width with height and, in a rectangle that isn't empty, left with top and
// right with bottom. The off-centre part {2, 4, 34, 20} of a 64 x 48 picture thus becomes {4, 2,
// 20, 34} of a 48 x 64 one.
TEST(OfferedPlacement, AQuarterTurnTurnsTheBitmapAndTheRectanglesWithThePicture)
{
    // Value initialisation makes every edge 0, so the rectangle has no area. Each rectangle is
    // judged by itself: an empty source stays empty while a filled target next to it is turned.
    constexpr TargetRect kEmpty{};
    constexpr TargetRect kWhole{0, 0, 720, 576};
    constexpr TargetRect kTurnedWhole{0, 0, 576, 720};
    struct Case {
        const char* name;
        PicturePlacement input;
        // The expected sizes are positive even where the input height is negative for top-down
        // rows: 720 x -576 becomes 576 x 720. The most negative height has no positive counterpart
        // in 32 bits, so the width expected for it is the largest int32_t.
        int32_t width, height;
        // {5, 5, 5, 9} has equal left and right edges and so no width. It must come back
        // untouched; exchanging its edges would give {5, 5, 9, 5}.
        TargetRect source, target;
    };
    // clang-format off
    const Case cases[] = {
        {"empty rectangles", {720, 576, kEmpty, kEmpty}, 576, 720, kEmpty, kEmpty},
        {"whole picture in both", {720, 576, kWhole, kWhole}, 576, 720, kTurnedWhole, kTurnedWhole},
        {"whole picture in the target only", {720, 576, kEmpty, kWhole}, 576, 720, kEmpty, kTurnedWhole},
        {"whole picture in the source only", {720, 576, kWhole, kEmpty}, 576, 720, kTurnedWhole, kEmpty},
        {"top-down rows", {720, -576, kEmpty, kEmpty}, 576, 720, kEmpty, kEmpty},
        {"top-down rows, whole picture", {720, -576, kWhole, kWhole}, 576, 720, kTurnedWhole, kTurnedWhole},
        {"centred columns", {720, 576, {8, 0, 712, 576}, {8, 0, 712, 576}}, 576, 720, {0, 8, 576, 712}, {0, 8, 576, 712}},
        {"centred rows", {640, 480, {0, 60, 640, 420}, {0, 60, 640, 420}}, 480, 640, {60, 0, 420, 640}, {60, 0, 420, 640}},
        {"off-centre part", {64, 48, {2, 4, 34, 20}, {2, 4, 34, 20}}, 48, 64, {4, 2, 20, 34}, {4, 2, 20, 34}},
        {"empty rectangle with values kept as it came", {64, 48, {5, 5, 5, 9}, kEmpty}, 48, 64, {5, 5, 5, 9}, kEmpty},
        {"odd sizes", {721, 575, kEmpty, {0, 0, 721, 575}}, 575, 721, kEmpty, {0, 0, 575, 721}},
        {"most negative height", {64, std::numeric_limits<int32_t>::min(), kEmpty, kEmpty},
         std::numeric_limits<int32_t>::max(), 64, kEmpty, kEmpty},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both directions share one expectation, because edges are exchanged and never mirrored. A
        // placement that told clockwise from anticlockwise would fail the off-centre case.
        for (uint8_t rotation : {uint8_t{1}, uint8_t{3}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", rotation " << int(rotation));
            const PicturePlacement turned = OfferedPlacement(c.input, rotation);
            EXPECT_EQ(turned.width, c.width);
            EXPECT_EQ(turned.height, c.height);
            EXPECT_EQ(Text(turned.source), Text(c.source));
            EXPECT_EQ(Text(turned.target), Text(c.target));
        }
    }
}

// With these rotations the height keeps its sign too: -576 stays -576, where a quarter turn would
// make it a width of 576.
TEST(OfferedPlacement, UprightHalfTurnedAndUnknownRotationsKeepTheInputsPlacement)
{
    const PicturePlacement inputs[] = {
        {720, 576, {}, {}},
        {720, -576, {0, 0, 720, 576}, {0, 0, 720, 576}},
        {64, 48, {2, 4, 34, 20}, {}},
    };
    for (const PicturePlacement& input : inputs) {
        // 4 and 255 lie beyond the four known turns and must act like 0, not be reduced to a turn
        // by their low bits: 255 & 3 would be 3, a quarter turn.
        for (uint8_t rotation : {uint8_t{0}, uint8_t{2}, uint8_t{4}, uint8_t{255}}) {
            SCOPED_TRACE(testing::Message() << input.width << " x " << input.height << ", rotation " << int(rotation));
            const PicturePlacement offered = OfferedPlacement(input, rotation);
            EXPECT_EQ(offered.width, input.width);
            EXPECT_EQ(offered.height, input.height);
            EXPECT_EQ(Text(offered.source), Text(input.source));
            EXPECT_EQ(Text(offered.target), Text(input.target));
        }
    }
}

TEST(HoldsTurnedFrame, TheOutputMustBeAtLeastAsLargeAsTheTurnedFrame)
{
    struct Case {
        const char* name;
        // The geometries list width, height, stride and start; 128 is the stride of 64 pixels at
        // two bytes each.
        FrameGeometry in, out;
        uint8_t rotation;
        bool holds;
    };
    // clang-format off
    const Case cases[] = {
        {"upright, same size", {64, 48, 128, 0}, {64, 48, 128, 0}, 0, true},
        {"upright, longer rows", {64, 48, 128, 0}, {64, 48, 256, 0}, 0, true},
        {"upright, larger frame", {64, 48, 128, 0}, {128, 96, 256, 0}, 0, true},
        {"upright, one column short", {64, 48, 128, 0}, {62, 48, 124, 0}, 0, false},
        {"upright, one row short", {64, 48, 128, 0}, {64, 47, 128, 0}, 0, false},
        {"upright into the turned frame", {64, 48, 128, 0}, {48, 64, 96, 0}, 0, false},
        {"half turn, same size", {64, 48, 128, 0}, {64, 48, 128, 0}, 2, true},
        {"half turn into the turned frame", {64, 48, 128, 0}, {48, 64, 96, 0}, 2, false},
        {"quarter turn, turned frame", {64, 48, 128, 0}, {48, 64, 96, 0}, 1, true},
        {"three-quarter turn, turned frame", {64, 48, 128, 0}, {48, 64, 96, 0}, 3, true},
        {"quarter turn, upright frame", {64, 48, 128, 0}, {64, 48, 128, 0}, 1, false},
        {"three-quarter turn, upright frame", {64, 48, 128, 0}, {64, 48, 128, 0}, 3, false},
        {"quarter turn, larger frame", {64, 48, 128, 0}, {64, 64, 128, 0}, 1, true},
        {"unknown rotation counts as upright", {64, 48, 128, 0}, {64, 48, 128, 0}, 7, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input sides are exchanged for rotations 1 and 3 before the comparison, and both
        // sides must fit. 64 x 48 turned needs 48 columns and 64 rows: a 64 x 64 output holds it,
        // a 64 x 48 one is 16 rows short.
        EXPECT_EQ(HoldsTurnedFrame(c.in, c.out, c.rotation), c.holds);
    }
}

}  // namespace
