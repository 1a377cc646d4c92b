// Modal dialogs from templates: OK stores the controls, Cancel leaves the
// members alone, a control that fails keeps the dialog open, and the
// template comes in the user-interface language.
#include <functional>

#include <gtest/gtest.h>

#include "framework/app_base.h"
#include "framework/dialog.h"
#include "framework/resources.h"
#include "tests/framework/test_ids.h"

namespace {

// Runs real modal dialogs that operate themselves, since DoModal blocks the test until the dialog
// ends. ScriptedDialog posts itself this message during initialisation; with wParam 0 it records
// what the controls show, types the case's input and presses the chosen button, and with wParam 1
// it cancels a dialog that an OK left open. The tests fill in the script before DoModal and read
// the records and exchanged members from the C++ object afterwards.
constexpr UINT kActMessage = WM_APP + 1;

enum class Ending { OkButton, CancelButton, CloseBox, OkThenCancel };

// A dialog that plays one case on itself once it runs: it records what its
// controls showed, types the case's input and ends the way the case says.
class ScriptedDialog : public CDialog {
public:
    ScriptedDialog() : CDialog(IDD_TEST_MODAL) {}

    // The members the dialog exchanges.
    std::wstring name = L"Anna";
    // These starting values differ from what the storing test enters (Bert, 42, unchecked, 2), so
    // a stored field can be told from an untouched one.
    int number = 7;
    int check = BST_CHECKED;
    int choice = 1;

    // The case.
    std::wstring typedName;
    std::wstring typedNumber;
    bool clickCheck = false;
    int selectChoice = 0;
    Ending ending = Ending::OkButton;

    // What the dialog showed.
    std::wstring caption;
    std::wstring shownName, shownNumber;
    LRESULT shownCheck = -1, shownChoice = -1;
    // Stays false unless the second posted message is handled while the window still exists.
    bool openAfterOk = false;

protected:
    BOOL OnInitDialog() override
    {
        // The items must be in the list before the base class runs, because the members are moved
        // to the controls there and index 1 can only be selected once it exists.
        HWND combo = GetDlgItem(IDC_TEST_COMBO);
        for (const wchar_t* item : {L"Zero", L"One", L"Two"})
            ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // The message below is posted rather than sent, so Act runs from the modal loop after
        // initialisation has finished, not in the middle of it.
        const BOOL result = CDialog::OnInitDialog();
        ::PostMessageW(Handle(), kActMessage, 0, 0);
        return result;
    }
    // One function serves both directions, filling the controls at the start and the members on
    // OK. The number comes after the name, so a number that fails is met when the name has already
    // had its turn.
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_Text(dx, IDC_TEST_NAME, name);
        DDX_Text(dx, IDC_TEST_NUMBER, number);
        DDX_Check(dx, IDC_TEST_CHECK, check);
        DDX_CBIndex(dx, IDC_TEST_COMBO, choice);
    }
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, INT_PTR* result) override
    {
        // Returning false reports every other message as not handled here.
        if (message != kActMessage)
            return false;
        *result = 0;
        if (wParam == 0)
            Act();
        else {
            // After an OK that did not end the dialog.
            openAfterOk = ::IsWindow(Handle()) != FALSE;
            ::SendMessageW(GetDlgItem(IDCANCEL), BM_CLICK, 0, 0);
        }
        return true;
    }

private:
    void Act()
    {
        wchar_t text[64] = {};
        ::GetWindowTextW(Handle(), text, 64);
        // Everything shown is read before anything is typed; otherwise the records would hold the
        // script's input instead of the members' values.
        caption = text;
        shownName = GetItemText(IDC_TEST_NAME);
        shownNumber = GetItemText(IDC_TEST_NUMBER);
        shownCheck = ::SendMessageW(GetDlgItem(IDC_TEST_CHECK), BM_GETCHECK, 0, 0);
        shownChoice = ::SendMessageW(GetDlgItem(IDC_TEST_COMBO), CB_GETCURSEL, 0, 0);

        SetItemText(IDC_TEST_NAME, typedName);
        SetItemText(IDC_TEST_NUMBER, typedNumber);
        // A click toggles the box, so a member that starts as BST_CHECKED ends as BST_UNCHECKED
        // when stored.
        if (clickCheck)
            ::SendMessageW(GetDlgItem(IDC_TEST_CHECK), BM_CLICK, 0, 0);
        ::SendMessageW(GetDlgItem(IDC_TEST_COMBO), CB_SETCURSEL, static_cast<WPARAM>(selectChoice), 0);
        switch (ending) {
        case Ending::OkButton:
            ::SendMessageW(GetDlgItem(IDOK), BM_CLICK, 0, 0);
            break;
        case Ending::CancelButton:
            ::SendMessageW(GetDlgItem(IDCANCEL), BM_CLICK, 0, 0);
            break;
        case Ending::CloseBox:
            ::SendMessageW(Handle(), WM_CLOSE, 0, 0);
            break;
        // The follow-up is posted, so the check for an open window happens in a later turn of the
        // modal loop, once this call to Act has returned.
        case Ending::OkThenCancel:
            ::SendMessageW(GetDlgItem(IDOK), BM_CLICK, 0, 0);
            ::PostMessageW(Handle(), kActMessage, 1, 0);
            break;
        }
    }
};

struct DialogCase {
    const char* name;
    const wchar_t* typedNumber;
    Ending ending;
    INT_PTR expectedResult;
    bool stored;
};

class ModalDialogTest : public ::testing::TestWithParam<DialogCase> {
protected:
    CWinApp app{L"Dialog tests"};
};

TEST_P(ModalDialogTest, EndingDecidesWhetherTheControlsAreStored)
{
    const DialogCase& c = GetParam();
    ScriptedDialog dialog;
    dialog.typedName = L"Bert";
    dialog.typedNumber = c.typedNumber;
    dialog.clickCheck = true;
    dialog.selectChoice = 2;
    dialog.ending = c.ending;

    EXPECT_EQ(dialog.DoModal(), c.expectedResult);
    // The window is gone after DoModal, but the object keeps its records for the checks below.
    EXPECT_EQ(dialog.Handle(), nullptr);

    // The controls started from the members.
    EXPECT_EQ(dialog.shownName, L"Anna");
    EXPECT_EQ(dialog.shownNumber, L"7");
    EXPECT_EQ(dialog.shownCheck, BST_CHECKED);
    EXPECT_EQ(dialog.shownChoice, 1);

    if (c.stored) {
        EXPECT_EQ(dialog.name, L"Bert");
        // The value is fixed, so every row marked as stored has to type something that reads as
        // 42; " 42 " qualifies, spaces included.
        EXPECT_EQ(dialog.number, 42);
        EXPECT_EQ(dialog.check, BST_UNCHECKED);
        EXPECT_EQ(dialog.choice, 2);
    } else {
        // In the "4x2" case this shows that OK is all or nothing: the name was typed as Bert and
        // is exchanged before the number, yet it must still be Anna.
        EXPECT_EQ(dialog.name, L"Anna");
        EXPECT_EQ(dialog.number, 7);
        EXPECT_EQ(dialog.check, BST_CHECKED);
        EXPECT_EQ(dialog.choice, 1);
    }
    if (c.ending == Ending::OkThenCancel) {
        EXPECT_TRUE(dialog.openAfterOk) << "a number field with text keeps the dialog open";
    }
}

// The two rows with a bad number expect IDCANCEL because the dialog survives the OK and is ended
// by the later click on Cancel.
const DialogCase kDialogCases[] = {
    {"OkStoresTheControls", L"42", Ending::OkButton, IDOK, true},
    {"OkAcceptsSpacesAroundANumber", L" 42 ", Ending::OkButton, IDOK, true},
    {"CancelKeepsTheMembers", L"42", Ending::CancelButton, IDCANCEL, false},
    {"TheCloseBoxCancels", L"42", Ending::CloseBox, IDCANCEL, false},
    {"TextInANumberFieldKeepsItOpenAndStoresNothing", L"4x2", Ending::OkThenCancel, IDCANCEL, false},
    {"AnEmptyNumberFieldKeepsItOpen", L"", Ending::OkThenCancel, IDCANCEL, false},
};
INSTANTIATE_TEST_SUITE_P(Dialogs, ModalDialogTest, ::testing::ValuesIn(kDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LanguageCase {
    const char* name;
    LANGID language;
    const wchar_t* caption;
};

class DialogLanguageTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    // The language setting outlives the test object, so it is put back to keep later tests from
    // loading templates in this case's language.
    void TearDown() override { SetResourceLanguage(kFallbackResourceLanguage); }
    CWinApp app{L"Dialog tests"};
};

TEST_P(DialogLanguageTest, TheTemplateComesInTheUserInterfaceLanguage)
{
    SetResourceLanguage(GetParam().language);
    ScriptedDialog dialog;
    dialog.typedNumber = L"1";
    // Cancel is enough here, since Act records the caption before it presses any button.
    dialog.ending = Ending::CancelButton;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.caption, GetParam().caption);
}

// The row for 1044 expects the same caption as the row for 2057, which shows the fallback when a
// language has no template of its own.
const LanguageCase kLanguageCases[] = {
    {"English", 2057, L"Test dialog"},
    {"German", 1031, L"Testdialog"},
    {"NorwegianFallsBackToEnglish", 1044, L"Test dialog"},
};
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLanguageTest, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModalDialog, AMissingTemplateReturnsMinusOne)
{
    CWinApp app{L"Dialog tests"};
    CDialog dialog(4321);
    // The result -1 differs from both IDOK and IDCANCEL, so a caller can tell a dialog that never
    // opened from one the user closed.
    EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
