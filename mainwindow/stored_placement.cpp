#include "mainwindow/stored_placement.h"

#include <algorithm>

namespace {

int32_t Word(const std::vector<uint8_t>& bytes, size_t index)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t{bytes[index * 4 + i]} << (8 * i);
    return static_cast<int32_t>(value);
}

bool Intersects(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The gap between two rectangles along one axis; 0 when they overlap on it.
int64_t Gap(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh)
{
    if (int64_t{aHigh} <= bLow)
        return int64_t{bLow} - aHigh;
    if (int64_t{bHigh} <= aLow)
        return int64_t{aLow} - bHigh;
    return 0;
}

// Squared distance between the rectangles' closest points (in floating
// point: the gaps of 32-bit coordinates square beyond 64 bits).
double DistanceSquared(const Rect& a, const Rect& b)
{
    const double dx = static_cast<double>(Gap(a.left, a.right, b.left, b.right));
    const double dy = static_cast<double>(Gap(a.top, a.bottom, b.top, b.bottom));
    return dx * dx + dy * dy;
}

// Places [low, low + length) inside [areaLow, areaHigh), keeping the
// length where it fits; answers the new low end and length.
void FitSpan(int32_t& low, int64_t& length, int32_t areaLow, int32_t areaHigh)
{
    const int64_t room = int64_t{areaHigh} - areaLow;
    length = std::min(length, room);
    low = static_cast<int32_t>(std::clamp<int64_t>(low, areaLow, int64_t{areaHigh} - length));
}

}  // namespace

std::optional<StoredPlacement> DecodeStoredPlacement(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != kStoredPlacementSize)
        return std::nullopt;
    StoredPlacement p;
    p.length = static_cast<uint32_t>(Word(bytes, 0));
    p.flags = static_cast<uint32_t>(Word(bytes, 1));
    p.showCommand = static_cast<uint32_t>(Word(bytes, 2));
    p.minX = Word(bytes, 3);
    p.minY = Word(bytes, 4);
    p.maxX = Word(bytes, 5);
    p.maxY = Word(bytes, 6);
    p.normal = Rect{Word(bytes, 7), Word(bytes, 8), Word(bytes, 9), Word(bytes, 10)};
    if (p.length != kStoredPlacementSize)
        return std::nullopt;
    if (int64_t{p.normal.right} <= p.normal.left || int64_t{p.normal.bottom} <= p.normal.top)
        return std::nullopt;
    return p;
}

StoredPlacement PlaceOnDesktop(StoredPlacement placement, const std::vector<MonitorArea>& monitors)
{
    // Open as the user left it, normal or maximised; a window that was
    // minimised comes back the way it would have been restored.
    switch (placement.showCommand) {
    case kShowMaximized:
        break;
    case kShowMinimized:
    case kMinimize:
    case kShowMinNoActive:
        placement.showCommand = (placement.flags & kRestoreToMaximized) ? kShowMaximized : kShowNormal;
        break;
    default:
        placement.showCommand = kShowNormal;
        break;
    }
    // The minimised position is never asked for.
    placement.flags &= kRestoreToMaximized;

    if (monitors.empty())
        return placement;
    Rect& normal = placement.normal;
    for (const MonitorArea& m : monitors)
        if (Intersects(normal, m.monitor))
            return placement;

    const MonitorArea* nearest = &monitors.front();
    double best = DistanceSquared(normal, nearest->monitor);
    for (const MonitorArea& m : monitors) {
        const double d = DistanceSquared(normal, m.monitor);
        if (d < best) {
            best = d;
            nearest = &m;
        }
    }
    const Rect& work = nearest->work.Width() > 0 && nearest->work.Height() > 0 ? nearest->work : nearest->monitor;
    int64_t width = int64_t{normal.right} - normal.left;
    int64_t height = int64_t{normal.bottom} - normal.top;
    FitSpan(normal.left, width, work.left, work.right);
    FitSpan(normal.top, height, work.top, work.bottom);
    normal.right = static_cast<int32_t>(normal.left + width);
    normal.bottom = static_cast<int32_t>(normal.top + height);
    return placement;
}
