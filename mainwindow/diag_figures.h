// The "Diag" figures of the status bar, from two readings of the video
// filter's frame counters: the frame rate the filter sees and its
// processing time per frame. Portable, so the arithmetic is tested natively.
#pragma once

#include <cstdint>

// One reading: the filter's counters and the moment they were read.
struct DiagReading {
    uint32_t frames = 0;           // frames processed so far (wraps)
    uint64_t processing100ns = 0;  // their processing time together
    uint64_t readAtMs = 0;         // a millisecond clock at the reading
};

struct DiagFigures {
    bool hasFrames = false;  // at least one frame between the readings
    double framesPerSecond = 0;
    double msPerFrame = 0;  // processing time per frame
};

// The figures between an earlier and a later reading of the same filter.
DiagFigures FiguresBetween(const DiagReading& earlier, const DiagReading& later);
