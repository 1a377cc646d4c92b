// What the keyboard hook makes of one keystroke: a command key pressed, a
// hold key pressed or released, or nothing (the keystroke goes on to the
// program that has the focus).
//
// The rules:
// - A press that is not an auto-repeat, while no hold key is down, is
//   compared with the hold keys, then with the command keys: the first entry
//   with the key's virtual-key code and exactly the modifier byte of the
//   keystroke matches. A hold key match becomes the held key.
// - The release of the held key matches the first hold entry of that key,
//   whatever modifiers are down by then, and lets the key go.
// - Everything else (auto-repeats, every key while a hold key is down, other
//   releases) matches nothing.
//
// Portable: the keyboard state comes from a KeyStateReader, so that tests
// can play a table of keystrokes and count what a keystroke costs.
#pragma once

#include <cstdint>

#include "keyhook/hook_state.h"

namespace keyhook {

// Virtual-key codes of the modifier keys.
inline constexpr uint32_t kVkShift = 0x10;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkMenu = 0x12;  // Alt

// Bits of a keystroke's flags (the lParam of a keyboard message).
inline constexpr uint32_t kKeystrokeAltContext = 1u << 29;      // Alt is held
inline constexpr uint32_t kKeystrokePreviouslyDown = 1u << 30;  // set on auto-repeats and releases
inline constexpr uint32_t kKeystrokeGoingUp = 1u << 31;

// Whether a key is down right now (GetKeyState in the hook).
class KeyStateReader {
public:
    virtual bool IsDown(uint32_t virtualKey) = 0;

protected:
    ~KeyStateReader() = default;
};

// The modifier byte of a keystroke, in the flag bits of KeyEntry::fVirt:
// kPlainKey for the Shift, Ctrl and Alt keys themselves; for every other key
// kPlainKey plus kShift, kAlt and kControl for the modifiers that are down,
// with kAlt also when the keystroke's Alt context bit is set. Reads the
// keyboard state at most three times.
uint8_t ModifierByte(uint32_t virtualKey, uint32_t keystrokeFlags, KeyStateReader& keys);

// What the hook posts for a match (the lParam of its message).
enum class HotkeyEvent : uint8_t {
    CommandPressed = 0,
    HoldPressed = 1,
    HoldReleased = 2,
};

struct KeystrokeOutcome {
    bool matched = false;  // post (command, event) and swallow the keystroke
    uint16_t command = 0;
    HotkeyEvent event = HotkeyEvent::CommandPressed;
    // The linear scans done: one per table at most, unless a replacement
    // of the tables ran during the scan and the new tables were scanned.
    uint8_t holdKeyScans = 0;
    uint8_t commandKeyScans = 0;
};

// Scans a pair of tables at most this often for one keystroke; when every
// scan overlapped a replacement (the viewer replaced its tables this often
// within one keystroke), the keystroke matches nothing.
inline constexpr int kMaxTableScans = 3;

// Matches one keystroke against the tables and updates heldKey. Lock-free:
// safe to run in several processes at once and while the tables are
// replaced.
KeystrokeOutcome MatchKeystroke(HookState& state, uint32_t virtualKey, uint32_t keystrokeFlags, KeyStateReader& keys);

}  // namespace keyhook
