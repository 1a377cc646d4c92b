// The program's hotkeys, driven as a user drives them: keystrokes from the
// keyboard (SendInput) with the viewer or another program in front, and the
// shortcut editor worked with the mouse and the keyboard. The effects are
// read from the program's windows, the registry and the demo camera's
// trace of control words.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "camera/register_transport.h"
#include "framework/control_bar.h"
#include "framework/unique_handle.h"
#include "hotkeys/command_catalogue.h"
#include "hotkeys/hotkey_tables.h"
#include "resources/resource.h"
#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;
using hotkeys::CommandInfo;
using hotkeys::CommandTable;
using hotkeys::DefaultHotkeyTable;
using hotkeys::HotkeyEntry;

// Limit for a wait on an effect in the program. It bounds how long a failing check takes and has
// to leave room for a slow machine; absences are checked with short pauses instead.
constexpr DWORD kSettleMs = 10000;
// Bit of the camera's control word that Start() waits for as the sign that the video is up.
constexpr uint32_t kViewerActive = 0x00000001;

//---------------------------------------------------------------------------
// Input

void KeyInput(WORD key, bool up)
{
    // Zero initialisation matters here: a time of 0 lets the system stamp the event itself, and
    // the scan code stays 0 because the key is given by its virtual-key code.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

// Lets the receiving programs see each keystroke before the next.
void Pause(DWORD ms = 150)
{
    // The condition is never true, so WaitFor runs for its full time; its result says nothing here
    // and is dropped.
    WaitFor([] { return false; }, ms);
}

// Presses the keys in order and lets them go in reverse order.
void Chord(std::initializer_list<WORD> keys)
{
    // The modifiers have to stand first in the list. {VK_CONTROL, 'C'} gives Ctrl down, C down, C
    // up, Ctrl up, so Ctrl is down for the whole of C's press and release.
    for (WORD key : keys) {
        KeyInput(key, false);
        Pause(50);
    }
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        KeyInput(*it, true);
        Pause(50);
    }
    // A longer pause than between the single keys, so that the receiving program has time to act
    // on the whole combination before the caller goes on.
    Pause();
}

void MouseInput(DWORD flags, POINT at)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse positions run from 0 to 65535 over the primary screen, whatever its size. On
    // a screen 1920 wide, x = 1919 gives 65535 and x = 960 gives 32785; MulDiv keeps the product
    // in 64 bits and rounds to the nearest value.
    input.mi.dx = ::MulDiv(at.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = ::MulDiv(at.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    // The move is part of every event, so a button event carries its own position and does not
    // depend on where an earlier event left the pointer. With flags of 0 the event is a plain
    // move.
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

POINT CentreOf(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Click(POINT at, bool twice = false)
{
    // The pointer arrives first and the button follows after a pause, so the window below it has
    // seen the move before it is pressed.
    MouseInput(0, at);
    Pause(50);
    // For a double-click the two press and release pairs follow each other without a pause, which
    // keeps them inside the system's double-click time.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        MouseInput(MOUSEEVENTF_LEFTDOWN, at);
        MouseInput(MOUSEEVENTF_LEFTUP, at);
    }
    Pause();
}

void ClickWindow(HWND window)
{
    // GetWindowRect answers in screen coordinates, also for a control in another process, and
    // those are what Click expects.
    RECT r{};
    ::GetWindowRect(window, &r);
    Click(CentreOf(r));
}

bool BringToFront(HWND window)
{
    ::SetForegroundWindow(window);
    // The system may refuse a SetForegroundWindow call or carry it out late, so success is judged
    // by which window is really in front and not by the call's result.
    if (!WaitFor([&] { return ::GetForegroundWindow() == window; }, kSettleMs))
        return false;
    // The system finishes the switch (the keyboard state of the new
    // foreground thread) a moment after it reports it; keys sent at once
    // can be lost on the way.
    Pause(200);
    return true;
}

//---------------------------------------------------------------------------
// The demo camera's control words

bool LastWordHas(uint32_t mask)
{
    const auto words = ControlWordWrites();
    // True when every bit of the mask is set in the newest word. An empty trace gives false, so a
    // wait on this cannot end before the camera has been written to.
    return !words.empty() && (words.back() & mask) == mask;
}

bool LastWordHasNone(uint32_t mask)
{
    const auto words = ControlWordWrites();
    // Not the opposite of LastWordHas: an empty trace gives false in both, and so does a partly
    // set mask. With mask 3 and a last word of 1, neither function returns true.
    return !words.empty() && (words.back() & mask) == 0;
}

//---------------------------------------------------------------------------
// Another program's window: it takes the focus and counts the keystrokes
// that reach it.

class OtherProgramWindow {
public:
    OtherProgramWindow()
    {
        // Each test that makes this window registers the class again. From the second time on, the
        // registration fails because the class is still there, and the window is created from the
        // existing one; that is why the result is not checked.
        WNDCLASSW wc{};
        wc.lpfnWndProc = &OtherProgramWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HotkeyTestOtherProgram";
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        ::RegisterClassW(&wc);
        window_ = ::CreateWindowExW(0, wc.lpszClassName, L"Word processor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                    400, 300, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Has to run on the thread that created the window. The object is still whole while Proc
    // handles the messages of the destruction.
    ~OtherProgramWindow() { ::DestroyWindow(window_); }
    HWND Handle() const { return window_; }

    // One keystroke message as it came in; flags is the untouched lParam, whose bit 30 Repeats()
    // reads.
    struct Key {
        UINT message;
        WPARAM vk;
        LPARAM flags;
    };
    // Filled by Proc in order of arrival. Proc runs on the thread that made the window, when that
    // thread handles its messages, so the list needs no lock, but a count is only up to date after
    // a wait that lets messages through.
    std::vector<Key> keys;
    int Count(UINT message, WPARAM vk) const
    {
        int n = 0;
        for (const Key& k : keys)
            n += (k.message == message && k.vk == vk) ? 1 : 0;
        return n;
    }
    // Bit 30 of a WM_KEYDOWN's lParam is set when the key was already down before the message,
    // which tells an auto-repeat from a first press. Count() takes both kinds together.
    int Repeats(WPARAM vk) const
    {
        int n = 0;
        for (const Key& k : keys)
            n += (k.message == WM_KEYDOWN && k.vk == vk && (k.flags & (1 << 30))) ? 1 : 0;
        return n;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The pointer is stored only after CreateWindowExW has returned, so it is null for the
        // messages sent during creation; those go straight to the default handling.
        auto* self = reinterpret_cast<OtherProgramWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == WM_KEYDOWN || message == WM_KEYUP))
            self->keys.push_back(Key{message, wParam, lParam});
        // Recorded keys are passed on as well, so the window behaves like an ordinary one towards
        // the system.
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

//---------------------------------------------------------------------------
// The program's dialogs and their list, read from this process

struct DialogSearch {
    // The process and caption go in, the window comes out; found stays null when nothing matches.
    DWORD processId;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param)
{
    auto* s = reinterpret_cast<DialogSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    wchar_t className[32] = L"";
    wchar_t caption[128] = L"";
    ::GetClassNameW(window, className, ARRAYSIZE(className));
    ::GetWindowTextW(window, caption, ARRAYSIZE(caption));
    // #32770 is the window class of the system's dialogs. The process id keeps out a dialog with
    // the same caption from another program, and a hidden dialog counts as not there, which
    // matters when one is kept after closing.
    if (pid == s->processId && lstrcmpW(className, L"#32770") == 0 && ::IsWindowVisible(window) &&
        lstrcmpW(caption, s->caption) == 0) {
        s->found = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

HWND FindDialog(DWORD processId, const wchar_t* caption)
{
    DialogSearch search{processId, caption, nullptr};
    ::EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
    // EnumWindows also returns FALSE when the callback stops it, so its result cannot tell a match
    // from a failure; the found field can.
    return search.found;
}

HWND WaitForDialog(DWORD processId, const wchar_t* caption)
{
    HWND dialog = nullptr;
    // The condition stores each search result in dialog, so after the wait it holds the window
    // found, or null if the time ran out. Callers check for null.
    WaitFor([&] { return (dialog = FindDialog(processId, caption)) != nullptr; }, kSettleMs);
    return dialog;
}

std::wstring TextOf(HWND window)
{
    // WM_GETTEXT is used because GetWindowText does not fetch the text of a control in another
    // process, whereas the system carries this message's buffer across. The count includes the
    // terminator, so at most 255 characters come back.
    wchar_t text[256] = L"";
    ::SendMessageW(window, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// A key's name as the keyboard layout in force gives it (the navigation
// keys by their own names, not the number pad's).
std::wstring KeyName(UINT vk)
{
    LONG scan = static_cast<LONG>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    // Navigation keys share their scan codes with the number pad, and bit 24 of the value given to
    // GetKeyNameText tells them apart. That is 0x100 before the shift by 16: Page Up is 0x49,
    // becomes 0x149 and is passed as 0x01490000. VK_PRIOR to VK_DOWN covers the paging keys, End,
    // Home and the arrows; Insert and Delete lie outside that range.
    if ((vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE)
        scan |= 0x100;
    wchar_t name[128] = L"";
    ::GetKeyNameTextW(scan << 16, name, ARRAYSIZE(name));
    return name;
}

// The text of a key combination: the modifiers' and the key's names joined
// with " + ".
std::wstring Combination(std::initializer_list<UINT> keys)
{
    // The keys are joined in the order given, so callers have to name the modifiers in the order
    // the editor shows them, such as Ctrl before Shift. A single key gets no separator.
    std::wstring text;
    for (UINT key : keys)
        text += (text.empty() ? L"" : L" + ") + KeyName(key);
    return text;
}

struct ChildSearch {
    // The id to look for goes in; found stays null when no descendant has it.
    int id;
    HWND found;
};

BOOL CALLBACK MatchChildId(HWND window, LPARAM param)
{
    auto* s = reinterpret_cast<ChildSearch*>(param);
    if (::GetDlgCtrlID(window) != s->id)
        return TRUE;
    s->found = window;
    return FALSE;
}

// The descendant window of `root` with control id `id`.
HWND FindDescendant(HWND root, int id)
{
    // EnumChildWindows goes down through all levels, unlike GetDlgItem, which looks at direct
    // children only. That finds controls nested in the main window's bars; with a repeated id, the
    // first one met is returned.
    ChildSearch search{id, nullptr};
    ::EnumChildWindows(root, &MatchChildId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Narrow(const std::wstring& text)
{
    // Each character is cut down to a char, so text outside the plain range comes out wrong. It
    // serves for the messages of failed checks, not for comparisons.
    return std::string(text.begin(), text.end());
}

// Memory inside the program, for the list view's messages that answer
// through a pointer.
class RemoteMemory {
public:
    RemoteMemory(DWORD processId, size_t size)
        : process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId))
    {
        // If the process could not be opened or the allocation fails, address_ stays null, and
        // Write and Read then return false.
        if (process_)
            address_ = ::VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteMemory()
    {
        // This runs before the members are destroyed, so the process handle is still open.
        // MEM_RELEASE demands a size of 0 and gives back the whole block.
        if (address_)
            ::VirtualFreeEx(process_.Get(), address_, 0, MEM_RELEASE);
    }
    // The result is an address in the program's memory. It may be put into messages and structures
    // sent there, but must not be dereferenced in this process.
    char* At(size_t offset) const { return static_cast<char*>(address_) + offset; }
    bool Write(size_t offset, const void* data, size_t size) const
    {
        SIZE_T done = 0;
        // A transfer that moved fewer bytes than asked counts as a failure, as does a block that
        // was never allocated.
        return address_ && ::WriteProcessMemory(process_.Get(), At(offset), data, size, &done) && done == size;
    }
    bool Read(size_t offset, void* data, size_t size) const
    {
        SIZE_T done = 0;
        return address_ && ::ReadProcessMemory(process_.Get(), At(offset), data, size, &done) && done == size;
    }

private:
    UniqueHandle process_;
    void* address_ = nullptr;
};

struct Row {
    std::wstring description, inProgram, global;
};

// Reads the whole list, three columns a row, through one block of memory in the program. The item
// structure is laid out by this process and read by the other, so both have to be built for the
// same pointer size.
std::vector<Row> ListRows(DWORD processId, HWND list)
{
    std::vector<Row> rows;
    // The block holds the item structure at offset 0 and, right behind it, room for 512 characters
    // of text.
    RemoteMemory memory(processId, sizeof(LVITEMW) + 512 * sizeof(wchar_t));
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring texts[3];
        for (int column = 0; column < 3; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            // The list view follows this pointer inside the program, so it has to be the address
            // of the text area there and not of a local buffer.
            item.pszText = reinterpret_cast<wchar_t*>(memory.At(sizeof(LVITEMW)));
            item.cchTextMax = 512;
            memory.Write(0, &item, sizeof(item));
            // The list view answers with the number of characters it copied, without the
            // terminator. That length sizes the string, and an empty cell needs no read at all.
            const auto length = ::SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(memory.At(0)));
            std::wstring text(static_cast<size_t>(length), L'\0');
            if (length > 0)
                memory.Read(sizeof(LVITEMW), text.data(), static_cast<size_t>(length) * sizeof(wchar_t));
            texts[column] = text;
        }
        rows.push_back(Row{texts[0], texts[1], texts[2]});
    }
    return rows;
}

int RowOf(const std::vector<Row>& rows, const std::wstring& description)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].description == description)
            return static_cast<int>(i);
    // Callers test for -1 before they use the result as an index. The comparison is exact, so the
    // description has to match the list's text to the letter; of equal ones the first row wins.
    return -1;
}

// The row is scrolled into view first: the rectangle of a row outside the visible part would send
// the click past the list. Returns nothing if the rectangle could not be fetched.
std::optional<RECT> RowOnScreen(DWORD processId, HWND list, int row)
{
    ::SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RemoteMemory memory(processId, sizeof(RECT));
    RECT rect{};
    // LVM_GETITEMRECT uses the rectangle both ways: on entry its left field says which part of the
    // row is wanted, and on return it holds the coordinates. The request therefore has to be
    // written into the program before the message is sent.
    rect.left = LVIR_LABEL;
    if (!memory.Write(0, &rect, sizeof(rect)) ||
        !::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(memory.At(0))) ||
        !memory.Read(0, &rect, sizeof(rect)))
        return std::nullopt;
    ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    // The rectangle was in the list's client coordinates; it has been mapped as two points to the
    // screen, which is what Click needs.
    return rect;
}

//---------------------------------------------------------------------------
// Fixture

class Hotkeys : public ::testing::Test {
protected:
    // A test that stopped half-way through a key combination would leave its
    // keys down for the tests after it: every key the tests press is let go.
    static void ReleaseKeys()
    {
        // The braces around the letters turn them into int, because a list in a range-based for
        // needs one type for its elements and the VK_ constants are int.
        for (int key : {VK_LCONTROL, VK_RCONTROL, VK_LSHIFT, VK_RSHIFT, VK_LMENU, VK_RMENU, VK_CONTROL, VK_SHIFT,
                        VK_MENU, VK_PRIOR, VK_NEXT, VK_INSERT, VK_F9, VK_F11, int{'X'}, int{'S'}}) {
            // The top bit of the result is set while the key is down, which makes the value
            // negative. Keys that are up get no event, so no stray releases reach whichever window
            // has the focus.
            if (::GetAsyncKeyState(key) < 0)
                KeyInput(static_cast<WORD>(key), true);
        }
        Pause(200);
    }

    void SetUp() override
    {
        ReleaseKeys();
        // The old settings go before anything is stored below. A test then adds its own values
        // between this function and Start(), because the program is to find them at start-up.
        DeleteSettings();
        // Start() waits for this run's first control word: an earlier run's
        // must not answer for it.
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(DefaultDemoStandIn().name));
        // Settings of this version, so that start-up keeps what a test
        // stores before it.
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(StoreClassicRenderer());
    }
    void TearDown() override
    {
        // The inner dialog is cancelled before the editor that opened it. The commands are posted
        // and not sent, so the clean-up does not wait for the program to handle them.
        for (HWND dialog :
             {FindDialog(program.ProcessId(), L"Modify hotkey"), FindDialog(program.ProcessId(), L"Hotkeys")})
            if (dialog)
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ReleaseKeys();
        if (program.IsRunning())
            program.Close();
        for (const std::wstring& report : program.DismissedReports())
            std::printf("report: %ls\n", report.c_str());
        // Comes after the program has been closed, so that what it stores on closing is removed
        // too and does not reach the next test.
        DeleteSettings();
    }

    void Start()
    {
        // A failed ASSERT here only leaves this function, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, as they do with ViewerInFront().
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
        program.DismissMessageBoxes();
        // The camera knows the viewer is there once the video is up; only
        // then does it zoom.
        ASSERT_TRUE(WaitFor([] { return LastWordHas(kViewerActive); }, 15000)) << "the video came up";
        // Five seconds after start the program restores the last run's image
        // settings, which sets the camera's control word anew and so ends a
        // zoom that is held at that moment: the keys come after it, and
        // after the camera writes that follow it.
        ASSERT_TRUE(WaitFor(LastRunImageRestored, 20000)) << "the last run's image settings were restored";
        Pause(500);
    }

    // The viewer in front, with the pointer over its picture.
    void ViewerInFront()
    {
        RECT r{};
        ::GetWindowRect(program.MainWindow(), &r);
        // The pointer is moved over the picture before the switch, and the real click follows only
        // once the window is in front; clicked earlier, a window lying on top could take it.
        MouseInput(0, CentreOf(r));
        ASSERT_TRUE(BringToFront(program.MainWindow()));
        // A click on the picture gives the view the keyboard focus, as after
        // a dialog has closed it may have none.
        Click(CentreOf(r));
        Pause(200);
    }

    HWND OpenEditor()
    {
        // Posted, so this process does not wait while the dialog is open. The result is null if
        // the dialog does not appear in time.
        program.PostCommand(ID_SETTINGS_HOTKEYS);
        HWND dialog = WaitForDialog(program.ProcessId(), L"Hotkeys");
        if (dialog)
            BringToFront(dialog);
        return dialog;
    }

    // Opens the edit dialog of a row of the list with a double-click.
    HWND EditRow(HWND editor, const std::wstring& description)
    {
        HWND list = ::GetDlgItem(editor, IDC_HOTKEY_LIST);
        const int row = RowOf(ListRows(program.ProcessId(), list), description);
        if (row < 0) {
            // An ASSERT cannot be used in a function that returns a value, so the failure is
            // recorded here and the caller stops on the null window.
            ADD_FAILURE() << "no row for the command";
            return nullptr;
        }
        const auto rect = RowOnScreen(program.ProcessId(), list, row);
        if (!rect)
            return nullptr;
        Click(CentreOf(*rect), true);
        return WaitForDialog(program.ProcessId(), L"Modify hotkey");
    }

    // The editor's OK stores the global table last; its last value marks
    // the end of the writes.
    static bool WaitForStored()
    {
        // This tells something only if the value was missing before OK was pressed. That holds for
        // a test that starts without a stored global table; one that has changed a single value of
        // its own can wait for that value instead.
        return WaitFor(
            [] { return ReadDword(L"GlobalAccelerators\\ID_ACTIVATEANDMINIMIZE_APPLICATION", L"fVirt").has_value(); },
            kSettleMs);
    }

    bool ClosedWith(HWND dialog, int button)
    {
        ClickWindow(::GetDlgItem(dialog, button));
        // A dialog counts as closed when it is destroyed and also when it is merely hidden. The
        // click itself is a real one, so the button has to be visible and uncovered.
        return WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, kSettleMs);
    }

    // The test framework builds a new fixture for each test, so every test gets its own instance.
    ProgramUnderTest program;
};

//---------------------------------------------------------------------------
// Tables and storage

TEST_F(Hotkeys, WithAnEmptyRegistryTheEditorShowsTheDefaultsAndOkStoresBothValuesOfEveryListedCommand)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Nothing is stored just by running.
    EXPECT_FALSE(KeyExists(L"Accelerators"));
    EXPECT_FALSE(KeyExists(L"GlobalAccelerators"));

    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const auto rows = ListRows(program.ProcessId(), ::GetDlgItem(editor, IDC_HOTKEY_LIST));
    EXPECT_EQ(rows.size(), hotkeys::kCommandCount - 1) << "every command but the advanced sliders";
    // The rows cover a command with both hotkeys, with an in-program one alone and with a global
    // one alone; an empty string stands for an empty cell.
    const struct {
        const wchar_t* description;
        std::wstring inProgram;
        std::wstring global;
    } shown[] = {
        {L"Zoom in (far)", Combination({VK_PRIOR}), Combination({VK_CONTROL, VK_SHIFT, VK_PRIOR})},
        {L"Zoom in (near)", Combination({VK_INSERT}), Combination({VK_CONTROL, VK_SHIFT, VK_INSERT})},
        {L"Snapshot to clipboard", Combination({VK_CONTROL, 'C'}), L""},
        {L"Save window settings 1", Combination({VK_CONTROL, VK_SHIFT, VK_F1}), L""},
        {L"Activate and show application", L"", Combination({VK_MENU, VK_SHIFT, 'Y'})},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(testing::Message() << s.description);
        const int row = RowOf(rows, s.description);
        // ASSERT and not EXPECT, because the row is used as an index straight after.
        ASSERT_GE(row, 0);
        EXPECT_EQ(rows[row].inProgram, s.inProgram);
        EXPECT_EQ(rows[row].global, s.global);
    }
    ASSERT_TRUE(ClosedWith(editor, IDOK));
    ASSERT_TRUE(WaitForStored());

    // Every listed command has both values in both sections, and they are
    // the resources' defaults; the advanced sliders are not stored.
    for (size_t i = 0; i < hotkeys::kCommandCount; ++i) {
        const CommandInfo& info = CommandTable()[i];
        SCOPED_TRACE(testing::Message() << info.name);
        const std::wstring local = std::wstring(L"Accelerators\\") + info.name;
        const std::wstring global = std::wstring(L"GlobalAccelerators\\") + info.name;
        // Hidden commands are left out of the list, and their absence from the registry is checked
        // in both sections.
        if (info.flags & hotkeys::kCommandHidden) {
            EXPECT_FALSE(KeyExists(local));
            EXPECT_FALSE(KeyExists(global));
            continue;
        }
        // The reading is an optional, and a missing value is not equal to 0. Where a command has
        // no hotkey, a stored 0 is therefore demanded and not just the absence of a key.
        EXPECT_EQ(ReadDword(local, L"key"), DWORD{DefaultHotkeyTable()[i].inProgram.key});
        EXPECT_EQ(ReadDword(local, L"fVirt"), DWORD{DefaultHotkeyTable()[i].inProgram.fVirt});
        EXPECT_EQ(ReadDword(global, L"key"), DWORD{DefaultHotkeyTable()[i].global.key});
        EXPECT_EQ(ReadDword(global, L"fVirt"), DWORD{DefaultHotkeyTable()[i].global.fVirt});
    }
}

TEST_F(Hotkeys, MenuItemsShowTheirInProgramHotkey)
{
    // Stored before Start(). The flags 3 are those of an accelerator given by virtual key (1)
    // without menu highlighting (2), so F11 counts without modifiers.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_VENSTER_VOLLEDIGSCHERM", L"key", VK_F11));
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_VENSTER_VOLLEDIGSCHERM", L"fVirt", 3));
    // Key 0 stands for no hotkey, so the menu item for the snapshot to a file is expected below
    // without a tab and a key name.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_SNAPSHOT", L"key", 0));
    ASSERT_NO_FATAL_FAILURE(Start());
    // The menu joins key names with a bare + while the editor puts spaces around it, so
    // Combination() cannot build these texts.
    const struct {
        UINT id;
        std::wstring text;
    } cases[] = {
        {ID_SNAPSHOT_CLIPBOARD, L"Snapshot to &clipboard\t" + KeyName(VK_CONTROL) + L"+" + KeyName('C')},
        {ID_VIEW_FULLSCREEN, L"&Full screen\t" + KeyName(VK_F11)},
        {ID_VIEW_TITLEBAR, L"&Titlebar\t" + KeyName('I')},
        {ID_SNAPSHOT_FILE, L"Snapshot to &file..."},
        {ID_SETTINGS_HOTKEYS, L"&Hotkeys ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto item = program.ReadMenuItem(c.id);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->text, c.text);
    }
    EXPECT_EQ(program.Grayed(ID_SETTINGS_HOTKEYS), MenuFlag::Clear);
}

TEST_F(Hotkeys, StoredValuesThatCannotBeHotkeysLeaveTheDefaultAndAreNotRewritten)
{
    ASSERT_TRUE(WriteString(L"Accelerators\\ID_VENSTER_VOLLEDIGSCHERM", L"key", L"122"));
    // An accelerator's key has 16 bits, and 0x10049 does not fit. The line before stores a string
    // where a number belongs.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_VENSTER_TITELBALK", L"key", 0x10049));
    // Bit 0x80 is not among an accelerator's flags, which end at Alt with 0x10.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_VENSTER_MENUBALK", L"fVirt", 0x83));
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_TOOLBAR_ADVANCED_SLIDERS", L"key", 0));
    // Two commands on one key: the program still runs; the first in the
    // table's order takes the key.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_VENSTER_GEMAXIMALISEERD", L"key", 'I'));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(program.ReadMenuItem(ID_VIEW_FULLSCREEN)->text, L"&Full screen\t" + KeyName('O'));
    EXPECT_EQ(program.ReadMenuItem(ID_VIEW_TITLEBAR)->text, L"&Titlebar\t" + KeyName('I'));
    EXPECT_EQ(program.ReadMenuItem(ID_VIEW_MENUBAR)->text, L"&Menubar\t" + KeyName('U'));
    EXPECT_EQ(program.ReadMenuItem(ID_VIEW_MAXIMIZED)->text, L"Ma&ximized\t" + KeyName('I'));
    // The editor marks both rows of the clash.
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const auto rows = ListRows(program.ProcessId(), ::GetDlgItem(editor, IDC_HOTKEY_LIST));
    for (const wchar_t* description : {L"Maximized", L"Show or hide the titlebar"}) {
        SCOPED_TRACE(Narrow(description));
        const int row = RowOf(rows, description);
        ASSERT_GE(row, 0);
        EXPECT_EQ(rows[row].inProgram, KeyName('I') + L" (also used by another command)");
    }
    EXPECT_EQ(rows[RowOf(rows, L"Full screen")].inProgram, KeyName('O'));
    ASSERT_TRUE(ClosedWith(editor, IDCANCEL));
    // The program has to be gone before the registry is read, or something it stores on closing
    // would be missed.
    ASSERT_TRUE(program.Close().has_value());
    // Running and closing rewrote nothing.
    EXPECT_EQ(ReadString(L"Accelerators\\ID_VENSTER_VOLLEDIGSCHERM", L"key"), L"122");
    EXPECT_EQ(ReadDword(L"Accelerators\\ID_VENSTER_TITELBALK", L"key"), DWORD{0x10049});
    EXPECT_EQ(ReadDword(L"Accelerators\\ID_VENSTER_MENUBALK", L"fVirt"), DWORD{0x83});
    // No flags were stored beside the bad key, and the program must not have added the missing
    // half.
    EXPECT_FALSE(ReadDword(L"Accelerators\\ID_VENSTER_TITELBALK", L"fVirt").has_value());
    EXPECT_FALSE(KeyExists(L"GlobalAccelerators"));
}

//---------------------------------------------------------------------------
// In-program hotkeys

TEST_F(Hotkeys, TheInProgramDefaultsWork)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ViewerInFront());

    // O: full screen (no menu, no caption) and back.
    Chord({'O'});
    EXPECT_TRUE(WaitFor([&] { return !program.HasMenu() && (program.Style() & WS_CAPTION) == 0; }, kSettleMs))
        << "O enters full screen";
    Chord({'O'});
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the presence of a caption
    // needs both; a test for non-zero would accept a bare border.
    EXPECT_TRUE(WaitFor([&] { return program.HasMenu() && (program.Style() & WS_CAPTION) == WS_CAPTION; }, kSettleMs))
        << "O leaves full screen";
    EXPECT_EQ(program.Checked(ID_VIEW_FULLSCREEN), MenuFlag::Clear);

    // M: colour, positive, negative, colour, as the image-modes toolbar
    // shows them.
    program.PostCommand(ID_VIEW_TOOLBAR_IMAGE_MODES);
    HWND bar = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] { return (bar = FindDescendant(program.MainWindow(), IDW_TOOLBAR_IMAGE_MODES)) != nullptr; }, kSettleMs));
    HWND toolbar = ::FindWindowExW(bar, nullptr, TOOLBARCLASSNAMEW, nullptr);
    ASSERT_NE(toolbar, nullptr);
    // Brought forward again after the toolbar has appeared, so that the M key goes to the view.
    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    // The viewer starts in colour, so three presses go through the other two modes and back. The
    // button query carries just the command id and no pointer, which lets it work across
    // processes.
    const UINT modes[] = {ID_MODE_POSITIVE, ID_MODE_NEGATIVE, ID_MODE_COLOR};
    for (UINT mode : modes) {
        SCOPED_TRACE(mode);
        Chord({'M'});
        EXPECT_TRUE(WaitFor([&] { return ::SendMessageW(toolbar, TB_ISBUTTONCHECKED, mode, 0) != 0; }, kSettleMs));
    }

    // Page Up held: zoom in (far) until it is let go.
    const size_t before = ControlWordWrites().size();
    // Pressed and released by hand because Chord() would let go at once, and here the state in
    // between is what counts.
    KeyInput(VK_PRIOR, false);
    EXPECT_TRUE(WaitFor([] { return LastWordHas(kZoomInFarMask); }, kSettleMs)) << "holding Page Up zooms in (far)";
    Pause(400);
    EXPECT_TRUE(LastWordHas(kZoomInFarMask)) << "the zoom goes on while the key is held";
    KeyInput(VK_PRIOR, true);
    EXPECT_TRUE(WaitFor([] { return LastWordHasNone(kZoomInFarMask); }, kSettleMs)) << "letting go stops it";
    // Shows that the camera really received new words during the press.
    EXPECT_GT(ControlWordWrites().size(), before);

    // Ctrl+C: a snapshot on the clipboard.
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    Chord({VK_CONTROL, 'C'});
    // The clipboard was emptied before the keys, so an image left there earlier cannot pass for
    // the snapshot.
    EXPECT_TRUE(WaitFor([] { return ::IsClipboardFormatAvailable(CF_DIB) != FALSE; }, kSettleMs))
        << "Ctrl+C puts a snapshot on the clipboard";
}

TEST_F(Hotkeys, ASecondZoomKeyWhileOneIsHeldDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    KeyInput(VK_INSERT, false);
    ASSERT_TRUE(WaitFor([] { return LastWordHas(kZoomInNearMask); }, kSettleMs));
    KeyInput(VK_NEXT, false);
    // Something that must not happen cannot be waited for, so the test gives the second key time
    // to act and then looks.
    Pause(400);
    EXPECT_FALSE(LastWordHas(kZoomOutFarMask)) << "Page Down while Insert is held";
    KeyInput(VK_NEXT, true);
    Pause(200);
    // Both zooms end on a key's release, so letting go of Page Down must not be taken for the end
    // of the one Insert holds.
    EXPECT_TRUE(LastWordHas(kZoomInNearMask)) << "its release does not stop the held zoom";
    KeyInput(VK_INSERT, true);
    EXPECT_TRUE(WaitFor([] { return LastWordHasNone(kZoomInNearMask); }, kSettleMs));
    // Ctrl+Insert is not the zoom key (modifiers must match).
    const size_t before = ControlWordWrites().size();
    Chord({VK_CONTROL, VK_INSERT});
    Pause(300);
    // Only words written since the combination are looked at. If there are none, the loop has
    // nothing to check and the test passes, which is also a right outcome.
    for (size_t i = before; i < ControlWordWrites().size(); ++i)
        EXPECT_EQ(ControlWordWrites()[i] & kZoomInNearMask, 0u);
}

//---------------------------------------------------------------------------
// Activation hotkeys, from another program

TEST_F(Hotkeys, CtrlShiftXBringsTheViewerForwardAndASecondPressGivesTheFocusBack)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    Chord({VK_CONTROL, VK_SHIFT, 'X'});
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == program.MainWindow(); }, kSettleMs))
        << "the viewer comes forward";
    Chord({VK_CONTROL, VK_SHIFT, 'X'});
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == other.Handle(); }, kSettleMs))
        << "the focus goes back to the other program";
    // Only X is counted: Ctrl and Shift go down before the combination is complete and may well
    // reach this window.
    EXPECT_EQ(other.Count(WM_KEYDOWN, 'X'), 0) << "the hot key does not reach the other program";
}

TEST_F(Hotkeys, AltShiftUActivatesAndMinimisesTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    Chord({VK_MENU, VK_SHIFT, 'U'});
    EXPECT_TRUE(WaitFor([&] { return ::IsIconic(program.MainWindow()) != FALSE; }, kSettleMs));
    // Alt+Shift+Y brings it back as a normal window.
    Chord({VK_MENU, VK_SHIFT, 'Y'});
    EXPECT_TRUE(WaitFor([&] { return !::IsIconic(program.MainWindow()) && ::IsWindowVisible(program.MainWindow()); },
                        kSettleMs));
}

TEST_F(Hotkeys, AGlobalHotkeyAnotherProgramHoldsIsMarkedInTheListAndKeptAsSet)
{
    // This test stands for the other program: it holds Ctrl+Shift+X first.
    ASSERT_TRUE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT, 'X'));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const auto rows = ListRows(program.ProcessId(), ::GetDlgItem(editor, IDC_HOTKEY_LIST));
    const int row = RowOf(rows, L"Activate application");
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows[row].global, Combination({VK_CONTROL, VK_SHIFT, 'X'}) + L" (in use by another program)");
    // A row whose combination is free is checked too, to show that the note is not put on every
    // global hotkey.
    const int free = RowOf(rows, L"Activate and show application");
    ASSERT_GE(free, 0);
    EXPECT_EQ(rows[free].global, Combination({VK_MENU, VK_SHIFT, 'Y'}));
    ASSERT_TRUE(ClosedWith(editor, IDOK));
    ASSERT_TRUE(WaitForStored());
    ::UnregisterHotKey(nullptr, 1);
    EXPECT_EQ(ReadDword(L"GlobalAccelerators\\ID_ACTIVATE_APPLICATION", L"key"), DWORD{'X'});
    // The flags add up to 15: virtual key 1, no menu highlighting 2, Shift 4 and Ctrl 8. The clash
    // must not have changed or dropped what is stored.
    EXPECT_EQ(ReadDword(L"GlobalAccelerators\\ID_ACTIVATE_APPLICATION", L"fVirt"), DWORD{15});
}

TEST_F(Hotkeys, WithoutTheHookLibraryTheStatusBarSaysSoAndTheSystemHotkeysStillWork)
{
    // A copy of the program in a folder of its own, without the library
    // beside it.
    const std::wstring folder = BesideTestExecutable(L"without-keyhook");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\" + kProgramFile;
    ASSERT_TRUE(::CopyFileW(BesideTestExecutable(kProgramFile).c_str(), copy.c_str(), FALSE));
    // A library left in the folder would make the test meaningless, so its absence is checked
    // before the program starts.
    ASSERT_EQ(::GetFileAttributesW((folder + L"\\globalkeyhook.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    // The fixture's own program stays unstarted in this test. This one does without Start() and
    // its waits for the camera, as the checks concern the status text and the focus.
    ProgramUnderTest alone(copy);
    ASSERT_TRUE(alone.Start());
    ASSERT_NE(alone.WaitForMainWindow(), nullptr);
    alone.DismissMessageBoxes();
    // 0xE801 is the control id of the bar that holds the status bar; the text sits in the status
    // control inside it.
    HWND bar = FindDescendant(alone.MainWindow(), 0xE801);
    ASSERT_NE(bar, nullptr);
    HWND status = ::FindWindowExW(bar, nullptr, STATUSCLASSNAMEW, nullptr);
    ASSERT_NE(status, nullptr);
    const std::wstring expected = L"Global hotkeys are not available: the keyboard hook library could not be used.";
    EXPECT_TRUE(WaitFor([&] { return TextOf(status) == expected; }, kSettleMs)) << "status: " << Narrow(TextOf(status));
    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    Chord({VK_CONTROL, VK_SHIFT, 'X'});
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == alone.MainWindow(); }, kSettleMs))
        << "the system's hot keys work without the library";
    // Closed here because TearDown() closes the fixture's program and knows nothing of this one.
    EXPECT_TRUE(alone.Close().has_value());
}

TEST_F(Hotkeys, WithTheHookLibraryTheStatusBarHasNoNote)
{
    // The counterpart of the previous test's condition: without the library beside the program, an
    // empty status text would prove nothing.
    ASSERT_NE(::GetFileAttributesW(BesideTestExecutable(L"globalkeyhook.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND status = ::FindWindowExW(FindDescendant(program.MainWindow(), 0xE801), nullptr, STATUSCLASSNAMEW, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(TextOf(status), L"");
}

//---------------------------------------------------------------------------
// The global zoom keys, through the keyboard hook

TEST_F(Hotkeys, CtrlShiftPageUpHeldInAnotherProgramZoomsUntilPageUpIsLetGo)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    // Chord() is of no use here, as it lets the keys go in reverse order; this test needs Page Up
    // to outlast the modifiers.
    KeyInput(VK_CONTROL, false);
    KeyInput(VK_SHIFT, false);
    Pause(100);
    KeyInput(VK_PRIOR, false);
    EXPECT_TRUE(WaitFor([] { return LastWordHas(kZoomInFarMask); }, kSettleMs)) << "the press zooms in (far)";
    // Auto-repeats go on to the program in front.
    KeyInput(VK_PRIOR, false);
    KeyInput(VK_PRIOR, false);
    Pause(300);
    EXPECT_TRUE(LastWordHas(kZoomInFarMask)) << "the zoom goes on";
    // Ctrl and Shift first, then Page Up: the release still stops it.
    KeyInput(VK_SHIFT, true);
    KeyInput(VK_CONTROL, true);
    Pause(200);
    EXPECT_TRUE(LastWordHas(kZoomInFarMask));
    KeyInput(VK_PRIOR, true);
    EXPECT_TRUE(WaitFor([] { return LastWordHasNone(kZoomInFarMask); }, kSettleMs)) << "the release stops it";
    Pause(300);
    EXPECT_EQ(::GetForegroundWindow(), other.Handle()) << "the focus stays where it was";
    // Three presses were sent without a release between them. The first started the zoom and was
    // swallowed, which leaves two.
    EXPECT_EQ(other.Count(WM_KEYDOWN, VK_PRIOR), 2) << "the auto-repeats reach the other program, the first press not";
    // The other program's thread never saw the swallowed press, so the
    // system may mark the first repeat it gets as a new press; the next one
    // is a repeat either way.
    EXPECT_GE(other.Repeats(VK_PRIOR), 1);
    // The release belongs to the swallowed press, and passing it on would give the other program a
    // key-up for a press it was not shown.
    EXPECT_EQ(other.Count(WM_KEYUP, VK_PRIOR), 0) << "nor the release";
}

TEST_F(Hotkeys, WhileAHotkeyIsEditedTheGlobalKeysCanBeTypedAndAfterwardsWorkAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    HWND change = EditRow(editor, L"Zoom in (far)");
    ASSERT_NE(change, nullptr);
    HWND global = ::GetDlgItem(change, IDC_HOTKEY_GLOBAL);
    ClickWindow(global);
    // Outside the dialog this combination brings the viewer forward. Here it has to arrive in the
    // field as ordinary keys, so both the system hot keys and the hook must be out of the way.
    Chord({VK_CONTROL, VK_SHIFT, 'X'});
    EXPECT_TRUE(WaitFor(
        [&] {
            return TextOf(global) == Combination({VK_CONTROL, VK_SHIFT, 'X'});
        },
        kSettleMs))
        << "the activation key reaches the field: " << Narrow(TextOf(global));
    EXPECT_TRUE(::IsWindowVisible(change));
    // Cancel keeps the row and gives the global keys back.
    ASSERT_TRUE(ClosedWith(change, IDCANCEL));
    ASSERT_TRUE(ClosedWith(editor, IDCANCEL));
    EXPECT_FALSE(KeyExists(L"GlobalAccelerators"));

    // The two mechanisms are tried separately from another program's window: the zoom keys go
    // through the hook, the activation key through the system. The activation comes last because
    // it takes the focus away from that window.
    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    KeyInput(VK_CONTROL, false);
    KeyInput(VK_SHIFT, false);
    Pause(100);
    KeyInput(VK_PRIOR, false);
    EXPECT_TRUE(WaitFor([] { return LastWordHas(kZoomInFarMask); }, kSettleMs)) << "the hook is back";
    KeyInput(VK_PRIOR, true);
    KeyInput(VK_SHIFT, true);
    KeyInput(VK_CONTROL, true);
    EXPECT_TRUE(WaitFor([] { return LastWordHasNone(kZoomInFarMask); }, kSettleMs));
    Chord({VK_CONTROL, VK_SHIFT, 'X'});
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == program.MainWindow(); }, kSettleMs))
        << "the system's hot keys are back";
}

//---------------------------------------------------------------------------
// The editor

TEST_F(Hotkeys, ZoomInNearSetToCtrlF9InTheEditorIsStoredAndZooms)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    HWND change = EditRow(editor, L"Zoom in (near)");
    ASSERT_NE(change, nullptr);
    HWND local = ::GetDlgItem(change, IDC_HOTKEY_LOCAL);
    EXPECT_EQ(TextOf(local), Combination({VK_INSERT}));
    EXPECT_EQ(TextOf(::GetDlgItem(change, IDC_HOTKEY_GLOBAL)), Combination({VK_CONTROL, VK_SHIFT, VK_INSERT}));
    ClickWindow(local);
    Chord({VK_CONTROL, VK_F9});
    // Built once for both the field and the list row, which are expected to show the same text.
    const std::wstring ctrlF9 = Combination({VK_CONTROL, VK_F9});
    EXPECT_TRUE(WaitFor([&] { return TextOf(local) == ctrlF9; }, kSettleMs)) << Narrow(TextOf(local));
    ASSERT_TRUE(ClosedWith(change, IDOK));
    // The inner OK changes the editor's list alone; the registry is written by the editor's own OK
    // further down.
    const auto rows = ListRows(program.ProcessId(), ::GetDlgItem(editor, IDC_HOTKEY_LIST));
    const int row = RowOf(rows, L"Zoom in (near)");
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows[row].inProgram, ctrlF9);
    EXPECT_FALSE(KeyExists(L"Accelerators")) << "nothing is stored before OK";
    ASSERT_TRUE(ClosedWith(editor, IDOK));
    ASSERT_TRUE(WaitForStored());

    // 120 is the virtual-key code of F9.
    EXPECT_EQ(ReadDword(L"Accelerators\\ID_CAMERA_NEAR_TELE", L"key"), DWORD{120});
    // The flags 11 are virtual key 1, no menu highlighting 2 and Ctrl 8; Shift would add 4 and Alt
    // 16.
    EXPECT_EQ(ReadDword(L"Accelerators\\ID_CAMERA_NEAR_TELE", L"fVirt"), DWORD{11});

    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    KeyInput(VK_CONTROL, false);
    Pause(100);
    KeyInput(VK_F9, false);
    EXPECT_TRUE(WaitFor([] { return LastWordHas(kZoomInNearMask); }, kSettleMs)) << "holding Ctrl+F9 zooms";
    // F9 goes up before Ctrl, the way a user usually lets go; the zoom has to be over after both.
    KeyInput(VK_F9, true);
    Pause(100);
    KeyInput(VK_CONTROL, true);
    EXPECT_TRUE(WaitFor([] { return LastWordHasNone(kZoomInNearMask); }, kSettleMs));
    // Insert no longer zooms.
    const size_t before = ControlWordWrites().size();
    Chord({VK_INSERT});
    Pause(300);
    // Checks just the words added since the stop, as the earlier ones rightly have the zoom bit.
    for (size_t i = before; i < ControlWordWrites().size(); ++i)
        EXPECT_EQ(ControlWordWrites()[i] & kZoomInNearMask, 0u);
}

TEST_F(Hotkeys, AMenuItemFollowsTheRedefinitionOfItsHotkey)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    HWND change = EditRow(editor, L"Full screen");
    ASSERT_NE(change, nullptr);
    HWND local = ::GetDlgItem(change, IDC_HOTKEY_LOCAL);
    ClickWindow(local);
    Chord({VK_F11});
    ASSERT_TRUE(WaitFor([&] { return TextOf(local) == KeyName(VK_F11); }, kSettleMs)) << Narrow(TextOf(local));
    ASSERT_TRUE(ClosedWith(change, IDOK));
    ASSERT_TRUE(ClosedWith(editor, IDOK));
    ASSERT_TRUE(WaitForStored());
    // Read without a restart: the running program has to update its menu text when the editor is
    // closed with OK.
    EXPECT_EQ(program.ReadMenuItem(ID_VIEW_FULLSCREEN)->text, L"&Full screen\t" + KeyName(VK_F11));

    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    Chord({'O'});
    // A fixed pause, since nothing visible marks a key that is ignored. Without it the check could
    // run before a wrongly kept hotkey had acted.
    Pause(500);
    EXPECT_TRUE(program.HasMenu()) << "O no longer enters full screen";
    Chord({VK_F11});
    EXPECT_TRUE(WaitFor([&] { return !program.HasMenu() && (program.Style() & WS_CAPTION) == 0; }, kSettleMs))
        << "F11 does";
}

TEST_F(Hotkeys, TheAdvancedSettingsBarIsReachedByItsHotkey)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND bar = FindDescendant(program.MainWindow(), IDD_ADVANCED_SETTINGS);
    // The bar exists from the start and is merely hidden, so the same handle serves for both
    // presses.
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(::IsWindowVisible(bar));
    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    Chord({VK_CONTROL, VK_MENU, VK_SHIFT, 'S'});
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(bar) != FALSE; }, kSettleMs)) << "Ctrl+Alt+Shift+S shows it";
    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    Chord({VK_CONTROL, VK_MENU, VK_SHIFT, 'S'});
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(bar); }, kSettleMs)) << "and hides it again";
}

TEST_F(Hotkeys, WhatIsTypedIntoATextFieldOfABarIsTextNotHotkeys)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND bar = FindDescendant(program.MainWindow(), IDD_ADVANCED_SETTINGS);
    ASSERT_NE(bar, nullptr);
    program.PostCommand(ID_VIEW_BAR_ADVANCED_SETTINGS);
    HWND field = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Looked up anew on each try, so the wait also covers a field that is created only
            // when the bar is shown.
            field = FindDescendant(bar, IDC_SERIAL_NUMBER);
            return field && ::IsWindowVisible(field);
        },
        kSettleMs))
        << "the serial-number field did not come";
    ASSERT_NO_FATAL_FAILURE(ViewerInFront());
    ClickWindow(field);
    ASSERT_TRUE(WaitFor(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            // GetFocus() reports only the calling thread's focus. GetGUIThreadInfo asks the thread
            // that owns the field, and it fails unless cbSize has been set.
            return ::GetGUIThreadInfo(::GetWindowThreadProcessId(field, nullptr), &info) && info.hwndFocus == field;
        },
        kSettleMs))
        << "the field did not take the focus";
    // Showing the bar sends its sliders' positions to the camera a little
    // later, one exchange at a time: those writes end before the count.
    size_t wordsBefore = ControlWordWrites().size();
    // Ends after four looks in a row, 200 ms apart, without a new word, or after 50 looks, about
    // ten seconds. Starting from 10 words, counts of 12, 12, 12, 12, 12 set quiet to 0, 1, 2, 3, 4
    // and end the loop.
    for (int quiet = 0, waited = 0; quiet < 4 && waited < 50; ++waited) {
        Pause(200);
        const size_t now = ControlWordWrites().size();
        quiet = now == wordsBefore ? quiet + 1 : 0;
        // Moves the reference along with each look, so that wordsBefore ends as the count just
        // before typing starts.
        wordsBefore = now;
    }
    // A and L are the hotkeys of autofocus and lights, O of full screen.
    for (WORD key : {WORD{'A'}, WORD{'L'}, WORD{'O'}, WORD{'1'}})
        Chord({key});
    // Declared outside the condition so that the failure message can show what was last read.
    wchar_t text[32] = L"";
    EXPECT_TRUE(WaitFor(
        [&] {
            ::SendMessageW(field, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text));
            // The keys are sent without Shift, so the letters are expected in lower case.
            return std::wstring(text) == L"alo1";
        },
        kSettleMs))
        << testing::PrintToString(std::wstring(text));
    EXPECT_EQ(ControlWordWrites().size(), wordsBefore) << "a camera hotkey ran";
    EXPECT_TRUE(program.HasMenu()) << "the full-screen hotkey ran";
}

TEST_F(Hotkeys, ClearingAGlobalHotkeyLeavesNothingRegisteredForIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    HWND change = EditRow(editor, L"Activate application");
    ASSERT_NE(change, nullptr);
    HWND check = ::GetDlgItem(change, IDC_HOTKEY_GLOBAL_ON);
    EXPECT_EQ(::SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    ClickWindow(check);
    // Clearing the check box has to empty the field as well, before the dialog is closed with OK.
    EXPECT_TRUE(WaitFor([&] { return TextOf(::GetDlgItem(change, IDC_HOTKEY_GLOBAL)).empty(); }, kSettleMs));
    ASSERT_TRUE(ClosedWith(change, IDOK));
    const auto rows = ListRows(program.ProcessId(), ::GetDlgItem(editor, IDC_HOTKEY_LIST));
    const int row = RowOf(rows, L"Activate application");
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows[row].global, L"");
    ASSERT_TRUE(ClosedWith(editor, IDOK));
    ASSERT_TRUE(WaitForStored());
    // A cleared hotkey is stored as key 0 and not left out; a missing value would fail this
    // comparison.
    EXPECT_EQ(ReadDword(L"GlobalAccelerators\\ID_ACTIVATE_APPLICATION", L"key"), DWORD{0});

    // Nobody holds Ctrl+Shift+X any more: this process gets it.
    EXPECT_TRUE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT, 'X'));
    ::UnregisterHotKey(nullptr, 1);
    // The trial registration above has already been given up. Were it still held, it would swallow
    // the X this window is meant to receive.
    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    Chord({VK_CONTROL, VK_SHIFT, 'X'});
    Pause(500);
    EXPECT_EQ(::GetForegroundWindow(), other.Handle()) << "the old combination does nothing";
    // The opposite of the activation test, where the count had to be 0: with no one holding the
    // combination, X is an ordinary key again.
    EXPECT_GE(other.Count(WM_KEYDOWN, 'X'), 1) << "and reaches the program in front";
}

TEST_F(Hotkeys, DefaultsResetsTheListAndDisablesCancel)
{
    // Stored before the start, so that the list shows something other than the default and a reset
    // can be seen.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_AF", L"key", 'K'));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    HWND list = ::GetDlgItem(editor, IDC_HOTKEY_LIST);
    {
        const auto rows = ListRows(program.ProcessId(), list);
        ASSERT_GE(RowOf(rows, L"Autofocus"), 0);
        // Proves that the stored key was really in use before the reset; otherwise an A afterwards
        // would say nothing.
        EXPECT_EQ(rows[RowOf(rows, L"Autofocus")].inProgram, KeyName('K'));
    }
    ClickWindow(::GetDlgItem(editor, IDC_HOTKEY_DEFAULTS));
    const auto box = program.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"Are you sure you wish to reset all hotkeys to their default values?");
    ASSERT_TRUE(program.DismissMessageBox(*box, IDYES));
    // The wait also orders the steps: once Cancel is disabled the answer to the question has been
    // acted on, and the list can be read.
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowEnabled(::GetDlgItem(editor, IDCANCEL)); }, kSettleMs))
        << "Cancel is disabled";
    const auto rows = ListRows(program.ProcessId(), list);
    ASSERT_GE(RowOf(rows, L"Autofocus"), 0);
    EXPECT_EQ(rows[RowOf(rows, L"Autofocus")].inProgram, KeyName('A'));
    EXPECT_EQ(ReadDword(L"Accelerators\\ID_AF", L"key"), DWORD{'K'}) << "nothing stored before OK";
    ASSERT_TRUE(ClosedWith(editor, IDOK));
    // Waits for the value itself, since the key already exists with K and its mere presence would
    // not show that OK has stored anything.
    ASSERT_TRUE(WaitFor([] { return ReadDword(L"Accelerators\\ID_AF", L"key") == DWORD{'A'}; }, kSettleMs));
    EXPECT_EQ(ReadDword(L"Accelerators\\ID_AF", L"key"), DWORD{'A'});
}

TEST_F(Hotkeys, TheGarnetFilterListsOnlyCommandsForEveryCamera)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Setting a combo box's selection by message does not notify its parent, so the change
    // notification is sent by hand. Both are sent and not posted, so the dialog has handled them
    // before the list is read.
    HWND family = ::GetDlgItem(editor, IDC_HOTKEY_FAMILY);
    ::SendMessageW(family, CB_SETCURSEL, 1, 0);
    ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDC_HOTKEY_FAMILY, CBN_SELCHANGE), reinterpret_cast<LPARAM>(family));
    const auto rows = ListRows(program.ProcessId(), ::GetDlgItem(editor, IDC_HOTKEY_LIST));
    // A fixed number, which has to be adjusted when a command that this filter lists is added or
    // removed.
    EXPECT_EQ(rows.size(), 27u);
    EXPECT_LT(RowOf(rows, L"Zoom in (near)"), 0);
    EXPECT_GE(RowOf(rows, L"Full screen"), 0);
    EXPECT_GE(RowOf(rows, L"Activate application"), 0);
    ASSERT_TRUE(ClosedWith(editor, IDCANCEL));
    EXPECT_FALSE(KeyExists(L"Accelerators")) << "Cancel stores nothing";
}

}  // namespace
