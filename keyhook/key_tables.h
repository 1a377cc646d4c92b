// The two hotkey tables of the hook state: replaced from the viewer's
// thread while keystrokes are matched, without a lock, in the input threads
// of every process that receives keyboard input.
//
// A replacement writes the new tables twice: first into the staged copy,
// then (with the sequence odd, so that readers take the staged copy) into
// the tables themselves. A reader notes the sequence, scans the set it
// names and checks the sequence again: unchanged means that no replacement
// wrote into what it scanned, so everything it found belongs to one whole
// pair of tables. Replacements must not overlap each other (the library
// serialises them); readers never wait for anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "keyhook/hook_state.h"

namespace keyhook {

// Replaces both tables as one; each takes at most kMaxTableEntries entries.
// When a hold key is down and the new hold table no longer holds its key,
// its release could never be recognised and every hotkey would stay off:
// the key is then let go (heldKey cleared), and the answer is the command
// its old entry reported, for the caller to report as released.
std::optional<uint16_t> ReplaceTables(HookState& state, std::span<const KeyEntry> commandKeys,
                                      std::span<const KeyEntry> holdKeys);

enum class KeyTable { Hold, Command };

// The tables a keystroke scans, read with one atomic load per field.
class TableSnapshot {
public:
    // Picks the pair of tables the last replacement published.
    explicit TableSnapshot(HookState& state);

    uint32_t Count(KeyTable table) const { return table == KeyTable::Hold ? holdKeyCount_ : commandKeyCount_; }
    KeyEntry Entry(KeyTable table, uint32_t index) const;

    // The first entry in use with this key and, when given, this modifier
    // byte: one linear scan that reads only the key of the entries that do
    // not match.
    std::optional<KeyEntry> FindFirst(KeyTable table, uint32_t key, std::optional<uint8_t> modifiers) const;

    // True when no replacement wrote into the tables since the snapshot was
    // taken: what was read from them belongs to one whole pair.
    bool StillWhole() const;

private:
    KeyEntry* Entries(KeyTable table) const { return table == KeyTable::Hold ? holdKeys_ : commandKeys_; }

    HookState& state_;
    uint32_t sequence_;
    uint32_t holdKeyCount_;
    uint32_t commandKeyCount_;
    KeyEntry* holdKeys_;
    KeyEntry* commandKeys_;
};

}  // namespace keyhook
