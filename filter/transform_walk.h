// The walks over a frame's pixels behind TransformFrame; not part of the
// filter's interface.
#pragma once

#include <cstdint>

#include "filter/transform.h"

// One frame's work, with the settings read once and the walk clipped to the
// whole 2 x 2 blocks whose turned place fits the output.
struct WalkJob {
    bool lumaFirst = true;                // YUY2; UYVY has chroma first
    int rotation = 0;                     // 0..3
    const LevelTables* tables = nullptr;  // null: copy path
    FrameGeometry in;
    FrameGeometry out;
    int walkWidth = 0;   // even, > 0: input columns walked
    int walkHeight = 0;  // even, > 0: input rows walked
    const uint8_t* input = nullptr;
    uint8_t* output = nullptr;
};

// Writes the output pixels of every walked block.
void WalkFrame(const WalkJob& job);
