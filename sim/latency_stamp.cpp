/*
 * Writes a 16-bit time into a frame as black and white cells and reads it back from sampled
 * colours. EncodeStamp sets the cell order that PaintStamp draws and DecodeStamp reverses, so the
 * two must change together. A reader gets its sampling points from StampCellCentre, passed through
 * TurnedPoint when the picture is shown turned.
 */
#include "sim/latency_stamp.h"

#include <cstdlib>

namespace {

uint8_t Crc8(uint16_t value)
{
    // CRC-8, polynomial x^8 + x^2 + x + 1, over the two bytes.
    uint8_t crc = 0;
    // High byte first, the order in which the cells carry the time. For the value 1 the result is
    // 0x07.
    for (const uint8_t byte : {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

// Squared distance between two colours.
int Distance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        const int d = Channel(a, shift) - Channel(b, shift);
        sum += d * d;
    }
    return sum;
}

}  // namespace

StampCells EncodeStamp(uint16_t milliseconds)
{
    StampCells cells{};
    cells[0] = false;
    cells[1] = true;
    // Time above, check below: 1 becomes 0x000107, which turns cells 17, 23, 24 and 25 white.
    const uint32_t bits = uint32_t{milliseconds} << kStampCheckBits | Crc8(milliseconds);
    for (int i = 0; i < kStampTimeBits + kStampCheckBits; ++i)
        cells[kStampReferenceCells + i] = ((bits >> (kStampTimeBits + kStampCheckBits - 1 - i)) & 1) != 0;
    return cells;
}

std::optional<uint16_t> DecodeStamp(const std::array<uint32_t, kStampCells>& colours)
{
    const uint32_t black = colours[0];
    const uint32_t white = colours[1];
    // References closer than this (about 40 levels in one channel) are no
    // stamp: a plain area, or another part of the picture.
    constexpr int kLeastContrast = 40 * 40;
    // Squared distances are summed over the channels: greys 24 levels apart give 1728 and pass, 23
    // apart give 1587 and fail.
    if (Distance(black, white) < kLeastContrast)
        return std::nullopt;
    uint32_t bits = 0;
    // A colour equally far from both references counts as black.
    for (int i = kStampReferenceCells; i < kStampCells; ++i)
        bits = bits << 1 | (Distance(colours[i], white) < Distance(colours[i], black) ? 1u : 0u);
    const auto value = static_cast<uint16_t>(bits >> kStampCheckBits);
    if (static_cast<uint8_t>(bits) != Crc8(value))
        return std::nullopt;
    return value;
}

void PaintStamp(uint16_t milliseconds, uint8_t* frame, int32_t width, int32_t height, int32_t stride, bool lumaFirst)
{
    const StampCells cells = EncodeStamp(milliseconds);
    // At 480 rows the band starts at row 440. A frame of fewer than 12 rows gets no band.
    const int32_t top = height - height / kStampHeightDivisor;
    const int lumaOffset = lumaFirst ? 0 : 1;
    for (int32_t row = top; row < height; ++row) {
        uint8_t* line = frame + static_cast<size_t>(row) * static_cast<size_t>(stride);
        for (int cell = 0; cell < kStampCells; ++cell) {
            // Each cell ends where the next begins, so rounding leaves no gaps: at width 640 the
            // first cells cover 0 to 24 and 24 to 49.
            const int32_t left = static_cast<int32_t>(int64_t{width} * cell / kStampCells);
            const int32_t right = static_cast<int32_t>(int64_t{width} * (cell + 1) / kStampCells);
            const uint8_t luma = cells[static_cast<size_t>(cell)] ? 235 : 16;
            for (int32_t x = left; x < right; ++x) {
                line[2 * x + lumaOffset] = luma;
                line[2 * x + 1 - lumaOffset] = 128;
            }
        }
    }
}

StampPoint StampCellCentre(int cell)
{
    // The first cell's centre is at about (0.019, 0.958).
    return {(cell + 0.5) / kStampCells, 1.0 - 0.5 / kStampHeightDivisor};
}

StampPoint TurnedPoint(StampPoint p, int rotation)
{
    // The mask wraps whole turns, so 5 acts as 1 and -1 as 3. After turn 1 the bottom point (0.02,
    // 0.96) is at (0.96, 0.98), on the right edge.
    switch (rotation & 3) {
    case 1:
        return {p.y, 1.0 - p.x};
    case 2:
        return {1.0 - p.x, 1.0 - p.y};
    case 3:
        return {1.0 - p.y, p.x};
    default:
        return p;
    }
}
