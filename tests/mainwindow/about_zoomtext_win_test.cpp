// The About box of the real program shows the version of the ZoomText that
// runs when the box opens: the box asks ZoomText itself, so a ZoomText
// started (or ended) after the program's start is seen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resources/resource.h"
#include "sim/zoomtext_stand_in_registry_win.h"
#include "tests/magnifier/zoomtext_stand_in_process_win.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, ARRAYSIZE(text));
    return text;
}

class AboutZoomText : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettings();
        orvel::sim::RemoveZoomTextInstallations();
    }
    void TearDown() override
    {
        if (program.IsRunning())
            program.Close();
        standIn.Kill();
        orvel::sim::RemoveZoomTextInstallations();
        DeleteSettings();
    }

    // The ZoomText line of the About box, which is then closed again.
    std::wstring AboutBoxZoomTextLine()
    {
        program.PostCommand(ID_APP_ABOUT);
        const auto box = program.WaitForMessageBox();
        if (!box)
            return L"<no About box>";
        const std::wstring line = ItemText(box->window, IDC_ABOUT_ZOOMTEXT);
        EXPECT_TRUE(program.DismissMessageBox(*box));
        return line;
    }

    ProgramUnderTest program;
    magnifier_test::ZoomTextStandInProcess standIn{L"--version 090B0300"};
};

TEST_F(AboutZoomText, TheBoxShowsTheZoomTextRunningWhenItOpens)
{
    // No camera: the start-up report is dismissed.
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"No Such Camera"));
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
    ASSERT_TRUE(program.WaitForMessageBox().has_value()) << "the missing camera is reported";
    program.DismissMessageBoxes();

    EXPECT_EQ(AboutBoxZoomTextLine(), L"No info");
    ASSERT_TRUE(standIn.Start());
    EXPECT_EQ(AboutBoxZoomTextLine(), L"v9.11.03");
    ASSERT_EQ(standIn.Stop(), 0u);
    EXPECT_EQ(AboutBoxZoomTextLine(), L"No info");
}

}  // namespace
