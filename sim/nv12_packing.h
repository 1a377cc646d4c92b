// Planar NV12 and packed YUY2, one into the other, for the stand-ins of a
// camera that delivers NV12 and of the converter that a Windows system
// puts in front of a filter that takes only packed YUV 4:2:2.
//
// NV12: a plane of Y, one byte a pixel, then a plane of interleaved U and V
// at half the width and half the height (one U,V pair for each two by two
// pixels), both planes with rows of `stride` bytes. YUY2: Y0 U Y1 V for
// each two pixels, rows of `stride` bytes. Widths are even; an odd height
// gives its last row a chroma row of its own.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes an NV12 frame of rows `stride` bytes long and `height` rows
// takes: the Y plane and the chroma plane below it.
size_t Nv12FrameBytes(int32_t stride, int32_t height);

// Each two rows' chroma becomes one NV12 chroma row, their average.
void PackYuy2AsNv12(const uint8_t* yuy2, int32_t yuy2Stride, int32_t width, int32_t height, uint8_t* nv12,
                    int32_t nv12Stride);

// Each NV12 chroma row serves both of its rows.
void UnpackNv12AsYuy2(const uint8_t* nv12, int32_t nv12Stride, int32_t width, int32_t height, uint8_t* yuy2,
                      int32_t yuy2Stride);
