// Where the picture goes: the source and destination rectangles of the
// three aspect modes, and the split-screen rectangles the picture is placed
// in.
//
// Pure integer arithmetic, no platform calls: the view's Windows
// code reads the sizes from the renderer (video window, windowless control
// or our presenter), calls these functions and hands the rectangles back to
// the renderer. The frame size is always the one the renderer reports, that
// is the filter's output after rotation: a quarter turn reconnects the
// renderer, which then reports width and height swapped, so the rotation
// needs no separate treatment here.
#pragma once

#include <cstdint>

#include "common/video_types.h"

//--------------------------------------------------------------------------
// Data

struct Size {
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const Size&) const = default;
};

// What the geometry is computed from.
struct GeometryInputs {
    Size area;   // the video area: the video window, or the camera window in split screen
    Size video;  // the frame as the renderer reports it
    AspectMode aspect = AspectMode::Stretch;
    RendererKind rendererKind = RendererKind::ClassicRenderer;
    bool hdSource = false;  // the capture source is the HD capture filter
};

// The result: `sourceRect` in pixels of the frame, `destRect` in pixels of
// the video area. `sourceCut` says that Clip cropped the frame and
// `destCut` that Zoom placed it; a windowed renderer is given the rectangle
// only then and is otherwise reset to its default position.
struct VideoGeometry {
    Rect sourceRect;
    Rect destRect;
    bool sourceCut = false;
    bool destCut = false;

    bool operator==(const VideoGeometry&) const = default;
};

// A rectangle as the position-and-size calls of the renderers and of
// SetWindowPos take it.
struct PositionAndSize {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const PositionAndSize&) const = default;
};

// The two rectangles of a split: `cameraArea`, the camera's side of the
// screen, painted black, and `cameraWindowRect`, where the picture goes:
// the area less a black strip of `gap` pixels towards the magnifier.
struct SplitRects {
    Rect cameraArea;
    Rect cameraWindowRect;

    bool operator==(const SplitRects&) const = default;
};

//--------------------------------------------------------------------------
// Picture rectangles

// The size of the video area: for the windowed kinds the size of the
// renderer's video window (which is kept the size of the view), for the
// windowless and renderless VMR-9 the size of the camera window. An
// inverted camera window gives 0.
Size VideoAreaSize(RendererKind kind, Size videoWindowSize, const Rect& cameraWindowRect);

// Source and destination rectangles for one frame in one area.
//
// The defaults are the whole frame and the whole area. Clip crops the frame
// to the area's ratio, centred; Zoom fits the whole frame inside the area,
// centred, leaving bars. The cut length is the exact value of length times
// (or divided by) the ratio with the fraction dropped, the same in every
// build; the centring offset is halved rounding down, so an odd remainder
// leaves the extra pixel after the picture. Equal ratios give the whole
// frame (Clip) and the whole area (Zoom).
// With the HD source on the windowless VMR-9 the frame carries a 16:9
// picture: Zoom fits a 16:9 picture, Clip crops to three quarters of the
// area's ratio.
//
// Guards: an empty area (a minimised window, an inverted or empty camera
// window) or an empty frame (a renderer that knows no size yet) gets the
// defaults and no cut, negative sizes count as 0, and a cut keeps at least
// one pixel and stays inside the frame or area.
VideoGeometry ComputeVideoGeometry(const GeometryInputs& inputs);

// Left, top, width and height of `rect`; an inverted rectangle has size 0.
PositionAndSize ToPositionAndSize(const Rect& rect);

// "Toggle aspect mode": Stretch, Clip, Zoom, Stretch; any other stored
// value stays as it is.
AspectMode NextAspectMode(AspectMode mode);

//--------------------------------------------------------------------------
// Split-screen rectangles

// The camera window inside a camera area that ZoomText gave us: the area
// less `gap` pixels on the side facing the magnifier (camera left: the
// right edge; top: the bottom; right: the left; bottom: the top). Other
// positions keep the whole area. The result is never inverted: an inverted
// or too small area (ZoomText left it empty) gives an empty rectangle at
// the area's near edge, and a negative gap counts as 0.
Rect CameraWindowFromArea(const Rect& cameraArea, int32_t position, int32_t gap);

// The split for the Vantor family, which leaves the division of the screen
// to us: the camera takes the half of `screen` named by `position` (halving
// rounds down, so on an odd size the right or bottom half is the larger),
// any other position the whole screen; the camera window follows as in
// CameraWindowFromArea.
SplitRects ComputeVantorSplit(Size screen, int32_t position, int32_t gap);
