// Drives the real OrvelStudio.exe from a test under Wine: prepares its
// registry, starts it, finds its window, sends commands, reads window and
// menu state, reads and dismisses its message boxes, captures its pixels
// and closes it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/unique_handle.h"
#include "tests/support/program_constants.h"

namespace testing_support {

// Registry access below the settings root; an empty section is the root.
// A test that prepares the registry checks each write (ASSERT_TRUE), so a
// set-up that did not happen cannot pass for the behaviour under test.
void DeleteSettings();
[[nodiscard]] bool WriteDword(const std::wstring& section, const std::wstring& name, DWORD value);
[[nodiscard]] bool WriteString(const std::wstring& section, const std::wstring& name, const std::wstring& value);
std::optional<DWORD> ReadDword(const std::wstring& section, const std::wstring& name);
std::optional<std::wstring> ReadString(const std::wstring& section, const std::wstring& name);
bool KeyExists(const std::wstring& section);
// Lets the next start show the picture with the classic renderer (the last
// run's window settings without video acceleration), as the run command
// does. For tests that open dialogs or maximise and restore the frame and do
// not test the renderers: under Wine on a virtual display, an accelerated
// renderer that presents while the program creates or ends a dialog, or while
// the frame changes its show state (ShowWindow), can stall both for many
// seconds.
[[nodiscard]] bool StoreClassicRenderer();

// One flag of an item of the program's menu bar as the probe read it: set,
// clear, or missing when the menu bar has no such command or the probe got
// no answer. A missing item is neither set nor clear, so a check for either
// value fails on it instead of passing by default.
enum class MenuFlag { Missing, Clear, Set };
constexpr MenuFlag MenuFlagOf(bool set)
{
    return set ? MenuFlag::Set : MenuFlag::Clear;
}
std::ostream& operator<<(std::ostream& out, MenuFlag flag);

// A file next to the running test executable (the build's bin folder).
std::wstring BesideTestExecutable(const std::wstring& fileName);

struct MessageBoxInfo {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
    bool hasWarningIcon = false;
    std::vector<UINT> buttons;  // control ids of the push buttons
};

// Waits (pumping this thread's messages) until `done` holds or time runs out.
template <class Predicate>
bool WaitFor(Predicate done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(20);
    }
}

// A bitmap of 32-bit pixels, top-down.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool SaveBmp(const std::wstring& path) const;
};

// True when a capture looks like the demo camera's picture: a bright page
// with dark print over a good part of it (grey or black means no picture).
bool LooksLikeCameraPicture(const Capture& capture);

// Captures a rectangle of the screen (screen coordinates).
Capture CaptureScreen(const RECT& area);
// Captures the client area of a window from the screen.
Capture CaptureClient(HWND window);
// Waits (looking five times a second) until the window's client area shows
// the camera picture.
bool WaitForCameraPicture(HWND window, DWORD timeoutMs = 15000);

class ProgramUnderTest {
public:
    explicit ProgramUnderTest(std::wstring executable = BesideTestExecutable(kProgramFile));
    ~ProgramUnderTest();  // kills the program if it still runs
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    bool Start();
    bool IsRunning() const;
    DWORD ProcessId() const { return processId_; }

    // The main frame ("Orvel Studio"), once it is visible.
    HWND WaitForMainWindow(DWORD timeoutMs = 30000);
    HWND MainWindow() const { return mainWindow_; }

    // The view inside the frame (control id AFX_IDW_PANE_FIRST).
    HWND View() const;
    // The video window a windowed renderer keeps inside the view (the
    // DirectShow video window, captioned "ActiveMovie Window"), or null.
    HWND RendererWindow() const;

    void PostCommand(UINT id) const;
    LRESULT SendCommand(UINT id) const;

    LONG Style() const;
    LONG ExStyle() const;
    bool HasMenu() const;
    // An item of the window's menu bar, read inside the program after its
    // update handlers ran; nullopt when the menu bar has no such command.
    struct MenuItem {
        UINT state = 0;  // GetMenuState bits
        std::wstring text;
        bool Grayed() const { return (state & MF_GRAYED) != 0; }
        bool Checked() const { return (state & MF_CHECKED) != 0; }
    };
    std::optional<MenuItem> ReadMenuItem(UINT id) const;
    // The greyed and checked flags of a command of the menu bar.
    MenuFlag Grayed(UINT id) const;
    MenuFlag Checked(UINT id) const;
    // The text of the menu bar's top-level item at `position`.
    std::wstring MenuBarText(int position) const;

    // The first message box of the program that comes up within the time.
    std::optional<MessageBoxInfo> WaitForMessageBox(DWORD timeoutMs = 15000) const;
    // Every message box shown by the program right now.
    std::vector<MessageBoxInfo> MessageBoxes() const;
    // Presses a button of a message box (IDOK by default) and waits until
    // the box is gone.
    bool DismissMessageBox(const MessageBoxInfo& box, UINT buttonId = IDOK) const;

    // Dismisses every message box up right now (OK) and answers their texts,
    // e.g. a start-up failure report.
    std::vector<std::wstring> DismissMessageBoxes();

    // Asks the program to close (WM_CLOSE) and waits for it to end; the
    // exit code, or nullopt if it did not end in time. A report that comes
    // up meanwhile (a start-up failure still being reported) is dismissed
    // and kept in DismissedReports().
    std::optional<DWORD> Close(DWORD timeoutMs = 30000);
    const std::vector<std::wstring>& DismissedReports() const { return dismissed_; }
    // Waits for the process to end by itself, dismissing reports meanwhile.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = 30000);

private:
    std::wstring executable_;
    UniqueHandle process_;
    DWORD processId_ = 0;
    HWND mainWindow_ = nullptr;
    std::vector<std::wstring> dismissed_;
};

}  // namespace testing_support
