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
#include "tests/support/status_bar_text.h"

using namespace testing_support;

namespace {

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
