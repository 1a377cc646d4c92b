// The window placement a window preset stores ("WP"), and where it puts the
// frame on the desktop of this run.
//
// The value is the 44 bytes of the system's window placement record: the
// length, the flags, the show command, the minimised and maximised
// positions and the normal rectangle, all 32-bit. Rectangles are in
// workspace coordinates (those of the window placement record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/video_types.h"

inline constexpr size_t kStoredPlacementSize = 44;

// The show commands and the flag the stored record may carry.
inline constexpr uint32_t kShowNormal = 1;
inline constexpr uint32_t kShowMinimized = 2;
inline constexpr uint32_t kShowMaximized = 3;
inline constexpr uint32_t kMinimize = 6;
inline constexpr uint32_t kShowMinNoActive = 7;
inline constexpr uint32_t kRestoreToMaximized = 0x0002;

struct StoredPlacement {
    uint32_t length = kStoredPlacementSize;
    uint32_t flags = 0;
    uint32_t showCommand = kShowNormal;
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    Rect normal;

    bool operator==(const StoredPlacement&) const = default;
};

// One monitor of the desktop: its whole rectangle and its work area.
struct MonitorArea {
    Rect monitor;
    Rect work;
};

// Reads a stored "WP" value. Nothing (the window stays where it is) unless
// it is exactly one placement record whose length field says so and whose
// normal rectangle has a size.
std::optional<StoredPlacement> DecodeStoredPlacement(const std::vector<uint8_t>& bytes);

// The placement to apply on a desktop with these monitors. A normal
// rectangle that lies on none of them (a screen since removed, another
// resolution) is moved, and shrunk if need be, into the work area of the
// nearest one; the window opens normal or maximised, never minimised or
// hidden. Without any monitor the placement is kept.
StoredPlacement PlaceOnDesktop(StoredPlacement placement, const std::vector<MonitorArea>& monitors);
