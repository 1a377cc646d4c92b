// CLanguageDialog: the dialog in which the user picks the language of the
// user interface (dialog 149). The choice is the settings' "Locale"; it
// takes effect at the next start, when the language is set before the
// first resource is loaded.
#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/dialog.h"

// "Dependent on locale settings.": the user's own language (the system's
// LOCALE_USER_DEFAULT).
inline constexpr uint32_t kLocaleDependent = 1024;

// The languages offered, in the order they are added (the list sorts them
// by their names): Dutch, French (both Belgium), English (United Kingdom),
// German, Italian, Danish, Swedish, Norwegian (Bokmål).
inline constexpr uint32_t kOfferedLocales[] = {2067, 2060, 2057, 1031, 1040, 1030, 1053, 1044};

class CLanguageDialog : public CDialog {
public:
    // `storedLocale` is selected when the dialog opens, if it is offered.
    explicit CLanguageDialog(uint32_t storedLocale);

    // The entry selected when OK was pressed; -1 for none.
    int selectedIndex = 0;
    // The locale of that entry (set by OK when an entry is selected).
    uint32_t chosenLocale;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    uint32_t storedLocale_;
};
