// The program's message box: the program title as caption, and for a plain
// OK box the warning icon.
#pragma once

#include <windows.h>

#include <string>

#include "common/op_result.h"

int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpContext = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpContext = 0);

// Reports a failed result through the application object's ReportFailure,
// so every part of the program shows failures in the program's one form
// without knowing the application. Nothing happens without an application.
void AfxReportFailure(const OpResult& result);
