// Reads the controls of a dialog that the program under test shows: the
// texts of its items and the entries of its combo boxes, from the test's
// own process (the system copies the texts across).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// The text of the dialog's control `id`; empty when it has none.
std::wstring DialogItemText(HWND dialog, int id);

// The entries of a combo box in list order, with the value each carries.
struct ComboEntry {
    std::wstring text;
    LPARAM value = 0;
};
std::vector<ComboEntry> ComboEntries(HWND combo);
std::vector<std::wstring> ComboTexts(HWND combo);
// The selected entry's position, -1 for none.
int ComboSelection(HWND combo);
// The position of the first entry carrying `value`, -1 for none.
int ComboPositionOfValue(HWND combo, LPARAM value);
// Selects the entry at `position` (-1: none), as the keyboard would.
bool SelectComboEntry(HWND combo, int position);

}  // namespace testing_support
