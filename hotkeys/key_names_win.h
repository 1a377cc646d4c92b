// Hotkey texts in the names of the keyboard layout in force.
#pragma once

#include <windows.h>

#include <string>

#include "hotkeys/hotkey_tables.h"

namespace hotkeys {

class SystemKeyNames : public KeyNames {
public:
    std::optional<std::wstring> Control() const override;
    std::optional<std::wstring> Alt() const override;
    std::optional<std::wstring> Shift() const override;
    std::optional<std::wstring> Key(uint16_t virtualKey) const override;
};

// "Ctrl + Shift + F1", as the shortcut editor shows it.
std::wstring HotkeyText(const HotkeyEntry& entry);
// "Ctrl+Shift+F1", as a menu item shows it after its text.
std::wstring MenuHotkeyText(const HotkeyEntry& entry);

}  // namespace hotkeys
