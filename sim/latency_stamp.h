// The latency stamp: a band of large black and white cells along the
// bottom edge of a demo camera frame that carries the frame's capture time,
// so that a tool reading the screen can tell how old the picture it sees
// is.
//
// The band holds kStampCells cells of equal width across the whole frame,
// one twelfth of the frame high. The first two cells are references, black
// then white; then come the 16 bits of the time (milliseconds modulo 65536,
// most significant first) and 8 bits of a CRC-8 over them, each bit white
// for 1 and black for 0. A reader classifies every cell by whether its
// colour lies nearer the first reference or the second, so the band reads
// the same after the filter's level mapping, in any reading mode (negative
// included: both references turn over with the bits) and colour pair, and
// scaled; turns move the band to another edge, which a reader finds by
// trying the four.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kStampReferenceCells = 2;
inline constexpr int kStampTimeBits = 16;
inline constexpr int kStampCheckBits = 8;
inline constexpr int kStampCells = kStampReferenceCells + kStampTimeBits + kStampCheckBits;
// The band's height: the frame's height divided by this.
inline constexpr int kStampHeightDivisor = 12;

// The cells of a stamp: true for white.
using StampCells = std::array<bool, kStampCells>;

StampCells EncodeStamp(uint16_t milliseconds);

// The time of a stamp read from the colours of its cells (0x00RRGGBB, in
// band order), or nothing when the references are too alike to tell
// apart or the check fails.
std::optional<uint16_t> DecodeStamp(const std::array<uint32_t, kStampCells>& colours);

// Paints a stamp over the bottom band of a packed 4:2:2 frame (YUY2 when
// `lumaFirst`, else UYVY): black and white at video levels, no colour.
void PaintStamp(uint16_t milliseconds, uint8_t* frame, int32_t width, int32_t height, int32_t stride, bool lumaFirst);

// Where the centre of cell `cell` lies in an upright frame, as fractions of
// the frame's width and height (0..1 from the top left).
struct StampPoint {
    double x;
    double y;
};
StampPoint StampCellCentre(int cell);

// The same point in the picture as shown after `rotation` (0 upright, 1 a
// quarter turn anticlockwise, 2 a half turn, 3 a quarter turn clockwise),
// as fractions of the shown picture's width and height.
StampPoint TurnedPoint(StampPoint upright, int rotation);
