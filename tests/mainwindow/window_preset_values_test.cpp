// The stored parts of a window preset that need no window: the section
// names, the video values read back, and where a stored placement puts the
// frame on the desktop of this run.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "mainwindow/stored_placement.h"
#include "mainwindow/window_preset_values.h"

// Stands outside the unnamed namespace so that googletest can find it through the type's namespace
// when it prints a failed comparison.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

TEST(WindowPresetSection, IsNamedByThePresetNumberInThreeDigits)
{
    EXPECT_EQ(WindowPresetSection(1), L"Frames\\Pos_001");
    EXPECT_EQ(WindowPresetSection(6), L"Frames\\Pos_006");
    // The sign counts towards the three characters, so -1 becomes -01 and not -001. A changed
    // format would no longer find layouts stored under the old name.
    EXPECT_EQ(WindowPresetSection(-1), L"Frames\\Pos_-01");
    EXPECT_EQ(WindowPresetDockSection(-1), L"Frames\\Pos_-01\\Dock");
    EXPECT_EQ(WindowPresetDockSection(4), L"Frames\\Pos_004\\Dock");
}

// Aspects above 2 fall back to 0, while the split positions 3, 6 and 7 are kept, so the same
// stored number can be valid for one and not for the other.
TEST(WindowPresetValues, OnlyKnownAspectsAndSplitPositionsComeBack)
{
    const struct {
        // Unsigned on purpose in the table: 0xFFFFFFFF and 0x80000000 turn negative when read as
        // signed and would slip past a check of the upper limit alone.
        uint32_t stored;
        int32_t aspect;
        int32_t split;
    } cases[] = {
        {0, 0, 0}, {1, 1, 1}, {2, 2, 2},          {3, 0, 3},          {6, 0, 6},
        {7, 0, 7}, {8, 0, 0}, {0xFFFFFFFF, 0, 0}, {0x80000000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(StoredAspectMode(c.stored), c.aspect);
        EXPECT_EQ(StoredSplitPosition(c.stored), c.split);
    }
}

// Lays each word out with its lowest byte first, so 44 becomes 2C 00 00 00. The cast to unsigned
// before the shift makes negative words such as -8 come out as F8 FF FF FF.
std::vector<uint8_t> Bytes(const std::vector<int32_t>& words)
{
    std::vector<uint8_t> bytes;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    return bytes;
}

TEST(StoredPlacement, OnlyAWholeRecordWithASizeIsAPlacement)
{
    // Eleven words make 44 bytes, and the first word repeats that length. Then come flags, show
    // command, the minimised and maximised positions and the normal rectangle.
    const std::vector<int32_t> good = {44, 2, 3, -1, -1, -8, -8, 10, 20, 810, 620};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool placement;
    } cases[] = {
        {"the record", Bytes(good), true},
        {"nothing", {}, false},
        {"one byte short",
         [&] {
             auto b = Bytes(good);
             b.pop_back();
             return b;
         }(),
         false},
        {"one byte more",
         [&] {
             auto b = Bytes(good);
             b.push_back(0);
             return b;
         }(),
         false},
        {"a record of another length", Bytes({40, 2, 3, -1, -1, -8, -8, 10, 20, 810, 620}), false},
        {"no width", Bytes({44, 0, 1, 0, 0, 0, 0, 10, 20, 10, 620}), false},
        {"upside down", Bytes({44, 0, 1, 0, 0, 0, 0, 10, 620, 810, 20}), false},
        {"the widest",
         Bytes({44, 0, 1, 0, 0, 0, 0, std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 1}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte count and the length word are tested separately: a record of 44 bytes that
        // claims 40 is refused just like one of 43 or 45 bytes.
        EXPECT_EQ(DecodeStoredPlacement(c.bytes).has_value(), c.placement);
    }
    const std::optional<StoredPlacement> p = DecodeStoredPlacement(Bytes(good));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->flags, 2u);
    EXPECT_EQ(p->showCommand, 3u);
    // Differs from the -1 of the minimised position before it, so reading the wrong pair of words
    // would be noticed.
    EXPECT_EQ(p->maxX, -8);
    EXPECT_EQ(p->normal, (Rect{10, 20, 810, 620}));
}

// A desktop of two screens side by side; the left one has a task bar of
// 40 pixels at its bottom.
const std::vector<MonitorArea> kTwoScreens = {
    {{0, 0, 1280, 1024}, {0, 0, 1280, 984}},
    {{1280, 0, 3200, 1080}, {1280, 0, 3200, 1080}},
};
// The left screen of the pair alone, which is the desktop left after the second screen is removed.
const std::vector<MonitorArea> kOneScreen = {{{0, 0, 1280, 1024}, {0, 0, 1280, 984}}};

// One visible pixel is enough to leave a window where it is. Otherwise it moves the shortest way
// into the nearest work area: 2000 to 2800 becomes 480 to 1280. Right edges are exclusive, so a
// window starting at 1280 is already off the screen. A window too large for the work area is
// reduced to it, and without monitors nothing changes.
TEST(StoredPlacement, AWindowOffEveryScreenComesOntoTheNearest)
{
    const struct {
        const char* name;
        std::vector<MonitorArea> desktop;
        Rect stored;
        Rect placed;
    } cases[] = {
        {"on the first screen", kTwoScreens, {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"on the second screen", kTwoScreens, {2000, 100, 2800, 700}, {2000, 100, 2800, 700}},
        {"across both", kTwoScreens, {1000, 100, 1800, 700}, {1000, 100, 1800, 700}},
        {"one pixel on the screen", kOneScreen, {1279, 1023, 2079, 1623}, {1279, 1023, 2079, 1623}},
        {"the second screen removed", kOneScreen, {2000, 100, 2800, 700}, {480, 100, 1280, 700}},
        {"below the screen", kOneScreen, {100, 1500, 900, 2100}, {100, 384, 900, 984}},
        {"above and left of it", kOneScreen, {-3000, -2000, -2200, -1400}, {0, 0, 800, 600}},
        {"just touching its right edge", kOneScreen, {1280, 10, 2080, 610}, {480, 10, 1280, 610}},
        {"bigger than the work area", kOneScreen, {3000, 0, 5000, 1500}, {0, 0, 1280, 984}},
        {"nearer the right screen", kTwoScreens, {3300, 500, 3700, 800}, {2800, 500, 3200, 800}},
        {"far out",
         kOneScreen,
         {std::numeric_limits<int32_t>::max() - 800, std::numeric_limits<int32_t>::max() - 600,
          std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
         {480, 384, 1280, 984}},
        {"no monitor known", {}, {5000, 5000, 5800, 5600}, {5000, 5000, 5800, 5600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredPlacement stored;
        stored.normal = c.stored;
        EXPECT_EQ(PlaceOnDesktop(stored, c.desktop).normal, c.placed);
    }
}

// A minimised window opens maximised only if kRestoreToMaximized is set; commands other than the
// maximised and minimised ones open it normal.
TEST(StoredPlacement, TheWindowOpensNormalOrMaximisedButNeverMinimisedOrHidden)
{
    const struct {
        uint32_t showCommand;
        uint32_t flags;
        uint32_t opens;
    } cases[] = {
        {kShowNormal, 0, kShowNormal},
        {kShowMaximized, 0, kShowMaximized},
        {kShowMinimized, 0, kShowNormal},
        {kShowMinimized, kRestoreToMaximized, kShowMaximized},
        {kMinimize, 0, kShowNormal},
        {kShowMinNoActive, kRestoreToMaximized, kShowMaximized},
        {0, 0, kShowNormal},  // hidden
        {5, 0, kShowNormal},
        {0xFFFFFFFF, 0, kShowNormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showCommand);
        StoredPlacement stored;
        stored.normal = {10, 10, 810, 610};
        stored.showCommand = c.showCommand;
        stored.flags = c.flags | 0x0001;  // the minimised position is dropped
        const StoredPlacement placed = PlaceOnDesktop(stored, kOneScreen);
        EXPECT_EQ(placed.showCommand, c.opens);
        // Bit 0x0001 was added to the input but is not in the expected value, so this proves it is
        // cleared while kRestoreToMaximized survives.
        EXPECT_EQ(placed.flags, c.flags);
        EXPECT_EQ(placed.normal, stored.normal);
    }
}

}  // namespace
