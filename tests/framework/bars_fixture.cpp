/*
 * Builds a frame that stays hidden, with one active view, for the bar tests and takes it down
 * again. SetUp creates the frame, then its view, and only then enables docking and lays out; tests
 * add their bars to that frame afterwards. TestFrame answers command queries from its table and
 * records executed commands and scroll messages for the tests to read back. Client, InFrame and
 * ViewRect all answer in the frame's client coordinates, so their results can be compared
 * directly.
 */
#include "tests/framework/bars_fixture.h"

#include <cstdio>

namespace bars_test {

namespace {
CView* CreateTestView()
{
    return new TestView;
}
}  // namespace

const CRuntimeClass TestView::classTestView = {L"TestView", &CreateTestView};

bool TestFrame::HandleOwnCommand(UINT id, CCmdUI* ui)
{
    const auto it = commands.find(id);
    if (it == commands.end())
        return false;
    // With a CCmdUI this is an update query and nothing is recorded; without one the command
    // counts as executed, whatever its enabled state says.
    if (ui) {
        ui->Enable(it->second.enabled);
        ui->SetCheck(it->second.checked);
    } else {
        executed.push_back(id);
    }
    return true;
}

LRESULT TestFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means a window's own scroll bar, so only messages from scroll bar controls are
    // recorded.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam)
        scrolls.push_back({message, LOWORD(wParam), static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)))});
    return CFrameWnd::HandleMessage(message, wParam, lParam);
}

void BarsTest::SetUp()
{
    // The frame is never shown: without a window manager, Wine waits for one
    // whenever a shown top-level window goes away. Layout and messages do
    // not depend on it.
    ASSERT_TRUE(frame.Create(nullptr, L"Bars test frame", WS_OVERLAPPEDWINDOW, RECT{40, 40, 840, 640}));
    CCreateContext context;
    context.newViewClass = &TestView::classTestView;
    view = static_cast<TestView*>(frame.CreateView(&context));
    ASSERT_NE(view, nullptr);
    ::ShowWindow(view->Handle(), SW_SHOW);
    frame.SetActiveView(view);
    frame.EnableDocking(CBRS_ALIGN_ANY);
    app.SetMainWindow(&frame);
    frame.RecalcLayout();
}

void BarsTest::TearDown()
{
    // The application must not keep a pointer to a frame that is about to be destroyed.
    app.SetMainWindow(nullptr);
    frame.DestroyWindow();
    Pump();
}

RECT BarsTest::Client() const
{
    RECT r{};
    ::GetClientRect(frame.Handle(), &r);
    return r;
}

RECT BarsTest::InFrame(HWND window) const
{
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, frame.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT BarsTest::ViewRect() const
{
    return InFrame(view->Handle());
}

void BarsTest::Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void BarsTest::MakeProgramToolBar(CToolBar& bar, UINT resourceId, UINT barId, bool visible)
{
    const DWORD style = 0x40402834 | (visible ? WS_VISIBLE : 0);
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, style, RECT{}, barId));
    ASSERT_TRUE(bar.LoadToolBar(resourceId));
    bar.EnableDocking(CBRS_ALIGN_ANY);
}

std::string Describe(const RECT& r)
{
    char text[80];
    std::snprintf(text, sizeof(text), "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

}  // namespace bars_test
