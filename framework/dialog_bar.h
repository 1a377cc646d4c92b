// CDialogBar: a bar that holds a modeless child dialog made from a dialog
// template in the user-interface language (sliders, labels, buttons).
//
// The controls talk to the dialog; the bar turns what they send into
// virtual calls and, by default, passes it on to the frame:
//   WM_HSCROLL / WM_VSCROLL (trackbars, scroll bars) -> OnHScroll / OnVScroll
//       -> the same message to the frame;
//   WM_COMMAND -> OnControlCommand -> clicks (BN_CLICKED) take the frame's
//       command route like menu commands;
//   WM_NOTIFY -> OnControlNotify (tooltip texts; nothing else by default).
// A derived bar that wants the view to hear of a control can send the frame
// a WM_NOTIFY with NotifyFrame(control, code); the frame routes it to the
// active view's OnNotifyMsg.
//
// At idle time every control with an id runs the update handler of that id
// (enable, check); controls nobody handles keep their state.
#pragma once

#include <windows.h>

#include <string>

#include "framework/command.h"
#include "framework/control_bar.h"

// The update target of one dialog-bar control.
class CDialogItemCmdUI : public CCmdUI {
public:
    CDialogItemCmdUI(HWND control, UINT id) : CCmdUI(id), control_(control) {}
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;

private:
    HWND control_;
};

class CDialogBar : public CControlBar {
public:
    CDialogBar();
    ~CDialogBar() override;

    // Creates the bar with the dialog of template `templateId` inside.
    // `style` holds WS_* and CBRS_* bits (CBRS_TOOLTIPS gives each control
    // the tooltip of its id's string).
    bool Create(CFrameWnd* frame, UINT templateId, DWORD style, UINT id);

    HWND DialogHandle() const { return dialog_; }
    // The tooltip control of the controls (with CBRS_TOOLTIPS), or null.
    HWND ToolTipHandle() const { return tooltip_; }
    HWND GetDlgItem(int id) const { return dialog_ ? ::GetDlgItem(dialog_, id) : nullptr; }

    // Sends the frame WM_NOTIFY with {control, its id, code}; returns the
    // answer.
    LRESULT NotifyFrame(HWND control, UINT code) const;

    void OnUpdateCmdUI(CFrameWnd* target) override;
    bool PreTranslateMessage(MSG* msg) override;

protected:
    virtual void OnHScroll(UINT code, UINT position, HWND control);
    virtual void OnVScroll(UINT code, UINT position, HWND control);
    virtual void OnControlCommand(UINT id, UINT code, HWND control);
    // True when handled; `result` is then the answer to the control.
    virtual bool OnControlNotify(NMHDR* header, LRESULT* result);

    SIZE CalcContentSize(bool horizontal) override;
    void LayoutContent(const RECT& content) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateTooltips();

    HWND dialog_ = nullptr;
    HWND tooltip_ = nullptr;
    SIZE dialogSize_{};
    std::wstring tipBuffer_;
};
