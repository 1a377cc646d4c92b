/*
 * Converts whole frames between packed YUY2 and planar NV12. Both directions place the chroma
 * plane right after the luma rows, at stride times height, so a buffer sized with Nv12FrameBytes
 * for the same stride and height holds both planes. The loops work in pixel pairs and check
 * nothing, so the width must be even and the buffers must cover every row.
 */
#include "sim/nv12_packing.h"

namespace {

// Rounds up so that the last row of an odd height keeps its chroma: 480 rows give 240, 5 rows give
// 3.
int32_t ChromaRows(int32_t height)
{
    return (height + 1) / 2;
}

}  // namespace

size_t Nv12FrameBytes(int32_t stride, int32_t height)
{
    // Returns 0 here because a negative size cast to size_t would become a huge count.
    if (stride <= 0 || height <= 0)
        return 0;
    // For stride 640 and height 480 this is 640 * (480 + 240) = 460800 bytes.
    return static_cast<size_t>(stride) * static_cast<size_t>(height + ChromaRows(height));
}

void PackYuy2AsNv12(const uint8_t* yuy2, int32_t yuy2Stride, int32_t width, int32_t height, uint8_t* nv12,
                    int32_t nv12Stride)
{
    uint8_t* chroma = nv12 + static_cast<ptrdiff_t>(nv12Stride) * height;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* in = yuy2 + static_cast<ptrdiff_t>(row) * yuy2Stride;
        uint8_t* luma = nv12 + static_cast<ptrdiff_t>(row) * nv12Stride;
        for (int32_t x = 0; x < width; x += 2, in += 4) {
            luma[x] = in[0];
            luma[x + 1] = in[2];
        }
    }
    for (int32_t pair = 0; pair < ChromaRows(height); ++pair) {
        const uint8_t* top = yuy2 + static_cast<ptrdiff_t>(2 * pair) * yuy2Stride;
        // The last row of an odd height has no partner.
        const uint8_t* bottom = 2 * pair + 1 < height ? top + yuy2Stride : top;
        uint8_t* out = chroma + static_cast<ptrdiff_t>(pair) * nv12Stride;
        for (int32_t x = 0; x < width; x += 2) {
            // A pixel pair takes two bytes in NV12 and four in YUY2: x = 2 starts at byte 4, with
            // U at 5 and V at 7.
            const int32_t at = 2 * x;  // the macropixel's first byte
            // The added 1 rounds halves up, so 100 and 101 give 101; a row paired with itself
            // keeps its value.
            out[x] = static_cast<uint8_t>((top[at + 1] + bottom[at + 1] + 1) / 2);
            out[x + 1] = static_cast<uint8_t>((top[at + 3] + bottom[at + 3] + 1) / 2);
        }
    }
}

void UnpackNv12AsYuy2(const uint8_t* nv12, int32_t nv12Stride, int32_t width, int32_t height, uint8_t* yuy2,
                      int32_t yuy2Stride)
{
    const uint8_t* chroma = nv12 + static_cast<ptrdiff_t>(nv12Stride) * height;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* luma = nv12 + static_cast<ptrdiff_t>(row) * nv12Stride;
        // Rows 0 and 1 share chroma row 0; row 4 of a height of 5 reads chroma row 2 alone.
        const uint8_t* uv = chroma + static_cast<ptrdiff_t>(row / 2) * nv12Stride;
        uint8_t* out = yuy2 + static_cast<ptrdiff_t>(row) * yuy2Stride;
        for (int32_t x = 0; x < width; x += 2, out += 4) {
            out[0] = luma[x];
            out[1] = uv[x];
            out[2] = luma[x + 1];
            out[3] = uv[x + 1];
        }
    }
}
