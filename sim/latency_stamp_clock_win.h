// The clock of the latency stamp: the performance counter in milliseconds,
// modulo 65536. One clock for the whole machine, so the camera that stamps
// a frame and the tool that reads it from the screen agree on it.
#pragma once

#include <windows.h>

#include <cstdint>

inline uint16_t StampClockMilliseconds()
{
    LARGE_INTEGER counter{};
    LARGE_INTEGER frequency{};
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
    const uint64_t perSecond = frequency.QuadPart > 0 ? static_cast<uint64_t>(frequency.QuadPart) : 1;
    return static_cast<uint16_t>(ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond);
}
