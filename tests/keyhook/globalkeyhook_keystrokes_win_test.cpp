// globalkeyhook.dll with real keystrokes: this process registers its window
// and the hotkeys and installs the hook; keyhook_test_focus_window, another
// process, has the keyboard focus and reports the keys it receives;
// keystrokes come from SendInput. The hook runs in the focused process and
// posts to this one, and so does the focused window, so this window's
// queue holds both in the order they happened.
#include "keyhook/globalkeyhook.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/keyhook/keyhook_test_messages.h"
#include "tests/keyhook/shared_section_win.h"
#include "tests/support/program_driver.h"

namespace {

using namespace keyhook_test;
using testing_support::WaitFor;

// The tests play real keystrokes and compare, as text, the order in which the hook's posts and the
// focused window's reports reach one window. SetUp creates that window, installs the hook with its
// tables and then starts the helper process, which must have the foreground because SendInput goes
// to whichever window has the focus. Play sends a sequence and waits while ReportWindowProc, which
// runs on the test's own thread, fills events. The globals are how that window procedure hands its
// results to the fixture. TearDown goes in a fixed order: keys up, hook, helper, window.
constexpr BYTE kCtrlShift = FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT;
constexpr WORD kZoomInFar = 32910;
constexpr WORD kZoomOutFar = 32909;
constexpr WORD kZoomInNear = 32908;
constexpr WORD kZoomOutNear = 32907;
constexpr WORD kHomeCommand = 32950;
// Pressed and released after each sequence: once the focused window reports
// its release, everything before it has been reported.
constexpr WORD kSentinelKey = 'Z';
constexpr DWORD kWaitMs = 10000;

// What reached this window, as text, so that a failure shows the sequence.
std::vector<std::string> events;
// Stays zero if the registration fails. Zero is also WM_NULL, so the window procedure checks for
// it before it takes a message for the hook's.
UINT hookMessage = 0;
HWND focusWindow = nullptr;

std::string Hex(WPARAM value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

LRESULT CALLBACK ReportWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == hookMessage && hookMessage != 0) {
        events.push_back("hook " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    switch (message) {
    case kFocusWindowReady:
        focusWindow = reinterpret_cast<HWND>(wParam);
        return 0;
    case kFocusWindowKeyDown:
        // Bit 30 of lParam is set when the key was already down before this message, which tells
        // an auto-repeat from a first press.
        events.push_back(std::string((lParam & (1 << 30)) ? "repeat " : "down ") + Hex(wParam));
        return 0;
    case kFocusWindowKeyUp:
        events.push_back("up " + Hex(wParam));
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// These keys share their scan codes with the numeric pad, Page Up with the pad's 9 for example.
// Without the extended flag the keystroke would look like the pad's, whose meaning depends on Num
// Lock and Shift, and the tests hold Shift.
bool IsExtendedKey(WORD key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_INSERT || key == VK_DELETE || key == VK_HOME || key == VK_END;
}

INPUT Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}
INPUT Down(WORD key)
{
    return Key(key, false);
}
INPUT Up(WORD key)
{
    return Key(key, true);
}

class GlobalKeyHookKeystrokes : public testing::Test {
protected:
    void SetUp() override
    {
        // Both are globals and outlive the fixture. A window handle left from the previous test
        // would end the wait in StartFocusWindow before the new helper is ready.
        events.clear();
        focusWindow = nullptr;
        hookMessage = ::RegisterWindowMessageW(L"ORSTUDIO");

        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ReportWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        // The class stays registered for the life of the process, so from the second test on
        // RegisterClassW fails and CreateWindowExW finds the existing class by its name.
        windowClass.lpszClassName = L"OrvelKeyhookTestReport";
        ::RegisterClassW(&windowClass);
        // A message-only window is never shown and does not compete with the helper for the
        // foreground.
        report_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, report_);

        // The viewer's set-up: the four zoom keys as hold keys; and one
        // command key.
        ResetHookLibrary();
        const ACCEL holds[] = {{kCtrlShift, VK_INSERT, kZoomInNear},
                               {kCtrlShift, VK_DELETE, kZoomOutNear},
                               {kCtrlShift, VK_PRIOR, kZoomInFar},
                               {kCtrlShift, VK_NEXT, kZoomOutFar}};
        const ACCEL commands[] = {{kCtrlShift, VK_HOME, kHomeCommand}};
        // A failed assertion ends SetUp and skips the test body, but TearDown still runs, which is
        // why it checks for a missing window or helper.
        ASSERT_EQ(0, fnInitGlobalHook(report_, hookMessage));
        ASSERT_EQ(0, fnHookGlobalHook());
        ASSERT_NE(0u, ReadSharedFields().hookHandle) << "the system refused the hook";
        ASSERT_EQ(0, fnSetAccelerator(commands, 1, holds, 4));

        ASSERT_TRUE(StartFocusWindow());
    }

    void TearDown() override
    {
        // Nothing stays down for the next test, whatever failed.
        std::vector<INPUT> ups;
        for (WORD key : {VK_CONTROL, VK_SHIFT, VK_PRIOR, VK_NEXT, VK_INSERT, VK_DELETE, VK_HOME})
            ups.push_back(Up(key));
        ::SendInput(static_cast<UINT>(ups.size()), ups.data(), sizeof(INPUT));
        // The hook and the helper are still running here, so the sentinel's release proves that
        // the key releases before it have gone through both.
        Settle();
        ResetHookLibrary();
        if (focusWindow != nullptr)
            ::PostMessageW(focusWindow, WM_CLOSE, 0, 0);
        // Null when the helper was not started. Otherwise it gets five seconds to end by itself
        // after WM_CLOSE and is then terminated, so that it does not stay in the foreground for
        // the next test.
        if (focus_.hProcess != nullptr) {
            if (::WaitForSingleObject(focus_.hProcess, 5000) != WAIT_OBJECT_0)
                ::TerminateProcess(focus_.hProcess, 1);
            ::CloseHandle(focus_.hThread);
            ::CloseHandle(focus_.hProcess);
        }
        // Comes last, because the helper posts to this window and closes itself once the window is
        // gone.
        if (report_ != nullptr)
            ::DestroyWindow(report_);
    }

    bool StartFocusWindow()
    {
        const std::wstring path = testing_support::BesideTestExecutable(L"keyhook_test_focus_window.exe");
        // CreateProcessW needs a writable command line, hence a string of its own. The quotes keep
        // a path with spaces in one argument. The handle is written in decimal, which the helper's
        // strtoll with base 0 reads back: 0x1A2B4 travels as 107188.
        std::wstring command = L"\"" + path + L"\" " + std::to_wstring(reinterpret_cast<uintptr_t>(report_));
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &focus_)) {
            ADD_FAILURE() << "keyhook_test_focus_window did not start";
            return false;
        }
        if (!WaitFor([] { return focusWindow != nullptr; }, kWaitMs)) {
            ADD_FAILURE() << "the focus window did not report";
            return false;
        }
        // Windows may refuse a request for the foreground or carry it out later, so each poll that
        // finds another window in front asks again, and GetForegroundWindow alone decides.
        if (!WaitFor(
                [] {
                    if (::GetForegroundWindow() == focusWindow)
                        return true;
                    ::SetForegroundWindow(focusWindow);
                    return false;
                },
                kWaitMs)) {
            ADD_FAILURE() << "the focus window did not get the foreground";
            return false;
        }
        return true;
    }

    // Sends a sequence of keystrokes, then the sentinel key, and waits
    // until the focused window reported the sentinel's release. Answers
    // what happened, without the sentinel.
    std::vector<std::string> Play(std::vector<INPUT> inputs)
    {
        events.clear();
        // Z is in neither table, so the hook lets it through even when a sequence leaves Ctrl and
        // Shift down.
        inputs.push_back(Down(kSentinelKey));
        inputs.push_back(Up(kSentinelKey));
        for (const INPUT& input : inputs) {
            // One at a time, so that the focused window's queue sees them
            // in order with the hook's posts.
            if (::SendInput(1, const_cast<INPUT*>(&input), sizeof(INPUT)) != 1)
                ADD_FAILURE() << "SendInput refused a keystroke";
        }
        // Hex writes lower-case digits, so the text to look for is "up 0x5a".
        const std::string sentinelUp = "up " + Hex(kSentinelKey);
        // ASSERT cannot be used in a function that returns a value. After a timeout the events so
        // far are still returned, and the caller's comparison shows them.
        EXPECT_TRUE(WaitFor(
            [&] {
                for (const std::string& event : events)
                    if (event == sentinelUp)
                        return true;
                return false;
            },
            kWaitMs))
            << "the focused window did not report the last key";
        std::vector<std::string> seen;
        for (const std::string& event : events)
            if (event != sentinelUp && event != "down " + Hex(kSentinelKey))
                seen.push_back(event);
        return seen;
    }

    void Settle() { Play({}); }

    HWND report_ = nullptr;
    PROCESS_INFORMATION focus_{};
};

std::string Ctrl()
{
    return Hex(VK_CONTROL);
}
std::string Shift()
{
    return Hex(VK_SHIFT);
}

TEST_F(GlobalKeyHookKeystrokes, HoldKeyPressAndReleaseAreSwallowedItsRepeatsGoOn)
{
    // The first Page Up gives no "down 0x21", just the hook's post with lParam 1. The next two
    // presses have no release between them, so they arrive as repeats. Ctrl and Shift are up
    // before Page Up is, yet its release still posts 32910 with lParam 2.
    const std::vector<std::string> seen = Play({Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_PRIOR), Down(VK_PRIOR),
                                                Down(VK_PRIOR), Up(VK_CONTROL), Up(VK_SHIFT), Up(VK_PRIOR)});
    const std::vector<std::string> expected = {
        "down " + Ctrl(), "down " + Shift(), "hook 32910 1",  "repeat 0x21",
        "repeat 0x21",    "up " + Ctrl(),    "up " + Shift(), "hook 32910 2",
    };
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(0, ReadSharedFields().heldKey);
}

TEST_F(GlobalKeyHookKeystrokes, KeyAloneGoesOn)
{
    const std::vector<std::string> seen = Play({Down(VK_PRIOR), Up(VK_PRIOR)});
    const std::vector<std::string> expected = {"down 0x21", "up 0x21"};
    EXPECT_EQ(expected, seen);
}

TEST_F(GlobalKeyHookKeystrokes, SecondHoldKeyWhileOneIsHeldGoesOn)
{
    // Page Down is a hold key too, but while Page Up is held it posts no 32909, and its release
    // does not end Page Up's hold.
    const std::vector<std::string> seen = Play({Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_PRIOR), Down(VK_NEXT),
                                                Up(VK_NEXT), Up(VK_PRIOR), Up(VK_SHIFT), Up(VK_CONTROL)});
    const std::vector<std::string> expected = {
        "down " + Ctrl(), "down " + Shift(), "hook 32910 1",  "down 0x22",
        "up 0x22",        "hook 32910 2",    "up " + Shift(), "up " + Ctrl(),
    };
    EXPECT_EQ(expected, seen);
}

TEST_F(GlobalKeyHookKeystrokes, CommandKeyPostsItsPressAndLetsTheReleaseGoOn)
{
    // A command key's post carries lParam 0. The focused window gets "up 0x24" with no "down 0x24"
    // before it.
    const std::vector<std::string> seen =
        Play({Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_HOME), Up(VK_HOME), Up(VK_SHIFT), Up(VK_CONTROL)});
    const std::vector<std::string> expected = {
        "down " + Ctrl(), "down " + Shift(), "hook 32950 0", "up 0x24", "up " + Shift(), "up " + Ctrl(),
    };
    EXPECT_EQ(expected, seen);
}

TEST_F(GlobalKeyHookKeystrokes, NothingAfterTheHookIsRemoved)
{
    // The tables were set in SetUp and the same keys posted 32910 in the tests above, so the plain
    // "down 0x21" here comes from removing the hook.
    ASSERT_EQ(0, fnUnHookGlobalHook());
    const std::vector<std::string> seen =
        Play({Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_PRIOR), Up(VK_PRIOR), Up(VK_SHIFT), Up(VK_CONTROL)});
    const std::vector<std::string> expected = {
        "down " + Ctrl(), "down " + Shift(), "down 0x21", "up 0x21", "up " + Shift(), "up " + Ctrl(),
    };
    EXPECT_EQ(expected, seen);
}

}  // namespace
