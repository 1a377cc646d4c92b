// Tables and a scripted keyboard shared by the native tests of the hook's
// keystroke matching.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "keyhook/hook_state.h"
#include "keyhook/keystroke_match.h"

namespace keyhook_test {

using keyhook::KeyEntry;

// Virtual-key codes used by the tests.
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkPageUp = 0x21;
inline constexpr uint32_t kVkPageDown = 0x22;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkInsert = 0x2D;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkF5 = 0x74;

inline constexpr uint8_t kCtrlShift = keyhook::kPlainKey | keyhook::kControl | keyhook::kShift;  // 15

// The viewer's global zoom keys: Ctrl+Shift with Insert, Delete, Page Up
// and Page Down.
inline std::vector<KeyEntry> ViewerHoldKeys()
{
    return {{kCtrlShift, kVkInsert, 32908},
            {kCtrlShift, kVkDelete, 32907},
            {kCtrlShift, kVkPageUp, 32910},
            {kCtrlShift, kVkPageDown, 32909}};
}

// Keystroke flags as a keyboard message's lParam carries them.
inline uint32_t PressFlags(bool altHeld)
{
    return 1u | (altHeld ? keyhook::kKeystrokeAltContext : 0u);
}
inline uint32_t RepeatFlags(bool altHeld)
{
    return PressFlags(altHeld) | keyhook::kKeystrokePreviouslyDown;
}
inline uint32_t ReleaseFlags(bool altHeld)
{
    return PressFlags(altHeld) | keyhook::kKeystrokePreviouslyDown | keyhook::kKeystrokeGoingUp;
}

// A keyboard whose keys the test presses; counts how often it is read.
class ScriptedKeyboard final : public keyhook::KeyStateReader {
public:
    bool IsDown(uint32_t virtualKey) override
    {
        ++reads;
        return down.count(virtualKey) != 0;
    }
    bool AltHeld() const { return down.count(keyhook::kVkMenu) != 0; }

    std::set<uint32_t> down;
    int reads = 0;
};

}  // namespace keyhook_test
