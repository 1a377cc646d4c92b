/*
 * The portable rules of the hotkey tables: merging stored values into them, writing them back,
 * matching zoom keys, and turning entries into system hot keys or text. Entries are tied to the
 * catalogue by command id, which yields the registry section and tells whether the command is
 * hidden. Zoom keys are copied out of a table into four slots, and HeldZoomKey remembers the one
 * key being held, so that each press is paired with its release.
 */
#include "hotkeys/hotkey_tables.h"

#include <algorithm>

#include "hotkeys/command_catalogue.h"
#include "resources/resource.h"

namespace hotkeys {

namespace {

constexpr wchar_t kKeyValue[] = L"key";
constexpr wchar_t kFlagsValue[] = L"fVirt";

constexpr uint16_t kShiftKey = 0x10;
constexpr uint16_t kControlKey = 0x11;
constexpr uint16_t kAltKey = 0x12;

constexpr uint16_t kZoomCommands[4] = {ID_ZOOM_IN_NEAR, ID_ZOOM_OUT_NEAR, ID_ZOOM_IN_FAR, ID_ZOOM_OUT_FAR};

}  // namespace

// For the command name ID_AF this gives GlobalAccelerators\ID_AF or Accelerators\ID_AF.
std::wstring HotkeySection(HotkeyKind kind, const wchar_t* commandName)
{
    return std::wstring(kind == HotkeyKind::Global ? L"GlobalAccelerators\\" : L"Accelerators\\") + commandName;
}

bool IsValidHotkey(uint32_t fVirt, uint32_t key)
{
    // The allowed bits add up to 0x1F: flags of 0x0B (plain key with Ctrl) pass, 0x20 fails.
    if (fVirt > 0xFF || (fVirt & ~uint32_t{kAllFlags}) != 0)
        return false;
    // Key 0 is a valid stored state, the hotkey the user removed, and it does not need the
    // virtual-key bit.
    if (key == 0)
        return true;
    return key <= kHighestVirtualKey && (fVirt & kVirtKey) != 0;
}

void ApplyStoredHotkeys(std::span<HotkeyEntry> table, HotkeyKind kind, const HotkeyProfile& profile)
{
    for (HotkeyEntry& entry : table) {
        const CommandInfo* info = FindCommand(entry.cmd);
        if (!info || (info->flags & kCommandHidden))
            continue;
        const std::wstring section = HotkeySection(kind, info->name);
        // Each value falls back on its own: with only the key stored, the entry keeps its present
        // flags.
        const uint32_t key = profile.ReadInt(section, kKeyValue).value_or(entry.key);
        const uint32_t flags = profile.ReadInt(section, kFlagsValue).value_or(entry.fVirt);
        // Checked as a pair and before narrowing. A stored key of 0x10041 would otherwise shrink
        // to 0x41 and pass for 'A'. A bad pair leaves the whole entry as it was.
        if (!IsValidHotkey(flags, key))
            continue;
        entry.key = static_cast<uint16_t>(key);
        entry.fVirt = static_cast<uint8_t>(flags);
    }
}

bool StoreHotkeys(std::span<const HotkeyEntry> table, HotkeyKind kind, HotkeyProfile& profile)
{
    bool allWritten = true;
    for (const HotkeyEntry& entry : table) {
        const CommandInfo* info = FindCommand(entry.cmd);
        if (!info || (info->flags & kCommandHidden))
            continue;
        const std::wstring section = HotkeySection(kind, info->name);
        // Entries without a key are written too, as 0; otherwise the default would return at the
        // next start. The &= still performs the write after an earlier one failed.
        allWritten &= profile.WriteInt(section, kKeyValue, entry.key);
        allWritten &= profile.WriteInt(section, kFlagsValue, entry.fVirt);
    }
    return allWritten;
}

ZoomKeys::ZoomKeys()
{
    // Empty slots have flags 0, which no keystroke matches, since KeystrokeFlags always sets the
    // two plain-key bits.
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = HotkeyEntry{0, 0, kZoomCommands[i]};
}

bool ZoomKeys::IsZoomCommand(uint16_t cmd) const
{
    return std::any_of(slots.begin(), slots.end(), [cmd](const HotkeyEntry& slot) { return slot.cmd == cmd; });
}

// Copies whole entries, so a command that lost its key empties its slot. A command absent from the
// table leaves its slot unchanged.
void RefreshZoomKeys(std::span<const HotkeyEntry> table, ZoomKeys& keys)
{
    for (const HotkeyEntry& entry : table)
        for (HotkeyEntry& slot : keys.slots)
            if (slot.cmd == entry.cmd)
                slot = entry;
}

uint8_t KeystrokeFlags(uint16_t virtualKey, bool shiftDown, bool ctrlDown, bool altDown, bool contextAlt)
{
    // A modifier pressed by itself would otherwise report its own bit; as a plain key, Shift alone
    // can match an entry. For other keys the bits add up: Ctrl+PageUp gives 0x03 | 0x08 = 0x0B.
    if (virtualKey == kShiftKey || virtualKey == kControlKey || virtualKey == kAltKey)
        return kPlainKey;
    uint8_t flags = kPlainKey;
    if (shiftDown)
        flags |= kShift;
    if (altDown || contextAlt)
        flags |= kAlt;
    if (ctrlDown)
        flags |= kControl;
    return flags;
}

std::optional<uint16_t> HeldZoomKey::Press(const ZoomKeys& keys, uint16_t virtualKey, uint8_t flags, bool autoRepeat)
{
    if (virtualKey == 0)
        return std::nullopt;
    const auto slot = std::find_if(keys.slots.begin(), keys.slots.end(),
                                   [&](const HotkeyEntry& s) { return s.key == virtualKey && s.fVirt == flags; });
    // Auto-repeat and a second zoom key are ignored while one is held, so a motion starts once per
    // press.
    if (slot == keys.slots.end() || autoRepeat || held_ != 0)
        return std::nullopt;
    held_ = virtualKey;
    return slot->cmd;
}

// Modifiers are not compared, because they may be let go first: after Ctrl+PageUp, releasing Ctrl
// and then PageUp still ends the zoom. Only the key that started the motion can end it.
std::optional<uint16_t> HeldZoomKey::Release(const ZoomKeys& keys, uint16_t virtualKey)
{
    if (virtualKey == 0)
        return std::nullopt;
    const auto slot =
        std::find_if(keys.slots.begin(), keys.slots.end(), [&](const HotkeyEntry& s) { return s.key == virtualKey; });
    if (slot == keys.slots.end() || held_ != virtualKey)
        return std::nullopt;
    held_ = 0;
    return slot->cmd;
}

std::vector<SystemHotkey> SystemHotkeysOf(std::span<const HotkeyEntry> globalTable, const ZoomKeys& zoomKeys)
{
    std::vector<SystemHotkey> hotkeys;
    for (const HotkeyEntry& entry : globalTable) {
        if (!entry.HasKey() || zoomKeys.IsZoomCommand(entry.cmd))
            continue;
        // The bits must be translated, as the two systems number them differently: 0x08 is Ctrl in
        // an entry but the Windows key for RegisterHotKey.
        unsigned modifiers = 0;
        if (entry.fVirt & kAlt)
            modifiers |= kModAlt;
        if (entry.fVirt & kControl)
            modifiers |= kModControl;
        if (entry.fVirt & kShift)
            modifiers |= kModShift;
        hotkeys.push_back(SystemHotkey{entry.cmd, modifiers, entry.key});
    }
    return hotkeys;
}

std::wstring FormatHotkey(const HotkeyEntry& entry, const KeyNames& names, const std::wstring& separator)
{
    if (!entry.HasKey())
        return {};
    std::wstring text;
    // Turns false as soon as one name is missing; the text built so far is then dropped for the
    // question marks, so a half-named combination is never shown.
    bool named = true;
    auto append = [&](const std::optional<std::wstring>& name) {
        if (!name)
            named = false;
        else
            text += *name;
    };
    const bool control = entry.fVirt & kControl;
    const bool alt = entry.fVirt & kAlt;
    const bool shift = entry.fVirt & kShift;
    if (control)
        append(names.Control());
    if (alt) {
        if (control)
            text += separator;
        if (named)
            append(names.Alt());
    }
    if (shift) {
        if (control || alt)
            text += separator;
        if (named)
            append(names.Shift());
    }
    if (control || alt || shift)
        text += separator;
    if (entry.fVirt & kVirtKey) {
        if (named)
            append(names.Key(entry.key));
    } else {
        // Without the virtual-key bit the key field is a character code and is shown as that
        // character.
        text += static_cast<wchar_t>(entry.key);
    }
    return named ? text : L"???";
}

std::wstring MenuTextWithHotkey(const std::wstring& itemText, const std::wstring& hotkeyText)
{
    // With no tab, find returns npos and the whole text is kept. "Rotate\tR" with the new hotkey
    // "T" becomes "Rotate\tT", and with an empty one just "Rotate".
    std::wstring text = itemText.substr(0, itemText.find(L'\t'));
    if (!hotkeyText.empty())
        text += L'\t' + hotkeyText;
    return text;
}

std::wstring CommandDescription(const std::wstring& commandString)
{
    return commandString.substr(0, commandString.find(L'\n'));
}

// Returns positions, not entries, so that a row of the filtered list still leads back to its place
// in the full table.
std::vector<size_t> ListedPositions(std::span<const HotkeyEntry> table, bool garnetOnly)
{
    std::vector<size_t> positions;
    for (size_t i = 0; i < table.size(); ++i) {
        const CommandInfo* info = FindCommand(table[i].cmd);
        if (!info || (info->flags & kCommandHidden) || (garnetOnly && (info->flags & kCommandNomad)))
            continue;
        positions.push_back(i);
    }
    return positions;
}

const HotkeyEntry* EntryForCommand(std::span<const HotkeyEntry> table, size_t position, uint16_t cmd)
{
    // The position is only a hint that saves the scan when both tables have the same order; the
    // command decides.
    if (position < table.size() && table[position].cmd == cmd)
        return &table[position];
    for (const HotkeyEntry& entry : table)
        if (entry.cmd == cmd)
            return &entry;
    return nullptr;
}

std::vector<uint16_t> CommandsSharingKeys(std::span<const HotkeyEntry> table)
{
    std::vector<uint16_t> commands;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].HasKey())
            continue;
        for (size_t j = 0; j < table.size(); ++j) {
            // Both sides of a clash are reported, each position once: if two commands share F1,
            // both ids are returned. Flags must match exactly, so F1 and Ctrl+F1 do not clash.
            if (i != j && table[j].cmd != table[i].cmd && table[i].SameKeys(table[j])) {
                commands.push_back(table[i].cmd);
                break;
            }
        }
    }
    return commands;
}

}  // namespace hotkeys
