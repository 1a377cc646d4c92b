/*
 * Derives a frame rate and mean processing time from two readings, leaving the figures empty when
 * no frames or time passed or a clock ran backwards.
 */
#include "mainwindow/diag_figures.h"

DiagFigures FiguresBetween(const DiagReading& earlier, const DiagReading& later)
{
    DiagFigures figures;
    // Unsigned differences: a frame counter that wrapped still counts right.
    const uint32_t frames = later.frames - earlier.frames;
    const uint64_t elapsedMs = later.readAtMs - earlier.readAtMs;
    if (frames == 0 || elapsedMs == 0 || later.readAtMs < earlier.readAtMs ||
        later.processing100ns < earlier.processing100ns)
        return figures;
    figures.hasFrames = true;
    figures.framesPerSecond = static_cast<double>(frames) * 1000.0 / static_cast<double>(elapsedMs);
    // 1,500,000 units of 100 ns are 150 ms; over 30 frames that is 5 ms each.
    figures.msPerFrame = static_cast<double>(later.processing100ns - earlier.processing100ns) / 1e4 / frames;
    return figures;
}
