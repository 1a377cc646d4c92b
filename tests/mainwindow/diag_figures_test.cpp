/*
 * Runs a table of reading pairs through FiguresBetween and checks the derived frame rate and time
 * per frame, including pairs that yield no figures.
 */
#include "mainwindow/diag_figures.h"

#include <gtest/gtest.h>

namespace {

struct FiguresCase {
    const char* what;
    DiagReading earlier;
    DiagReading later;
    bool hasFrames;
    double framesPerSecond;
    double msPerFrame;
};

// Readings hold frame count, processing time (10,000 units per ms) and clock in ms. In the wrap
// row 0x10 - 0xFFFFFFF0 is 32 modulo 2^32, and 320,000 / 32 gives 1 ms.
const FiguresCase kCases[] = {
    {"30 frames in a second, 1.5 ms each", {100, 5'000'000, 10'000}, {130, 5'450'000, 11'000}, true, 30.0, 1.5},
    {"15 frames in half a second", {0, 0, 500}, {15, 150'000, 1000}, true, 30.0, 1.0},
    {"the frame counter wraps", {0xFFFFFFF0u, 0, 0}, {0x10u, 320'000, 1000}, true, 32.0, 1.0},
    {"no frame between the readings", {42, 9'000, 1000}, {42, 9'000, 1500}, false, 0, 0},
    {"two readings at the same moment", {1, 0, 1000}, {2, 10'000, 1000}, false, 0, 0},
    {"a clock that went back", {1, 0, 2000}, {5, 10'000, 1000}, false, 0, 0},
    {"processing time that went back (another filter)", {1, 50'000, 0}, {5, 10'000, 1000}, false, 0, 0},
};

TEST(DiagFigures, FromTwoReadings)
{
    for (const FiguresCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const DiagFigures f = FiguresBetween(c.earlier, c.later);
        EXPECT_EQ(f.hasFrames, c.hasFrames);
        // Checked even when hasFrames is false, so both figures must then be zero.
        EXPECT_NEAR(f.framesPerSecond, c.framesPerSecond, 1e-9);
        EXPECT_NEAR(f.msPerFrame, c.msPerFrame, 1e-9);
    }
}

}  // namespace
