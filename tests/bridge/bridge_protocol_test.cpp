// What the magnifier bridge sends, without the system: the packed camera
// rectangle, when the viewport options go again, the notification value's
// root, name and bytes, and the display escape's input block.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bridge/display_escape.h"
#include "bridge/notify_value.h"
#include "bridge/viewport_protocol.h"

namespace {

using namespace bridge;

//---------------------------------------------------------------------------
// The camera rectangle

TEST(CameraRectangleMessage, PacksEachCoordinateIntoSixteenBits)
{
    struct Case {
        const char* what;
        int32_t left, top, right, bottom;
        // wParam holds top in the high word and left in the low word; lParam holds bottom and
        // right in the same way. For a top of 384 (0x0180) and a left of 0 that gives 0x01800000.
        uint32_t wParam, lParam;
    };
    const Case cases[] = {
        {"camera bottom on 1024 x 768", 0, 384, 1024, 768, 0x01800000, 0x03000400},
        {"camera left on 1024 x 768", 0, 0, 512, 768, 0x00000000, 0x03000200},
        {"negative left and top", -10, -20, 500, 300, 0xFFECFFF6, 0x012C01F4},
        {"minus one everywhere", -1, -1, -1, -1, 0xFFFFFFFF, 0xFFFFFFFF},
        {"a monitor left of the primary one", -1280, 0, 0, 1024, 0x0000FB00, 0x04000000},
        {"the most negative 16-bit value", -32768, 0, 0, -32768, 0x00008000, 0x80000000},
        // Larger values lose their high bits; nothing spills into the
        // neighbouring coordinate.
        {"beyond 16 bits", 70000, 2, 3, -70000, 0x00021170, 0xEE900003},
        {"16 bits all set", 0xFFFF, 0x10000, 0, 0, 0x0000FFFF, 0x00000000},
    };
    // Each coordinate must be cut to 16 bits before the words are joined. A left of -1280 is
    // 0xFFFFFB00 and would otherwise overwrite the top of 0. 70000 is 0x11170 and keeps only
    // 0x1170.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ThreadMessage message = CameraRectangleMessage(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(1052u, message.message);
        EXPECT_EQ(c.wParam, message.wParam);
        EXPECT_EQ(c.lParam, message.lParam);
    }
}

TEST(ClearCameraRectangleMessage, IsMessage1053WithoutWords)
{
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((ThreadMessage{1053, 0, 0}), ClearCameraRectangleMessage());
}

//---------------------------------------------------------------------------
// Viewport options

TEST(OptionsMessageFor, GoesOnlyWhenOptionOrGapChanged)
{
    struct Case {
        const char* what;
        ViewportOptions lastSent;
        ViewportOptions wanted;
        bool sent;
    };
    // Either member alone is enough to send again. The swapped pair has the same two numbers, so
    // it fails a comparison that ignores which is which.
    const Case cases[] = {
        {"nothing sent yet", kNoOptionsSent, {0, 8}, true},
        {"the same again", {0, 8}, {0, 8}, false},
        {"another gap", {0, 8}, {0, 10}, true},
        {"another option", {0, 8}, {1, 8}, true},
        {"option and gap swapped", {8, 0}, {0, 8}, true},
        // Option and gap of -1 are what nothing sent looks like.
        {"exactly the starting pair", kNoOptionsSent, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = OptionsMessageFor(c.lastSent, c.wanted);
        // The result is empty when nothing has to be sent, so the caller posts only if there is a
        // value.
        ASSERT_EQ(c.sent, message.has_value());
        if (message) {
            EXPECT_EQ(1051u, message->message);
            // The message carries both wanted values even if just one of them changed.
            EXPECT_EQ(static_cast<uint32_t>(c.wanted.option), message->wParam);
            EXPECT_EQ(static_cast<uint32_t>(c.wanted.gap), message->lParam);
        }
    }
}

TEST(OptionsMessageFor, NothingSentIsMinusOneForBoth)
{
    EXPECT_EQ((ViewportOptions{-1, -1}), kNoOptionsSent);
}

//---------------------------------------------------------------------------
// The notification value

TEST(NotifyRootFor, CurrentUserFromVistaOnLocalMachineBefore)
{
    struct Case {
        const char* what;
        uint32_t platformId;
        uint32_t majorVersion;
        NotifyRoot root;
    };
    // Two conditions must hold for the current user's tree: the platform is NT and the major
    // version is at least 6. The row with platform 1 and version 6 fails if only the version is
    // tested, and the step from 5 to 6 pins the limit. A failed version query leaves zeros and so
    // falls to the local machine.
    const Case cases[] = {
        {"Windows XP", kPlatformWin32Nt, 5, NotifyRoot::LocalMachine},
        {"Windows NT 4", kPlatformWin32Nt, 4, NotifyRoot::LocalMachine},
        {"Windows Vista and 7", kPlatformWin32Nt, 6, NotifyRoot::CurrentUser},
        // A manifest that names Windows 10 makes the system report 10 on
        // 8.1, 10 and 11: a standard user cannot write below the local
        // machine's tree there.
        {"Windows 10 and 11", kPlatformWin32Nt, 10, NotifyRoot::CurrentUser},
        {"a later Windows", kPlatformWin32Nt, 11, NotifyRoot::CurrentUser},
        {"Windows 98 (not NT)", 1, 4, NotifyRoot::LocalMachine},
        {"not NT with a high number", 1, 6, NotifyRoot::LocalMachine},
        {"GetVersionEx failed (all zero)", 0, 0, NotifyRoot::LocalMachine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.root, NotifyRootFor(c.platformId, c.majorVersion));
    }
}

TEST(FormatNotifyValueName, EightLowerCaseHexDigits)
{
    struct Case {
        uint32_t window;
        const char* name;
    };
    // Small handles keep their leading zeros, so 0xC0DE becomes 0000c0de, and the name has the
    // same length for every window.
    const Case cases[] = {
        {0x00000000, "00000000"}, {0x00010056, "00010056"}, {0xABCDEF01, "abcdef01"},
        {0x0000C0DE, "0000c0de"}, {0xFFFFFFFF, "ffffffff"}, {0x12345678, "12345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NotifyValueName name = FormatNotifyValueName(c.window);
        EXPECT_EQ(std::string(c.name), std::string(name.data()));
        // The ninth character ends the string, which the line above already relies on when it
        // reads the name as a C string.
        EXPECT_EQ('\0', name[8]);
    }
}

TEST(MakeNotifyValueData, WindowThenMessageLittleEndian)
{
    // The two values have no byte in common, so a swapped order or a wrong byte order shows. The
    // zero top byte of the window must be kept, because the message starts at offset 4.
    const NotifyValueData data = MakeNotifyValueData(0x00ABCDEF, 0xC0DE1234);
    const NotifyValueData expected = {0xEF, 0xCD, 0xAB, 0x00, 0x34, 0x12, 0xDE, 0xC0};
    EXPECT_EQ(expected, data);
}

//---------------------------------------------------------------------------
// The display escape

TEST(DisplayEscape, InputBlocksOfStartAndStop)
{
    EXPECT_EQ(0x842A95FBu, kZuruEscape);
    // Starting sends 34 with the caller's value in the second field. Stopping sends 35 and takes
    // no value, so that field is zero. The third field is zero in both.
    EXPECT_EQ((EscapeInput{34, 0x1234, 0}), StartRenderInput(0x1234));
    EXPECT_EQ((EscapeInput{35, 0, 0}), StopRenderInput());
}

}  // namespace
