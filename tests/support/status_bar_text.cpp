#include "tests/support/status_bar_text.h"

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "framework/unique_handle.h"

namespace testing_support {

namespace {

BOOL CALLBACK FindStatusBar(HWND child, LPARAM found)
{
    wchar_t className[64];
    if (::GetClassNameW(child, className, ARRAYSIZE(className)) && !lstrcmpiW(className, STATUSCLASSNAMEW)) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::wstring StatusBarText(const ProgramUnderTest& program)
{
    HWND status = nullptr;
    ::EnumChildWindows(program.MainWindow(), FindStatusBar, reinterpret_cast<LPARAM>(&status));
    if (!status)
        return L"(no status bar)";
    const UniqueHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, program.ProcessId()));
    if (!process)
        return L"(cannot open the program)";
    constexpr SIZE_T kChars = 512;
    void* remote = ::VirtualAllocEx(process.Get(), nullptr, kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    std::wstring text;
    if (remote) {
        DWORD_PTR length = 0;
        if (::SendMessageTimeoutW(status, SB_GETTEXTLENGTHW, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) &&
            LOWORD(length) < kChars) {
            DWORD_PTR ignored = 0;
            ::SendMessageTimeoutW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 2000,
                                  &ignored);
            std::vector<wchar_t> local(kChars);
            SIZE_T read = 0;
            if (::ReadProcessMemory(process.Get(), remote, local.data(), local.size() * sizeof(wchar_t), &read))
                text.assign(local.data(), LOWORD(length));
        }
        ::VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    }
    return text;
}

}  // namespace testing_support
