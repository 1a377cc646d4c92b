// The names and values of a window preset in the settings store, as far as
// they need no window: the section of a preset and the stored integers
// that go back into the video set-up.
#pragma once

#include <cstdint>
#include <string>

// The preset that holds the layout of the last run, saved at every close.
inline constexpr int kLastRunWindowPreset = -1;
// The built-in layout; the program never writes its section.
inline constexpr int kDefaultWindowPreset = 1;

// "Frames\Pos_%03d": preset 2 is Frames\Pos_002, preset -1 Frames\Pos_-01.
std::wstring WindowPresetSection(int preset);
// The bars' part of a preset: the section followed by "\Dock".
std::wstring WindowPresetDockSection(int preset);

// A stored "Aspect": stretch, clip or zoom; anything else is stretch.
int32_t StoredAspectMode(uint32_t stored);
// A stored "ZtType": a position the split-screen record can hold (0 to 7);
// anything else is no split.
int32_t StoredSplitPosition(uint32_t stored);
