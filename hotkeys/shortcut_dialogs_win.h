// The shortcut editor: the list of commands with their two hotkeys
// (CDialogShortcuts, dialog 157) and the dialog that changes one
// command's hotkeys by pressing them (CDialogChangeShortcut, dialog 158).
// Both work on copies; the frame adopts the list's copies after OK.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/dialog.h"
#include "hotkeys/frame_hotkeys_win.h"
#include "hotkeys/hotkey_entry.h"

class CWnd;

namespace hotkeys {

class CDialogChangeShortcut : public CDialog {
public:
    explicit CDialogChangeShortcut(CWnd* parent = nullptr);

    HotkeyEntry localKey;
    HotkeyEntry globalKey;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    // A key pressed in one of the two fields becomes that field's hotkey.
    void OnFieldKey(int field, UINT virtualKey, LPARAM lParam);
    void UpdateTexts();
};

class CDialogShortcuts : public CDialog {
public:
    CDialogShortcuts(FrameHotkeys& frameHotkeys, CWnd* parent = nullptr);

    // Read after OK.
    std::vector<HotkeyEntry> localCopy;
    std::vector<HotkeyEntry> globalCopy;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    void FillList();
    void ShowRow(int row, size_t position);
    void EditSelected();
    void OnDefaults();
    HWND List() const { return GetDlgItem(kList); }

    static constexpr int kList = 1027;
    static constexpr int kFamily = 1000;
    static constexpr int kDefaults = 3;

    FrameHotkeys& frameHotkeys_;
};

}  // namespace hotkeys
