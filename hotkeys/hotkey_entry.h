// One hotkey: the accelerator record the system's tables use (flag byte,
// virtual-key code, command), with the flag bits this program gives it.
// Portable, so that the tables can be merged and matched in tests that run
// without the system.
#pragma once

#include <cstdint>

namespace hotkeys {

inline constexpr uint8_t kVirtKey = 0x01;   // `key` is a virtual-key code (always, here)
inline constexpr uint8_t kNoInvert = 0x02;  // no menu highlight (always, here)
inline constexpr uint8_t kShift = 0x04;
inline constexpr uint8_t kControl = 0x08;
inline constexpr uint8_t kAlt = 0x10;
// The flags of a key pressed without Shift, Ctrl or Alt.
inline constexpr uint8_t kPlainKey = kVirtKey | kNoInvert;
// Every flag an entry may carry.
inline constexpr uint8_t kAllFlags = kVirtKey | kNoInvert | kShift | kControl | kAlt;

// The highest virtual-key code the system hands out.
inline constexpr uint16_t kHighestVirtualKey = 0xFE;

// Same layout as the system's ACCEL record.
struct HotkeyEntry {
    uint8_t fVirt = kPlainKey;
    uint16_t key = 0;  // 0: the command has no hotkey of this kind
    uint16_t cmd = 0;

    bool HasKey() const { return key != 0; }
    // The same key combination (commands not compared).
    bool SameKeys(const HotkeyEntry& other) const { return fVirt == other.fVirt && key == other.key; }
    friend bool operator==(const HotkeyEntry&, const HotkeyEntry&) = default;
};

}  // namespace hotkeys
