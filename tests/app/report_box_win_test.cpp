// A failure report as the user sees it: one box with the program's title,
// the warning icon, an OK button and the one-line text.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

TEST(ReportBox, ShowsTheProgramTitleTheWarningIconAndOneOkButton)
{
    ProgramUnderTest shower(BesideTestExecutable(L"show-report.exe"));
    ASSERT_TRUE(shower.Start());
    const auto box = shower.WaitForMessageBox();
    ASSERT_TRUE(box.has_value()) << "no message box came up";
    EXPECT_EQ(box->caption, kProgramName);
    EXPECT_EQ(box->text,
              L"Error: Could not create the input filter. Check whether the device has been properly connected. "
              L"(VFW_E_NOT_FOUND)");
    EXPECT_TRUE(box->hasWarningIcon);
    EXPECT_EQ(box->buttons, std::vector<UINT>{IDOK});
    EXPECT_TRUE(shower.DismissMessageBox(*box));
    EXPECT_EQ(shower.WaitForExit(), 0u);
}

}  // namespace
