// Level tables: the reading modes and colour combinations as luma -> output
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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

// The members stand in the order of the lowColour and highColour arrays: index 0 is Y, 1 is U and
// 2 is V.
struct Yuv {
    uint8_t y, u, v;
};

// Studio-range colours: luma runs from 16 for black to 235 for white, and chroma 128 is neutral.
constexpr Yuv kBlack{16, 128, 128};
constexpr Yuv kWhite{235, 128, 128};
constexpr Yuv kRed{82, 90, 240};
constexpr Yuv kGreen{145, 54, 34};
constexpr Yuv kBlue{41, 240, 110};
constexpr Yuv kYellow{210, 16, 146};

// This helper and the two below take the settings by value and return the changed copy. They can
// therefore be nested, as in Negative(Threshold(plain, 40, 200)), and plain stays as it was for
// the next case.
FilterSettings Colours(FilterSettings s, Yuv low, Yuv high)
{
    s.twoColour = 1;
    s.lowColour[0] = low.y;
    s.lowColour[1] = low.u;
    s.lowColour[2] = low.v;
    s.highColour[0] = high.y;
    s.highColour[1] = high.u;
    s.highColour[2] = high.v;
    return s;
}

// The order of lo and hi is not checked, because lo above hi is an input under test too. With 200
// and 40 there is no ramp: lumas up to 199 give level 1 and lumas from 200 give 254.
FilterSettings Threshold(FilterSettings s, uint8_t lo, uint8_t hi)
{
    s.threshold = 1;
    s.thresholdLow = lo;
    s.thresholdHigh = hi;
    return s;
}

FilterSettings Negative(FilterSettings s)
{
    s.negative = 1;
    return s;
}

// Grey modes: output luma per source luma; chroma is always neutral.
TEST(LevelTables, GreyLevelsPerMode)
{
    struct Point {
        int luma;
        // Between the thresholds the levels run from 1 to 254 and fractions are dropped. With
        // 40..200, luma 120 lies halfway: 1 + 126.5 is 127.5, which gives 127. The negative ramp
        // counts down from 254, and 254 - 126.5 gives 127 as well, so a negative level is not
        // always 255 minus the positive one.
        int level;
    };
    struct Case {
        const char* name;
        FilterSettings settings;
        std::vector<Point> points;
    };
    // Default settings are the creation values: positive, without thresholds and grey.
    const FilterSettings plain;
    // clang-format off
    const Case cases[] = {
        {"creation values: levels clamped to 1..254", plain,
         {{0, 1}, {1, 1}, {2, 2}, {128, 128}, {254, 254}, {255, 254}}},
        {"negative", Negative(plain), {{0, 254}, {1, 254}, {2, 253}, {128, 127}, {254, 1}, {255, 1}}},
        {"threshold 40..200",
         Threshold(plain, 40, 200),
         {{0, 1}, {39, 1}, {40, 1}, {41, 2}, {120, 127}, {199, 252}, {200, 254}, {255, 254}}},
        {"negative threshold 40..200",
         Negative(Threshold(plain, 40, 200)),
         {{0, 254}, {39, 254}, {40, 254}, {41, 252}, {120, 127}, {199, 2}, {200, 1}, {255, 1}}},
        {"threshold lo == hi", Threshold(plain, 100, 100), {{0, 1}, {99, 1}, {100, 254}, {255, 254}}},
        {"negative threshold lo == hi",
         Negative(Threshold(plain, 100, 100)),
         {{0, 254}, {99, 254}, {100, 1}, {255, 1}}},
        {"threshold lo > hi: below lo one end, the rest the other",
         Threshold(plain, 200, 40),
         {{0, 1}, {39, 1}, {40, 1}, {199, 1}, {200, 254}, {255, 254}}},
        {"threshold 0..255 stretches nothing away",
         Threshold(plain, 0, 255),
         {{0, 1}, {1, 1}, {128, 127}, {254, 253}, {255, 253}}},
        {"threshold 1..2: a single step",
         Threshold(plain, 1, 2),
         {{0, 1}, {1, 1}, {2, 254}, {255, 254}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = BuildTables(c.settings);
        for (const Point& p : c.points) {
            SCOPED_TRACE("luma " + std::to_string(p.luma));
            EXPECT_EQ(t->LY[p.luma], p.level);
        }
        // The points above are samples, but the chroma tables are checked at all 256 lumas. ASSERT
        // stops at the first wrong entry instead of reporting hundreds.
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(t->LU[i], 128) << i;
            ASSERT_EQ(t->LV[i], 128) << i;
        }
    }
}

// Two-colour modes: level 1 lands on lowColour and level 254 on highColour,
// up to the rounding of the gradient step.
TEST(LevelTables, TwoColourEnds)
{
    struct Case {
        const char* name;
        FilterSettings settings;
        int luma;
        // The exact table entries, rounding included, not the ideal colour. kRed is 82, 90, 240,
        // for example, but the bright end of black/red is 81, 90, 238. A change to the gradient's
        // arithmetic can shift these by one or two.
        Yuv expected;
    };
    const FilterSettings plain;
    const FilterSettings blueYellow = Colours(plain, kBlue, kYellow);
    const FilterSettings blackRed = Colours(plain, kBlack, kRed);
    // clang-format off
    const Case cases[] = {
        {"blue/yellow, darkest", blueYellow, 0, {41, 239, 110}},
        {"blue/yellow, level 1", blueYellow, 1, {41, 239, 110}},
        {"blue/yellow, brightest", blueYellow, 255, {209, 16, 145}},
        {"black/red, darkest", blackRed, 0, {16, 127, 128}},
        {"black/red, brightest", blackRed, 255, {81, 90, 238}},
        {"black/red, middle", blackRed, 128, {48, 108, 183}},
        {"negative blue/yellow: dark shows high colour", Negative(blueYellow), 0, {209, 16, 145}},
        {"negative blue/yellow: bright shows low colour", Negative(blueYellow), 255, {41, 239, 110}},
        {"thresholded black/red below lo", Threshold(blackRed, 40, 200), 39, {16, 127, 128}},
        {"thresholded black/red at hi", Threshold(blackRed, 40, 200), 200, {81, 90, 238}},
        {"equal colours: flat", Colours(plain, kGreen, kGreen), 200, {145, 54, 34}},
        {"white/black (descending luma), brightest", Colours(plain, kWhite, kBlack), 255, {16, 128, 128}},
        {"white/black, darkest", Colours(plain, kWhite, kBlack), 0, {233, 128, 128}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = BuildTables(c.settings);
        // All three tables are indexed by the source luma, so the output colour depends on
        // brightness alone.
        EXPECT_EQ(t->LY[c.luma], c.expected.y);
        EXPECT_EQ(t->LU[c.luma], c.expected.u);
        EXPECT_EQ(t->LV[c.luma], c.expected.v);
    }
}

// The gradient never leaves the range spanned by the two colours, whatever
// their order, so the 8-bit entries cannot wrap.
TEST(LevelTables, GradientStaysBetweenTheColours)
{
    // Both ends of the byte range, their neighbours and the middle. Pairing each value with each
    // gives 64 combinations, equal ones included, where the gradient is flat.
    const uint8_t values[] = {0, 1, 16, 127, 128, 240, 254, 255};
    for (uint8_t a : values) {
        for (uint8_t b : values) {
            // Y runs from a to b and U from b to a, so one table covers a rising and a falling
            // gradient of the same size. V runs from a up to 255, the top of the byte range.
            FilterSettings s = Colours(FilterSettings{}, {a, b, a}, {b, a, 255});
            const auto t = BuildTables(s);
            for (int i = 0; i < 256; ++i) {
                const uint8_t got[3] = {t->LY[i], t->LU[i], t->LV[i]};
                for (int k = 0; k < 3; ++k) {
                    // The low colour may be the larger number, so the bounds are sorted for each
                    // component. A wrapped entry shows up against them: between 0 and 1, a step
                    // down to -1 would be stored as 255, far above hi.
                    const int lo = std::min(s.lowColour[k], s.highColour[k]);
                    const int hi = std::max(s.lowColour[k], s.highColour[k]);
                    ASSERT_GE(got[k], lo) << int(a) << "," << int(b) << " luma " << i;
                    ASSERT_LE(got[k], hi) << int(a) << "," << int(b) << " luma " << i;
                }
            }
        }
    }
}

// Brighter source never gives a darker level in positive mode, nor a
// brighter one in negative mode.
TEST(LevelTables, LevelsAreMonotonic)
{
    struct Case {
        const char* name;
        FilterSettings settings;
        bool rising;
    };
    const FilterSettings plain;
    const Case cases[] = {
        {"positive", plain, true},
        {"negative", Negative(plain), false},
        {"threshold 40..200", Threshold(plain, 40, 200), true},
        {"threshold 17..18", Threshold(plain, 17, 18), true},
        {"negative threshold 3..250", Negative(Threshold(plain, 3, 250)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = BuildTables(c.settings);
        for (int i = 1; i < 256; ++i) {
            // Neighbours may be equal: without thresholds, lumas 0 and 1 both give level 1, and
            // outside the thresholds the table is flat.
            if (c.rising) {
                ASSERT_GE(t->LY[i], t->LY[i - 1]) << i;
            } else {
                ASSERT_LE(t->LY[i], t->LY[i - 1]) << i;
            }
            // The output stays within 1..254 because 8-bit digital video reserves the codes 0 and
            // 255 for synchronisation.
            ASSERT_GE(t->LY[i], 1) << i;
            ASSERT_LE(t->LY[i], 254) << i;
        }
    }
}

}  // namespace
