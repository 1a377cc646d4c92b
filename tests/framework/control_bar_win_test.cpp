// Bars in a test frame: showing and hiding, docking in rows and on the four
// sides, floating, the view's share of the client area, dragging by the
// gripper, and the bar state saved in and loaded from the registry.
#include <windowsx.h>

#include <functional>
#include <memory>

#include "framework/profile.h"
#include "framework/unique_handle.h"
#include "tests/framework/bars_fixture.h"
#include "tests/framework/test_ids.h"

namespace bars_test {
namespace {

constexpr DWORD kDialogBarStyle = 0x00401430;  // gripper, align left, border right, tooltips, fly-by

//---------------------------------------------------------------------------
// Showing and hiding, with and without delayed layout

enum class BarKind { ToolBarTop, DialogBarLeft, StatusBar };

// One kind of bar shown and hidden either at once or with `delay`, which leaves the new layout to
// the next idle step.
struct ShowCase {
    const char* name;
    BarKind kind;
    bool delay;
};

// The three edge helpers measure along the same axis for a given kind of bar. For the top toolbar
// they return the view's top, the bar's bottom and the client area's top. A hidden bar makes the
// view's edge equal the client's; a shown one makes it equal the bar's inner edge.
class ShowHideTest : public BarsTest, public ::testing::WithParamInterface<ShowCase> {
protected:
    // The edge of the view the bar takes its room from.
    LONG ViewEdge() const
    {
        const RECT v = ViewRect();
        switch (GetParam().kind) {
        case BarKind::ToolBarTop:
            return v.top;
        case BarKind::DialogBarLeft:
            return v.left;
        default:
            return v.bottom;
        }
    }
    // The edge of the bar that faces the view.
    LONG BarInnerEdge(HWND bar) const
    {
        const RECT b = InFrame(bar);
        switch (GetParam().kind) {
        case BarKind::ToolBarTop:
            return b.bottom;
        case BarKind::DialogBarLeft:
            return b.right;
        default:
            return b.top;
        }
    }
    LONG ClientEdge() const
    {
        const RECT c = Client();
        switch (GetParam().kind) {
        case BarKind::ToolBarTop:
            return c.top;
        case BarKind::DialogBarLeft:
            return c.left;
        default:
            return c.bottom;
        }
    }

    // Only the bar that the parameter names is created in a test; the other two stay without a
    // window.
    CToolBar toolbar;
    CDialogBar dialogBar;
    CStatusBar statusBar;
};

TEST_P(ShowHideTest, ViewFollowsTheBar)
{
    const ShowCase& c = GetParam();
    CControlBar* bar = nullptr;
    switch (c.kind) {
    case BarKind::ToolBarTop:
        // Created hidden, as are the two other kinds below, so that ShowControlBar is what makes
        // the bar visible.
        MakeProgramToolBar(toolbar, 232, ID_TEST_TOOLBAR_A, false);
        ASSERT_TRUE(frame.DockControlBar(&toolbar, AFX_IDW_DOCKBAR_TOP));
        bar = &toolbar;
        break;
    case BarKind::DialogBarLeft:
        ASSERT_TRUE(dialogBar.Create(&frame, IDD_TEST_BAR, kDialogBarStyle, ID_TEST_DIALOGBAR));
        // Docking must be allowed before DockControlBar is called. MakeProgramToolBar does this
        // for toolbars; a dialog bar needs its own call.
        dialogBar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.DockControlBar(&dialogBar, AFX_IDW_DOCKBAR_LEFT));
        bar = &dialogBar;
        break;
    case BarKind::StatusBar:
        // The style is given in full to leave out WS_VISIBLE. The status bar is not docked: the
        // frame finds its place from the bar itself.
        ASSERT_TRUE(statusBar.Create(&frame, WS_CHILD | CBRS_BOTTOM));
        bar = &statusBar;
        break;
    }
    frame.RecalcLayout();
    ASSERT_FALSE(bar->IsVisible());
    EXPECT_EQ(ViewEdge(), ClientEdge()) << "a hidden bar takes no room";

    frame.ShowControlBar(bar, true, c.delay);
    EXPECT_TRUE(bar->IsVisible());
    // With a delay the bar counts as visible straight away, but the view keeps its old rectangle
    // until OnIdle runs the pending layout. Without one, both have changed when ShowControlBar
    // returns.
    if (c.delay) {
        EXPECT_EQ(ViewEdge(), ClientEdge()) << "the layout waits for idle time";
        EXPECT_TRUE(frame.IsLayoutPending());
        Idle();
    }
    EXPECT_FALSE(frame.IsLayoutPending());
    // Checked apart from the next line, because a bar of no height or width would satisfy that one
    // without the view having moved.
    EXPECT_NE(ViewEdge(), ClientEdge());
    EXPECT_EQ(ViewEdge(), BarInnerEdge(bar->Handle()));

    frame.ShowControlBar(bar, false, c.delay);
    EXPECT_FALSE(bar->IsVisible());
    if (c.delay)
        Idle();
    EXPECT_EQ(ViewEdge(), ClientEdge());
}

const ShowCase kShowCases[] = {
    {"ToolBarAtOnce", BarKind::ToolBarTop, false},      {"ToolBarDelayed", BarKind::ToolBarTop, true},
    {"DialogBarAtOnce", BarKind::DialogBarLeft, false}, {"DialogBarDelayed", BarKind::DialogBarLeft, true},
    {"StatusBarAtOnce", BarKind::StatusBar, false},     {"StatusBarDelayed", BarKind::StatusBar, true},
};
// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bars, ShowHideTest, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

//---------------------------------------------------------------------------
// Rows of the top site

class DockRowTest : public BarsTest {
protected:
    // Creates the bars without docking them; each test docks the ones it needs, in its own order.
    void SetUp() override
    {
        BarsTest::SetUp();
        MakeProgramToolBar(aspect, 232, ID_TEST_TOOLBAR_C);
        MakeProgramToolBar(camera, 230, ID_TEST_TOOLBAR_A);
        MakeProgramToolBar(modes, 231, ID_TEST_TOOLBAR_B);
    }
    // Gives screen coordinates, the form in which DockControlBar takes its rectangle. InFrame
    // would give client coordinates, which are off by the frame's place on the screen.
    static RECT WindowRect(const CControlBar& bar)
    {
        RECT r{};
        ::GetWindowRect(bar.Handle(), &r);
        return r;
    }

    CToolBar aspect, camera, modes;
};

TEST_F(DockRowTest, BarsDockedAtTheRightOfEachOtherShareTheFirstRow)
{
    // The default window layout's sequence: each bar goes one pixel to the
    // right of the one before, and lines up behind it (in a frame wide
    // enough for the three).
    ::SetWindowPos(frame.Handle(), nullptr, 0, 0, 1400, 600, SWP_NOMOVE | SWP_NOZORDER);
    const RECT empty{0, 0, 0, 0};
    ASSERT_TRUE(frame.DockControlBar(&aspect, AFX_IDW_DOCKBAR_TOP, &empty));
    // The next rectangle is read from the bar's real window, so the layout has to run after each
    // docking. Without it the following bar would be placed relative to an outdated position.
    frame.RecalcLayout();
    RECT r = WindowRect(aspect);
    ::OffsetRect(&r, 1, 0);
    // Shifted by one pixel, the rectangle still covers nearly all of the bar before it. It only
    // picks the row and the order; the new bar is then pushed right until it starts where the
    // other ends.
    ASSERT_TRUE(frame.DockControlBar(&camera, AFX_IDW_DOCKBAR_TOP, &r));
    frame.RecalcLayout();
    r = WindowRect(camera);
    ::OffsetRect(&r, 1, 0);
    ASSERT_TRUE(frame.DockControlBar(&modes, AFX_IDW_DOCKBAR_TOP, &r));
    frame.RecalcLayout();

    const RECT a = InFrame(aspect.Handle()), b = InFrame(camera.Handle()), c = InFrame(modes.Handle());
    SCOPED_TRACE(Describe(a) + " " + Describe(b) + " " + Describe(c));
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(c.left, b.right);
    EXPECT_EQ(ViewRect().top, a.bottom);
    for (const CToolBar* bar : {&aspect, &camera, &modes}) {
        const BarPlacement p = frame.DockLayout().Placement(bar);
        EXPECT_EQ(p.dockSite, AFX_IDW_DOCKBAR_TOP);
        EXPECT_EQ(p.row, 0);
    }
    // The position is counted in pixels from the start of the row, so behind a first bar 150
    // pixels wide the second has position 150.
    EXPECT_EQ(frame.DockLayout().Placement(&camera).position, a.right - a.left);
}

// A row that ends beyond a narrowed frame shows its last bars pulled back
// as far as the bars before them allow; widened again, the frame shows
// every bar at its own position.
TEST_F(DockRowTest, BarsBeyondTheFramesEdgeArePulledBackAndKeepTheirPlace)
{
    // Wide enough for both bars and a gap between them.
    ::SetWindowPos(frame.Handle(), nullptr, 0, 0, 1200, 600, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(frame.DockControlBar(&aspect, AFX_IDW_DOCKBAR_TOP));
    frame.RecalcLayout();
    RECT r = WindowRect(aspect);
    ::OffsetRect(&r, (r.right - r.left) + 200, 0);  // a gap of 200 pixels before the camera bar
    ASSERT_TRUE(frame.DockControlBar(&camera, AFX_IDW_DOCKBAR_TOP, &r));
    frame.RecalcLayout();
    const RECT wide = InFrame(camera.Handle());
    // The stored position, as opposed to the place where the bar is shown. The two agree while the
    // frame is wide enough, and the rest of the test depends on telling them apart.
    const int kept = frame.DockLayout().Placement(&camera).position;
    ASSERT_EQ(wide.left, kept);
    // The right edge serves as the width because the bar starts at 0.
    const int aspectWidth = InFrame(aspect.Handle()).right;
    const int cameraWidth = wide.right - wide.left;

    // Narrower than the row with its gap, wider than the two bars.
    RECT window{};
    ::GetWindowRect(frame.Handle(), &window);
    // SetWindowPos takes the outer size, while the row is limited by the client width. With an
    // outer width of 1200 and a client width of 1184, 16 pixels have to be added to each client
    // width wanted.
    const int border = (window.right - window.left) - Client().right;
    // Leaves 100 of the 200 pixels of gap. With bars 150 and 250 wide, the camera bar starts at
    // 350 and the row ends at 600; the client width becomes 500, so the bar is shown from 250 to
    // 500 while its position stays 350.
    const int clientWidth = aspectWidth + cameraWidth + 100;
    ASSERT_LT(clientWidth, wide.right);
    ::SetWindowPos(frame.Handle(), nullptr, 0, 0, clientWidth + border, window.bottom - window.top,
                   SWP_NOMOVE | SWP_NOZORDER);
    frame.RecalcLayout();
    EXPECT_EQ(InFrame(camera.Handle()).right, Client().right) << "pulled back to end at the frame's edge";
    EXPECT_EQ(InFrame(aspect.Handle()).left, 0);

    // Narrower than the two bars: the row wraps, the camera bar whole at
    // the start of a second line below the aspect bar, the view below both.
    ::SetWindowPos(frame.Handle(), nullptr, 0, 0, aspectWidth + border, window.bottom - window.top,
                   SWP_NOMOVE | SWP_NOZORDER);
    frame.RecalcLayout();
    // The client area is now exactly as wide as the aspect bar, so nothing is left beside it for
    // the camera bar, however far it is pulled back.
    const RECT first = InFrame(aspect.Handle()), second = InFrame(camera.Handle());
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(second.left, 0);
    EXPECT_EQ(second.top, first.bottom);
    EXPECT_EQ(second.right - second.left, cameraWidth);
    EXPECT_EQ(ViewRect().top, second.bottom);
    EXPECT_EQ(frame.DockLayout().Placement(&camera).row, 0) << "the row is the same, only shown in two lines";

    ::SetWindowPos(frame.Handle(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                   SWP_NOMOVE | SWP_NOZORDER);
    frame.RecalcLayout();
    // Neither the pulling back nor the wrapping may write to the stored position. If one did, the
    // bar would stay at its makeshift place once the frame is wide again.
    EXPECT_EQ(frame.DockLayout().Placement(&camera).position, kept);
    const RECT back = InFrame(camera.Handle());
    EXPECT_TRUE(::EqualRect(&back, &wide)) << Describe(back) << " instead of " << Describe(wide);
}

// One docking of a second bar and the row it should land in, counted from 0 at the top.
struct RowCase {
    const char* name;
    // Where the second bar is docked, relative to the first bar's window
    // rectangle; withRect false: no rectangle at all.
    bool withRect;
    int dx;
    int dy;
    int expectedRow;
};

// Reuses the bars of DockRowTest and adds only the parameter.
class DockRowChoiceTest : public DockRowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DockRowChoiceTest, TheRectanglePicksTheRow)
{
    const RowCase& c = GetParam();
    ASSERT_TRUE(frame.DockControlBar(&aspect, AFX_IDW_DOCKBAR_TOP));
    frame.RecalcLayout();
    // The aspect bar's own rectangle is the starting point, so dx and dy count from its top left
    // corner, not from its right or bottom edge.
    RECT r = WindowRect(aspect);
    ::OffsetRect(&r, c.dx, c.dy);
    ASSERT_TRUE(frame.DockControlBar(&camera, AFX_IDW_DOCKBAR_TOP, c.withRect ? &r : nullptr));
    frame.RecalcLayout();

    EXPECT_EQ(frame.DockLayout().Placement(&camera).row, c.expectedRow);
    const RECT a = InFrame(aspect.Handle()), b = InFrame(camera.Handle());
    if (c.expectedRow == 0) {
        EXPECT_EQ(b.top, a.top);
        // Not an equality, since a rectangle further to the right may leave a gap. In the cases
        // here the rectangle starts 40 pixels or 1 pixel from the first bar's left edge.
        EXPECT_GE(b.left, a.right) << "bars in a row never overlap";
    } else {
        EXPECT_EQ(b.top, a.bottom);
        EXPECT_EQ(ViewRect().top, b.bottom);
    }
}

// A vertical shift of 60 pixels takes the rectangle out of the first row and opens row 1. A null
// rectangle gives no hint at all, and the bar gets a new row instead of joining the existing one.
const RowCase kRowCases[] = {
    {"SameRowToTheRight", true, 40, 0, 0},
    {"SameRowOverlappingIsPushedRight", true, 1, 0, 0},
    {"BelowTheRowMakesANewRow", true, 0, 60, 1},
    {"NoRectangleMakesANewRow", false, 0, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Bars, DockRowChoiceTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

//---------------------------------------------------------------------------
// The four sides

struct SideCase {
    const char* name;
    UINT site;
    // Whether the bar is expected to stand as a column, as it does at the left and right sides.
    bool vertical;
};

class DockSideTest : public BarsTest, public ::testing::WithParamInterface<SideCase> {
protected:
    CToolBar bar;
};

TEST_P(DockSideTest, BarLiesAlongItsSideAndTheViewGetsTheRest)
{
    const SideCase& c = GetParam();
    MakeProgramToolBar(bar, 231, ID_TEST_TOOLBAR_A);
    ASSERT_TRUE(frame.DockControlBar(&bar, c.site));
    frame.RecalcLayout();

    const RECT b = InFrame(bar.Handle());
    const RECT v = ViewRect();
    const RECT client = Client();
    SCOPED_TRACE(Describe(b) + " view " + Describe(v));
    // Docking alone turns the bar; nothing in the test sets its direction.
    EXPECT_EQ(bar.IsHorizontal(), !c.vertical);
    switch (c.site) {
    case AFX_IDW_DOCKBAR_TOP:
        EXPECT_EQ(b.top, client.top);
        EXPECT_EQ(v.top, b.bottom);
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        EXPECT_EQ(b.bottom, client.bottom);
        EXPECT_EQ(v.bottom, b.top);
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        EXPECT_EQ(b.left, client.left);
        EXPECT_EQ(v.left, b.right);
        break;
    // The right side, the only site left in the table.
    default:
        EXPECT_EQ(b.right, client.right);
        EXPECT_EQ(v.right, b.left);
        break;
    }

    // Buttons one after the other: below each other in a column, beside
    // each other in a row.
    const int count = bar.GetButtonCount();
    // No button seen yet; the first one has nothing to be compared with.
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        // Items with id 0 are separators. They are passed over without becoming `previous`, so the
        // next button is compared with the last real one and may lie further away than its edge.
        if (!bar.GetItemID(i))
            continue;
        if (previous >= 0) {
            const RECT p = bar.GetItemRect(previous), r = bar.GetItemRect(i);
            SCOPED_TRACE("button " + std::to_string(i) + " " + Describe(r) + " after " + Describe(p));
            if (c.vertical) {
                EXPECT_GE(r.top, p.bottom);
                EXPECT_EQ(r.left, p.left);
            } else {
                EXPECT_GE(r.left, p.right);
                EXPECT_EQ(r.top, p.top);
            }
        }
        previous = i;
    }
    // The whole column or row is inside the bar.
    RECT last = bar.GetItemRect(count - 1);
    ::MapWindowPoints(bar.ToolBarHandle(), frame.Handle(), reinterpret_cast<POINT*>(&last), 2);
    // The item's rectangle was relative to the toolbar control and is now in the frame's
    // coordinates, like `b`. As the buttons follow one another, the last one reaches furthest and
    // stands for the whole row or column.
    EXPECT_LE(last.right, b.right);
    EXPECT_LE(last.bottom, b.bottom);
}

const SideCase kSideCases[] = {
    {"Top", AFX_IDW_DOCKBAR_TOP, false},
    {"Bottom", AFX_IDW_DOCKBAR_BOTTOM, false},
    {"Left", AFX_IDW_DOCKBAR_LEFT, true},
    {"Right", AFX_IDW_DOCKBAR_RIGHT, true},
};
INSTANTIATE_TEST_SUITE_P(Bars, DockSideTest, ::testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarsTest, DockingIsRefusedOnASideTheBarDoesNotAllow)
{
    CToolBar bar;
    MakeProgramToolBar(bar, 232, ID_TEST_TOOLBAR_A);
    // Replaces the permission for all sides that MakeProgramToolBar gave.
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT));
    // A refused docking must leave no trace: dock site 0 means docked nowhere, so the bar can
    // still be docked at an allowed side afterwards.
    EXPECT_EQ(frame.DockLayout().Placement(&bar).dockSite, 0u);
    EXPECT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(frame.DockLayout().Placement(&bar).dockSite, static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
}

//---------------------------------------------------------------------------
// Floating

TEST_F(BarsTest, FloatingBarSitsInAToolWindowAtThePoint)
{
    CToolBar bar;
    MakeProgramToolBar(bar, 231, ID_TEST_TOOLBAR_B);
    // The caption shows only when the bar floats, as the title of its window.
    bar.SetCaption(L"Image modes");
    ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
    frame.RecalcLayout();
    // Makes sure that the docked bar does take room; otherwise the later check for a view top of 0
    // would prove nothing.
    ASSERT_NE(ViewRect().top, 0);

    frame.FloatControlBar(&bar, POINT{300, 220});
    frame.RecalcLayout();
    HWND floating = frame.DockLayout().FloatingWindow(&bar);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(bar.IsFloating());
    // Floating moves the bar's window into the tool window as a child. The tool window is owned by
    // the frame but is not its child, so it can lie outside the frame and still stay above it.
    EXPECT_EQ(::GetParent(bar.Handle()), floating);
    EXPECT_EQ(::GetWindow(floating, GW_OWNER), frame.Handle());
    EXPECT_TRUE(::IsWindowVisible(floating));
    bool above = false;
    // GW_HWNDNEXT walks down the Z order, so meeting the frame on the way means that the floating
    // window is above it.
    for (HWND h = ::GetWindow(floating, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT))
        above = above || h == frame.Handle();
    EXPECT_TRUE(above) << "the floating window is above its frame";
    RECT r{};
    ::GetWindowRect(floating, &r);
    // The point is in screen coordinates and sets the outer corner of the tool window, not that of
    // the bar inside it.
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 220);
    wchar_t title[64] = {};
    ::GetWindowTextW(floating, title, 64);
    EXPECT_STREQ(title, L"Image modes");
    EXPECT_EQ(ViewRect().top, 0) << "a floating bar takes no room in the frame";
    // The buttons fit into the floating window.
    RECT client{};
    ::GetClientRect(floating, &client);
    const RECT last = bar.GetItemRect(bar.GetButtonCount() - 1);
    EXPECT_LE(last.right, client.right);

    const BarPlacement p = frame.DockLayout().Placement(&bar);
    EXPECT_TRUE(p.floating);
    // A bar is either floating or docked, so its dock site goes back to 0 while the floating point
    // is kept.
    EXPECT_EQ(p.dockSite, 0u);
    EXPECT_EQ(p.floatPoint.x, 300);
    EXPECT_EQ(p.floatPoint.y, 220);

    frame.ShowControlBar(&bar, false, false);
    EXPECT_FALSE(::IsWindowVisible(floating)) << "hiding a floating bar hides its window";
    frame.ShowControlBar(&bar, true, false);
    EXPECT_TRUE(::IsWindowVisible(floating));

    ::SendMessageW(floating, WM_CLOSE, 0, 0);
    // SendMessage returns only after the close is handled. The bar must outlive it, because it is
    // shown and docked again below.
    EXPECT_FALSE(bar.IsVisible()) << "closing the tool window hides the bar";

    // Shown before docking, because a hidden bar takes no room and the view's top would not follow
    // it.
    frame.ShowControlBar(&bar, true, false);
    ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
    frame.RecalcLayout();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(::GetParent(bar.Handle()), frame.Handle());
    // Holds whether the tool window is kept hidden or destroyed, since IsWindowVisible is false
    // for a handle that no longer exists.
    EXPECT_FALSE(::IsWindowVisible(floating));
    EXPECT_EQ(ViewRect().top, InFrame(bar.Handle()).bottom);
}

//---------------------------------------------------------------------------
// The view's share with bars on every side

TEST_F(BarsTest, RecalcLayoutGivesTheViewWhatTheBarsLeave)
{
    CStatusBar status;
    CToolBar top, right;
    CDialogBar left;
    ASSERT_TRUE(status.Create(&frame));
    MakeProgramToolBar(top, 230, ID_TEST_TOOLBAR_A);
    MakeProgramToolBar(right, 232, ID_TEST_TOOLBAR_B);
    ASSERT_TRUE(left.Create(&frame, IDD_TEST_BAR, kDialogBarStyle | WS_VISIBLE, ID_TEST_DIALOGBAR));
    left.EnableDocking(CBRS_ALIGN_ANY);
    // The order of these calls is not the order of the layout: the right bar is docked before the
    // left one, yet the top row spans the width and both side columns start below it.
    ASSERT_TRUE(frame.DockControlBar(&top, AFX_IDW_DOCKBAR_TOP));
    ASSERT_TRUE(frame.DockControlBar(&right, AFX_IDW_DOCKBAR_RIGHT));
    ASSERT_TRUE(frame.DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT));
    frame.RecalcLayout();

    const RECT client = Client();
    const RECT v = ViewRect();
    const RECT s = InFrame(status.Handle()), t = InFrame(top.Handle()), r = InFrame(right.Handle()),
               l = InFrame(left.Handle());
    SCOPED_TRACE("view " + Describe(v) + " status " + Describe(s) + " top " + Describe(t) + " right " + Describe(r) +
                 " left " + Describe(l));
    // The status bar spans the whole bottom edge, under everything else.
    EXPECT_EQ(s.left, client.left);
    EXPECT_EQ(s.right, client.right);
    EXPECT_EQ(s.bottom, client.bottom);
    // The top row spans the width; the side columns lie between top row and
    // status bar.
    EXPECT_EQ(t.top, client.top);
    EXPECT_EQ(l.top, t.bottom);
    EXPECT_EQ(r.top, t.bottom);
    EXPECT_EQ(l.left, client.left);
    EXPECT_EQ(r.right, client.right);
    // The view gets exactly the rest.
    EXPECT_EQ(v.top, t.bottom);
    EXPECT_EQ(v.left, l.right);
    EXPECT_EQ(v.right, r.left);
    EXPECT_EQ(v.bottom, s.top);
    // Asks the dock layout directly for the area left over in the same client rectangle. It must
    // agree with where the view's window really is, which ties the calculation to the windows.
    const RECT area = frame.DockLayout().Layout(Client(), false);
    EXPECT_TRUE(::EqualRect(&v, &area));

    // A smaller frame: the same shares, the view shrinks.
    ::SetWindowPos(frame.Handle(), nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER);
    // Nothing calls RecalcLayout here: the change of size alone must make the frame lay out its
    // bars and view again.
    const RECT v2 = ViewRect();
    EXPECT_EQ(v2.bottom, InFrame(status.Handle()).top);
    EXPECT_EQ(v2.right, InFrame(right.Handle()).left);
    EXPECT_EQ(InFrame(status.Handle()).bottom, Client().bottom);
}

//---------------------------------------------------------------------------
// Dragging by the gripper and by the floating window's caption

LPARAM ClientPoint(HWND window, POINT screen)
{
    ::ScreenToClient(window, &screen);
    // A point left of or above the window has negative client coordinates, and each must fit into
    // 16 bits with its sign. Passed through short, -5 becomes 0xFFFB, which a receiver reading
    // signed halves turns back into -5.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(screen.x)), static_cast<WORD>(static_cast<short>(screen.y)));
}

// One drop of a bar that starts docked at the top, and the place where it should end up.
struct DragCase {
    const char* name;
    // The drop point, as fractions of the frame's client area (screen).
    double fx;
    double fy;
    UINT expectedSite;  // 0: floating
};

class DragTest : public BarsTest, public ::testing::WithParamInterface<DragCase> {
protected:
    // Fractions keep the cases independent of the frame's size. In a client area 784 pixels wide,
    // 0.01 gives 7, as the cast drops the rest, and 0.5 gives 392.
    POINT ClientPointOnScreen(double fx, double fy) const
    {
        const RECT c = Client();
        POINT p{static_cast<LONG>(c.left + fx * (c.right - c.left)),
                static_cast<LONG>(c.top + fy * (c.bottom - c.top))};
        ::ClientToScreen(frame.Handle(), &p);
        return p;
    }
    CToolBar bar;
};

TEST_P(DragTest, GripperDragDocksOrFloatsWhereTheBarIsDropped)
{
    const DragCase& c = GetParam();
    MakeProgramToolBar(bar, 232, ID_TEST_TOOLBAR_A);
    ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
    frame.RecalcLayout();

    const RECT grip = bar.GripperRect();
    // With an empty gripper the press would land on some other part of the bar and no drag could
    // start.
    ASSERT_FALSE(::IsRectEmpty(&grip));
    POINT start{(grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2};
    ::ClientToScreen(bar.Handle(), &start);
    // Fixed in screen coordinates before the drag, so a bar that moves or changes its parent on
    // the way does not shift the target.
    const POINT drop = ClientPointOnScreen(c.fx, c.fy);
    // The bar's rectangle before the drag gives the distance from its corner to the pointer, which
    // a floating window has to keep.
    RECT before{};
    ::GetWindowRect(bar.Handle(), &before);

    ::SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(bar.Handle(), start));
    // The messages are sent straight to the bar, so each is fully handled before the next line.
    // The press must take the capture, and the release must give it up, or the mouse would stay
    // with the bar.
    EXPECT_EQ(::GetCapture(), bar.Handle());
    ::SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(bar.Handle(), drop));
    ::SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, ClientPoint(bar.Handle(), drop));
    EXPECT_NE(::GetCapture(), bar.Handle());

    const BarPlacement p = frame.DockLayout().Placement(&bar);
    EXPECT_EQ(p.dockSite, c.expectedSite);
    // The two fields must agree: a bar that has a dock site does not float, and the other way
    // round.
    EXPECT_EQ(p.floating, c.expectedSite == 0);
    if (c.expectedSite == 0) {
        // The window keeps the pointer where it held the bar.
        RECT r{};
        ::GetWindowRect(frame.DockLayout().FloatingWindow(&bar), &r);
        // If the bar was held 5 pixels right of and 12 below its corner and is dropped at
        // (440,340), the window's corner belongs at (435,328).
        EXPECT_EQ(r.left, drop.x - (start.x - before.left));
        EXPECT_EQ(r.top, drop.y - (start.y - before.top));
    }
}

// One hundredth of the client area from an edge is near enough to dock there, while the middle is
// far from all four. The way back to the top is tested with the caption drag below.
const DragCase kDragCases[] = {
    {"ToTheLeftEdgeDocksLeft", 0.01, 0.5, AFX_IDW_DOCKBAR_LEFT},
    {"ToTheRightEdgeDocksRight", 0.99, 0.5, AFX_IDW_DOCKBAR_RIGHT},
    {"ToTheBottomEdgeDocksBottom", 0.5, 0.99, AFX_IDW_DOCKBAR_BOTTOM},
    {"IntoTheViewFloats", 0.5, 0.5, 0},
};
INSTANTIATE_TEST_SUITE_P(Bars, DragTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarsTest, ACaptionDragBringsAFloatingBarBackToTheTop)
{
    CToolBar bar;
    MakeProgramToolBar(bar, 232, ID_TEST_TOOLBAR_A);
    // Floats a bar that was never docked, which needs no docking step first.
    frame.FloatControlBar(&bar, POINT{400, 330});
    HWND floating = frame.DockLayout().FloatingWindow(&bar);
    ASSERT_NE(floating, nullptr);
    RECT w{};
    ::GetWindowRect(floating, &w);
    RECT client{};
    ::GetClientRect(floating, &client);
    // This point stays in screen coordinates, because WM_NCLBUTTONDOWN carries them. The move and
    // the release that follow are client messages and go through ClientPoint.
    POINT onCaption{w.left + 20, 0};
    POINT clientOrigin{0, 0};
    ::ClientToScreen(floating, &clientOrigin);
    // With the window's top at 330 and its client area starting at 354, the press lands at 342.
    onCaption.y = (w.top + clientOrigin.y) / 2;  // between the window's top and its client area
    // Two pixels below the frame's top edge, inside its client area; the 100 pixels added below
    // move it away from the left side, which would dock the bar too.
    POINT top{0, 2};
    ::ClientToScreen(frame.Handle(), &top);
    top.x += 100;

    ::SendMessageW(floating, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onCaption.x, onCaption.y));
    // Without the capture the following moves would not belong to a drag, so there is no point in
    // going on.
    ASSERT_EQ(::GetCapture(), floating);
    ::SendMessageW(floating, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(floating, top));
    ::SendMessageW(floating, WM_LBUTTONUP, 0, ClientPoint(floating, top));

    EXPECT_EQ(frame.DockLayout().Placement(&bar).dockSite, static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(InFrame(bar.Handle()).top, 0);
    EXPECT_EQ(ViewRect().top, InFrame(bar.Handle()).bottom);
}

TEST_F(BarsTest, AClickOnTheGripperMovesNothing)
{
    CToolBar bar;
    MakeProgramToolBar(bar, 232, ID_TEST_TOOLBAR_A);
    ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
    frame.RecalcLayout();
    const BarPlacement before = frame.DockLayout().Placement(&bar);
    const RECT grip = bar.GripperRect();
    // The gripper's rectangle is already in the bar's client coordinates, so it needs no
    // conversion, unlike the points in the drag tests.
    const LPARAM at = MAKELPARAM((grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2);
    ::SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, at);
    // Press and release at the same point, with no move between them, must change no field of the
    // placement. A bar dropped there anyway could change its row or position.
    EXPECT_EQ(frame.DockLayout().Placement(&bar), before);
}

//---------------------------------------------------------------------------
// Bar state in the registry

constexpr wchar_t kTestCompany[] = L"Orvel Framework Tests";
// Each backslash starts a deeper key below the application's own key in the registry.
constexpr wchar_t kSection[] = L"Frames\\Pos_-01\\Dock";

// Every test runs on its own registry key and starts with six bars that are created but not
// arranged. Since the bars are members, they outlive the frame, which TearDown destroys.
class BarStateTest : public BarsTest {
protected:
    void SetUp() override
    {
        // Removes what an interrupted run may have left, before anything can read it. The path
        // must end in the same text as kTestCompany, because SetRegistryKey puts the application's
        // values below that name.
        DeleteKeyTree(HKEY_CURRENT_USER, L"Software\\Orvel Framework Tests");
        app.SetRegistryKey(kTestCompany);
        BarsTest::SetUp();
        ASSERT_TRUE(status.Create(&frame));
        MakeProgramToolBar(aspect, 232, ID_TEST_TOOLBAR_C);
        MakeProgramToolBar(camera, 230, ID_TEST_TOOLBAR_A);
        MakeProgramToolBar(modes, 231, ID_TEST_TOOLBAR_B);
        // Uses the same toolbar resource as `aspect` but has its own control id, and the id is
        // what tells the bars apart in the saved state.
        MakeProgramToolBar(spare, 232, ID_TEST_TOOLBAR_D);
        ASSERT_TRUE(sliders.Create(&frame, IDD_TEST_BAR, kDialogBarStyle | WS_VISIBLE, ID_TEST_DIALOGBAR));
        sliders.EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        // The frame goes first, so that nothing done while it closes can leave values behind the
        // deletion.
        BarsTest::TearDown();
        DeleteKeyTree(HKEY_CURRENT_USER, L"Software\\Orvel Framework Tests");
    }
    // The order is part of the tests: 0 is the status bar, 1 aspect, 2 camera, 3 modes, 4 spare
    // and 5 sliders. Placements and Rects use the same order, and the tests pick bars by these
    // numbers.
    std::vector<CControlBar*> AllBars() { return {&status, &aspect, &camera, &modes, &spare, &sliders}; }
    std::vector<BarPlacement> Placements()
    {
        std::vector<BarPlacement> placements;
        for (CControlBar* bar : AllBars())
            placements.push_back(frame.DockLayout().Placement(bar));
        return placements;
    }
    std::vector<RECT> Rects()
    {
        std::vector<RECT> rects;
        for (CControlBar* bar : AllBars()) {
            RECT r{};
            // A hidden bar keeps an empty rectangle, since where its window lies does not matter.
            // Two hidden states therefore compare equal.
            if (bar->IsVisible())
                ::GetWindowRect(bar->Handle(), &r);
            rects.push_back(r);
        }
        return rects;
    }
    // A layout with every kind of placement: two rows at the top (one with
    // two bars side by side), a column at the left, a floating bar and a
    // hidden one.
    void ArrangeFirstLayout()
    {
        ASSERT_TRUE(frame.DockControlBar(&aspect, AFX_IDW_DOCKBAR_TOP));
        // The camera bar's rectangle is derived from the aspect bar's real window, which is in
        // place only after a layout.
        frame.RecalcLayout();
        RECT r{};
        ::GetWindowRect(aspect.Handle(), &r);
        ::OffsetRect(&r, 30, 0);
        // Thirty pixels to the right still overlaps the aspect bar, so the camera bar shares its
        // row and is pushed to its end. The spare bar below comes without a rectangle and opens a
        // second row.
        ASSERT_TRUE(frame.DockControlBar(&camera, AFX_IDW_DOCKBAR_TOP, &r));
        ASSERT_TRUE(frame.DockControlBar(&spare, AFX_IDW_DOCKBAR_TOP));
        ASSERT_TRUE(frame.DockControlBar(&modes, AFX_IDW_DOCKBAR_LEFT));
        frame.FloatControlBar(&sliders, POINT{500, 300});
        // Hidden after docking, so its placement has a row and a site as well as the hidden state,
        // and all of them must survive saving.
        frame.ShowControlBar(&spare, false, false);
        frame.RecalcLayout();
    }

    CStatusBar status;
    CToolBar aspect, camera, modes, spare;
    CDialogBar sliders;
};

TEST_F(BarStateTest, LoadRestoresWhatSaveStored)
{
    ArrangeFirstLayout();
    const std::vector<BarPlacement> saved = Placements();
    const std::vector<RECT> savedRects = Rects();
    // The camera bar must share the first row at a position other than 0. Otherwise a load that
    // forgot the position could still pass.
    ASSERT_EQ(saved[2].row, 0);
    ASSERT_GT(saved[2].position, 0);
    frame.SaveBarState(kSection);

    // The state is in the test key of the registry, one key per bar.
    UniqueRegKey key;
    // A bar's key is named "Bar" followed by its control id in decimal; this one belongs to the
    // camera toolbar.
    ASSERT_EQ(
        ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orvel Framework Tests\\Bars\\Frames\\Pos_-01\\Dock\\Bar59408", 0,
                        KEY_READ, key.Put()),
        ERROR_SUCCESS);
    key.Reset();

    // Everything somewhere else.
    frame.FloatControlBar(&aspect, POINT{120, 500});
    ASSERT_TRUE(frame.DockControlBar(&sliders, AFX_IDW_DOCKBAR_BOTTOM));
    ASSERT_TRUE(frame.DockControlBar(&modes, AFX_IDW_DOCKBAR_TOP));
    ASSERT_TRUE(frame.DockControlBar(&camera, AFX_IDW_DOCKBAR_RIGHT));
    frame.ShowControlBar(&spare, true, false);
    frame.ShowControlBar(&status, false, false);
    frame.RecalcLayout();
    const std::vector<BarPlacement> changed = Placements();
    // Each bar must differ from its saved placement in at least one field, or the load would have
    // nothing to restore for it. The status bar and the spare bar differ by their visibility, the
    // others by where they are.
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_FALSE(changed[i] == saved[i]) << "bar " << i << " was not moved by the test";

    frame.LoadBarState(kSection);
    const std::vector<BarPlacement> loaded = Placements();
    // Read with no RecalcLayout after the load, so LoadBarState must have moved the windows as
    // well as the stored placements.
    const std::vector<RECT> loadedRects = Rects();
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        // Compared field by field, not with one ==, so that a failure names the field that was
        // lost.
        EXPECT_EQ(loaded[i].visible, saved[i].visible);
        EXPECT_EQ(loaded[i].dockSite, saved[i].dockSite);
        EXPECT_EQ(loaded[i].row, saved[i].row);
        EXPECT_EQ(loaded[i].position, saved[i].position);
        EXPECT_EQ(loaded[i].floating, saved[i].floating);
        EXPECT_EQ(loaded[i].floatPoint.x, saved[i].floatPoint.x);
        EXPECT_EQ(loaded[i].floatPoint.y, saved[i].floatPoint.y);
        EXPECT_TRUE(::EqualRect(&loadedRects[i], &savedRects[i]))
            << Describe(loadedRects[i]) << " instead of " << Describe(savedRects[i]);
    }
}

TEST_F(BarStateTest, MissingValuesLeaveTheBarsAsTheyAre)
{
    ArrangeFirstLayout();
    const std::vector<BarPlacement> before = Placements();
    // No key exists for any bar, and a missing value means no change, not zero. Read as zeros,
    // they would hide and undock all the bars.
    frame.LoadBarState(L"Frames\\Pos_004\\Dock");  // never saved
    EXPECT_EQ(Placements(), before);

    // Only the visibility of one bar stored: only that changes.
    ASSERT_TRUE(app.WriteProfileInt(L"Frames\\Pos_005\\Dock\\Bar59408", L"Visible", 0));
    frame.LoadBarState(L"Frames\\Pos_005\\Dock");
    std::vector<BarPlacement> expected = before;
    // Index 2 is the camera bar, whose id is in the key written above. Its site, row and position
    // have no stored values and must stay, as must the other five bars.
    expected[2].visible = false;
    EXPECT_EQ(Placements(), expected);
}

// Values no layout ever had: each bar still lies somewhere a user can reach
// it, and the status bar stays at the bottom edge.
TEST_F(BarStateTest, ValuesOfNoLayoutGiveBarsThatStayReachable)
{
    ArrangeFirstLayout();
    const std::wstring root = L"Frames\\Pos_006\\Dock\\Bar";
    // Writes one value of one bar into the section that is loaded below; the result tells whether
    // the write worked.
    auto write = [&](UINT id, const wchar_t* entry, int value) {
        return app.WriteProfileInt((root + std::to_wstring(id)).c_str(), entry, value);
    };
    // The status bar "floating"; the aspect toolbar docked on a row and at
    // a position far beyond the frame; the camera toolbar at a dock site
    // that is none; the sliders' floating point given as text.
    ASSERT_TRUE(write(AFX_IDW_STATUS_BAR, L"Floating", 1));
    ASSERT_TRUE(write(AFX_IDW_STATUS_BAR, L"FloatX", 300));
    ASSERT_TRUE(write(AFX_IDW_STATUS_BAR, L"FloatY", 300));
    ASSERT_TRUE(write(ID_TEST_TOOLBAR_C, L"Floating", 0));
    ASSERT_TRUE(write(ID_TEST_TOOLBAR_C, L"DockSite", static_cast<int>(AFX_IDW_DOCKBAR_TOP)));
    // The largest int, so adding 1 for a following row would overflow. The position in the next
    // line is 2147483632, where adding a width of more than 15 pixels would overflow too.
    ASSERT_TRUE(write(ID_TEST_TOOLBAR_C, L"Row", 0x7FFFFFFF));
    ASSERT_TRUE(write(ID_TEST_TOOLBAR_C, L"Position", 0x7FFFFFF0));
    ASSERT_TRUE(write(ID_TEST_TOOLBAR_A, L"Floating", 0));
    // Written together with a valid "Floating" of 0, so the unknown site is the only thing wrong
    // with this bar's values.
    ASSERT_TRUE(write(ID_TEST_TOOLBAR_A, L"DockSite", 12345));
    // Inside this test the name means the registry section and hides the dialog bar member of the
    // same name.
    const std::wstring sliders = root + std::to_wstring(ID_TEST_DIALOGBAR);
    ASSERT_TRUE(app.WriteProfileInt(sliders.c_str(), L"Floating", 1));
    // Stored as text, the number is of the wrong registry type. It must count as missing, although
    // its characters could be read as 100.
    ASSERT_TRUE(app.WriteProfileStringW(sliders.c_str(), L"FloatX", L"100"));
    ASSERT_TRUE(app.WriteProfileStringW(sliders.c_str(), L"FloatY", L"100"));
    // Taken after the writes but before the load: writing to the registry does not touch the bars,
    // so this is still the first layout.
    const std::vector<BarPlacement> before = Placements();

    frame.LoadBarState(L"Frames\\Pos_006\\Dock");
    frame.RecalcLayout();
    const std::vector<BarPlacement> after = Placements();
    // The status bar has no docking place to return to, so the stored floating state is ignored
    // and no tool window may be created for it.
    EXPECT_FALSE(after[0].floating) << "the status bar floats";
    EXPECT_EQ(frame.DockLayout().FloatingWindow(&status), nullptr);
    // The site itself is valid and is accepted; only the row and the position have to be brought
    // back into range.
    EXPECT_EQ(after[1].dockSite, AFX_IDW_DOCKBAR_TOP);
    // The toolbar sits in a row of its own inside the frame's client area.
    RECT client{};
    ::GetClientRect(frame.Handle(), &client);
    RECT bar{};
    ::GetWindowRect(aspect.Handle(), &bar);
    ::MapWindowPoints(nullptr, frame.Handle(), reinterpret_cast<POINT*>(&bar), 2);
    // Placed literally, the bar would be far below the frame. It is enough that its top lies
    // inside the client area, while its full width must fit.
    EXPECT_LT(bar.top, client.bottom);
    EXPECT_GE(bar.left, 0);
    EXPECT_LE(bar.right, client.right);
    // The whole placement is compared: a site that does not exist must also leave the row, the
    // position and the floating state alone, even though the aspect bar beside it has moved.
    EXPECT_EQ(after[2], before[2]) << "the camera toolbar moved to a dock site that does not exist";
    EXPECT_EQ(after[5], before[5]) << "the sliders moved to a floating point given as text";
}

}  // namespace
}  // namespace bars_test
