#include "mainwindow/window_preset_values.h"

#include <cwchar>

#include "common/video_types.h"

std::wstring WindowPresetSection(int preset)
{
    wchar_t name[32];
    std::swprintf(name, sizeof(name) / sizeof(name[0]), L"Frames\\Pos_%03d", preset);
    return name;
}

std::wstring WindowPresetDockSection(int preset)
{
    return WindowPresetSection(preset) + L"\\Dock";
}

int32_t StoredAspectMode(uint32_t stored)
{
    return stored <= 2 ? static_cast<int32_t>(stored) : 0;
}

int32_t StoredSplitPosition(uint32_t stored)
{
    // The positions the split-screen record holds: none, the values
    // ZoomText reports (1, 2, 7) and the four camera sides.
    return stored <= 7 ? static_cast<int32_t>(stored) : kSplitNone;
}
