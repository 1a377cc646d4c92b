// CDialog: a modal dialog from a dialog template in the user-interface
// language, with a small data exchange between members and controls.
//
//   class CLanguageDlg : public CDialog {
//   public:
//       CLanguageDlg() : CDialog(149) {}
//       int selection = -1;
//   protected:
//       void DoDataExchange(CDataExchange& dx) override { DDX_CBIndex(dx, 1001, selection); }
//   };
//   CLanguageDlg dlg;
//   if (dlg.DoModal() == IDOK) ... dlg.selection ...
//
// The dialog comes up over the middle of its owner, inside the screen's
// work area, unless OnInitDialog placed it or its template has
// DS_ABSALIGN.
//
// OK runs UpdateData(true) and ends the dialog with IDOK only when every
// exchange succeeded; Cancel (the button, Escape, the close box) ends it
// with IDCANCEL and leaves the members as they were.
#pragma once

#include <windows.h>

#include <string>

#include "framework/command.h"

class CWnd;

// One exchange pass: to the controls (saveAndValidate false) or back to
// the members (true). A failing control stops the pass. Saving runs a
// checking pass first (`checkOnly`: nothing is stored), so a failing
// control leaves every member as it was.
class CDataExchange {
public:
    CDataExchange(HWND dialog, bool saveAndValidate, bool checkOnly = false)
        : dialog_(dialog), save_(saveAndValidate), checkOnly_(checkOnly)
    {}

    HWND Dialog() const { return dialog_; }
    bool SaveAndValidate() const { return save_; }
    // Saving, and the member may be written.
    bool Store() const { return save_ && !checkOnly_ && !failed_; }
    bool Failed() const { return failed_; }
    int FailedControl() const { return failedControl_; }
    // Marks the pass failed and puts the focus on the control.
    void Fail(int id);

private:
    HWND dialog_;
    bool save_;
    bool checkOnly_;
    bool failed_ = false;
    int failedControl_ = 0;
};

// The text of an edit or static control.
void DDX_Text(CDataExchange& dx, int id, std::wstring& value);
// A decimal number in an edit control; text that is not a number fails.
void DDX_Text(CDataExchange& dx, int id, int& value);
// A check box or radio button: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(CDataExchange& dx, int id, int& state);
// The selected index of a combo box, -1 for none.
void DDX_CBIndex(CDataExchange& dx, int id, int& index);

class CDialog : public CCmdTarget {
public:
    // `parent` null: the application's main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog; IDOK, IDCANCEL or what EndDialog was given, -1 when
    // the template is missing or the dialog could not be created.
    virtual INT_PTR DoModal();

    // The dialog window while it runs.
    HWND Handle() const { return hwnd_; }
    HWND GetDlgItem(int id) const { return hwnd_ ? ::GetDlgItem(hwnd_, id) : nullptr; }
    void SetItemText(int id, const std::wstring& text) const;
    std::wstring GetItemText(int id) const;

    // Runs DoDataExchange; false when a control failed.
    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(INT_PTR result);

protected:
    // After the controls exist: fills them (UpdateData(false)). TRUE lets
    // the system put the focus on the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange& /*dx*/) {}
    // WM_COMMAND other than OK and Cancel; the default runs the dialog's
    // command table (HandleOwnCommand). True when handled.
    virtual bool OnCommand(UINT id, UINT code, HWND control);
    // Any other message; true when handled, `result` is the dialog
    // procedure's answer.
    virtual bool HandleMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, INT_PTR* /*result*/)
    {
        return false;
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    CWnd* parent_;
    HWND hwnd_ = nullptr;
};
