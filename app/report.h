// Showing a failed OpResult to the user: one message box per failure.
#pragma once

#include <string>

#include "common/op_result.h"

// The symbolic name of a status ("VFW_E_NOT_FOUND", "E_FAIL"), or "Unknown".
std::wstring StatusName(uint32_t status);

// The text Report shows, in the user-interface language.
std::wstring ReportText(const OpResult& result);

// Shows the failure in the program's message box (OK, warning icon).
void Report(const OpResult& result);
