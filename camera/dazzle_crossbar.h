// The crossbar of the Dazzle DVC100 grabber, as the program drives it and
// the grabber's stand-in offers it: a device of its own in the crossbar
// category, found by its FriendlyName, whose video decoder output the
// program routes to the composite input, the one the camera is plugged
// into. Driven through the system's IAMCrossbar; portable, so that the
// stand-ins' configuration model can name it too.
#pragma once

#include <cstdint>

inline constexpr char kDazzleCrossbarName[] = "Dazzle DVC100 Crossbar";
inline constexpr wchar_t kDazzleCrossbarNameW[] = L"Dazzle DVC100 Crossbar";

// Crossbar pins: output 0 feeds the video decoder; inputs 0 to 3 are the
// video tuner, the audio tuner, S-Video and composite.
inline constexpr int32_t kDazzleVideoDecoderOutput = 0;
inline constexpr int32_t kDazzleCompositeInput = 3;
