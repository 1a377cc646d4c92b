// The texts of the program's status bar, read from a test. The control
// lives in the program's process, so each text is fetched into memory there;
// every message waits two seconds at most.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program_driver.h"

namespace testing_support {

// The text of the first pane, "(no status bar)" or "(cannot open the
// program)".
std::wstring StatusBarText(const ProgramUnderTest& program);

// The texts of every pane, in order; none when there is no status bar or
// the program cannot be read.
std::vector<std::wstring> StatusPaneTexts(const ProgramUnderTest& program);

}  // namespace testing_support
