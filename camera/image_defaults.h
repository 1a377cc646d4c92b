// The picture settings a camera starts from when nothing else is known:
// what an image preset that was never saved gives, and what a double-click
// on a slider returns to. The source's own picture controls have their
// defaults in the source (IAMVideoProcAmp::GetRange).
#pragma once

#include <cstdint>

// The reading modes' threshold band: its centre (the background slider)
// and its width.
inline constexpr uint8_t kDefaultContrastCentre = 112;
inline constexpr uint8_t kDefaultContrastWidth = 81;
// The camera's aperture (parameter 0x42).
inline constexpr uint8_t kDefaultAperture = 4;
// The camera's video converter (page 74).
inline constexpr uint8_t kDefaultConverterPreamplifier = 128;
inline constexpr uint8_t kDefaultConverterBrightness = 128;
inline constexpr uint8_t kDefaultConverterContrast = 71;
inline constexpr uint8_t kDefaultConverterSaturation = 64;
