// ZoomText's version numbers, the names of its version keys and the
// lowest version a command accepts.
#include "magnifier/zoomtext_versions.h"

#include <gtest/gtest.h>

namespace {

// Checks how the different forms of a ZoomText version are brought to one number, major times 100
// plus minor, that can be compared. Packed replies, version strings and bare generations each have
// their own conversion, and late 9.11 builds add a digit. Replies and last-run values also give
// the names of version keys, and ZoomTextMinimum judges these forms against a lowest version. The
// last tests cover the file paths built from a program directory and the rule that recognizes
// Windows XP.
TEST(ZoomTextVersions, TheVersionReplyGivesMajorAndMinorAndForLate911TheBuild)
{
    const struct {
        uint32_t reply;
        int32_t version;
    } cases[] = {
        {0x09040000, 904},   // 9.04
        {0x09030000, 903},   // 9.03
        {0x090A0000, 910},   // 9.10
        {0x090B0000, 911},   // 9.11 build 0
        {0x090B0100, 911},   // 9.11 build 1: still 911
        {0x090B0200, 9112},  // 9.11 build 2: the build joins the number
        {0x090B0300, 9113},  // 9.11 build 3
        {0x090B0900, 9119},  // 9.11 build 9
        {0x090C0500, 912},   // 9.12: builds no longer count
        {0x0A000300, 1000},  // 10.0
        {0x090400FF, 904},   // the low byte is not part of the version
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.reply);
        EXPECT_EQ(ZoomTextVersionFromReply(c.reply), c.version);
    }
}

TEST(ZoomTextVersions, SoftwareVersionStringsParseOrAreRefused)
{
    // Both parts are read as integers, so "9.04" and "9.4" are the same 904. A third part is
    // dropped: "9.11.3" gives 911, while a reply with build 3 gives 9113. Anything left over, such
    // as " beta" or a sign in front, refuses the whole string.
    const struct {
        const char* text;
        std::optional<int32_t> version;
    } cases[] = {
        {"9.04", 904},
        {"9.4", 904},  // the part after the point is an integer
        {"9.11", 911},
        {"9.11.3", 911},  // a build after a second point is ignored
        {"8.1", 801},
        {"10.00", 1000},
        {"", std::nullopt},
        {"9", std::nullopt},
        {"9.", std::nullopt},
        {".04", std::nullopt},
        {"nine.four", std::nullopt},
        {"9.04 beta", std::nullopt},
        {"9,04", std::nullopt},
        {"-9.04", std::nullopt},
        {"99999.1", std::nullopt},  // no such major: refused, not overflowed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZoomTextVersionFromSoftwareVersion(c.text), c.version);
    }
}

TEST(ZoomTextVersions, GenerationsKnownOnlyByWindowsOrMutexesCountInHundreds)
{
    EXPECT_EQ(ZoomTextVersionOfGeneration(0), 0);
    EXPECT_EQ(ZoomTextVersionOfGeneration(8), 800);
    EXPECT_EQ(ZoomTextVersionOfGeneration(9), 900);
}

TEST(ZoomTextVersions, VersionKeysNameMajorAndTheTensOfTheMinor)
{
    // The minor is divided by ten: 4 gives 0 and 11 gives 1.
    EXPECT_EQ(ZoomTextVersionKeyName(9, 4), "9.0");
    EXPECT_EQ(ZoomTextVersionKeyName(9, 11), "9.1");
    EXPECT_EQ(ZoomTextVersionKeyFromReply(0x09040000), "9.0");
    EXPECT_EQ(ZoomTextVersionKeyFromReply(0x090B0300), "9.1");
    EXPECT_EQ(ZoomTextVersionKeyFromReply(0x08000000), "8.0");
    EXPECT_EQ(ZoomTextVersionKeyFromLastRun(0x00090000), "9.0");
    // Here the major is in the high word and the byte below it is already the digit after the
    // point: 01 gives "9.1" without a division.
    EXPECT_EQ(ZoomTextVersionKeyFromLastRun(0x00090100), "9.1");
    EXPECT_EQ(ZoomTextVersionKeyFromLastRun(0x000A0000), "10.0");
}

TEST(ZoomTextVersions, TheMinimumTakesOnlyGenerationsWithTheCommands)
{
    const struct {
        int major;
        int minor;
        int wantMajor;
        int wantMinor;
    } cases[] = {
        {9, 4, 9, 4}, {8, 0, 8, 0}, {10, 1, 10, 1}, {7, 9, 9, 3}, {8, -1, 9, 3}, {9, -4, 9, 3}, {0, 0, 9, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        ZoomTextMinimum minimum;
        minimum.Set(c.major, c.minor);
        // A pair is taken or refused as a whole: 8 with -1 ends as the default 9.3, not as 8.3.
        EXPECT_EQ(minimum.major, c.wantMajor);
        EXPECT_EQ(minimum.minor, c.wantMinor);
    }
}

TEST(ZoomTextVersions, TheMinimumJudgesRepliesVersionsLastRunAndGenerations)
{
    ZoomTextMinimum byDefault;  // 9.03
    ZoomTextMinimum split;
    split.Set(9, 4);
    // The major counts before the minor, so 0x08630000 fails despite its minor of 99. The low word
    // cannot lift a version: 0x0902FFFF is still 9.02 and below 9.03.
    const struct {
        uint32_t reply;
        bool byDefault;
        bool split;
    } replies[] = {
        {0x09030000, true, false}, {0x0902FFFF, false, false}, {0x09040000, true, true},
        {0x090B0300, true, true},  {0x08630000, false, false}, {0x0A000000, true, true},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(testing::Message() << std::hex << r.reply);
        EXPECT_EQ(byDefault.AcceptsReply(r.reply), r.byDefault);
        EXPECT_EQ(split.AcceptsReply(r.reply), r.split);
    }
    EXPECT_TRUE(byDefault.AcceptsVersion(903));
    EXPECT_FALSE(split.AcceptsVersion(903));
    EXPECT_TRUE(split.AcceptsVersion(904));
    // A last-run value has no units of the minor, so this one passes although it cannot tell 9.02
    // from 9.03.
    EXPECT_TRUE(byDefault.AcceptsLastRun(0x00090000));
    EXPECT_FALSE(byDefault.AcceptsLastRun(0x0008FFFF));
    // Generations are compared by major alone; as a version number, 900 would fall below 903.
    EXPECT_TRUE(byDefault.AcceptsGeneration(9));
    EXPECT_FALSE(byDefault.AcceptsGeneration(8));
    ZoomTextMinimum eight;
    eight.Set(8, 0);
    EXPECT_TRUE(eight.AcceptsGeneration(8));
    EXPECT_TRUE(eight.AcceptsReply(0x08000000));
}

TEST(ZoomTextVersions, TheLibraryPathHasOneSeparatorWhetherTheDirectoryEndsInOneOrNot)
{
    // The library path drops one separator from the end of the directory before it adds its own,
    // while the program path simply adds one, hence the doubled separator in the second row. Both
    // give nothing beyond 259 characters, which is MAX_PATH without the terminating null: 253 + 1
    // + 6 = 260 is one too many for the program file.
    const struct {
        std::string directory;
        std::optional<std::string> library;
        std::optional<std::string> program;
    } cases[] = {
        {"C:\\ZoomText", "C:\\ZoomText\\zxcmdset.dll", "C:\\ZoomText\\zt.exe"},
        {"C:\\ZoomText\\", "C:\\ZoomText\\zxcmdset.dll", "C:\\ZoomText\\\\zt.exe"},
        // Only one separator is dropped.
        {"C:\\ZoomText\\\\", "C:\\ZoomText\\\\zxcmdset.dll", "C:\\ZoomText\\\\\\zt.exe"},
        // No directory found: a path that names no library.
        {"", "\\zxcmdset.dll", "\\zt.exe"},
        // 246 + 1 + 12 = 259 characters fit; one more does not.
        {std::string(246, 'd'), std::string(246, 'd') + "\\zxcmdset.dll", std::string(246, 'd') + "\\zt.exe"},
        {std::string(247, 'd'), std::nullopt, std::string(247, 'd') + "\\zt.exe"},
        {std::string(253, 'd'), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        EXPECT_EQ(ZoomTextLibraryPath(c.directory), c.library);
        EXPECT_EQ(ZoomTextProgramFilePath(c.directory), c.program);
    }
}

TEST(ZoomTextVersions, OnlyVersion51OfTheNtPlatformIsWindowsXp)
{
    EXPECT_TRUE(IsWindowsXpVersion(2, 5, 1));
    EXPECT_FALSE(IsWindowsXpVersion(2, 5, 2));  // Server 2003
    EXPECT_FALSE(IsWindowsXpVersion(2, 6, 1));  // Windows 7
    // Platform 1 is the Windows 95 family, so the numbers 5.1 alone are not enough.
    EXPECT_FALSE(IsWindowsXpVersion(1, 5, 1));
}

}  // namespace
