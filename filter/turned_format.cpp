/*
 * Works out how a turn changes a picture's placement and whether a frame has room for the turned
 * picture. Both public calculations ask IsQuarterTurn first and exchange the axes only when it
 * says so. Nothing is stored between calls.
 */
#include "filter/turned_format.h"

#include <cstdlib>
#include <limits>

namespace {

bool IsEmpty(const TargetRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

TargetRect Transposed(const TargetRect& r)
{
    if (IsEmpty(r))
        return r;
    TargetRect t;
    t.left = r.top;
    t.top = r.left;
    t.right = r.bottom;
    t.bottom = r.right;
    return t;
}

// |value|, kept inside int32_t (the most negative value has no positive
// counterpart).
int32_t Magnitude(int32_t value)
{
    // Widening comes before the absolute value: -2147483648 becomes 2147483648 in 64 bits and is
    // then held at 2147483647.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    return magnitude > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                           : static_cast<int32_t>(magnitude);
}

}  // namespace

bool IsQuarterTurn(uint8_t rotation)
{
    return rotation == 1 || rotation == 3;
}

PicturePlacement OfferedPlacement(const PicturePlacement& input, uint8_t rotation)
{
    if (!IsQuarterTurn(rotation))
        return input;
    PicturePlacement turned;
    turned.width = Magnitude(input.height);
    turned.height = Magnitude(input.width);
    turned.source = Transposed(input.source);
    turned.target = Transposed(input.target);
    return turned;
}

bool HoldsTurnedFrame(const FrameGeometry& in, const FrameGeometry& out, uint8_t rotation)
{
    const bool turned = IsQuarterTurn(rotation);
    // For a 720 x 576 input, a quarter turn needs an output at least 576 wide and 720 high, so a
    // 720 x 576 output is refused.
    const int32_t width = turned ? in.height : in.width;
    const int32_t height = turned ? in.width : in.height;
    return out.width >= width && out.height >= height;
}
