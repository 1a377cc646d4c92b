// FrameHotkeys: the main frame's hotkeys at run time. It owns the
// in-program accelerator table (which the frame translates), the global
// table with its system hot keys, the press-and-hold zoom keys of both
// kinds and the keyboard hook library. The frame routes to it its
// creation, its key messages, WM_HOTKEY, the activation commands, the
// shortcut editor and its close.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hotkeys/accelerator_table_win.h"
#include "hotkeys/global_key_hook_win.h"
#include "hotkeys/hotkey_tables.h"

class CFrameWnd;
class RegistryProfile;

namespace hotkeys {

class FrameHotkeys {
public:
    // Starts or stops the continuous zoom of a zoom command.
    using ZoomMotion = std::function<void(UINT command, bool released)>;

    FrameHotkeys() = default;
    FrameHotkeys(const FrameHotkeys&) = delete;
    FrameHotkeys& operator=(const FrameHotkeys&) = delete;
    ~FrameHotkeys();

    // While the frame is created: the default tables, the stored hotkeys
    // over them, the zoom keys, then the keyboard hook (a fresh
    // registration of this window) and the system hot keys.
    void SetUp(CFrameWnd& frame, UINT hookMessage, const RegistryProfile& profile, ZoomMotion zoomMotion);
    // While the frame closes: the hook and the system hot keys go, the
    // global table is freed. The in-program table stays until the frame is
    // destroyed.
    void TearDown();

    // A text for the status bar when the program runs without global
    // hotkeys (the hook library missing or refusing); shown once.
    std::optional<std::wstring> TakeStartupNote();

    // Key messages before the accelerators: starts or stops the zoom of an
    // in-program zoom key; true when the message was used.
    bool TranslateZoomKeys(const MSG& msg);
    // WM_HOTKEY: the hot key's command, sent to the frame.
    void OnHotkey(WPARAM id) const;
    // Brings the frame to the foreground, or gives the foreground back to
    // the window that had it.
    void ActivateApplication() const;

    // Writes each command's in-program hotkey after its menu item's text.
    void DecorateMenu(HMENU menu) const;

    //--- For the shortcut editor
    const std::vector<HotkeyEntry>& InProgramTable() const { return local_; }
    const std::vector<HotkeyEntry>& GlobalTable() const { return global_; }
    // Global hot keys the system refused the last time they were asked for.
    bool IsRefused(uint16_t cmd) const { return refused_.count(cmd) != 0; }
    // Around the edit of one hotkey: the global keys can then be typed.
    void SuspendGlobal();
    void ResumeGlobal();
    // Both tables back to the resources' defaults (nothing is stored).
    void LoadDefaults();
    // The editor's OK: the tables replace the frame's, are stored, and the
    // global hotkeys are asked for anew.
    void Adopt(const std::vector<HotkeyEntry>& inProgram, const std::vector<HotkeyEntry>& global);

private:
    void SetInProgram(std::vector<HotkeyEntry> table);
    void RefreshZoomKeys();
    void RegisterGlobalHotkeys();
    void UnregisterGlobalHotkeys();

    CFrameWnd* frame_ = nullptr;
    HWND window_ = nullptr;
    const RegistryProfile* profile_ = nullptr;
    ZoomMotion zoomMotion_;
    GlobalKeyHook hook_;
    bool hookWorks_ = false;
    bool noteShown_ = false;
    UniqueAccelerators accelerators_;
    std::vector<HotkeyEntry> local_;
    std::vector<HotkeyEntry> global_;
    ZoomKeys localZoomKeys_;
    ZoomKeys globalZoomKeys_;
    HeldZoomKey heldZoomKey_;
    std::set<uint16_t> refused_;
    std::vector<uint16_t> registered_;
};

}  // namespace hotkeys
