// Shared vocabulary of the video pipeline and the picture geometry.
//
// The renderer kinds, deinterlace modes, magnifier kinds, rebuild modes,
// aspect modes and split positions that the capture graph, the
// configuration logic, the presenter, the geometry and the split-screen
// code all talk in, plus the plain rectangle they exchange. Values are the
// stored 32-bit numbers (window presets, image presets and the settings
// keep some of them), so every enumerator carries its number explicitly.
// Header only and free of platform headers: the portable decision code and
// the Windows code include the same definitions.
#pragma once

#include <cstdint>

//--------------------------------------------------------------------------
// Video graph configuration

// The renderer at the end of the graph. The first three paint into a video
// window of their own that is made a child of the view; the windowless
// VMR-9 draws into the clipping window; the renderless VMR-9 hands frames
// to our presenter, which draws straight onto the screen.
enum class RendererKind : int32_t {
    ClassicRenderer = 0,  // the old Video Renderer, no DirectDraw surfaces
    Vmr7Windowed = 1,
    Vmr9Windowed = 4,
    Vmr9Windowless = 5,  // split screen on Windows major versions below 6
    Vmr9Renderless = 7,  // split screen from Windows 6 on
};

// True for the kinds with a video window of their own inside the view.
constexpr bool IsWindowedKind(RendererKind kind)
{
    return kind == RendererKind::ClassicRenderer || kind == RendererKind::Vmr7Windowed ||
           kind == RendererKind::Vmr9Windowed;
}

enum class DeinterlaceMode : int32_t {
    NoDeinterlacing = 0,
    ByRenderer = 1,  // the filter marks its output interlaced; VMR-9 deinterlaces
    ByDevice = 2,    // the camera is asked for a deinterlaced picture
};

// The screen magnifier the video is arranged for (and, in the split-screen
// record, the one that currently holds the split).
enum class MagnifierKind : int32_t {
    None = 0,
    ZoomText = 1,
    Vantor = 2,
};

// How much of the graph a configuration change needs.
enum class RebuildMode : int32_t {
    None = 0,       // nothing to rebuild; at most a new geometry
    Full = 1,       // tear everything down, build again, reopen the camera
    Renderer = 2,   // replace only the renderer
    Reconnect = 3,  // reconnect filter and renderer so the format is negotiated again
};

//--------------------------------------------------------------------------
// Picture geometry

// How the frame is fitted into the video area. Stored as a plain 32-bit
// number in the window presets, so a value outside the three is possible
// and is treated as Stretch by the geometry.
enum class AspectMode : int32_t {
    Stretch = 0,  // whole frame over the whole area, ratio not kept
    Clip = 1,     // frame cropped to the area's ratio, centred, fills the area
    Zoom = 2,     // whole frame fitted inside the area, centred, black bars
};

// Split-screen positions of the camera picture. A position of 0 or less
// means no split screen; ZoomText also reports 1 (docked rectangle),
// 2 (whole screen) and 7 (refused), which count as "a split is wanted".
constexpr int32_t kSplitNone = 0;
constexpr int32_t kSplitCameraLeft = 3;
constexpr int32_t kSplitCameraTop = 4;
constexpr int32_t kSplitCameraRight = 5;
constexpr int32_t kSplitCameraBottom = 6;

// A rectangle in pixels, right and bottom exclusive. Same layout as the
// Win32 RECT (four signed 32-bit values), so the Windows code can copy it
// field by field into the renderer calls.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};
