// The tables keyhook_test_peer sets, for the test to find in the shared state.
#pragma once

#include <windows.h>

#include <array>

namespace keyhook_test {

inline std::array<ACCEL, 2> PeerCommandKeys()
{
    return {{{FVIRTKEY | FNOINVERT | FALT, 'K', 41001}, {FVIRTKEY | FNOINVERT, VK_F9, 41002}}};
}

inline std::array<ACCEL, 1> PeerHoldKeys()
{
    return {{{FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT, VK_END, 41003}}};
}

}  // namespace keyhook_test
