// The frames the transform benchmarks run on: the sizes, a picture like a
// page under a reading camera, and warm (one frame) or cold (a ring larger
// than the caches) sets of input and output buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "filter/transform.h"

namespace bench_frames {

// Bytes of input and output buffers in a cold ring: far more than all
// caches together, and still well inside a 32-bit process's address space.
constexpr size_t kColdBytes = size_t{160} << 20;

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};

// A picture with smooth areas, edges and noise, like a page under a
// reading camera, so table look-ups see realistic luma runs.
inline void FillPicture(std::vector<uint8_t>& frame, int width, int height, PixelFormat format, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    const int lumaOff = format == PixelFormat::YUY2 ? 0 : 1;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const bool ink = ((r / 12) % 3 == 0) && ((c / 7) % 4 != 0);
            const int paper = 200 + (c * 30) / width - (r * 20) / height;
            const int y = std::clamp((ink ? 40 : paper) + noise(rng), 0, 255);
            const int chroma = std::clamp(128 + noise(rng), 0, 255);
            uint8_t* px = &frame[(static_cast<size_t>(r) * width + c) * 2];
            px[lumaOff] = static_cast<uint8_t>(y);
            px[1 - lumaOff] = static_cast<uint8_t>(chroma);
        }
    }
}

// Input and output frames: one of each (warm) or a ring of them (cold).
// Output buffers hold 4 bytes per pixel, enough for every conversion.
struct Frames {
    int width = 0;
    int height = 0;
    size_t frameBytes = 0;
    size_t count = 0;
    std::vector<std::vector<uint8_t>> in;
    std::vector<std::vector<uint8_t>> out;

    Frames(Size size, PixelFormat format, bool cold) : width(size.width), height(size.height)
    {
        frameBytes = static_cast<size_t>(width) * height * 2;
        const size_t outBytes = frameBytes * 2;
        count = cold ? (kColdBytes + frameBytes + outBytes - 1) / (frameBytes + outBytes) : 1;
        in.resize(count);
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            in[i].resize(frameBytes);
            FillPicture(in[i], width, height, format, static_cast<unsigned>(i + 1));
            out[i].assign(outBytes, 0);
        }
    }
};

}  // namespace bench_frames
