#include "app/language_dialog_win.h"

#include <vector>

#include "framework/resources.h"
#include "resources/resource.h"

namespace {

// Adds an entry and gives it its locale; the list is sorted, so the entry's
// place is the one the insertion answers.
void AddLanguage(HWND list, const std::wstring& name, uint32_t locale)
{
    const LRESULT position = ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (position >= 0)
        ::SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(position), static_cast<LPARAM>(locale));
}

// The language's name as the system gives it, in the system's display
// language.
std::wstring LanguageName(uint32_t locale)
{
    std::vector<wchar_t> name(1024, L'\0');
    const int length = ::GetLocaleInfoW(locale, LOCALE_SLANGUAGE, name.data(), static_cast<int>(name.size()));
    if (length <= 1)
        return {};
    return std::wstring(name.data(), static_cast<size_t>(length - 1));
}

}  // namespace

CLanguageDialog::CLanguageDialog(uint32_t storedLocale)
    : CDialog(IDD_LANGUAGE), chosenLocale(storedLocale), storedLocale_(storedLocale)
{}

void CLanguageDialog::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_LANGUAGE_LIST, selectedIndex);
}

BOOL CLanguageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND list = GetDlgItem(IDC_LANGUAGE_LIST);
    AddLanguage(list, LoadResString(IDS_LOCALE_DEPENDENT), kLocaleDependent);
    for (uint32_t locale : kOfferedLocales) {
        std::wstring name = LanguageName(locale);
        // A system without a name for it still offers the language, under
        // its number.
        if (name.empty())
            name = std::to_wstring(locale);
        AddLanguage(list, name, locale);
    }
    // Selected once the list is complete: later insertions in front of it
    // would otherwise move the selection. A stored locale that is not
    // offered leaves the list without a selection.
    const LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    LRESULT selected = CB_ERR;
    for (LRESULT position = 0; position < count && selected == CB_ERR; ++position)
        if (static_cast<uint32_t>(::SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(position), 0)) ==
            storedLocale_)
            selected = position;
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return TRUE;
}

void CLanguageDialog::OnOK()
{
    HWND list = GetDlgItem(IDC_LANGUAGE_LIST);
    const LRESULT selected = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR)
        chosenLocale = static_cast<uint32_t>(::SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    // Stores the selected index as well.
    CDialog::OnOK();
}
