// The state of the keyboard hook library: one instance for every process
// that maps globalkeyhook.dll, which keeps it in a data section shared by
// all of them. The fields from hookHandle to commandKeys are the library's
// own layout, in that order; the two after them let a replacement of the
// tables run while keystrokes are matched in other processes, so that a
// keystroke never sees a half-copied table (see key_tables.h).
//
// Portable: the handles are held as opaque pointers, which the Windows half
// converts to and from HHOOK, HWND and HMODULE.
#pragma once

#include <atomic>
#include <cstdint>

namespace keyhook {

// Entries each table holds; a longer table is cut.
inline constexpr uint32_t kMaxTableEntries = 100;

// The flag bits of KeyEntry::fVirt (those of the Win32 ACCEL record).
inline constexpr uint8_t kVirtKey = 0x01;   // key is a virtual-key code
inline constexpr uint8_t kNoInvert = 0x02;  // no menu highlight
inline constexpr uint8_t kShift = 0x04;
inline constexpr uint8_t kControl = 0x08;
inline constexpr uint8_t kAlt = 0x10;
// What every key the hook compares carries: a plain key is 3, Ctrl+Shift 15.
inline constexpr uint8_t kPlainKey = kVirtKey | kNoInvert;

// One hotkey, laid out as the Win32 ACCEL record (6 bytes, key at offset 2).
struct KeyEntry {
    uint8_t fVirt = 0;
    uint16_t key = 0;  // virtual-key code
    uint16_t cmd = 0;  // command reported when the key matches

    friend bool operator==(const KeyEntry&, const KeyEntry&) = default;
};
static_assert(sizeof(KeyEntry) == 6 && alignof(KeyEntry) == 2);

// A complete copy of both tables, written by a replacement before it
// touches the tables keystrokes read.
struct StagedTables {
    std::atomic<uint32_t> commandKeyCount;
    std::atomic<uint32_t> holdKeyCount;
    KeyEntry holdKeys[kMaxTableEntries];
    KeyEntry commandKeys[kMaxTableEntries];
};

struct HookState {
    std::atomic<void*> hookHandle;           // the installed hook, null when none
    std::atomic<void*> targetWindow;         // where hotkeys are posted, null when not initialised
    std::atomic<uint32_t> messageId;         // the message posted, 0 when not initialised
    std::atomic<uint32_t> commandKeyCount;   // entries in use in commandKeys
    std::atomic<uint32_t> holdKeyCount;      // entries in use in holdKeys
    std::atomic<int32_t> heldKey;            // virtual-key code of the hold key now down, 0 when none
    std::atomic<void*> moduleHandle;         // the library's instance handle in the process that attached last
    KeyEntry holdKeys[kMaxTableEntries];     // reported on press and on release
    KeyEntry commandKeys[kMaxTableEntries];  // reported on press only

    // Even: keystrokes read the tables above. Odd: a replacement is copying
    // into them, and keystrokes read `staged`, which already holds the new
    // tables whole. A keystroke that sees the count change while it scans
    // scans again.
    std::atomic<uint32_t> tableSequence;
    StagedTables staged;
};

}  // namespace keyhook
