// The status bar: key indicators at idle time, the prompts of highlighted
// menu commands, and the framework's command that shows and hides it.
#include "framework/unique_handle.h"
#include "tests/framework/bars_fixture.h"
#include "tests/framework/test_ids.h"

namespace bars_test {
namespace {

class StatusBarTest : public BarsTest {
protected:
    void SetUp() override
    {
        // Saved before anything else, so that TearDown can put back the toggle states that
        // SetToggles overwrites.
        ASSERT_TRUE(::GetKeyboardState(savedKeys_));
        BarsTest::SetUp();
        ASSERT_TRUE(status.Create(&frame));
        // The order fixes the pane numbers used below: the separator is pane 0, which shows
        // messages, and CAPS, NUM and SCRL are panes 1 to 3.
        const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        ASSERT_TRUE(status.SetIndicators(indicators, 4));
        // Lays the frame out again now that the bar exists, as the tests compare the view's edge
        // with the bar's.
        frame.RecalcLayout();
    }
    void TearDown() override
    {
        ::SetKeyboardState(savedKeys_);
        BarsTest::TearDown();
    }
    static void SetToggles(bool caps, bool num, bool scroll)
    {
        // The whole table is read first, so that writing it back changes three keys and leaves the
        // other 253 as they were.
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // The low bit of an entry is the toggle state and the high bit means pressed, so 1 is "on,
        // not held down".
        keys[VK_CAPITAL] = caps ? 1 : 0;
        keys[VK_NUMLOCK] = num ? 1 : 0;
        keys[VK_SCROLL] = scroll ? 1 : 0;
        ::SetKeyboardState(keys);
    }

    CStatusBar status;

private:
    BYTE savedKeys_[256] = {};
};

struct IndicatorCase {
    const char* name;
    bool caps, num, scroll;
    // Expected texts of panes 1 to 3, in that order; an empty text means that the key is off.
    const wchar_t* texts[3];
};

class IndicatorTest : public StatusBarTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(IndicatorTest, IndicatorsShowTheToggledKeys)
{
    const IndicatorCase& c = GetParam();
    // From the opposite state, so every pane has to change.
    SetToggles(!c.caps, !c.num, !c.scroll);
    // The panes follow the keys at idle time, so the opposite state needs an Idle of its own to
    // reach them.
    Idle();
    SetToggles(c.caps, c.num, c.scroll);
    Idle();
    // Pane 0 holds messages and is left out, hence the shift by one: pane 2 is compared with
    // texts[1], the NUM text.
    for (int pane = 1; pane <= 3; ++pane) {
        SCOPED_TRACE(pane);
        EXPECT_EQ(status.GetPaneText(pane), c.texts[pane - 1]);
        // Read from the control itself, so that a text known to the bar but never passed on to the
        // window would fail.
        wchar_t shown[32] = {};
        ::SendMessageW(status.StatusHandle(), SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(shown));
        EXPECT_STREQ(shown, c.texts[pane - 1]) << "the control shows the text";
    }
}

// clang-format off
const IndicatorCase kIndicatorCases[] = {
    {"None", false, false, false, {L"", L"", L""}},
    {"CapsLock", true, false, false, {L"CAP", L"", L""}},
    {"NumLock", false, true, false, {L"", L"NUM", L""}},
    {"ScrollLock", false, false, true, {L"", L"", L"SCRL"}},
    {"All", true, true, true, {L"CAP", L"NUM", L"SCRL"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(StatusBar, IndicatorTest, ::testing::ValuesIn(kIndicatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusBarTest, TheStatusBarCommandTogglesItThroughTheFramework)
{
    ASSERT_TRUE(status.IsVisible());
    EXPECT_EQ(ViewRect().bottom, InFrame(status.Handle()).top);

    // A CCmdUI passed to OnCmdMsg asks for the command's state without running it; the WM_COMMAND
    // messages below run it.
    CCmdUI shown(ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(frame.OnCmdMsg(ID_VIEW_STATUS_BAR, &shown));
    EXPECT_TRUE(shown.IsEnabled());
    EXPECT_EQ(shown.Checked(), 1);

    ::SendMessageW(frame.Handle(), WM_COMMAND, MAKEWPARAM(ID_VIEW_STATUS_BAR, 0), 0);
    EXPECT_FALSE(status.IsVisible());
    // With the bar hidden, the view reaches down to the bottom of the client area.
    EXPECT_EQ(ViewRect().bottom, Client().bottom);
    CCmdUI hidden(ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(frame.OnCmdMsg(ID_VIEW_STATUS_BAR, &hidden));
    EXPECT_EQ(hidden.Checked(), 0);

    ::SendMessageW(frame.Handle(), WM_COMMAND, MAKEWPARAM(ID_VIEW_STATUS_BAR, 0), 0);
    EXPECT_TRUE(status.IsVisible());
    EXPECT_EQ(ViewRect().bottom, InFrame(status.Handle()).top);
}

TEST_F(StatusBarTest, TheMenuItemIsCheckedWhileTheBarIsShown)
{
    const UniqueMenu owned(::CreatePopupMenu());
    HMENU menu = owned.Get();
    ::AppendMenuW(menu, MF_STRING, ID_VIEW_STATUS_BAR, L"Statusbar");
    // Covers both changes, from shown to hidden and back again.
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        frame.ShowControlBar(&status, shown, false);
        frame.UpdateMenuItems(menu);
        // For an item that is not in the menu this returns -1, which has every bit set and so
        // fails the MF_GRAYED check.
        const UINT state = ::GetMenuState(menu, ID_VIEW_STATUS_BAR, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_CHECKED) != 0, shown);
        // The item has to stay usable while the bar is hidden, or the menu could not bring it
        // back.
        EXPECT_FALSE(state & MF_GRAYED);
    }
}

TEST_F(StatusBarTest, HidingTheWindowDirectlyIsFollowedByTheLayoutAtIdle)
{
    // Full screen hides the status bar with ShowWindow on its handle.
    ::ShowWindow(status.Handle(), SW_HIDE);
    // ShowWindow goes past ShowControlBar, so the view is checked after idle processing has run.
    Idle();
    EXPECT_EQ(ViewRect().bottom, Client().bottom);
    ::ShowWindow(status.Handle(), SW_SHOW);
    Idle();
    EXPECT_EQ(ViewRect().bottom, InFrame(status.Handle()).top);
}

TEST_F(StatusBarTest, TheMessagePaneTakesTheRoomTheIndicatorsLeave)
{
    RECT message{}, caps{};
    ::SendMessageW(status.StatusHandle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&message));
    ::SendMessageW(status.StatusHandle(), SB_GETRECT, 1, reinterpret_cast<LPARAM>(&caps));
    // Shown by proportion, not by exact widths: the message pane must take more than half of the
    // client width.
    EXPECT_GT(message.right - message.left, (Client().right - Client().left) / 2);
    // Allows the two panes to share one pixel at their border: if the message pane ends at 300,
    // CAPS may begin at 299.
    EXPECT_GE(caps.left, message.right - 1);
    frame.SetMessageText(L"Ready");
    EXPECT_EQ(status.GetPaneText(0), L"Ready");
}

TEST_F(StatusBarTest, AHighlightedMenuCommandShowsItsPrompt)
{
    const UniqueMenu owned(::CreatePopupMenu());
    HMENU popup = owned.Get();
    ::AppendMenuW(popup, MF_STRING, ID_TEST_FIRST, L"First");
    ::AppendMenuW(popup, MF_STRING, ID_TEST_SECOND, L"Second");
    struct Case {
        const char* name;
        // These form the low and high words of WM_MENUSELECT's wParam.
        UINT item, flags;
        HMENU menu;
        const wchar_t* shown;
    };
    // In the last row, flags of 0xFFFF with a null menu are how Windows reports that the menu has
    // closed.
    const Case cases[] = {
        {"prompt and tip: the prompt", ID_TEST_FIRST, MF_HILITE, popup, L"Press the first"},
        {"a string without a tip: all of it", ID_TEST_SECOND, MF_HILITE, popup, L"Second button"},
        {"a sub-menu: nothing", 0, MF_HILITE | MF_POPUP, popup, L""},
        {"a separator: nothing", 0, MF_SEPARATOR, popup, L""},
        {"a command without a string: nothing", 1234, MF_HILITE, popup, L""},
        {"the menu closed: the program's note again", 0, 0xFFFF, nullptr, L"before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, before any menu message, so that the closing case has a note to
        // return to and a prompt from the previous case cannot pass for it.
        frame.SetMessageText(L"before");
        // Another item first, so that each case shows its own text.
        ::SendMessageW(frame.Handle(), WM_MENUSELECT, MAKEWPARAM(ID_TEST_FIRST, MF_HILITE),
                       reinterpret_cast<LPARAM>(popup));
        ::SendMessageW(frame.Handle(), WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), reinterpret_cast<LPARAM>(c.menu));
        EXPECT_EQ(status.GetPaneText(0), c.shown);
    }
}

}  // namespace
}  // namespace bars_test
