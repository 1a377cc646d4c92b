// The output format of a turned picture, and whether a frame can take a
// turned picture.
//
// Pure computation over the parts of a video format that place the
// picture: the bitmap's width and height and its source and target
// rectangles. The filter object offers its output formats and judges
// format changes with these.
#pragma once

#include <cstdint>

#include "filter/transform.h"

// Where a video format's picture lies: the bitmap header's biWidth and
// biHeight and the rcSource and rcTarget rectangles of its video-info
// header (an empty rectangle stands for the whole bitmap).
struct PicturePlacement {
    int32_t width = 0;   // biWidth
    int32_t height = 0;  // biHeight; packed YUV rows run top-down whatever its sign
    TargetRect source;   // rcSource
    TargetRect target;   // rcTarget
};

// True for a quarter turn either way (rotation 1 or 3), which exchanges
// the frame's width and height.
bool IsQuarterTurn(uint8_t rotation);

// The placement of the output format offered for an input placement and a
// rotation.
//
// Upright, half turned (and for rotations above 3) the input's placement
// unchanged, so those formats are offered exactly as the input comes.
//
// Turned a quarter: a bitmap of |height| x width pixels with a positive
// height. Packed YUV rows always run top-down, and a YUV format is offered
// with a positive height; a negative input height only says the same row
// order again. Each rectangle that is not empty is transposed, (left, top,
// right, bottom) to (top, left, bottom, right): the rectangle of the same
// pixels in the turned picture, the same for both quarter turns, because a
// change between the two takes effect with the next frame without a new
// format. A rectangle centred in the picture (the whole picture among them)
// lands exactly where either turn puts it; the transform writes the turned
// picture into the output's target rectangle wherever that lies. An empty
// rectangle stays empty, as it came.
PicturePlacement OfferedPlacement(const PicturePlacement& input, uint8_t rotation);

// True when every pixel of a frame of geometry `in`, turned by `rotation`,
// has its place in a frame of geometry `out`: `out` is at least as wide
// and as high as the turned frame. Rotations above 3 count as upright.
bool HoldsTurnedFrame(const FrameGeometry& in, const FrameGeometry& out, uint8_t rotation);
