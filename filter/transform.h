// Pixel transforms of the video filter.
//
// Everything the filter does to a frame: the reading modes (natural
// picture, positive or negative contrast stretch, plain inversion), grey or
// two-colour output, the quarter, half and three-quarter turns, and the
// conversion of a finished frame to a 24-bit bitmap for snapshots. Pure
// computation on byte buffers: no platform calls, no threads, no errors, no
// allocation, so the same code builds natively and for Windows.
//
// Frames are packed 4:2:2 (YUY2 or UYVY): two horizontally adjacent pixels
// share four bytes; the even pixel's word carries U, the odd pixel's word V.
#pragma once

#include <cstddef>
#include <cstdint>

//--------------------------------------------------------------------------
// Formats and settings

// The two packed formats, valued by their FOURCC so that a bitmap header's
// biCompression can be compared directly.
enum class PixelFormat : uint32_t {
    YUY2 = 0x32595559u,  // Y0 U Y1 V
    UYVY = 0x59565955u,  // U Y0 V Y1
};

// The record that selects the processing. The program reads and writes it
// in place through the filter's control interface, and the filter persists
// the fields from `negative` to `debugOutput` as raw bytes, so the layout is
// part of the interface (pinned by the static_asserts below). Booleans are
// 32-bit; colours are Y, U, V bytes. The initialisers are the values a new
// filter starts with.
struct FilterSettings {
    int32_t negative = 0;                    // invert the level scale
    int32_t twoColour = 0;                   // levels onto lowColour..highColour, else grey
    uint8_t lowColour[3] = {235, 128, 128};  // shown at level 1 (darkest)
    uint8_t highColour[3] = {16, 128, 128};  // shown at level 254 (brightest)
    int32_t threshold = 0;                   // stretch thresholdLow..thresholdHigh
    uint8_t thresholdLow = 40;
    uint8_t thresholdHigh = 200;
    int32_t interlaced = 0;   // output format only (filter object)
    int32_t debugOutput = 0;  // diagnostic text only (filter object)
    uint8_t rotation = 0;     // 0 upright, 1 quarter anticlockwise,
                              // 2 half turn, 3 quarter clockwise
};

static_assert(offsetof(FilterSettings, negative) == 0);
static_assert(offsetof(FilterSettings, twoColour) == 4);
static_assert(offsetof(FilterSettings, lowColour) == 8);
static_assert(offsetof(FilterSettings, highColour) == 11);
static_assert(offsetof(FilterSettings, threshold) == 16);
static_assert(offsetof(FilterSettings, thresholdLow) == 20);
static_assert(offsetof(FilterSettings, thresholdHigh) == 21);
static_assert(offsetof(FilterSettings, interlaced) == 24);
static_assert(offsetof(FilterSettings, debugOutput) == 28);
static_assert(offsetof(FilterSettings, rotation) == 32);
static_assert(sizeof(FilterSettings) == 36);

// Output luma and chroma for every source luma, built by BuildLevelTables.
// LY, LU and LV come first and are what the processing is defined by; the
// rest are the same values pre-packed into output pixel pairs for the fast
// walks of TransformFrame, so every byte of this struct must come from
// BuildLevelTables (editing LY/LU/LV by hand leaves the packed pairs stale).
// It is large (about 520 KiB, mostly the pair tables): keep it in a heap
// object such as the filter, not on a thread's stack; to replace it under a
// lock, build a second heap instance and swap pointers rather than copying.
struct LevelTables {
    uint8_t LY[256];
    uint8_t LU[256];
    uint8_t LV[256];

    // The pixel pair starting at an even output column whose two pixels
    // have source lumas a and b, as a 32-bit little-endian word in the byte
    // order of the format ([0] YUY2, [1] UYVY): LY[a] with LU[a], then LY[b]
    // with LV[b]. Indexed by a | b << 8. One look-up per pair instead of
    // two, and the pair is stored whole.
    uint32_t pair[2][65536];

    // The same words one pixel at a time, for pairs that start at an odd
    // output column (only a half or clockwise quarter turn into an output
    // of odd width has those).
    // "U" words carry LU, "V" words LV; "low" words fill bits 0..15 of a
    // pair, "high" words bits 16..31.
    uint32_t lowV[2][256];
    uint32_t highU[2][256];
};

// Where the pixels of one frame lie in a buffer: pixel (row, column) is at
// byte start + row * stride + 2 * column. Rows are top-down; stride is at
// least 2 * width.
struct FrameGeometry {
    int32_t width = 0;   // pixels
    int32_t height = 0;  // rows
    int32_t stride = 0;  // bytes from one row to the next
    int32_t start = 0;   // byte offset of the top row's leftmost pixel
};

// The parts of a video format's bitmap header that place the frame.
struct BitmapFormat {
    uint16_t bitCount = 0;  // biBitCount
    int32_t width = 0;      // biWidth
    int32_t height = 0;     // biHeight (either sign; rows are taken top-down)
};

// A format's target rectangle (rcTarget); empty when right <= left or
// bottom <= top.
struct TargetRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct RgbPixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

//--------------------------------------------------------------------------
// Operations

// Fills every entry of `tables` from the level settings of `settings`
// (negative, twoColour, the colours and the thresholds). Call it once before
// the first frame and again after every change of those settings.
void BuildLevelTables(const FilterSettings& settings, LevelTables& tables);

// Writes one output frame from one input frame. With none of negative,
// twoColour and threshold set the natural picture is copied (only turned);
// otherwise every pixel is looked up in the tables by its luma. The input is
// walked in 2 x 2 blocks; a last odd column or row is left out, and blocks
// whose turned place lies outside the output geometry are skipped, so
// nothing outside either frame is read or written. Only mapped output
// pixels are written; rotation values above 3 write nothing. Input and
// output must not overlap. `settings` is read once at the start, so a
// change made while the frame runs shows from the next frame.
void TransformFrame(PixelFormat format, const FilterSettings& settings, const LevelTables& tables,
                    const FrameGeometry& inGeometry, const FrameGeometry& outGeometry, const uint8_t* input,
                    uint8_t* output);

// Converts a frame to a bottom-up 24-bit bitmap of width * height * 3
// bytes: rows from the frame's bottom row up, each pixel blue, green, red,
// rows without filler. A last odd column is left out (its three bytes are
// not written).
void ConvertFrameToRgb(PixelFormat format, const FrameGeometry& geometry, const uint8_t* frame, uint8_t* rgb);

// The colour of one studio-range BT.601 pixel.
RgbPixel YuvToRgb(uint8_t y, uint8_t u, uint8_t v);

// Clamps to 0..255 and rounds to nearest, halves up.
uint8_t ClampRound(double x);

// The geometry of a frame described by a format's bitmap header and target
// rectangle: the whole bitmap when the rectangle is empty, else the
// rectangle's pixels.
FrameGeometry ComputeFrameGeometry(const BitmapFormat& bitmap, const TargetRect& target);
