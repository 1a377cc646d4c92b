/*
 * Names keys in the current keyboard layout's own words: a virtual-key code becomes a scan code,
 * the system names that, and FormatHotkey joins the names into the hotkey texts of the editor and
 * the menus.
 */
#include "hotkeys/key_names_win.h"

namespace hotkeys {

namespace {

std::optional<std::wstring> NameOfScanCode(LONG scanCode)
{
    // GetKeyNameTextW expects the layout of a key message's lParam, with the scan code from bit 16
    // and the extended flag in bit 24. Delete, 0x53 with 0x100 added, is thus passed as
    // 0x01530000.
    wchar_t name[1024] = L"";
    if (::GetKeyNameTextW(scanCode << 16, name, ARRAYSIZE(name)) <= 0)
        return std::nullopt;
    return std::wstring(name);
}

std::optional<std::wstring> NameOfVirtualKey(UINT virtualKey)
{
    LONG scanCode = static_cast<LONG>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    // The navigation block shares its scan codes with the number pad; the
    // extended bit asks for the navigation keys' names.
    if ((virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT || virtualKey == VK_DELETE)
        scanCode |= 0x100;
    return NameOfScanCode(scanCode);
}

}  // namespace

std::optional<std::wstring> SystemKeyNames::Control() const
{
    return NameOfVirtualKey(VK_CONTROL);
}
std::optional<std::wstring> SystemKeyNames::Alt() const
{
    return NameOfVirtualKey(VK_MENU);
}
std::optional<std::wstring> SystemKeyNames::Shift() const
{
    return NameOfVirtualKey(VK_SHIFT);
}
std::optional<std::wstring> SystemKeyNames::Key(uint16_t virtualKey) const
{
    return NameOfVirtualKey(virtualKey);
}

std::wstring HotkeyText(const HotkeyEntry& entry)
{
    return FormatHotkey(entry, SystemKeyNames{});
}

std::wstring MenuHotkeyText(const HotkeyEntry& entry)
{
    return FormatHotkey(entry, SystemKeyNames{}, L"+");
}

}  // namespace hotkeys
