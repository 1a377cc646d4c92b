#include "common/video_geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// A ratio of two positive lengths as an exact fraction. Numerators and
// denominators stay below 2^33 (a 32-bit length times at most 4) and the
// lengths they are multiplied with below 2^31, so every product below fits
// in 64 bits unsigned.
//
// The cut lengths are the ratios' values truncated. We take them from the
// fractions rather than from double quotients: the native build computes
// doubles on SSE and the 32-bit Windows build on the x87 in extended
// precision, and a product that is mathematically a whole number (480
// times 1/12, say) comes out just above it in one build and just below in the
// other, so the two builds would disagree by a pixel. Exact fractions give
// both builds the truncation of the true value, and equal ratios always
// compare equal and keep the whole frame or area.
struct Ratio {
    uint64_t numerator;
    uint64_t denominator;
};

Ratio MakeRatio(int32_t numerator, int32_t denominator)
{
    return {static_cast<uint64_t>(numerator), static_cast<uint64_t>(denominator)};
}

int Compare(const Ratio& a, const Ratio& b)
{
    const uint64_t left = a.numerator * b.denominator;
    const uint64_t right = b.numerator * a.denominator;
    return left < right ? -1 : (left > right ? 1 : 0);
}

// length * ratio, and length / ratio, with the fraction dropped: the cut
// side. At least one pixel (a picture a pixel wide still shows something
// where an empty rectangle would be refused by the renderer), at most the
// whole side.
int32_t CutLength(uint64_t numerator, uint64_t denominator, int32_t whole)
{
    const uint64_t length = numerator / denominator;
    if (length >= static_cast<uint64_t>(whole)) {
        return whole;
    }
    return std::max(static_cast<int32_t>(length), int32_t{1});
}

int32_t Times(int32_t length, const Ratio& r, int32_t whole)
{
    return CutLength(static_cast<uint64_t>(length) * r.numerator, r.denominator, whole);
}

int32_t DividedBy(int32_t length, const Ratio& r, int32_t whole)
{
    return CutLength(static_cast<uint64_t>(length) * r.denominator, r.numerator, whole);
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t NonNegativeExtent(int32_t from, int32_t to)
{
    return ClampToInt32(std::max<int64_t>(int64_t{to} - from, 0));
}

}  // namespace

//--------------------------------------------------------------------------
// Picture rectangles

Size VideoAreaSize(RendererKind kind, Size videoWindowSize, const Rect& cameraWindowRect)
{
    if (IsWindowedKind(kind)) {
        return videoWindowSize;
    }
    return {NonNegativeExtent(cameraWindowRect.left, cameraWindowRect.right),
            NonNegativeExtent(cameraWindowRect.top, cameraWindowRect.bottom)};
}

VideoGeometry ComputeVideoGeometry(const GeometryInputs& in)
{
    const int32_t areaWidth = std::max(in.area.width, int32_t{0});
    const int32_t areaHeight = std::max(in.area.height, int32_t{0});
    const int32_t videoWidth = std::max(in.video.width, int32_t{0});
    const int32_t videoHeight = std::max(in.video.height, int32_t{0});

    VideoGeometry g;
    g.sourceRect = {0, 0, videoWidth, videoHeight};
    g.destRect = {0, 0, areaWidth, areaHeight};
    // Without both sizes there is no ratio to keep; the renderer keeps its
    // default positions until a real size arrives.
    if (areaWidth == 0 || areaHeight == 0 || videoWidth == 0 || videoHeight == 0) {
        return g;
    }

    Ratio videoAspect = MakeRatio(videoWidth, videoHeight);
    Ratio areaAspect = MakeRatio(areaWidth, areaHeight);
    // The HD source's frame carries a 16:9 picture when it reaches the
    // windowless VMR-9.
    const bool widePicture = in.hdSource && in.rendererKind == RendererKind::Vmr9Windowless;

    if (in.aspect == AspectMode::Clip) {
        if (widePicture) {
            areaAspect = {areaAspect.numerator * 3, areaAspect.denominator * 4};
        }
        if (Compare(areaAspect, videoAspect) < 0) {
            // The area is narrower than the frame: cut the sides off.
            const int32_t w = Times(videoHeight, areaAspect, videoWidth);
            const int32_t x = (videoWidth - w) / 2;
            g.sourceRect = {x, 0, x + w, videoHeight};
        } else {
            // Top and bottom cut (nothing for equal ratios).
            const int32_t h = DividedBy(videoWidth, areaAspect, videoHeight);
            const int32_t y = (videoHeight - h) / 2;
            g.sourceRect = {0, y, videoWidth, y + h};
        }
        g.sourceCut = true;
    } else if (in.aspect == AspectMode::Zoom) {
        if (widePicture) {
            videoAspect = {16, 9};
        }
        if (Compare(areaAspect, videoAspect) < 0) {
            // The area is narrower than the frame: bars above and below.
            const int32_t h = DividedBy(areaWidth, videoAspect, areaHeight);
            const int32_t y = (areaHeight - h) / 2;
            g.destRect = {0, y, areaWidth, y + h};
        } else {
            // Bars left and right (none for equal ratios).
            const int32_t w = Times(areaHeight, videoAspect, areaWidth);
            const int32_t x = (areaWidth - w) / 2;
            g.destRect = {x, 0, x + w, areaHeight};
        }
        g.destCut = true;
    }
    return g;
}

PositionAndSize ToPositionAndSize(const Rect& rect)
{
    return {rect.left, rect.top, NonNegativeExtent(rect.left, rect.right), NonNegativeExtent(rect.top, rect.bottom)};
}

AspectMode NextAspectMode(AspectMode mode)
{
    switch (mode) {
    case AspectMode::Stretch:
        return AspectMode::Clip;
    case AspectMode::Clip:
        return AspectMode::Zoom;
    case AspectMode::Zoom:
        return AspectMode::Stretch;
    }
    return mode;
}

//--------------------------------------------------------------------------
// Split-screen rectangles

Rect CameraWindowFromArea(const Rect& cameraArea, int32_t position, int32_t gap)
{
    Rect r = cameraArea;
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    const int64_t strip = std::max(gap, int32_t{0});
    switch (position) {
    case kSplitCameraLeft:
        r.right = ClampToInt32(std::max<int64_t>(r.right - strip, r.left));
        break;
    case kSplitCameraTop:
        r.bottom = ClampToInt32(std::max<int64_t>(r.bottom - strip, r.top));
        break;
    case kSplitCameraRight:
        r.left = ClampToInt32(std::min<int64_t>(r.left + strip, r.right));
        break;
    case kSplitCameraBottom:
        r.top = ClampToInt32(std::min<int64_t>(r.top + strip, r.bottom));
        break;
    default:
        break;
    }
    return r;
}

SplitRects ComputeVantorSplit(Size screen, int32_t position, int32_t gap)
{
    Rect area{0, 0, std::max(screen.width, int32_t{0}), std::max(screen.height, int32_t{0})};
    switch (position) {
    case kSplitCameraLeft:
        area.right = area.right / 2;
        break;
    case kSplitCameraTop:
        area.bottom = area.bottom / 2;
        break;
    case kSplitCameraRight:
        area.left = area.right / 2;
        break;
    case kSplitCameraBottom:
        area.top = area.bottom / 2;
        break;
    default:
        break;
    }
    return {area, CameraWindowFromArea(area, position, gap)};
}
