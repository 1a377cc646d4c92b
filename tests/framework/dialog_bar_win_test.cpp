// Dialog bars: made from a template, their controls' notifications passed
// to the frame (and by a derived bar to the view), their controls enabled
// by update handlers at idle time.
#include "tests/framework/bars_fixture.h"
#include "tests/framework/test_ids.h"

namespace bars_test {
namespace {

// Drives a real dialog bar inside a test frame and follows what its controls send to the frame and
// on to the view. Tests send window messages straight to a control; SliderBar records the
// horizontal scroll code, lets the base class handle the scroll and then adds its own
// notification, after which the records of bar, frame and view are compared. Tests on
// DialogBarTest start from a visible bar docked at the left, while the two on BarsTest create
// their own bar, one of them expecting Create to fail.
constexpr DWORD kDialogBarStyle = 0x00401430;
constexpr UINT kSliderChanged = 8;

// Like the program's slider bars: every scroll event of a slider becomes a
// notification to the frame, which routes it to the view.
class SliderBar : public CDialogBar {
public:
    std::vector<UINT> codes;

protected:
    void OnHScroll(UINT code, UINT position, HWND control) override
    {
        // Recorded once per call, and NotifyFrame below also runs once per call, so the key test
        // can compare the number of codes with the number of notifications at the view.
        codes.push_back(code);
        CDialogBar::OnHScroll(code, position, control);
        NotifyFrame(control, kSliderChanged);
    }
};

class DialogBarTest : public BarsTest {
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        ASSERT_TRUE(bar.Create(&frame, IDD_TEST_BAR, kDialogBarStyle | WS_VISIBLE, ID_TEST_DIALOGBAR));
        // Docking has to be enabled before DockControlBar, and RecalcLayout then gives bar and
        // view the rectangles that the layout test measures.
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT));
        frame.RecalcLayout();
        // The slider's parent is the dialog inside the bar, yet the lookup goes through the bar.
        // The position set below, 50 in a range of 0 to 100, leaves room for keys in both
        // directions.
        slider = bar.GetDlgItem(IDC_TEST_SLIDER);
        ASSERT_NE(slider, nullptr);
        ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        ::SendMessageW(slider, TBM_SETPOS, TRUE, 50);
    }

    SliderBar bar;
    HWND slider = nullptr;
};

TEST_F(DialogBarTest, TheDialogIsAChildOfTheBarInTheUserInterfaceLanguage)
{
    HWND dialog = bar.DialogHandle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(::GetParent(dialog), bar.Handle());
    EXPECT_TRUE(::GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(::GetParent(slider), dialog);
    // The bar is as big as the dialog plus gripper and border.
    RECT d{}, b{};
    ::GetWindowRect(dialog, &d);
    ::GetWindowRect(bar.Handle(), &b);
    EXPECT_GE(b.right - b.left, d.right - d.left);
    EXPECT_GE(b.bottom - b.top, d.bottom - d.top);
    // Docked at the left, the bar must end exactly where the view begins, with neither gap nor
    // overlap.
    EXPECT_EQ(ViewRect().left, InFrame(bar.Handle()).right);
}

TEST_F(DialogBarTest, AControlsTooltipIsTheTipOfItsIdsString)
{
    ASSERT_NE(bar.ToolTipHandle(), nullptr);
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = bar.ToolTipHandle();
    // The tool is identified by its window handle, not by its control ID, and the request goes to
    // the dialog, the parent of the controls.
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(slider);
    info.hdr.code = TTN_GETDISPINFOW;
    ::SendMessageW(bar.DialogHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, L"Level");
}

TEST_F(BarsTest, APopupTemplateBecomesAChildWithoutCaption)
{
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(&frame, IDD_TEST_BAR_POPUP, kDialogBarStyle | WS_VISIBLE, ID_TEST_DIALOGBAR));
    const LONG style = ::GetWindowLongW(bar.DialogHandle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
    // plain border alone would still pass.
    EXPECT_NE(style & WS_CAPTION, static_cast<LONG>(WS_CAPTION));
    EXPECT_NE(bar.GetDlgItem(IDC_TEST_SLIDER), nullptr);
}

TEST_F(BarsTest, AMissingTemplateFailsTheCreation)
{
    CDialogBar bar;
    EXPECT_FALSE(bar.Create(&frame, 4321, kDialogBarStyle, ID_TEST_DIALOGBAR));
}

struct KeyCase {
    const char* name;
    UINT key;
    UINT code;
};

class SliderKeyTest : public DialogBarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SliderKeyTest, EveryScrollEventReachesFrameAndView)
{
    const KeyCase& c = GetParam();
    ::SendMessageW(slider, WM_KEYDOWN, c.key, 0);

    // SendMessageW returns after the key is handled, so the records are complete here without a
    // message loop. With VK_RIGHT, for example, the first code in both bar and frame is
    // TB_LINEDOWN.
    ASSERT_FALSE(bar.codes.empty());
    EXPECT_EQ(bar.codes.front(), c.code);
    ASSERT_FALSE(frame.scrolls.empty());
    EXPECT_EQ(frame.scrolls.front().message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(frame.scrolls.front().code, c.code);
    EXPECT_EQ(frame.scrolls.front().controlId, static_cast<UINT>(IDC_TEST_SLIDER));
    ASSERT_EQ(view->notifications.size(), bar.codes.size()) << "one notification per scroll event";
    EXPECT_EQ(view->notifications.front().id, static_cast<UINT>(IDC_TEST_SLIDER));
    EXPECT_EQ(view->notifications.front().code, kSliderChanged);
    EXPECT_EQ(view->notifications.front().from, slider);
}

const KeyCase kKeyCases[] = {
    {"Right", VK_RIGHT, TB_LINEDOWN}, {"Left", VK_LEFT, TB_LINEUP}, {"PageDown", VK_NEXT, TB_PAGEDOWN},
    {"PageUp", VK_PRIOR, TB_PAGEUP},  {"Home", VK_HOME, TB_TOP},    {"End", VK_END, TB_BOTTOM},
};
// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(DialogBars, SliderKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogBarTest, AVerticalSliderReachesTheFrameAsVerticalScroll)
{
    HWND vertical = bar.GetDlgItem(IDC_TEST_VSLIDER);
    ASSERT_NE(vertical, nullptr);
    ::SendMessageW(vertical, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_FALSE(frame.scrolls.empty());
    EXPECT_EQ(frame.scrolls.front().message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(frame.scrolls.front().controlId, static_cast<UINT>(IDC_TEST_VSLIDER));
    EXPECT_TRUE(bar.codes.empty()) << "the vertical slider does not reach OnHScroll";
}

TEST_F(DialogBarTest, AButtonClickTakesTheCommandRoute)
{
    frame.commands[IDC_TEST_BUTTON] = CommandState{};
    ::SendMessageW(bar.GetDlgItem(IDC_TEST_BUTTON), BM_CLICK, 0, 0);
    // Comparing the whole vector also catches a command that is executed twice.
    EXPECT_EQ(frame.executed, std::vector<UINT>{IDC_TEST_BUTTON});
}

TEST_F(DialogBarTest, IdleEnablesControlsByTheirUpdateHandlers)
{
    // Only the slider gets an entry, so one idle pass has to disable it and leave the label
    // enabled; the second pass proves that the disabling is reversible.
    frame.commands[IDC_TEST_SLIDER] = {false, 0};
    Idle();
    EXPECT_FALSE(::IsWindowEnabled(slider));
    EXPECT_TRUE(::IsWindowEnabled(bar.GetDlgItem(IDC_TEST_LABEL))) << "controls nobody handles keep their state";
    frame.commands[IDC_TEST_SLIDER] = {true, 0};
    Idle();
    EXPECT_TRUE(::IsWindowEnabled(slider));
}

}  // namespace
}  // namespace bars_test
