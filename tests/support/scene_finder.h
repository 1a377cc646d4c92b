// Finds the demo camera's scene in a capture of the screen: the printed
// page (bright paper without colour, carrying dark print) and the sky of
// the photograph beside it (strongly blue). A picture whose colours or
// width are wrong shows neither where the scene's layout puts them.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "tests/support/program_driver.h"

namespace testing_support {

// Capture pixels, right and bottom exclusive.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
std::ostream& operator<<(std::ostream& out, const PixelBox& box);

// The scene's paper: bright and without colour.
bool IsPaper(uint32_t pixel);

// The page: the widest block of paper columns and, over them, the tallest
// block of rows at least a quarter paper; nullopt unless it is a fifth of
// the capture in each direction, mostly paper and printed on.
std::optional<PixelBox> FindPage(const Capture& capture);

// The centre of the strongly blue pixels, in capture pixels; nullopt when
// fewer than one in two hundred samples are blue.
struct PixelSpot {
    double x = 0;
    double y = 0;
};
std::optional<PixelSpot> FindSky(const Capture& capture);

// Each edge of `found` lies within `tolerance` pixels of `wanted`'s.
bool EdgesWithin(const PixelBox& found, const PixelBox& wanted, int tolerance);

}  // namespace testing_support
