// The text of the first pane of the program's status bar, read from a
// test. The control lives in the program's process, so the text is fetched
// into memory there; every message waits two seconds at most.
#pragma once

#include <string>

#include "tests/support/program_driver.h"

namespace testing_support {

// The text, "(no status bar)" or "(cannot open the program)".
std::wstring StatusBarText(const ProgramUnderTest& program);

}  // namespace testing_support
