// The tables of hotkeys at run time, without the system: the stored
// hotkeys merged over the defaults, storing them, the four press-and-hold
// zoom keys derived from a table, and matching keystrokes against them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hotkeys/hotkey_entry.h"

namespace hotkeys {

// The two kinds of hotkey of a command.
enum class HotkeyKind {
    InProgram,  // while the viewer has the keyboard focus
    Global,     // system-wide
};

// The registry section of a command's hotkeys of one kind:
// "Accelerators\<name>" or "GlobalAccelerators\<name>".
std::wstring HotkeySection(HotkeyKind kind, const wchar_t* commandName);

// The settings store as the hotkey tables see it: 32-bit integers in
// sections below the program's root.
class HotkeyProfile {
public:
    virtual ~HotkeyProfile() = default;
    // The value, or nothing when it is missing or not a 32-bit integer.
    virtual std::optional<uint32_t> ReadInt(const std::wstring& section, const wchar_t* entry) const = 0;
    virtual bool WriteInt(const std::wstring& section, const wchar_t* entry, uint32_t value) = 0;
};

// Whether a stored pair can be a hotkey of this program: a virtual-key code
// (or 0 for none) and flags with the virtual-key bit and nothing unknown.
bool IsValidHotkey(uint32_t fVirt, uint32_t key);

// Replaces, in table order, the keys of every stored catalogue command with
// what the profile holds. A value that is missing keeps the entry's own; a
// pair that cannot be a hotkey (a key beyond the virtual-key codes, unknown
// flags, a value of another type) leaves the entry as it was. Commands
// outside the catalogue and hidden ones are not read.
void ApplyStoredHotkeys(std::span<HotkeyEntry> table, HotkeyKind kind, const HotkeyProfile& profile);
// Writes "key" and then "fVirt" of every stored catalogue command of the
// table, changed or not. False when a write failed (the others are still
// made).
bool StoreHotkeys(std::span<const HotkeyEntry> table, HotkeyKind kind, HotkeyProfile& profile);

//--- The press-and-hold zoom keys

// One slot per zoom command, in the order zoom in (near), zoom out (near),
// zoom in (far), zoom out (far); no key until refreshed.
struct ZoomKeys {
    std::array<HotkeyEntry, 4> slots;
    ZoomKeys();
    bool IsZoomCommand(uint16_t cmd) const;
};

// Copies every entry of the table whose command has a slot into that slot
// (the last such entry wins); a command missing from the table leaves its
// slot as it was.
void RefreshZoomKeys(std::span<const HotkeyEntry> table, ZoomKeys& keys);

// The flag byte of a keystroke, as the keyboard hook computes it: the
// Shift, Ctrl and Alt keys themselves give the plain flags; any other key
// adds the modifiers held down, and Alt when the keystroke says Alt is
// held (`contextAlt`).
uint8_t KeystrokeFlags(uint16_t virtualKey, bool shiftDown, bool ctrlDown, bool altDown, bool contextAlt);

// The zoom key held down inside the program: at most one at a time.
class HeldZoomKey {
public:
    // A key going down: the command of the first slot with that key and
    // exactly these flags, when it is a first press (no auto-repeat) and no
    // zoom key is held; that key is then held.
    std::optional<uint16_t> Press(const ZoomKeys& keys, uint16_t virtualKey, uint8_t flags, bool autoRepeat);
    // A key going up: the command of the first slot with that key
    // (modifiers not compared) when it is the key held; it is then let go.
    std::optional<uint16_t> Release(const ZoomKeys& keys, uint16_t virtualKey);
    uint16_t Held() const { return held_; }

private:
    uint16_t held_ = 0;
};

//--- System hot keys

inline constexpr unsigned kModAlt = 0x1;
inline constexpr unsigned kModControl = 0x2;
inline constexpr unsigned kModShift = 0x4;

struct SystemHotkey {
    uint16_t id;  // the command
    unsigned modifiers;
    uint16_t key;
    friend bool operator==(const SystemHotkey&, const SystemHotkey&) = default;
};

// The global hotkeys the system is asked for, in table order: every entry
// with a key except the zoom commands (those go to the keyboard hook).
std::vector<SystemHotkey> SystemHotkeysOf(std::span<const HotkeyEntry> globalTable, const ZoomKeys& zoomKeys);

//--- Texts

// Names of keys for hotkey texts; nothing when the keyboard layout has no
// name for the key.
class KeyNames {
public:
    virtual ~KeyNames() = default;
    virtual std::optional<std::wstring> Control() const = 0;
    virtual std::optional<std::wstring> Alt() const = 0;
    virtual std::optional<std::wstring> Shift() const = 0;
    virtual std::optional<std::wstring> Key(uint16_t virtualKey) const = 0;
};

// "Ctrl + Shift + F1" (with `separator` " + "); empty for no key; "???"
// when a name is missing.
std::wstring FormatHotkey(const HotkeyEntry& entry, const KeyNames& names, const std::wstring& separator = L" + ");

// A menu item's text with a hotkey after a tab, in place of any it had;
// without a hotkey, the text alone.
std::wstring MenuTextWithHotkey(const std::wstring& itemText, const std::wstring& hotkeyText);

// A command's description in the shortcut editor: its string up to the
// line break that separates prompt and tip, or all of it.
std::wstring CommandDescription(const std::wstring& commandString);

// The positions of a table that the shortcut editor lists: catalogue
// commands that are not hidden; with `garnetOnly`, also not Nomad-only.
std::vector<size_t> ListedPositions(std::span<const HotkeyEntry> table, bool garnetOnly);

// The entry of `table` for `cmd`, preferring position `position`; null when
// the table has none.
const HotkeyEntry* EntryForCommand(std::span<const HotkeyEntry> table, size_t position, uint16_t cmd);

// The commands of the table (with a key) whose key combination another
// command of the same table also has.
std::vector<uint16_t> CommandsSharingKeys(std::span<const HotkeyEntry> table);

}  // namespace hotkeys
