// The choice of language in the real program: what the dialog offers and
// selects, that a choice is kept only at an orderly exit, and that the next
// start shows menus, dialogs and messages in the chosen language.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/support/dialog_reader.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

// Drives the real program through its language dialog and compares the dialog's contents and the
// locale in the registry with what is expected. Start writes fresh settings and launches the
// program, OpenDialog and Press work the dialog, and Close ends the program. The registry settings
// link these steps: a choice is written only at exit, so a test closes the program before it reads
// the final value. StartAgain launches on the settings as they are, which lets a choice take
// effect.
constexpr DWORD kLocaleDependent = 1024;
constexpr DWORD kGerman = 1031;

class LanguageChoice : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Close comes first: the program writes its locale as it exits, so settings deleted
        // earlier would come back.
        program.Close();
        DeleteSettings();
    }

    // Starts the program on fresh settings of this version with `locale`
    // stored (none: the default) and, when given, `inputFilter`.
    void Start(std::optional<DWORD> locale, const wchar_t* inputFilter = nullptr)
    {
        // One test runs several cases, so each starts from nothing. Without a locale the value is
        // missing altogether, not stored as 1024.
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(StoreClassicRenderer());
        if (locale) {
            ASSERT_TRUE(WriteDword(L"Settings", L"Locale", *locale));
        }
        if (inputFilter) {
            ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", inputFilter));
        }
        ASSERT_TRUE(StartAgain());
    }
    bool StartAgain()
    {
        if (!program.Start() || !program.WaitForMainWindow())
            return false;
        // Gives a start-up message time to appear. Having none is no failure, so the result is
        // dropped and the tests look for messages themselves.
        WaitFor([&] { return !program.MessageBoxes().empty(); }, 3000);
        return true;
    }

    // Opens the dialog from the Settings menu's command; its window.
    HWND OpenDialog()
    {
        // An EXPECT, because the fatal ASSERT macros work only in functions that return void.
        // Callers must test the returned window for null.
        EXPECT_EQ(program.Grayed(ID_SETTINGS_LANGUAGE), MenuFlag::Clear);
        program.PostCommand(ID_SETTINGS_LANGUAGE);
        const auto dialog = program.WaitForMessageBox();
        return dialog ? dialog->window : nullptr;
    }
    static HWND List(HWND dialog) { return ::GetDlgItem(dialog, IDC_LANGUAGE_LIST); }
    // The selection is a position in the list, and the entry at that position carries the locale.
    // -1 means that nothing is selected.
    static LPARAM SelectedValue(HWND dialog)
    {
        const int selected = ComboSelection(List(dialog));
        return selected < 0 ? -1 : ComboEntries(List(dialog))[static_cast<size_t>(selected)].value;
    }
    void Press(HWND dialog, UINT button)
    {
        MessageBoxInfo box;
        box.window = dialog;
        ASSERT_TRUE(program.DismissMessageBox(box, button));
    }

    // Restarted for each case of a test, so a case has to close it before the next Start.
    ProgramUnderTest program;
};

TEST_F(LanguageChoice, TheDialogOffersTheUsersOwnLanguageAndTheEightAndSelectsTheStoredOne)
{
    // 1033 is not among the nine values expected below, so no entry is selected and the text is
    // the English one.
    const struct {
        const char* name;
        std::optional<DWORD> stored;
        LPARAM selected;           // -1: none
        const wchar_t* dependent;  // the first entry's text, in the stored language
    } cases[] = {
        {"first run: the user's own language", std::nullopt, kLocaleDependent, L"Dependent on locale settings."},
        {"German", kGerman, kGerman, L"Abhängig von den Regionaleinstellungen."},
        {"Dutch (Belgium)", 2067, 2067, L"Afhankelijk van de landinstellingen."},
        {"a locale not offered: English", 1033, -1, L"Dependent on locale settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start(c.stored));
        // A start-up message still open could be taken for the dialog, since OpenDialog waits for
        // a message box.
        ASSERT_TRUE(program.MessageBoxes().empty());
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);

        std::vector<LPARAM> values;
        for (const ComboEntry& entry : ComboEntries(List(dialog))) {
            values.push_back(entry.value);
            EXPECT_FALSE(entry.text.empty()) << "locale " << entry.value;
        }
        // Sorted so that the order in the list does not matter; a missing, extra or repeated entry
        // still fails the comparison.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<LPARAM>{1024, 1030, 1031, 1040, 1044, 1053, 2057, 2060, 2067}));
        EXPECT_EQ(SelectedValue(dialog), c.selected);
        // Looked up by value, as the position is not fixed here. A negative result must stop the
        // test, because it is used as an index below.
        const int dependent = ComboPositionOfValue(List(dialog), kLocaleDependent);
        ASSERT_GE(dependent, 0);
        EXPECT_EQ(ComboTexts(List(dialog))[static_cast<size_t>(dependent)], c.dependent);

        ASSERT_NO_FATAL_FAILURE(Press(dialog, IDCANCEL));
        EXPECT_EQ(program.Close(), 0u);
    }
}

TEST_F(LanguageChoice, CancelAndOkWithoutASelectionKeepTheStoredLocale)
{
    // In the first case the exit writes 1024 although nothing was stored. The second keeps 1033
    // although the list has no such entry. The third shows that OK does take a selection: 1031
    // becomes 1024.
    const struct {
        const char* name;
        std::optional<DWORD> stored;
        LPARAM select;  // the entry to select first; -1: leave the selection
        UINT button;
        DWORD atExit;
    } cases[] = {
        {"Cancel after choosing German", std::nullopt, kGerman, IDCANCEL, kLocaleDependent},
        {"OK with nothing selected", 1033, -1, IDOK, 1033},
        {"OK after choosing the user's own language", kGerman, kLocaleDependent, IDOK, kLocaleDependent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start(c.stored));
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        if (c.select >= 0) {
            ASSERT_TRUE(SelectComboEntry(List(dialog), ComboPositionOfValue(List(dialog), c.select)));
        }
        ASSERT_NO_FATAL_FAILURE(Press(dialog, c.button));
        EXPECT_EQ(program.Close(), 0u);
        // Read after Close, as the value is written at exit; a missing value fails as well.
        EXPECT_EQ(ReadDword(L"Settings", L"Locale"), c.atExit);
    }
}

TEST_F(LanguageChoice, ChoosingGermanTakesEffectAtTheNextStartInMenusDialogsAndMessages)
{
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    ASSERT_TRUE(program.MessageBoxes().empty());
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogItemText(dialog, IDC_LANGUAGE_LABEL), L"&Language:");
    ASSERT_TRUE(SelectComboEntry(List(dialog), ComboPositionOfValue(List(dialog), kGerman)));
    ASSERT_NO_FATAL_FAILURE(Press(dialog, IDOK));

    // Nothing changes before the next start: the menus stay English and
    // the registry keeps the old value until the program exits.
    EXPECT_EQ(program.MenuBarText(0), L"&File");
    // An absent value also passes: no locale was stored at the start, and an empty optional
    // differs from 1031.
    EXPECT_NE(ReadDword(L"Settings", L"Locale"), std::optional<DWORD>(kGerman));
    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(ReadDword(L"Settings", L"Locale"), kGerman);

    // The next start, with a device stored that is not there, so that the
    // start-up report shows a message.
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"Orvel Desk Garnet"));
    // StartAgain and not Start, which would delete the German locale just stored.
    ASSERT_TRUE(StartAgain());
    // Dismissed here so that OpenDialog below finds the language dialog and not this message.
    const std::vector<std::wstring> reports = program.DismissMessageBoxes();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0],
              L"Fehler: Der Eingangsfilter konnte nicht erstellt werden. Prüfen Sie, ob das Gerät richtig "
              L"angeschlossen ist. (VFW_E_NOT_FOUND)");

    const struct {
        int position;
        const wchar_t* text;
    } menuBar[] = {{0, L"&Datei"}, {1, L"&Bearbeiten"}, {2, L"&Fenster"}, {4, L"&Einstellungen"}, {5, L"&Hilfe"}};
    for (const auto& item : menuBar)
        EXPECT_EQ(program.MenuBarText(item.position), item.text);
    const auto videoSource = program.ReadMenuItem(ID_SETTINGS_VIDEO_SOURCE);
    ASSERT_TRUE(videoSource.has_value());
    EXPECT_EQ(videoSource->text, L"Video&quelle ...");

    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    wchar_t caption[128] = L"";
    ::GetWindowTextW(dialog, caption, ARRAYSIZE(caption));
    EXPECT_STREQ(caption, L"Sprachauswahl");
    EXPECT_EQ(DialogItemText(dialog, IDC_LANGUAGE_LABEL), L"&Sprache:");
    EXPECT_EQ(DialogItemText(dialog, IDC_LANGUAGE_NOTE),
              L"Achtung: Die neue Auswahl wird beim nächsten Start des Programms übernommen.");
    EXPECT_EQ(DialogItemText(dialog, IDCANCEL), L"Abbrechen");
    EXPECT_EQ(SelectedValue(dialog), kGerman);
    ASSERT_NO_FATAL_FAILURE(Press(dialog, IDCANCEL));
    EXPECT_EQ(program.Close(), 0u);
    // Cancel in the German session must leave the stored choice intact through another exit.
    EXPECT_EQ(ReadDword(L"Settings", L"Locale"), kGerman);
}

}  // namespace
