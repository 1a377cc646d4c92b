// The keyboard hook library (globalkeyhook.dll), loaded at run time from
// the program's own folder. Without the library, or without one of its
// exports, every call answers -1 (refused) and the program runs without
// global hotkeys.
#pragma once

#include <windows.h>

#include "framework/unique_handle.h"

namespace hotkeys {

class GlobalKeyHook {
public:
    // Loads the library beside the program file (never from the search
    // path). True when it and all five exports are there.
    bool Load();
    bool IsLoaded() const { return init_ != nullptr; }

    int Init(HWND window, UINT message) const;
    int UnInit() const;
    int SetAccelerator(const ACCEL* commandKeys, int commandKeyCount, const ACCEL* holdKeys, int holdKeyCount) const;
    int Hook() const;
    int UnHook() const;

private:
    using InitFn = int (*)(HWND, UINT);
    using VoidFn = int (*)();
    using SetFn = int (*)(const ACCEL*, int, const ACCEL*, int);

    UniqueAny<ModuleTraits> module_;
    InitFn init_ = nullptr;
    VoidFn unInit_ = nullptr;
    SetFn set_ = nullptr;
    VoidFn hook_ = nullptr;
    VoidFn unHook_ = nullptr;
};

}  // namespace hotkeys
