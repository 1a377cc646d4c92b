/*
 * Reads pane texts out of a status bar that belongs to another process. StatusBarOf finds the
 * control below the main window, RemoteText allocates a buffer in the program's memory, the
 * control writes a text there, and ReadProcessMemory copies it back. The main window must have
 * been found first, since the search starts from ProgramUnderTest::MainWindow().
 */
#include "tests/support/status_bar_text.h"

#include <windows.h>

#include <commctrl.h>

#include "framework/unique_handle.h"

namespace testing_support {

namespace {

constexpr UINT kReplyMs = 2000;
constexpr SIZE_T kChars = 512;

// `found` carries the address of the caller's HWND, which stays null when no child matches.
BOOL CALLBACK FindStatusBar(HWND child, LPARAM found)
{
    wchar_t className[64];
    if (::GetClassNameW(child, className, ARRAYSIZE(className)) && !lstrcmpiW(className, STATUSCLASSNAMEW)) {
        *reinterpret_cast<HWND*>(found) = child;
        // FALSE ends the enumeration, so the first status bar wins.
        return FALSE;
    }
    return TRUE;
}

HWND StatusBarOf(const ProgramUnderTest& program)
{
    HWND status = nullptr;
    ::EnumChildWindows(program.MainWindow(), FindStatusBar, reinterpret_cast<LPARAM>(&status));
    return status;
}

// A buffer in the program's memory that the status control writes a pane's
// text into.
class RemoteText {
public:
    // If either the open or the allocation fails, remote_ stays null; IsOpen() must be checked
    // before Pane() is used.
    explicit RemoteText(DWORD processId)
        : process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId))
    {
        if (process_)
            remote_ = ::VirtualAllocEx(process_.Get(), nullptr, kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    }
    // Runs before process_ is destroyed, so the handle still serves to free the buffer.
    // MEM_RELEASE requires a size of 0.
    ~RemoteText()
    {
        if (remote_)
            ::VirtualFreeEx(process_.Get(), remote_, 0, MEM_RELEASE);
    }
    // A copy would free the same remote buffer twice.
    RemoteText(const RemoteText&) = delete;
    RemoteText& operator=(const RemoteText&) = delete;

    bool IsOpen() const { return remote_ != nullptr; }

    // Pane `pane`'s text; empty when the control does not answer.
    std::wstring Pane(HWND status, int pane) const
    {
        // The length is asked first because SB_GETTEXTW takes no buffer size and would write past
        // the end. A length of 512 is already refused, as the terminator needs a place too; the
        // high word holds the drawing type, hence LOWORD.
        DWORD_PTR length = 0;
        if (!::SendMessageTimeoutW(status, SB_GETTEXTLENGTHW, pane, 0, SMTO_ABORTIFHUNG, kReplyMs, &length) ||
            LOWORD(length) >= kChars)
            return {};
        // The system does not translate pointers in this message between processes, so it must
        // carry an address valid in the program.
        DWORD_PTR ignored = 0;
        if (!::SendMessageTimeoutW(status, SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(remote_), SMTO_ABORTIFHUNG,
                                   kReplyMs, &ignored))
            return {};
        // Copies the whole buffer and then cuts it to the reported length, dropping what an
        // earlier, longer pane left behind.
        std::wstring local(kChars, L'\0');
        SIZE_T read = 0;
        if (!::ReadProcessMemory(process_.Get(), remote_, local.data(), local.size() * sizeof(wchar_t), &read))
            return {};
        local.resize(LOWORD(length));
        return local;
    }

private:
    UniqueHandle process_;
    void* remote_ = nullptr;
};

}  // namespace

std::wstring StatusBarText(const ProgramUnderTest& program)
{
    HWND status = StatusBarOf(program);
    if (!status)
        return L"(no status bar)";
    const RemoteText text(program.ProcessId());
    if (!text.IsOpen())
        return L"(cannot open the program)";
    return text.Pane(status, 0);
}

std::vector<std::wstring> StatusPaneTexts(const ProgramUnderTest& program)
{
    std::vector<std::wstring> texts;
    HWND status = StatusBarOf(program);
    if (!status)
        return texts;
    const RemoteText text(program.ProcessId());
    if (!text.IsOpen())
        return texts;
    // With no array to fill, SB_GETPARTS just returns the number of panes.
    DWORD_PTR panes = 0;
    if (!::SendMessageTimeoutW(status, SB_GETPARTS, 0, 0, SMTO_ABORTIFHUNG, kReplyMs, &panes))
        return texts;
    // A pane that does not answer adds an empty text, so positions in the result still match pane
    // numbers.
    for (int pane = 0; pane < static_cast<int>(panes); ++pane)
        texts.push_back(text.Pane(status, pane));
    return texts;
}

}  // namespace testing_support
