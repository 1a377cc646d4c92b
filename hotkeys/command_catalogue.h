// The command catalogue: the 64 commands that can carry hotkeys, each with
// its symbolic name (also the registry key of its hotkeys) and flags, and
// the default in-program and global hotkey of each, in the order of the
// accelerator resources and of the shortcut editor's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "hotkeys/hotkey_entry.h"

namespace hotkeys {

// Never shown in the shortcut editor, never read from or written to the
// registry.
inline constexpr uint32_t kCommandHidden = 0x1;
// Shown in the shortcut editor only while it lists the Nomad family.
inline constexpr uint32_t kCommandNomad = 0x2;

struct CommandInfo {
    uint32_t id;
    const wchar_t* name;
    uint32_t flags;
};

inline constexpr size_t kCommandCount = 64;

// The catalogue, in the order of the default tables.
std::span<const CommandInfo> CommandTable();
// The record of a command, or null for a command without hotkeys.
const CommandInfo* FindCommand(uint32_t id);

// Whether a command's hotkeys are read from and written to the registry.
bool IsStoredCommand(uint32_t id);

struct DefaultHotkeys {
    HotkeyEntry inProgram;
    HotkeyEntry global;
};
// The default hotkeys of each catalogue command, in catalogue order; the
// accelerator resources hold exactly these.
std::span<const DefaultHotkeys> DefaultHotkeyTable();

}  // namespace hotkeys
