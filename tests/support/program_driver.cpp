/*
 * Drives the real program from a test's process: it prepares and reads the registry settings,
 * launches the program, sends it commands, reads its menus, answers its message boxes and captures
 * its picture from the screen. A ProgramUnderTest is used in order: Start provides the process
 * handle and id, WaitForMainWindow stores the window that commands, styles and menu reads go to,
 * and Close or WaitForExit sees the run to its end. Menu reads go through RunProbe, which hooks
 * the program's thread and trades a request for an answer in the probe library's shared block.
 */
#include "tests/support/program_driver.h"

#include <tlhelp32.h>

#include <cstdio>

#include "framework/frame_wnd.h"
#include "framework/unique_handle.h"
#include "framework/wnd.h"
#include "tests/support/probe/probe.h"

namespace testing_support {

namespace {

std::wstring SectionPath(const std::wstring& section)
{
    // An empty section stands for the settings root itself.
    std::wstring path = kSettingsRoot;
    if (!section.empty())
        path += L"\\" + section;
    return path;
}

// The section's key, empty when it cannot be opened (or created).
UniqueRegKey OpenSettingsKey(const std::wstring& section, bool create)
{
    HKEY key = nullptr;
    const std::wstring path = SectionPath(section);
    // Only writers create keys. Readers and KeyExists open what is there, so asking about a
    // section does not bring it into being.
    const LONG status = create ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                                   nullptr, &key, nullptr)
                               : ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    return UniqueRegKey(status == ERROR_SUCCESS ? key : nullptr);
}

struct FindContext {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindows(HWND hwnd, LPARAM lParam)
{
    auto* context = reinterpret_cast<FindContext*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != context->processId)
        return TRUE;
    wchar_t className[64] = L"";
    ::GetClassNameW(hwnd, className, ARRAYSIZE(className));
    // A null class name accepts every window of the process; otherwise the comparison is
    // case-sensitive.
    if (!context->className || wcscmp(className, context->className) == 0)
        context->found.push_back(hwnd);
    // Going on after a match collects all windows, so the caller can choose among several of the
    // same class.
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className)
{
    FindContext context{processId, className, {}};
    ::EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

// The text of another process's window, without waiting on a hung one.
std::wstring RemoteWindowText(HWND hwnd)
{
    // The buffer starts empty, so a window that gives no answer within two seconds yields an empty
    // text.
    wchar_t text[2048] = L"";
    ::SendMessageTimeoutW(hwnd, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                          nullptr);
    return text;
}

MessageBoxInfo DescribeMessageBox(HWND box)
{
    MessageBoxInfo info;
    info.window = box;
    info.caption = RemoteWindowText(box);
    // The message text is the static control with id 0xFFFF; the icon is a
    // static control showing an icon (SS_ICON), with id 20 on Windows.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = L"";
        ::GetClassNameW(child, className, ARRAYSIZE(className));
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        const int id = ::GetDlgCtrlID(child);
        if (_wcsicmp(className, L"Static") == 0) {
            // The type bits of a static control hold one value, not separate flags, so they are
            // masked out and compared as a whole.
            if ((style & SS_TYPEMASK) == SS_ICON)
                info.hasWarningIcon = true;
            else if (id == 0xFFFF)
                info.text = RemoteWindowText(child);
        } else if (_wcsicmp(className, L"Button") == 0) {
            // These ids are what DismissMessageBox takes as its buttonId.
            info.buttons.push_back(static_cast<UINT>(id));
        }
    }
    return info;
}

}  // namespace

void DeleteSettings()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsRoot);
}

bool WriteDword(const std::wstring& section, const std::wstring& name, DWORD value)
{
    const UniqueRegKey key = OpenSettingsKey(section, true);
    if (!key)
        return false;
    return ::RegSetValueExW(key.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof(value)) == ERROR_SUCCESS;
}

bool StoreClassicRenderer()
{
    return WriteDword(L"Frames\\Pos_-01", L"VideoAcceleration", 0);
}

bool WriteString(const std::wstring& section, const std::wstring& name, const std::wstring& value)
{
    const UniqueRegKey key = OpenSettingsKey(section, true);
    if (!key)
        return false;
    // The size is in bytes and includes the terminator: "abc" is stored as 8 bytes.
    return ::RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::ostream& operator<<(std::ostream& out, MenuFlag flag)
{
    switch (flag) {
    case MenuFlag::Set:
        return out << "set";
    case MenuFlag::Clear:
        return out << "clear";
    case MenuFlag::Missing:
        break;
    }
    return out << "missing (no such item on the menu bar, or no answer from the probe)";
}

std::optional<DWORD> ReadDword(const std::wstring& section, const std::wstring& name)
{
    const UniqueRegKey key = OpenSettingsKey(section, false);
    if (!key)
        return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof(value);
    const LONG status =
        ::RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // A value longer than four bytes already fails in the query; the type check rejects shorter or
    // equal ones that are not a REG_DWORD.
    if (status != ERROR_SUCCESS || type != REG_DWORD)
        return std::nullopt;
    return value;
}

std::optional<std::wstring> ReadString(const std::wstring& section, const std::wstring& name)
{
    const UniqueRegKey key = OpenSettingsKey(section, false);
    if (!key)
        return std::nullopt;
    wchar_t value[4096] = L"";
    // One character is held back from the query, so a value stored without a terminator still ends
    // at the buffer's own zero. A value of more than 4095 characters, terminator included, does
    // not fit and gives nullopt.
    DWORD type = 0, size = sizeof(value) - sizeof(wchar_t);
    const LONG status =
        ::RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::wstring(value);
}

bool KeyExists(const std::wstring& section)
{
    // A key that exists but cannot be opened for reading counts as absent.
    return static_cast<bool>(OpenSettingsKey(section, false));
}

std::wstring BesideTestExecutable(const std::wstring& fileName)
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, ARRAYSIZE(path));
    std::wstring folder = path;
    // Keeps the separator, so "C:\bin\test.exe" becomes "C:\bin\". With no separator npos + 1
    // wraps to 0, the folder is empty and the file name stays relative.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + fileName;
}

bool Capture::SaveBmp(const std::wstring& path) const
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A negative height declares the rows top-down, the order in which CaptureScreen stores them.
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    const DWORD imageSize = static_cast<DWORD>(pixels.size() * 4);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes. Rows of 32-bit pixels
    // need no padding, so they can be written in one block.
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + imageSize;
    fwrite(&header, sizeof(header), 1, file);
    fwrite(&info, sizeof(info), 1, file);
    fwrite(pixels.data(), 4, pixels.size(), file);
    fclose(file);
    return true;
}

// Takes a picture for a camera's when it has both bright and dark parts, which a window of one
// plain colour cannot have. Every fourth pixel of every fourth row is sampled: 640 x 480 gives 160
// x 120 = 19200 samples, of which more than 960 must be bright and more than 384 dark.
bool LooksLikeCameraPicture(const Capture& capture)
{
    if (capture.width < 8 || capture.height < 8)
        return false;
    int bright = 0, dark = 0, samples = 0;
    for (int y = 0; y < capture.height; y += 4)
        for (int x = 0; x < capture.width; x += 4) {
            const uint32_t p = capture.At(x, y);
            // Red, green and blue weigh 3, 6 and 1 parts of 10. Pure green gives 255 * 6 / 10 =
            // 153, which counts as neither bright nor dark.
            const int luma = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
            bright += luma > 180;
            dark += luma < 70;
            ++samples;
        }
    return bright > samples / 20 && dark > samples / 50;
}

Capture CaptureScreen(const RECT& area)
{
    Capture capture;
    capture.width = area.right - area.left;
    capture.height = area.bottom - area.top;
    // An empty or inverted area gives a capture of size 0 x 0 without pixels, which
    // LooksLikeCameraPicture rejects.
    if (capture.width <= 0 || capture.height <= 0) {
        capture.width = capture.height = 0;
        return capture;
    }
    const WindowDc screen(nullptr);
    const UniqueDc memory(::CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const UniqueBitmap bitmap(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) {
        capture.width = capture.height = 0;
        return capture;
    }
    // Declared after the bitmap and the memory DC, so it is destroyed before them; a bitmap must
    // not be deleted while it is selected into a DC.
    const SelectObjectRestorer selected(memory.Get(), bitmap.Get());
    ::BitBlt(memory.Get(), 0, 0, capture.width, capture.height, screen.Get(), area.left, area.top, SRCCOPY);
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before the bitmap's memory is read
    // directly.
    const auto* source = static_cast<const uint32_t*>(bits);
    capture.pixels.assign(source, source + static_cast<size_t>(capture.width) * capture.height);
    // The top byte of a 32-bit pixel carries no colour here; clearing it lets pixels be compared
    // by colour alone.
    for (uint32_t& pixel : capture.pixels)
        pixel &= 0x00FFFFFF;
    return capture;
}

Capture CaptureClient(HWND window)
{
    RECT client{};
    if (!::GetClientRect(window, &client))
        return {};
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // The client rectangle starts at 0,0, so its right and bottom are its size. The pixels come
    // from the screen, so whatever covers the window is captured too.
    return CaptureScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

bool WaitForCameraPicture(HWND window, DWORD timeoutMs)
{
    return WaitFor(
        [&] {
            // Each try copies the whole client area, so the sleep below spaces the tries out.
            if (LooksLikeCameraPicture(CaptureClient(window)))
                return true;
            ::Sleep(200);
            return false;
        },
        timeoutMs);
}

ProgramUnderTest::ProgramUnderTest(std::wstring executable) : executable_(std::move(executable)) {}

ProgramUnderTest::~ProgramUnderTest()
{
    // Waiting after the termination gives the process up to ten seconds to be gone before the test
    // continues.
    if (IsRunning()) {
        ::TerminateProcess(process_.Get(), 255);
        ::WaitForSingleObject(process_.Get(), 10000);
    }
}

namespace {

// The file name of a path, lower case.
std::wstring LowerFileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(::towlower(c));
    return name;
}

// Ends copies of the program that an earlier test left running: a test
// that ctest ended on its time limit takes no program with it, and a copy
// that still holds the system-wide hotkeys and the keyboard hook would
// answer for the next test's program. Copies this process started itself
// are left alone.
void EndProgramsLeftByEarlierTests(const std::wstring& executable)
{
    // This call reports failure as INVALID_HANDLE_VALUE, not as null, so the result is checked
    // before a UniqueHandle takes it.
    const HANDLE processes = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (processes == INVALID_HANDLE_VALUE)
        return;
    const UniqueHandle snapshot(processes);
    // Only the file name is compared, so a copy running from a different folder is ended as well.
    const std::wstring wanted = LowerFileName(executable);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ParentProcessID == ::GetCurrentProcessId() || LowerFileName(entry.szExeFile) != wanted)
            continue;
        // SYNCHRONIZE is needed for the wait below. A process that has ended since the snapshot,
        // or that may not be opened, is skipped.
        const UniqueHandle left(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (!left)
            continue;
        std::fprintf(stderr, "note: ended %ls (process %lu) left running by an earlier test\n", entry.szExeFile,
                     entry.th32ProcessID);
        ::TerminateProcess(left.Get(), 255);
        ::WaitForSingleObject(left.Get(), 10000);
    }
}

}  // namespace

bool ProgramUnderTest::Start()
{
    // Has to run before the launch, while a running copy can only be an older one or one that this
    // process started.
    EndProgramsLeftByEarlierTests(executable_);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + executable_ + L"\"";
    if (!::CreateProcessW(executable_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info))
        return false;
    const UniqueHandle thread(info.hThread);
    process_.Reset(info.hProcess);
    processId_ = info.dwProcessId;
    return true;
}

bool ProgramUnderTest::IsRunning() const
{
    // Without a process the answer is false, so the polling loops that test this stop at once.
    return process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

HWND ProgramUnderTest::WaitForMainWindow(DWORD timeoutMs)
{
    WaitFor(
        [&] {
            // Several windows may share the frame class; the first that passes all three checks
            // becomes the main window.
            for (HWND hwnd : TopLevelWindows(processId_, kFrameWndClass)) {
                // Shown, and start-up done: the view exists and the program
                // waits for input.
                if (::IsWindowVisible(hwnd) && ::GetDlgItem(hwnd, AFX_IDW_PANE_FIRST) &&
                    ::WaitForInputIdle(process_.Get(), 0) == 0) {
                    mainWindow_ = hwnd;
                    return true;
                }
            }
            // A program that has ended stops the polling early, so a crash at start-up does not
            // use up the whole timeout.
            return !IsRunning();
        },
        timeoutMs);
    // The window is returned, not the result of WaitFor, because the polling also succeeds when
    // the program has ended.
    return mainWindow_;
}

HWND ProgramUnderTest::View() const
{
    return ::GetDlgItem(mainWindow_, AFX_IDW_PANE_FIRST);
}

HWND ProgramUnderTest::RendererWindow() const
{
    return ::FindWindowExW(View(), nullptr, nullptr, L"ActiveMovie Window");
}

// Returns without waiting for the handler, which suits commands that open a modal box: SendCommand
// would wait there until its time limit.
void ProgramUnderTest::PostCommand(UINT id) const
{
    ::PostMessageW(mainWindow_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

LRESULT ProgramUnderTest::SendCommand(UINT id) const
{
    // Stays 0 when the program does not answer within ten seconds, so a timeout looks the same as
    // a handler that returned 0.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(mainWindow_, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, 10000, &result);
    return static_cast<LRESULT>(result);
}

LONG ProgramUnderTest::Style() const
{
    return ::GetWindowLongW(mainWindow_, GWL_STYLE);
}

LONG ProgramUnderTest::ExStyle() const
{
    return ::GetWindowLongW(mainWindow_, GWL_EXSTYLE);
}

bool ProgramUnderTest::HasMenu() const
{
    return ::GetMenu(mainWindow_) != nullptr;
}

namespace {

// Runs one probe request inside the program's user-interface thread.
bool RunProbe(HWND window, probe::SharedData request, probe::SharedData* answer)
{
    // Loaded on the first call and kept for the whole test run. A failed load is remembered too,
    // so later calls return false without another try.
    static HMODULE library = ::LoadLibraryW(BesideTestExecutable(L"orvel_test_probe.dll").c_str());
    if (!library)
        return false;
    auto hookProc =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(library, "ProbeGetMessageProc")));
    auto sharedData = reinterpret_cast<probe::SharedData* (*)()>(
        reinterpret_cast<void*>(::GetProcAddress(library, "ProbeSharedData")));
    if (!hookProc || !sharedData)
        return false;
    // The hook is set for the thread that owns the window, because the probe answers when that
    // thread takes the posted message from its queue.
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    // Must stay in scope until the wait below is over, since the probe can answer only while the
    // hook is installed.
    const UniqueHook hook(::SetWindowsHookExW(WH_GETMESSAGE, hookProc, library, thread));
    if (!hook)
        return false;
    // Created before the message is posted, because the probe only opens the event by name and
    // would find none to set. It resets itself once a wait succeeds.
    const UniqueHandle done(::CreateEventW(nullptr, FALSE, FALSE, probe::kDoneEvent));
    probe::SharedData* shared = sharedData();
    *shared = request;
    ::PostMessageW(window, ::RegisterWindowMessageW(probe::kRequestMessage), 0, 0);
    const bool answered = done && ::WaitForSingleObject(done.Get(), 10000) == WAIT_OBJECT_0;
    // The answer is copied out because the next request overwrites the shared block.
    if (answered)
        *answer = *shared;
    return answered;
}

}  // namespace

std::optional<ProgramUnderTest::MenuItem> ProgramUnderTest::ReadMenuItem(UINT id) const
{
    probe::SharedData request{};
    request.request = static_cast<LONG>(probe::Request::MenuItem);
    // Window handles mean the same in every process, so the probe can use this one as it is.
    request.window = mainWindow_;
    request.commandId = id;
    probe::SharedData answer{};
    // No answer from the probe and no such menu item both become nullopt.
    if (!RunProbe(mainWindow_, request, &answer) || !answer.found)
        return std::nullopt;
    return MenuItem{answer.state, answer.text};
}

MenuFlag ProgramUnderTest::Grayed(UINT id) const
{
    const std::optional<MenuItem> item = ReadMenuItem(id);
    // Missing stays apart from Clear, so a test that expects an item not to be grayed cannot pass
    // merely because the item was not read.
    return item ? MenuFlagOf(item->Grayed()) : MenuFlag::Missing;
}

MenuFlag ProgramUnderTest::Checked(UINT id) const
{
    const std::optional<MenuItem> item = ReadMenuItem(id);
    return item ? MenuFlagOf(item->Checked()) : MenuFlag::Missing;
}

std::wstring ProgramUnderTest::MenuBarText(int position) const
{
    probe::SharedData request{};
    request.request = static_cast<LONG>(probe::Request::MenuBarText);
    request.window = mainWindow_;
    // For this request the field carries a position on the menu bar, counted from 0, and not a
    // command id.
    request.commandId = static_cast<UINT>(position);
    probe::SharedData answer{};
    if (!RunProbe(mainWindow_, request, &answer) || !answer.found)
        return {};
    return answer.text;
}

std::vector<MessageBoxInfo> ProgramUnderTest::MessageBoxes() const
{
    std::vector<MessageBoxInfo> boxes;
    // "#32770" is the class of every standard dialog, so other visible dialogs of the program are
    // listed here as well.
    for (HWND hwnd : TopLevelWindows(processId_, L"#32770"))
        if (::IsWindowVisible(hwnd))
            boxes.push_back(DescribeMessageBox(hwnd));
    return boxes;
}

std::optional<MessageBoxInfo> ProgramUnderTest::WaitForMessageBox(DWORD timeoutMs) const
{
    std::optional<MessageBoxInfo> found;
    WaitFor(
        [&] {
            std::vector<MessageBoxInfo> boxes = MessageBoxes();
            if (!boxes.empty())
                found = boxes.front();
            // Also stops when the program has ended, since no box can come after that; the result
            // is then nullopt unless one was found.
            return found.has_value() || !IsRunning();
        },
        timeoutMs);
    return found;
}

// Posts the notification that a click on the button would send. The result is true only once the
// box's window is gone, and false if it is still there after ten seconds.
bool ProgramUnderTest::DismissMessageBox(const MessageBoxInfo& box, UINT buttonId) const
{
    ::PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box.window, static_cast<int>(buttonId))));
    return WaitFor([&] { return !::IsWindow(box.window); }, 10000);
}

std::vector<std::wstring> ProgramUnderTest::DismissMessageBoxes()
{
    std::vector<std::wstring> texts;
    for (const MessageBoxInfo& box : MessageBoxes()) {
        texts.push_back(box.text);
        // dismissed_ gathers the texts of all calls, while the returned list holds only those of
        // this one.
        dismissed_.push_back(box.text);
        DismissMessageBox(box);
    }
    return texts;
}

std::optional<DWORD> ProgramUnderTest::WaitForExit(DWORD timeoutMs)
{
    if (!process_)
        return std::nullopt;
    WaitFor(
        [&] {
            // An open box could keep the program from ending, so each poll dismisses whatever has
            // come up. The texts remain in dismissed_.
            DismissMessageBoxes();
            return !IsRunning();
        },
        timeoutMs);
    // Asks the process itself how the wait ended. The handle is kept, so a later call can return
    // the same code again.
    if (::WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

std::optional<DWORD> ProgramUnderTest::Close(DWORD timeoutMs)
{
    // Without a main window nothing is posted, and the call only waits for the program to end by
    // itself.
    if (mainWindow_)
        ::PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs);
}

}  // namespace testing_support
