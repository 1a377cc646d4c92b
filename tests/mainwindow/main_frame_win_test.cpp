// The main frame of the real program: window modes, the bar commands and
// the image commands, driven from outside as a user's menu or hotkey would.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <strmif.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "framework/control_bar.h"
#include "framework/unique_handle.h"
#include "framework/wnd.h"
#include "resources/resource.h"
#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "tests/support/save_dialog.h"
#include "tests/support/status_bar_text.h"

namespace {

using namespace testing_support;

constexpr DWORD kSettleMs = 10000;

struct Search {
    int id;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM param)
{
    auto* s = reinterpret_cast<Search*>(param);
    if (::GetDlgCtrlID(window) != s->id)
        return TRUE;
    if (s->className) {
        wchar_t name[64] = L"";
        ::GetClassNameW(window, name, ARRAYSIZE(name));
        if (lstrcmpiW(name, s->className) != 0)
            return TRUE;
    }
    s->found = window;
    return FALSE;
}

// The descendant window of `root` with control id `id` (and, when given,
// window class `className`).
HWND FindDescendant(HWND root, int id, const wchar_t* className = nullptr)
{
    Search search{id, className, nullptr};
    ::EnumChildWindows(root, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the system puts `window` in the topmost band when asked with
// SetWindowPos; the window is left as it was. Wine 8 without a window
// manager refuses this for the program's frame (which owns the bars'
// tooltip pop-ups), so the cases that need the band are skipped there.
bool SystemMakesTopmost(HWND window)
{
    const bool was = (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool topmost = (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (!was)
        ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return topmost;
}

// The proc-amp values the program set on the demo camera, oldest first.
std::vector<ProcAmpSetRecord> ProcAmpSets()
{
    return orvel::sim::ReadStandInRecords(DefaultDemoStandIn().name).procAmpSets;
}

// The screen rectangle of a button of one of the program's toolbars.
// TB_GETITEMRECT writes its answer where lParam points, which must be in
// the program's own memory.
std::optional<RECT> ItemOnScreen(DWORD processId, HWND toolbar, LRESULT index)
{
    const UniqueHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process)
        return std::nullopt;
    std::optional<RECT> answer;
    if (void* remote = ::VirtualAllocEx(process.Get(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE)) {
        RECT rect{};
        SIZE_T read = 0;
        if (::SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote)) &&
            ::ReadProcessMemory(process.Get(), remote, &rect, sizeof(rect), &read) && read == sizeof(rect)) {
            ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
            answer = rect;
        }
        ::VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    }
    return answer;
}

std::optional<RECT> ButtonOnScreen(DWORD processId, HWND toolbar, UINT command)
{
    const LRESULT index = ::SendMessageW(toolbar, TB_COMMANDTOINDEX, command, 0);
    if (index < 0)
        return std::nullopt;
    return ItemOnScreen(processId, toolbar, index);
}

// Real mouse input, as the system delivers it to the window under the
// pointer.
void MouseInput(DWORD flags, POINT at)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = ::MulDiv(at.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = ::MulDiv(at.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

POINT CentreOf(HWND window)
{
    RECT r{};
    ::GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// What the screen shows at a point: the window's class, id and process.
std::string WindowAt(POINT at)
{
    HWND shown = ::WindowFromPoint(at);
    if (!shown)
        return "no window";
    wchar_t className[64] = L"";
    ::GetClassNameW(shown, className, ARRAYSIZE(className));
    DWORD process = 0;
    ::GetWindowThreadProcessId(shown, &process);
    return testing::PrintToString(std::wstring(className)) + " id " + std::to_string(::GetDlgCtrlID(shown)) +
           " of process " + std::to_string(process);
}

// Waits until the point of the screen shows `window`: the program's frame
// is raised above the windows of tests that run beside this one.
testing::AssertionResult FreeToClick(HWND frame, HWND window, POINT at)
{
    if (WaitFor(
            [&] {
                ::SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                return ::WindowFromPoint(at) == window;
            },
            kSettleMs))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen shows " << WindowAt(at) << " there";
}

#define SKIP_UNLESS_TOPMOST_WORKS()                                                                 \
    do {                                                                                            \
        if (!SystemMakesTopmost(program.MainWindow()))                                              \
            GTEST_SKIP() << "the system does not put the frame in the topmost band (SetWindowPos)"; \
    } while (0)

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override { DeleteSettings(); }
    void TearDown() override
    {
        if (program.IsRunning())
            program.Close();
        // Reports the program showed on the way, to tell a failure's cause.
        for (const std::wstring& report : program.DismissedReports())
            std::printf("report: %ls\n", report.c_str());
        DeleteSettings();
    }

    // Starts the program; without a camera the start-up report is dismissed.
    // With a camera, one that is a Nomad unless said otherwise (only a
    // Nomad has image settings to restore).
    void Start(bool withCamera, bool nomad = true)
    {
        // Settings of this version, so that they are kept at start-up.
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        // These tests change the frame, not the renderer: the classic one.
        ASSERT_TRUE(StoreClassicRenderer());
        if (!withCamera) {
            ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"No Such Camera"));
        }
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
        if (!withCamera) {
            ASSERT_TRUE(program.WaitForMessageBox().has_value()) << "the missing camera is reported";
        }
        program.DismissMessageBoxes();
        if (withCamera && nomad) {
            // The camera opens after the window shows and brings its bars;
            // the last run's image settings follow five seconds later.
            // Tests start from there.
            ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the camera opened and start-up ended";
        }
    }

    ProgramUnderTest program;
};

//---------------------------------------------------------------------------
// Window modes

struct WindowModeCase {
    const char* name;
    UINT command;
    bool (*shown)(const ProgramUnderTest&);
};

// Toggles one window mode there and back: the window and, while there is a
// menu bar, its check mark follow each time.
void ExpectTogglesAndReadsBack(const ProgramUnderTest& program, const WindowModeCase& c)
{
    SCOPED_TRACE(c.name);
    const bool before = c.shown(program);
    program.SendCommand(c.command);
    EXPECT_NE(c.shown(program), before);
    if (program.HasMenu()) {
        EXPECT_EQ(program.Checked(c.command), MenuFlagOf(c.shown(program)));
    }
    program.SendCommand(c.command);
    EXPECT_EQ(c.shown(program), before);
    if (program.HasMenu()) {
        EXPECT_EQ(program.Checked(c.command), MenuFlagOf(before));
    }
}

TEST_F(MainFrame, EachWindowModeTogglesAndReadsBack)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // As created: an overlapped window of the framework's frame class, its
    // client area without a sunken edge.
    wchar_t className[64] = L"";
    ::GetClassNameW(program.MainWindow(), className, ARRAYSIZE(className));
    EXPECT_STREQ(className, kFrameWndClass);
    EXPECT_EQ(program.Style() & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(program.ExStyle() & WS_EX_CLIENTEDGE, 0);

    // clang-format off
    const WindowModeCase cases[] = {
        {"title bar", ID_VIEW_TITLEBAR, [](const ProgramUnderTest& p) { return (p.Style() & WS_CAPTION) == WS_CAPTION; }},
        {"menu bar", ID_VIEW_MENUBAR, [](const ProgramUnderTest& p) { return p.HasMenu(); }},
        {"maximised", ID_VIEW_MAXIMIZED, [](const ProgramUnderTest& p) { return (p.Style() & WS_MAXIMIZE) != 0; }},
    };
    // clang-format on
    for (const WindowModeCase& c : cases)
        ExpectTogglesAndReadsBack(program, c);
}

// The fourth window mode needs the topmost band, which not every system
// grants (see SystemMakesTopmost).
TEST_F(MainFrame, AlwaysOnTopTogglesAndReadsBack)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    SKIP_UNLESS_TOPMOST_WORKS();
    ExpectTogglesAndReadsBack(program, {"always on top", ID_VIEW_ALWAYS_ON_TOP,
                                        [](const ProgramUnderTest& p) { return (p.ExStyle() & WS_EX_TOPMOST) != 0; }});
}

TEST_F(MainFrame, HidingTheTitleBarKeepsTheMenuBar)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    program.SendCommand(ID_VIEW_TITLEBAR);
    EXPECT_EQ(program.Style() & WS_CAPTION, 0);
    EXPECT_TRUE(program.HasMenu());
    program.SendCommand(ID_VIEW_TITLEBAR);
}

TEST_F(MainFrame, EnteringFullScreenLeavesOnlyThePicture)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    HWND status = FindDescendant(program.MainWindow(), AFX_IDW_STATUS_BAR);
    ASSERT_NE(status, nullptr);
    program.SendCommand(ID_VIEW_FULLSCREEN);
    EXPECT_EQ(program.Style() & WS_CAPTION, 0);
    EXPECT_FALSE(program.HasMenu());
    EXPECT_NE(program.Style() & WS_MAXIMIZE, 0);
    EXPECT_FALSE(::IsWindowVisible(status));
}

// Enters full screen and leaves it again from a window that is topmost or
// not: in full screen the frame covers the screen with the picture alone
// (and, when `checkTopmostBand`, is topmost); afterwards it is the normal
// window it was, with its bars and its place.
void ExpectFullScreenRoundTrip(const ProgramUnderTest& program, bool topmostBefore, bool checkTopmostBand)
{
    SCOPED_TRACE(topmostBefore ? "from a topmost window" : "from a normal window");
    HWND status = FindDescendant(program.MainWindow(), AFX_IDW_STATUS_BAR);
    ASSERT_NE(status, nullptr);
    if (topmostBefore != ((program.ExStyle() & WS_EX_TOPMOST) != 0))
        program.SendCommand(ID_VIEW_ALWAYS_ON_TOP);
    ASSERT_EQ((program.ExStyle() & WS_EX_TOPMOST) != 0, topmostBefore);
    ASSERT_EQ(program.Style() & WS_MAXIMIZE, 0);
    RECT normal{};
    ::GetWindowRect(program.MainWindow(), &normal);
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);

    program.SendCommand(ID_VIEW_FULLSCREEN);
    EXPECT_EQ(program.Style() & WS_CAPTION, 0);
    EXPECT_FALSE(program.HasMenu());
    EXPECT_NE(program.Style() & WS_MAXIMIZE, 0);
    if (checkTopmostBand) {
        EXPECT_NE(program.ExStyle() & WS_EX_TOPMOST, 0);
    }
    EXPECT_FALSE(::IsWindowVisible(status));
    RECT full{};
    ::GetWindowRect(program.MainWindow(), &full);
    EXPECT_TRUE(full.left <= workArea.left && full.top <= workArea.top && full.right >= workArea.right &&
                full.bottom >= workArea.bottom)
        << "the window covers the screen";

    program.SendCommand(ID_VIEW_FULLSCREEN);
    EXPECT_EQ(program.Style() & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(program.HasMenu());
    EXPECT_EQ(program.Style() & WS_MAXIMIZE, 0);
    EXPECT_EQ(program.ExStyle() & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(::IsWindowVisible(status));
    EXPECT_EQ(program.Checked(ID_VIEW_FULLSCREEN), MenuFlag::Clear);
    RECT back{};
    ::GetWindowRect(program.MainWindow(), &back);
    EXPECT_TRUE(::EqualRect(&back, &normal) != FALSE)
        << "back at " << back.left << "," << back.top << " " << back.right - back.left << "x" << back.bottom - back.top
        << ", was at " << normal.left << "," << normal.top << " " << normal.right - normal.left << "x"
        << normal.bottom - normal.top;
}

// A key as the keyboard gives it to the window with the focus.
void KeyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

TEST_F(MainFrame, EscapeLeavesFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    program.SendCommand(ID_VIEW_FULLSCREEN);
    ASSERT_FALSE(program.HasMenu());
    // The keys go where the user looks: the full-screen picture.
    RECT full{};
    ::GetWindowRect(program.MainWindow(), &full);
    MouseInput(0, POINT{(full.left + full.right) / 2, (full.top + full.bottom) / 2});
    ::SetForegroundWindow(program.MainWindow());
    ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == program.MainWindow(); }, kSettleMs));

    KeyInput(VK_ESCAPE, false);
    KeyInput(VK_ESCAPE, true);
    // The key is handled while the test goes on: the window is back once
    // its menu and its caption both are.
    EXPECT_TRUE(WaitFor([&] { return program.HasMenu() && (program.Style() & WS_CAPTION) == WS_CAPTION; }, kSettleMs))
        << "Esc gives the window back";
    EXPECT_EQ(program.Checked(ID_VIEW_FULLSCREEN), MenuFlag::Clear);

    // Outside full screen Esc does nothing to the window.
    KeyInput(VK_ESCAPE, false);
    KeyInput(VK_ESCAPE, true);
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(program.HasMenu());
    EXPECT_EQ(program.Style() & WS_CAPTION, WS_CAPTION);
}

TEST_F(MainFrame, FullScreenTwiceGivesANormalWindowBack)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ExpectFullScreenRoundTrip(program, false, false);
}

// The same round trips where the topmost band can be checked: full screen
// is topmost, and leaving it gives a normal window even when the window
// was topmost before.
TEST_F(MainFrame, FullScreenIsTopmostAndTwiceGivesANormalWindowBack)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    SKIP_UNLESS_TOPMOST_WORKS();
    ExpectFullScreenRoundTrip(program, false, true);
    ExpectFullScreenRoundTrip(program, true, true);
}

TEST_F(MainFrame, AFullScreenMadeByHandCountsAsFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    SKIP_UNLESS_TOPMOST_WORKS();
    // Status bar, menu and title bar off, topmost and maximised, one by one.
    for (UINT command : {UINT{ID_VIEW_STATUS_BAR}, UINT{ID_VIEW_TITLEBAR}, UINT{ID_VIEW_ALWAYS_ON_TOP},
                         UINT{ID_VIEW_MAXIMIZED}, UINT{ID_VIEW_MENUBAR}})
        program.SendCommand(command);
    ASSERT_FALSE(program.HasMenu());
    program.SendCommand(ID_VIEW_FULLSCREEN);
    EXPECT_EQ(program.Style() & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(program.HasMenu());
    EXPECT_EQ(program.Style() & WS_MAXIMIZE, 0);
    EXPECT_EQ(program.ExStyle() & WS_EX_TOPMOST, 0);
}

//---------------------------------------------------------------------------
// Bars

struct BarCase {
    const char* name;
    UINT command;
    UINT barId;
    bool needsCamera;
};
constexpr BarCase kBars[] = {
    {"camera toolbar", ID_VIEW_TOOLBAR_CAMERA, IDW_TOOLBAR_CAMERA, true},
    {"image-modes toolbar", ID_VIEW_TOOLBAR_IMAGE_MODES, IDW_TOOLBAR_IMAGE_MODES, true},
    {"image-settings bar", ID_VIEW_BAR_IMAGE_SETTINGS, IDD_IMAGE_SETTINGS, true},
    {"aspect toolbar", ID_VIEW_TOOLBAR_ASPECT, IDW_TOOLBAR_ASPECT, false},
};

TEST_F(MainFrame, CameraBarsAreGreyedWithoutACamera)
{
    ASSERT_NO_FATAL_FAILURE(Start(false));
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program.Grayed(c.command), MenuFlagOf(c.needsCamera));
    }
    // Without video there is nothing to take a snapshot of; the About box
    // is always there.
    const struct {
        const char* name;
        UINT command;
        bool grayed;
    } others[] = {{"snapshot to file", ID_SNAPSHOT_FILE, true},
                  {"snapshot to clipboard", ID_SNAPSHOT_CLIPBOARD, true},
                  {"about", ID_APP_ABOUT, false}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program.Grayed(c.command), MenuFlagOf(c.grayed));
    }
}

TEST_F(MainFrame, CameraBarsAreGreyedForACameraWithoutTheZoomController)
{
    // A Garnet gives a picture but opens with device state 1: none of the
    // Nomad's controls, so the bars that drive them stay greyed.
    struct BackToTheDemoCamera {
        ~BackToTheDemoCamera()
        {
            EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
            EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        }
    } restore;
    const StandInConfig garnet = StandInFromPreset(DevicePreset::Garnet);
    ASSERT_TRUE(SUCCEEDED(orvel::sim::WriteStandInConfigs({garnet})));
    ASSERT_TRUE(SUCCEEDED(orvel::sim::RegisterStandInDevices()));
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", orvel::sim::WidenUtf8(garnet.ListedName())));
    ASSERT_NO_FATAL_FAILURE(Start(true, false));
    ASSERT_TRUE(WaitFor([&] { return program.Grayed(ID_SNAPSHOT_FILE) == MenuFlag::Clear; }, kSettleMs))
        << "the Garnet's picture is there";
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program.Grayed(c.command), MenuFlagOf(c.needsCamera));
    }
}

TEST_F(MainFrame, EveryBarTogglesWithTheDemoCamera)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program.Grayed(c.command), MenuFlag::Clear);
        HWND bar = FindDescendant(program.MainWindow(), static_cast<int>(c.barId));
        ASSERT_NE(bar, nullptr);
        const bool before = ::IsWindowVisible(bar) != FALSE;
        RECT viewBefore{};
        ::GetWindowRect(program.View(), &viewBefore);
        program.SendCommand(c.command);
        EXPECT_NE(::IsWindowVisible(bar) != FALSE, before);
        // The bar takes its room from the view at the program's next idle
        // time, which a command sent from another process brings as well
        // (looked at before the menu is read, which would bring one).
        EXPECT_TRUE(WaitFor(
            [&] {
                RECT view{};
                ::GetWindowRect(program.View(), &view);
                return !::EqualRect(&view, &viewBefore);
            },
            kSettleMs))
            << "the view keeps its place";
        EXPECT_EQ(program.Checked(c.command), MenuFlagOf(!before));
        program.SendCommand(c.command);
        EXPECT_EQ(::IsWindowVisible(bar) != FALSE, before);
        EXPECT_TRUE(WaitFor(
            [&] {
                RECT view{};
                ::GetWindowRect(program.View(), &view);
                return ::EqualRect(&view, &viewBefore) != FALSE;
            },
            kSettleMs))
            << "the view gets its room back";
    }
}

//---------------------------------------------------------------------------
// Every shown bar is whole in a small window

std::string Describe(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

RECT WindowRect(HWND window)
{
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// What a docked bar shows: the buttons of its button controls (a button
// control may be wider than its bar) and its other controls, on screen.
std::vector<std::pair<std::string, RECT>> ShownParts(DWORD processId, HWND bar)
{
    std::vector<std::pair<std::string, RECT>> parts;
    for (HWND child = ::GetWindow(bar, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        wchar_t className[64] = L"";
        ::GetClassNameW(child, className, ARRAYSIZE(className));
        if (lstrcmpiW(className, TOOLBARCLASSNAMEW) == 0) {
            const LRESULT count = ::SendMessageW(child, TB_BUTTONCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                const std::optional<RECT> item = ItemOnScreen(processId, child, i);
                if (item && !::IsRectEmpty(&*item))
                    parts.push_back({"button " + std::to_string(i), *item});
            }
        } else {
            RECT r{};
            ::GetWindowRect(child, &r);
            parts.push_back({"control " + std::to_string(::GetDlgCtrlID(child)), r});
        }
    }
    return parts;
}

// The frame's docked bars and what they show lie in its client area, and
// no two bars (nor a bar and the picture) overlap. Empty when so, else
// what is cut off or covered.
std::string BarsCutOffOrOverlapping(const ProgramUnderTest& program)
{
    HWND frame = program.MainWindow();
    RECT client{};
    ::GetClientRect(frame, &client);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::vector<std::pair<HWND, RECT>> windows;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        if (::IsWindowVisible(child) && ::GetWindowRect(child, &r) && !::IsRectEmpty(&r))
            windows.push_back({child, r});
    }
    const auto nameOf = [](HWND window) { return "window " + std::to_string(::GetDlgCtrlID(window)); };
    std::string faults;
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto& [window, r] = windows[i];
        const std::string name = nameOf(window);
        if (!Inside(r, client))
            faults += name + " " + Describe(r) + " leaves the client area " + Describe(client) + "; ";
        for (size_t j = i + 1; j < windows.size(); ++j) {
            RECT common{};
            if (::IntersectRect(&common, &r, &windows[j].second))
                faults += name + " " + Describe(r) + " overlaps " + nameOf(windows[j].first) + " " +
                          Describe(windows[j].second) + "; ";
        }
        if (window == program.View())
            continue;
        for (const auto& [part, shown] : ShownParts(program.ProcessId(), window)) {
            RECT inBar{};
            if (!Inside(shown, client) || !::IntersectRect(&inBar, &shown, &r) || !::EqualRect(&inBar, &shown))
                faults += name + "'s " + part + " " + Describe(shown) + " is cut off; ";
        }
    }
    return faults;
}

TEST_F(MainFrame, EveryShownBarIsWholeInTheBuiltInWindowAndAtTheSmallestSize)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    HWND frame = program.MainWindow();
    // The built-in layout with the camera open: the aspect, camera and
    // image-modes toolbars docked at the top of an 800 x 600 window.
    ASSERT_TRUE(WaitFor([&] { return program.Grayed(ID_VIEW_TOOLBAR_CAMERA) == MenuFlag::Clear; }, kSettleMs))
        << "the camera is not open";
    program.SendCommand(ID_WINDOWPOSITION_LOAD_1);
    for (UINT id : {IDW_TOOLBAR_ASPECT, IDW_TOOLBAR_CAMERA, IDW_TOOLBAR_IMAGE_MODES}) {
        HWND bar = FindDescendant(frame, static_cast<int>(id));
        ASSERT_TRUE(bar && WaitFor([&] { return ::IsWindowVisible(bar) && ::GetParent(bar) == frame; }, kSettleMs))
            << "toolbar " << id << " is not docked";
    }
    std::string faults;
    EXPECT_TRUE(WaitFor([&] { return (faults = BarsCutOffOrOverlapping(program)).empty(); }, 3000))
        << "at " << Describe(WindowRect(frame)) << ": " << faults;

    // As small as the frame lets itself be made.
    ::SetWindowPos(frame, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT smallest = WindowRect(frame);
    EXPECT_LT(smallest.right - smallest.left, 800) << "the window cannot be made narrower";
    EXPECT_GT(smallest.right - smallest.left, 100) << "the window has no minimum size";
    EXPECT_TRUE(WaitFor([&] { return (faults = BarsCutOffOrOverlapping(program)).empty(); }, 3000))
        << "at " << Describe(smallest) << ": " << faults;
}

//---------------------------------------------------------------------------
// The camera toolbar's zoom buttons act while they are held

// How many different colours a rectangle of the screen shows.
size_t ColoursOnScreen(const RECT& area)
{
    const Capture capture = CaptureScreen(area);
    std::vector<uint32_t> pixels = capture.pixels;
    std::sort(pixels.begin(), pixels.end());
    return static_cast<size_t>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

TEST_F(MainFrame, ABarThatMovesUpWhenAnotherFloatsIsDrawnAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    HWND modes = FindDescendant(program.MainWindow(), IDW_TOOLBAR_IMAGE_MODES);
    HWND aspect = FindDescendant(program.MainWindow(), IDW_TOOLBAR_ASPECT);
    ASSERT_TRUE(modes && aspect);
    for (auto [bar, command] :
         {std::pair{modes, ID_VIEW_TOOLBAR_IMAGE_MODES}, std::pair{aspect, ID_VIEW_TOOLBAR_ASPECT}})
        if (!::IsWindowVisible(bar))
            program.PostCommand(command);
    HWND aspectButtons = ::FindWindowExW(aspect, nullptr, TOOLBARCLASSNAMEW, nullptr);
    ASSERT_NE(aspectButtons, nullptr);
    // The part of the button control the bar shows (the control itself is
    // as wide as any row of buttons could be).
    const auto buttonArea = [&] {
        RECT control{}, bar{}, shown{};
        ::GetWindowRect(aspectButtons, &control);
        ::GetWindowRect(aspect, &bar);
        ::IntersectRect(&shown, &control, &bar);
        return shown;
    };
    // Both bars docked at the top, the image modes above the aspect bar.
    RECT modesRect{}, aspectRect{};
    ASSERT_TRUE(WaitFor(
        [&] {
            ::GetWindowRect(modes, &modesRect);
            ::GetWindowRect(aspect, &aspectRect);
            // A bar just shown may still wait for its place (an empty
            // rectangle) while the frame lays out.
            return ::IsWindowVisible(modes) && ::IsWindowVisible(aspect) && !::IsRectEmpty(&modesRect) &&
                   !::IsRectEmpty(&aspectRect) && modesRect.bottom <= aspectRect.top &&
                   ::GetParent(modes) == program.MainWindow();
        },
        kSettleMs))
        << "the two toolbars are not docked one above the other";
    RECT buttons{};
    ASSERT_TRUE(WaitFor(
        [&] {
            buttons = buttonArea();
            return !::IsRectEmpty(&buttons) && ColoursOnScreen(buttons) > 4;
        },
        kSettleMs))
        << "the aspect buttons are drawn";

    // The image modes bar dragged by its gripper onto the picture.
    RECT view{};
    ::GetWindowRect(program.View(), &view);
    const POINT grip{modesRect.left + 4, (modesRect.top + modesRect.bottom) / 2};
    const POINT drop{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    ASSERT_TRUE(FreeToClick(program.MainWindow(), modes, grip)) << "the gripper is not free to drag";
    MouseInput(0, grip);
    ::Sleep(100);
    MouseInput(MOUSEEVENTF_LEFTDOWN, grip);
    for (int step = 1; step <= 8; ++step) {
        ::Sleep(50);
        MouseInput(0, POINT{grip.x + (drop.x - grip.x) * step / 8, grip.y + (drop.y - grip.y) * step / 8});
    }
    MouseInput(MOUSEEVENTF_LEFTUP, drop);
    ASSERT_TRUE(WaitFor([&] { return ::GetParent(modes) != program.MainWindow(); }, kSettleMs))
        << "the image modes bar did not float";

    // The aspect bar takes the first row, buttons and all.
    RECT moved{};
    ASSERT_TRUE(WaitFor(
        [&] {
            moved = buttonArea();
            return moved.top < buttons.top;
        },
        kSettleMs))
        << "the aspect bar did not move up";
    EXPECT_TRUE(WaitFor([&] { return ColoursOnScreen(moved) > 4; }, 3000))
        << "the aspect bar's buttons are not drawn at its new place: " << ColoursOnScreen(moved) << " colours";
}

TEST_F(MainFrame, HoldingZoomInFarOnTheToolbarZoomsUntilTheButtonIsLetGo)
{
    constexpr uint32_t kZoomInFar = 0x08000004;
    constexpr uint32_t kViewerActive = 0x00000001;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // The camera is told the viewer is there once the video is up; only
    // then do the zoom buttons act.
    ASSERT_TRUE(WaitFor(
        [] {
            const auto words = ControlWordWrites();
            return !words.empty() && (words.back() & kViewerActive);
        },
        kSettleMs));
    HWND bar = FindDescendant(program.MainWindow(), IDW_TOOLBAR_CAMERA);
    ASSERT_NE(bar, nullptr);
    // Posted, as a menu posts it: the layout follows at the program's next
    // idle time.
    if (!::IsWindowVisible(bar))
        program.PostCommand(ID_VIEW_TOOLBAR_CAMERA);
    HWND toolbar = ::FindWindowExW(bar, nullptr, TOOLBARCLASSNAMEW, nullptr);
    ASSERT_NE(toolbar, nullptr);
    // Shown, laid out and enabled at the program's next idle time: the
    // button is then inside the docked bar, with nothing over it.
    std::optional<RECT> button;
    POINT centre{};
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!::IsWindowVisible(toolbar) || !::SendMessageW(toolbar, TB_ISBUTTONENABLED, ID_ZOOM_IN_FAR, 0))
                return false;
            button = ButtonOnScreen(program.ProcessId(), toolbar, ID_ZOOM_IN_FAR);
            if (!button || ::IsRectEmpty(&*button))
                return false;
            RECT barRect{}, inside{};
            ::GetWindowRect(bar, &barRect);
            centre = POINT{(button->left + button->right) / 2, (button->top + button->bottom) / 2};
            return ::IntersectRect(&inside, &barRect, &*button) && ::EqualRect(&inside, &*button) &&
                   ::WindowFromPoint(centre) == toolbar;
        },
        kSettleMs))
        << "the camera toolbar is laid out with its buttons free";
    const size_t before = ControlWordWrites().size();

    // The pointer comes onto the button from beside it, so that the button
    // sees it arrive (it turns hot), and only then is it pressed.
    const LRESULT index = ::SendMessageW(toolbar, TB_COMMANDTOINDEX, ID_ZOOM_IN_FAR, 0);
    MouseInput(0, POINT{button->left - 4, centre.y});
    MouseInput(0, centre);
    EXPECT_TRUE(WaitFor([&] { return ::SendMessageW(toolbar, TB_GETHOTITEM, 0, 0) == index; }, kSettleMs))
        << "the pointer is on the button";
    MouseInput(MOUSEEVENTF_LEFTDOWN, centre);
    std::vector<uint32_t> words;
    const bool pressed = WaitFor(
        [&] {
            words = ControlWordWrites();
            return words.size() > before && (words.back() & kZoomInFar) == kZoomInFar;
        },
        kSettleMs);
    EXPECT_TRUE(pressed) << "pressing the button writes the control word with the far zoom-in bits";
    EXPECT_NE(::SendMessageW(toolbar, TB_ISBUTTONPRESSED, ID_ZOOM_IN_FAR, 0), 0) << "the button shows it is held";
    const uint32_t held = words.empty() ? 0 : words.back();
    const size_t afterPress = words.size();

    MouseInput(MOUSEEVENTF_LEFTUP, centre);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(WaitFor(
        [&] {
            words = ControlWordWrites();
            return words.size() > afterPress;
        },
        kSettleMs))
        << "letting go writes the control word again";
    ASSERT_GT(words.size(), afterPress);
    // The release clears just those bits; the viewer stays active.
    EXPECT_EQ(words[afterPress], held & ~kZoomInFar);
    EXPECT_NE(words[afterPress] & kViewerActive, 0u);
    // Nothing zooms on after the release.
    EXPECT_EQ(words.back() & kZoomInFar, 0u);
}

//---------------------------------------------------------------------------
// The keyboard hook's message

TEST_F(MainFrame, TheHookMessageRunsCommandsAndIgnoresUnknownActions)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const UINT hookMessage = ::RegisterWindowMessageW(L"ORSTUDIO");
    ASSERT_NE(hookMessage, 0u);
    const struct {
        const char* name;
        LPARAM action;
        bool menuToggles;
    } cases[] = {
        {"key: run the command", 0, true},
        {"press of a command that does not zoom", 1, false},
        {"release of a command that does not zoom", 2, false},
        {"unknown action 3", 3, false},
        {"unknown action 1000", 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool menuBefore = program.HasMenu();
        const bool captionBefore = (program.Style() & WS_CAPTION) == WS_CAPTION;
        ::PostMessageW(program.MainWindow(), hookMessage, ID_VIEW_MENUBAR, c.action);
        // A title-bar toggle posted after it marks the moment the first
        // message has been handled.
        ::PostMessageW(program.MainWindow(), hookMessage, ID_VIEW_TITLEBAR, 0);
        ASSERT_TRUE(
            WaitFor([&] { return ((program.Style() & WS_CAPTION) == WS_CAPTION) != captionBefore; }, kSettleMs));
        EXPECT_EQ(program.HasMenu() != menuBefore, c.menuToggles);
    }
}

//---------------------------------------------------------------------------
// About box

// The fixed file version of the program's file, "a.b.c.d".
std::wstring ProgramVersion()
{
    const std::wstring path = BesideTestExecutable(kProgramFile);
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
    std::vector<BYTE> block(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!size || !::GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ||
        !::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return {};
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionLS));
}

std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, ARRAYSIZE(text));
    return text;
}

TEST_F(MainFrame, TheAboutBoxShowsTheProgramVersionAndNoMagnifierInfo)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const std::wstring version = ProgramVersion();
    ASSERT_FALSE(version.empty());
    program.PostCommand(ID_APP_ABOUT);
    const auto box = program.WaitForMessageBox();
    ASSERT_TRUE(box.has_value()) << "the About box did not come up";
    EXPECT_EQ(box->caption, L"About Orvel Studio");
    EXPECT_EQ(ItemText(box->window, IDC_ABOUT_VERSION), L"Orvel Studio Version " + version);
    EXPECT_EQ(ItemText(box->window, IDC_ABOUT_ZOOMTEXT), L"No info");
    // It comes up over the middle of the program's window, where the user
    // is looking, not in a corner of the screen.
    RECT frame{}, about{};
    ::GetWindowRect(program.MainWindow(), &frame);
    ::GetWindowRect(box->window, &about);
    EXPECT_NEAR((about.left + about.right) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_NEAR((about.top + about.bottom) / 2, (frame.top + frame.bottom) / 2, 1);
    EXPECT_TRUE(program.DismissMessageBox(*box));
}

//---------------------------------------------------------------------------
// Image commands, seen on the image-modes toolbar and the sliders

class ImageCommands : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start(true));
        // The toolbar and the sliders are updated while they are shown;
        // the window presets may have shown them already.
        for (const auto& [command, id] : {std::pair<UINT, int>{ID_VIEW_TOOLBAR_IMAGE_MODES, IDW_TOOLBAR_IMAGE_MODES},
                                          std::pair<UINT, int>{ID_VIEW_BAR_IMAGE_SETTINGS, IDD_IMAGE_SETTINGS}}) {
            HWND shown = FindDescendant(program.MainWindow(), id);
            if (!shown || !::IsWindowVisible(shown))
                program.SendCommand(command);
        }
        HWND bar = FindDescendant(program.MainWindow(), IDW_TOOLBAR_IMAGE_MODES);
        ASSERT_NE(bar, nullptr);
        toolbar = ::FindWindowExW(bar, nullptr, TOOLBARCLASSNAMEW, nullptr);
        ASSERT_NE(toolbar, nullptr);
        background = FindDescendant(program.MainWindow(), IDC_SLIDER_BACKGROUND, TRACKBAR_CLASSW);
        ASSERT_NE(background, nullptr);
    }

    // The toolbar and the sliders show the new state at the program's next
    // idle time, which follows a posted command (as hotkeys and menus post
    // them), not one sent from another process; the image commands are
    // posted here for that reason.

    // Waits until exactly `id` of `ids` is checked on the toolbar. A
    // command without a button answers "not checked", so each of them must
    // be a button of the toolbar.
    template <size_t N>
    bool OnlyChecked(const UINT (&ids)[N], UINT id) const
    {
        HWND tb = toolbar;
        for (UINT each : ids)
            if (::SendMessageW(tb, TB_COMMANDTOINDEX, each, 0) < 0) {
                ADD_FAILURE() << "command " << each << " has no button on the image-modes toolbar";
                return false;
            }
        return WaitFor(
            [&] {
                for (UINT each : ids)
                    if ((::SendMessageW(tb, TB_ISBUTTONCHECKED, each, 0) != 0) != (each == id))
                        return false;
                return true;
            },
            kSettleMs);
    }

    HWND toolbar = nullptr;
    HWND background = nullptr;
};

TEST_F(ImageCommands, ToggleModeGoesRoundTheThreeModes)
{
    const UINT modes[] = {ID_MODE_COLOR, ID_MODE_POSITIVE, ID_MODE_NEGATIVE};
    ASSERT_TRUE(OnlyChecked(modes, ID_MODE_COLOR));
    const UINT expected[] = {ID_MODE_POSITIVE, ID_MODE_NEGATIVE, ID_MODE_COLOR, ID_MODE_POSITIVE};
    for (UINT mode : expected) {
        SCOPED_TRACE(mode);
        program.PostCommand(ID_TOGGLE_MODE);
        EXPECT_TRUE(OnlyChecked(modes, mode));
    }
}

TEST_F(ImageCommands, ToggleColoursWrapsFromBlueAndYellowToBlackAndWhite)
{
    const UINT colours[] = {ID_COLORS_BLACK_WHITE,   ID_COLORS_BLACK_RED,  ID_COLORS_BLACK_GREEN,
                            ID_COLORS_BLACK_BLUE,    ID_COLORS_BLACK_CYAN, ID_COLORS_BLACK_YELLOW,
                            ID_COLORS_BLACK_MAGENTA, ID_COLORS_BLUE_YELLOW};
    program.PostCommand(ID_MODE_POSITIVE);
    program.PostCommand(ID_COLORS_BLUE_YELLOW);
    ASSERT_TRUE(OnlyChecked(colours, ID_COLORS_BLUE_YELLOW));
    program.PostCommand(ID_TOGGLE_COLORS);
    EXPECT_TRUE(OnlyChecked(colours, ID_COLORS_BLACK_WHITE));
    program.PostCommand(ID_TOGGLE_COLORS);
    EXPECT_TRUE(OnlyChecked(colours, ID_COLORS_BLACK_RED));
}

TEST_F(ImageCommands, BackgroundStepsStopAtTheirLimits)
{
    program.SendCommand(ID_MODE_NEGATIVE);
    const struct {
        const char* name;
        UINT command;
        LRESULT limit;
    } cases[] = {{"more background", ID_MORE_BACKGROUND, 235}, {"less background", ID_LESS_BACKGROUND, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // More steps than the whole range: the last ones change nothing.
        for (int i = 0; i < 260; ++i)
            program.SendCommand(c.command);
        EXPECT_EQ(::SendMessageW(background, TBM_GETPOS, 0, 0), c.limit);
    }
}

TEST_F(ImageCommands, InAReadingModeOnlySharpnessStepsUnlessTheAdvancedBarIsOut)
{
    const struct {
        const char* name;
        bool advancedBar;
        UINT command;
        int slider;
        long property;
        bool steps;
    } cases[] = {
        {"more contrast, advanced bar hidden", false, ID_MORE_CONTRAST, IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast,
         false},
        {"more sharpness, advanced bar hidden", false, ID_MORE_SHARPNESS, IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness,
         true},
        {"more contrast, advanced bar shown", true, ID_MORE_CONTRAST, IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast, true},
        {"more sharpness, advanced bar shown", true, ID_MORE_SHARPNESS, IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness,
         true},
    };
    program.SendCommand(ID_MODE_POSITIVE);
    HWND advanced = FindDescendant(program.MainWindow(), IDD_ADVANCED_SETTINGS);
    ASSERT_NE(advanced, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if ((::IsWindowVisible(advanced) != FALSE) != c.advancedBar)
            program.SendCommand(ID_VIEW_BAR_ADVANCED_SETTINGS);
        ASSERT_EQ(::IsWindowVisible(advanced) != FALSE, c.advancedBar);
        HWND slider = FindDescendant(program.MainWindow(), c.slider, TRACKBAR_CLASSW);
        ASSERT_NE(slider, nullptr);
        const LRESULT position = ::SendMessageW(slider, TBM_GETPOS, 0, 0);
        // The slider carries the source's range and stepping delta.
        const LRESULT step = ::SendMessageW(slider, TBM_GETLINESIZE, 0, 0);
        const LRESULT maximum = ::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0);
        ASSERT_GT(step, 0);
        ASSERT_LT(position, maximum) << "room for a step";
        const size_t setsBefore = ProcAmpSets().size();

        program.SendCommand(c.command);
        const std::vector<ProcAmpSetRecord> sets = ProcAmpSets();
        std::vector<ProcAmpSetRecord> newSets;
        for (size_t i = setsBefore; i < sets.size(); ++i)
            if (sets[i].property == c.property)
                newSets.push_back(sets[i]);
        if (c.steps) {
            const LRESULT expected = std::min(position + step, maximum);
            EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), expected);
            const ProcAmpSetRecord set{static_cast<int32_t>(c.property), static_cast<int32_t>(expected),
                                       VideoProcAmp_Flags_Manual, 0};
            EXPECT_EQ(newSets, std::vector<ProcAmpSetRecord>{set}) << "the source is given the new value";
        } else {
            EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), position);
            EXPECT_TRUE(newSets.empty()) << "the source is left alone";
        }
    }
}

// The text beside a slider that shows its value.
std::wstring ValueBeside(HWND slider)
{
    wchar_t text[32] = L"";
    if (HWND value = ::GetWindow(slider, GW_HWNDNEXT))
        ::SendMessageW(value, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// Two presses of the left button at a point of the screen, as a user's
// double-click.
void DoubleClickAt(POINT at)
{
    MouseInput(0, at);
    ::Sleep(50);
    for (int click = 0; click < 2; ++click) {
        MouseInput(MOUSEEVENTF_LEFTDOWN, at);
        MouseInput(MOUSEEVENTF_LEFTUP, at);
        ::Sleep(30);
    }
}

// Two presses of the left button at the middle of `control`, given to it
// directly, close enough in time and place to be a double-click.
void DoubleClickControl(HWND control)
{
    RECT client{};
    ::GetClientRect(control, &client);
    const LPARAM at = MAKELPARAM((client.right - client.left) / 2, (client.bottom - client.top) / 2);
    for (int click = 0; click < 2; ++click) {
        ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(control, WM_LBUTTONUP, 0, at);
    }
}

TEST_F(ImageCommands, SlidersShowTheirValuesAndADoubleClickGivesTheDefaultBack)
{
    program.PostCommand(ID_MODE_NEGATIVE);
    HWND slider = background;
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(slider) != FALSE; }, kSettleMs));
    const auto showsPosition = [&](HWND s) {
        return ValueBeside(s) == std::to_wstring(::SendMessageW(s, TBM_GETPOS, 0, 0));
    };
    EXPECT_TRUE(WaitFor([&] { return showsPosition(slider); }, kSettleMs))
        << testing::PrintToString(ValueBeside(slider));
    for (int i = 0; i < 5; ++i)
        program.PostCommand(ID_MORE_BACKGROUND);
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageW(slider, TBM_GETPOS, 0, 0) != 112; }, kSettleMs));
    EXPECT_TRUE(WaitFor([&] { return showsPosition(slider); }, kSettleMs)) << "the value follows a step";

    // A double-click on the slider: the background goes back to its default.
    // The presses go to the slider itself: in a full run on a fresh machine
    // its floating bar was once covered for ten seconds (the failure then
    // names what covered it), and the program's double-click handling is
    // what is tested here.
    DoubleClickControl(slider);
    EXPECT_TRUE(WaitFor([&] { return ::SendMessageW(slider, TBM_GETPOS, 0, 0) == 112; }, kSettleMs))
        << ::SendMessageW(slider, TBM_GETPOS, 0, 0);
    EXPECT_EQ(ValueBeside(slider), L"112");

    // In colour mode, a double-click on the contrast label gives the
    // source's own default, which the program sets on the source.
    program.PostCommand(ID_MODE_COLOR);
    HWND contrast = FindDescendant(program.MainWindow(), IDC_SLIDER_CONTRAST, TRACKBAR_CLASSW);
    HWND label = FindDescendant(program.MainWindow(), IDC_LABEL_CONTRAST);
    ASSERT_TRUE(contrast && label);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(contrast) != FALSE; }, kSettleMs));
    const LRESULT initial = ::SendMessageW(contrast, TBM_GETPOS, 0, 0);
    for (int i = 0; i < 3; ++i)
        program.PostCommand(ID_MORE_CONTRAST);
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageW(contrast, TBM_GETPOS, 0, 0) != initial; }, kSettleMs));
    EXPECT_TRUE(WaitFor([&] { return showsPosition(contrast); }, kSettleMs));
    RECT labelRect{};
    ::GetWindowRect(label, &labelRect);
    const POINT onLabel{labelRect.left + 4, (labelRect.top + labelRect.bottom) / 2};
    ASSERT_TRUE(FreeToClick(program.MainWindow(), label, onLabel));
    DoubleClickAt(onLabel);
    EXPECT_TRUE(WaitFor([&] { return ::SendMessageW(contrast, TBM_GETPOS, 0, 0) == initial; }, kSettleMs));
    EXPECT_TRUE(showsPosition(contrast));
    const std::vector<ProcAmpSetRecord> sets = ProcAmpSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back().property, VideoProcAmp_Contrast);
    EXPECT_EQ(sets.back().value, initial);
}

TEST_F(ImageCommands, TheBackgroundSliderIsOnlyForTheReadingModes)
{
    const struct {
        const char* name;
        UINT mode;
        bool enabled;
    } cases[] = {
        {"positive", ID_MODE_POSITIVE, true}, {"colour", ID_MODE_COLOR, false}, {"negative", ID_MODE_NEGATIVE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.PostCommand(c.mode);
        HWND slider = background;
        EXPECT_TRUE(WaitFor([&] { return (::IsWindowEnabled(slider) != FALSE) == c.enabled; }, kSettleMs));
    }
}

}  // namespace

//---------------------------------------------------------------------------
// Snapshot to file, through the save dialog as a user fills it in

class SnapshotToFile : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_TRUE(WaitFor([&] { return program.Grayed(ID_SNAPSHOT_FILE) == MenuFlag::Clear; }, kSettleMs))
            << "no running video to take a snapshot of";
        // The pointer over the picture: over a toolbar button, the status
        // bar would show the button's prompt instead.
        MouseInput(0, CentreOf(program.View()));
    }

    // A file in this prefix's temporary folder, deleted before the test
    // uses it and afterwards.
    std::wstring TempFile(const std::wstring& name)
    {
        wchar_t folder[MAX_PATH] = L"";
        ::GetTempPathW(MAX_PATH, folder);
        const std::wstring path = folder + name;
        ::DeleteFileW(path.c_str());
        made_.push_back(path);
        return path;
    }
    void TearDown() override
    {
        MainFrame::TearDown();
        for (const std::wstring& path : made_)
            ::DeleteFileW(path.c_str());
    }

    // A file of the user's Pictures folder, deleted before and afterwards.
    std::wstring PicturesFile(const std::wstring& name)
    {
        wchar_t folder[MAX_PATH] = L"";
        if (FAILED(
                ::SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
            return {};
        const std::wstring path = std::wstring(folder) + L"\\" + name;
        ::DeleteFileW(path.c_str());
        made_.push_back(path);
        return path;
    }

    // The first file dialog of a run loads the shell's folder views, which
    // takes long on a busy machine.
    HWND WaitForSaveDialog() const { return testing_support::WaitForSaveDialog(program, 30000); }
    std::optional<MessageBoxInfo> WaitForReport(DWORD timeoutMs) const
    {
        return WaitForReportBesideSaveDialog(program, timeoutMs);
    }
    static bool SaveAs(HWND dialog, const std::wstring& path)
    {
        return testing_support::SaveAs(dialog, path, kSettleMs);
    }
    static std::vector<uint8_t> WaitForFile(const std::wstring& path)
    {
        return testing_support::WaitForFile(path, kSettleMs);
    }

    std::vector<std::wstring> made_;
};

TEST_F(SnapshotToFile, TheTypedJpgExtensionWritesAJpegWithTheBitmapTypeListed)
{
    const std::wstring path = TempFile(L"orvel_snapshot_typed.jpg");
    program.PostCommand(ID_SNAPSHOT_FILE);
    HWND dialog = WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr) << "the save dialog did not come up";
    ASSERT_EQ(0, FileTypeIndex(dialog)) << "the list shows the bitmap type";
    ASSERT_TRUE(SaveAs(dialog, path));
    const std::vector<uint8_t> bytes = WaitForFile(path);
    ASSERT_GT(bytes.size(), 2u) << "nothing was written";
    EXPECT_EQ(0xFF, bytes[0]);
    EXPECT_EQ(0xD8, bytes[1]) << "a JPEG starts with FF D8";
    EXPECT_TRUE(program.MessageBoxes().empty());
}

TEST_F(SnapshotToFile, TheDialogOffersADatedNameInPicturesThenInTheLastFolderUsed)
{
    const std::wstring inPictures = PicturesFile(L"orvel_snapshot_in_pictures.bmp");
    ASSERT_FALSE(inPictures.empty()) << "the system has no Pictures folder";
    const std::wstring elsewhere = TempFile(L"orvel_snapshot_elsewhere.bmp");
    const std::wstring again = TempFile(L"orvel_snapshot_again.bmp");
    const std::wregex dated(L"Snapshot \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}\\.bmp");

    // 1. The first dialog: a dated name; a bare name lands in Pictures, and
    // the status bar says where the file went.
    program.PostCommand(ID_SNAPSHOT_FILE);
    HWND dialog = WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr) << "the save dialog did not come up";
    const std::wstring offered = FileNameField(dialog);
    EXPECT_TRUE(std::regex_match(offered, dated)) << testing::PrintToString(offered);
    ASSERT_TRUE(SaveAs(dialog, L"orvel_snapshot_in_pictures.bmp"));
    EXPECT_FALSE(WaitForFile(inPictures).empty()) << "not saved in the Pictures folder";
    EXPECT_TRUE(WaitFor([&] { return StatusBarText(program).find(L"Snapshot saved:") == 0; }, kSettleMs))
        << testing::PrintToString(StatusBarText(program));

    // 2. Saved in another folder: the next dialog opens there.
    program.PostCommand(ID_SNAPSHOT_FILE);
    dialog = WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SaveAs(dialog, elsewhere));
    ASSERT_FALSE(WaitForFile(elsewhere).empty());
    program.PostCommand(ID_SNAPSHOT_FILE);
    dialog = WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(std::regex_match(FileNameField(dialog), dated)) << "a new dated name each time";
    ASSERT_TRUE(SaveAs(dialog, L"orvel_snapshot_again.bmp"));
    EXPECT_FALSE(WaitForFile(again).empty()) << "not saved in the folder of the last snapshot";
    EXPECT_TRUE(program.MessageBoxes().empty());
}

TEST_F(MainFrame, SnapshotToClipboardIsConfirmedInTheStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_TRUE(WaitFor([&] { return program.Grayed(ID_SNAPSHOT_CLIPBOARD) == MenuFlag::Clear; }, kSettleMs));
    MouseInput(0, CentreOf(program.View()));
    program.PostCommand(ID_SNAPSHOT_CLIPBOARD);
    EXPECT_TRUE(WaitFor([&] { return StatusBarText(program) == L"Snapshot copied to the clipboard."; }, kSettleMs))
        << testing::PrintToString(StatusBarText(program));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(SnapshotToFile, AFailedSaveIsReportedAndTheSnapshotCanBeSavedElsewhere)
{
    const std::wstring good = TempFile(L"orvel_snapshot_kept.bmp");
    const std::wstring folder = TempFile(L"orvel_no_such_folder");
    ::RemoveDirectoryW(folder.c_str());
    program.PostCommand(ID_SNAPSHOT_FILE);
    HWND dialog = WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr) << "the save dialog did not come up";
    ASSERT_TRUE(SaveAs(dialog, folder + L"\\x.bmp"));

    const auto report = WaitForReport(kSettleMs);
    ASSERT_TRUE(report.has_value()) << "the failed save was not reported";
    EXPECT_EQ(report->caption, L"Orvel Studio");
    EXPECT_NE(report->text.find(L"snapshot"), std::wstring::npos) << report->text;
    EXPECT_NE(report->text.find(L"PATH_NOT_FOUND"), std::wstring::npos) << "the reason: " << report->text;
    ASSERT_TRUE(program.DismissMessageBox(*report));
    EXPECT_FALSE(WaitForReport(500).has_value()) << "reported once";

    // The dialog comes back with the same snapshot.
    dialog = WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr) << "the save dialog did not come back";
    ASSERT_TRUE(SaveAs(dialog, good));
    const std::vector<uint8_t> bytes = WaitForFile(good);
    ASSERT_GT(bytes.size(), 54u) << "the kept snapshot was not written";
    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ('M', bytes[1]);
    EXPECT_TRUE(program.MessageBoxes().empty());
}
