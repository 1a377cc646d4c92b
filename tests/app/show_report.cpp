// Shows the report of a missing camera in the program's message box, so a
// test can check the box's form. The box is dismissed by the test.
#include <windows.h>

#include <vfwmsgs.h>

#include "app/report.h"
#include "framework/app_base.h"
#include "framework/resources.h"
#include "resources/resource.h"
#include "tests/support/program_constants.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    CWinApp app(testing_support::kProgramName);
    SetResourceLanguage(2057);
    Report(OpResult(IDS_NO_INPUT_FILTER, static_cast<uint32_t>(VFW_E_NOT_FOUND)));
    return 0;
}
