/*
 * Reads and sets dialog controls through window handles and messages and keeps no state between
 * calls. ComboEntries does the list reading, and ComboTexts and ComboPositionOfValue build on it,
 * so each call fetches the whole list again and shows the combo box as it is at that moment.
 */
#include "tests/support/dialog_reader.h"

namespace testing_support {

std::wstring DialogItemText(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    if (!item)
        return {};
    wchar_t text[512] = L"";
    ::GetWindowTextW(item, text, ARRAYSIZE(text));
    return text;
}

std::vector<ComboEntry> ComboEntries(HWND combo)
{
    std::vector<ComboEntry> entries;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        ComboEntry entry;
        // CB_ERR is negative, so a failed length query leaves the text empty, just as an empty
        // entry does.
        if (length > 0) {
            // The reported length leaves out the terminator: a text of 5 characters needs room for
            // 6, and the resize below drops the extra one.
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            const LRESULT copied =
                ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
            entry.text = text;
        }
        entry.value = ::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::wstring> ComboTexts(HWND combo)
{
    std::vector<std::wstring> texts;
    for (const ComboEntry& entry : ComboEntries(combo))
        texts.push_back(entry.text);
    return texts;
}

int ComboSelection(HWND combo)
{
    const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

int ComboPositionOfValue(HWND combo, LPARAM value)
{
    const std::vector<ComboEntry> entries = ComboEntries(combo);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value)
            return static_cast<int>(i);
    return -1;
}

bool SelectComboEntry(HWND combo, int position)
{
    const LRESULT result = ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // CB_SETCURSEL returns CB_ERR for -1 even though it clears the selection, so a negative
    // position counts as success.
    return position < 0 || result == position;
}

}  // namespace testing_support
