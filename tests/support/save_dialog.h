// The program's save dialog, driven from a test: finding it among the
// program's dialogs, its file-name field, saving under a name, and the
// file that comes of it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_driver.h"

namespace testing_support {

// True for the common save dialog (it has the file-type list).
bool IsSaveDialog(HWND window);

// The program's save dialog, or nullptr when none shows within the time.
HWND WaitForSaveDialog(const ProgramUnderTest& program, DWORD timeoutMs = 15000);

// The program's first message box other than the save dialog, if one
// shows within the time.
std::optional<MessageBoxInfo> WaitForReportBesideSaveDialog(const ProgramUnderTest& program, DWORD timeoutMs);

// The position of the chosen entry of the dialog's file-type list.
LRESULT FileTypeIndex(HWND dialog);

// The text of the dialog's file-name field.
std::wstring FileNameField(HWND dialog);

// Types `path` as the file name and presses Save at once; true once the
// dialog has closed.
bool SaveAs(HWND dialog, const std::wstring& path, DWORD timeoutMs = 15000);

// The whole file, empty when it cannot be read.
std::vector<uint8_t> FileBytes(const std::wstring& path);

// The whole file once it is there and not empty; empty when it does not
// come within the time.
std::vector<uint8_t> WaitForFile(const std::wstring& path, DWORD timeoutMs = 15000);

}  // namespace testing_support
