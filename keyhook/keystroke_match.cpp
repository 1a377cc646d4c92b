#include "keyhook/keystroke_match.h"

#include <atomic>
#include <optional>

#include "keyhook/key_tables.h"

namespace keyhook {

namespace {

bool IsModifierKey(uint32_t virtualKey)
{
    return virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkMenu;
}

void Match(KeystrokeOutcome& outcome, uint16_t command, HotkeyEvent event)
{
    outcome.matched = true;
    outcome.command = command;
    outcome.event = event;
}

void MatchRelease(HookState& state, uint32_t virtualKey, KeystrokeOutcome& outcome)
{
    // Only the held key's own release can match: its first entry has that
    // key, and nothing else is recognised while it is down.
    const int32_t held = state.heldKey.load(std::memory_order_acquire);
    if (held == 0 || static_cast<uint32_t>(held) != virtualKey)
        return;
    for (int scan = 0; scan < kMaxTableScans; ++scan) {
        const TableSnapshot tables(state);
        ++outcome.holdKeyScans;
        const std::optional<KeyEntry> entry = tables.FindFirst(KeyTable::Hold, virtualKey, std::nullopt);
        if (!tables.StillWhole())
            continue;
        if (!entry)
            return;
        int32_t expected = held;
        // A keystroke in another process may have let the key go first.
        if (state.heldKey.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
            Match(outcome, entry->cmd, HotkeyEvent::HoldReleased);
        return;
    }
}

void MatchPress(HookState& state, uint32_t virtualKey, uint32_t keystrokeFlags, KeyStateReader& keys,
                KeystrokeOutcome& outcome)
{
    if (keystrokeFlags & kKeystrokePreviouslyDown)
        return;  // an auto-repeat goes on to the focused program
    if (state.heldKey.load(std::memory_order_acquire) != 0)
        return;  // no other hotkey while a hold key is down
    const uint8_t modifiers = ModifierByte(virtualKey, keystrokeFlags, keys);
    for (int scan = 0; scan < kMaxTableScans; ++scan) {
        const TableSnapshot tables(state);
        ++outcome.holdKeyScans;
        const std::optional<KeyEntry> hold = tables.FindFirst(KeyTable::Hold, virtualKey, modifiers);
        std::optional<KeyEntry> command;
        if (!hold) {
            ++outcome.commandKeyScans;
            command = tables.FindFirst(KeyTable::Command, virtualKey, modifiers);
        }
        if (!tables.StillWhole())
            continue;
        if (hold) {
            int32_t expected = 0;
            // Another process may have taken a hold key meanwhile; then this
            // press is one made while a hold key is down.
            if (state.heldKey.compare_exchange_strong(expected, static_cast<int32_t>(virtualKey),
                                                      std::memory_order_acq_rel))
                Match(outcome, hold->cmd, HotkeyEvent::HoldPressed);
        } else if (command) {
            Match(outcome, command->cmd, HotkeyEvent::CommandPressed);
        }
        return;
    }
}

}  // namespace

uint8_t ModifierByte(uint32_t virtualKey, uint32_t keystrokeFlags, KeyStateReader& keys)
{
    if (IsModifierKey(virtualKey))
        return kPlainKey;
    uint8_t modifiers = kPlainKey;
    if (keys.IsDown(kVkShift))
        modifiers |= kShift;
    if (keys.IsDown(kVkMenu))
        modifiers |= kAlt;
    if (keys.IsDown(kVkControl))
        modifiers |= kControl;
    // The same flag as the Alt key's own state: Alt counts once.
    if (keystrokeFlags & kKeystrokeAltContext)
        modifiers |= kAlt;
    return modifiers;
}

KeystrokeOutcome MatchKeystroke(HookState& state, uint32_t virtualKey, uint32_t keystrokeFlags, KeyStateReader& keys)
{
    KeystrokeOutcome outcome;
    if (keystrokeFlags & kKeystrokeGoingUp)
        MatchRelease(state, virtualKey, outcome);
    else
        MatchPress(state, virtualKey, keystrokeFlags, keys, outcome);
    return outcome;
}

}  // namespace keyhook
