// The program's message box: the program title as caption, and for a plain
// OK box the warning icon.
#pragma once

#include <windows.h>

#include <string>

int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpContext = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpContext = 0);
