// The "Diag" pane of the real program's status bar with the demo camera:
// the frame rate the video filter sees and its time per frame.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

using namespace testing_support;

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

// The texts of all panes of the program's status bar, fetched through
// memory in the program's process (the control lives there).
std::vector<std::wstring> StatusPaneTexts(const ProgramUnderTest& program)
{
    std::vector<std::wstring> texts;
    HWND status = nullptr;
    ::EnumChildWindows(program.MainWindow(), FindStatusBar, reinterpret_cast<LPARAM>(&status));
    if (!status)
        return texts;
    const UniqueHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, program.ProcessId()));
    if (!process)
        return texts;
    constexpr SIZE_T kChars = 512;
    void* remote = ::VirtualAllocEx(process.Get(), nullptr, kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    if (!remote)
        return texts;
    const int panes = static_cast<int>(::SendMessageW(status, SB_GETPARTS, 0, 0));
    for (int i = 0; i < panes; ++i) {
        const LRESULT length = ::SendMessageW(status, SB_GETTEXTLENGTHW, i, 0);
        std::wstring text;
        if (LOWORD(length) < kChars) {
            ::SendMessageW(status, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(remote));
            std::vector<wchar_t> local(kChars);
            SIZE_T read = 0;
            if (::ReadProcessMemory(process.Get(), remote, local.data(), local.size() * sizeof(wchar_t), &read))
                text.assign(local.data(), LOWORD(length));
        }
        texts.push_back(text);
    }
    ::VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return texts;
}

// The two figures of a "Diag" text ("29.9 frames/s, filter 1.25 ms/frame"
// in English): the first two numbers in it.
bool ReadFigures(const std::wstring& text, double* framesPerSecond, double* msPerFrame)
{
    std::vector<double> numbers;
    const wchar_t* p = text.c_str();
    while (*p && numbers.size() < 2) {
        if (*p >= L'0' && *p <= L'9') {
            wchar_t* end = nullptr;
            numbers.push_back(std::wcstod(p, &end));
            p = end;
        } else {
            ++p;
        }
    }
    if (numbers.size() < 2)
        return false;
    *framesPerSecond = numbers[0];
    *msPerFrame = numbers[1];
    return true;
}

class DiagStatusPane : public ::testing::Test {
protected:
    void StartWithDiag(DWORD diag)
    {
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(WriteDword(L"Settings", L"Diag", diag));
        // The classic renderer's picture shows on the virtual display.
        ASSERT_TRUE(StoreClassicRenderer());
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords(kDemoCamera));
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";
        ASSERT_TRUE(WaitForCameraPicture(program.View())) << "the picture runs";
    }
    void TearDown() override
    {
        program.Close();
        DeleteSettings();
    }

    ProgramUnderTest program;
};

TEST_F(DiagStatusPane, ShowsTheDemoCamerasFrameRateAndTheFiltersTimePerFrame)
{
    StartWithDiag(1);
    // The demo camera sends 30 frames a second; a loaded machine may drop
    // some, and nothing sends more.
    double framesPerSecond = 0;
    double msPerFrame = 0;
    std::vector<std::wstring> texts;
    const bool plausible = WaitFor(
        [&] {
            texts = StatusPaneTexts(program);
            return texts.size() == 5 && ReadFigures(texts[1], &framesPerSecond, &msPerFrame) && framesPerSecond >= 5 &&
                   framesPerSecond <= 40 && msPerFrame > 0 && msPerFrame < 1000 / 5.0;
        },
        15000);
    ASSERT_TRUE(plausible) << "panes " << texts.size() << ", the second: \""
                           << (texts.size() > 1 ? std::string(texts[1].begin(), texts[1].end()) : std::string())
                           << "\"";
}

TEST_F(DiagStatusPane, IsNotThereWithoutDiag)
{
    StartWithDiag(0);
    // The message pane and the three key indicators only.
    EXPECT_EQ(StatusPaneTexts(program).size(), 4u);
}

}  // namespace
