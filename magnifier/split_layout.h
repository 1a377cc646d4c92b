// The decisions of the split screen that need no system: the toggle order
// of the positions, the camera rectangles from a magnifier's answer, when a
// change of position must restart the frame, how the clipping window is
// placed, and when a wanted split found no magnifier.
#pragma once

#include <cstdint>

#include "common/video_geometry.h"
#include "common/video_types.h"

// "Toggle splitscreen mode": none, top, bottom, left, right, none; any other
// value (ZoomText's own positions included) goes to none.
int32_t NextSplitPosition(int32_t position);

// The camera rectangles for the camera area ZoomText answered with. The
// area is kept to the screen; an area that is empty or lies off the screen
// (ZoomText refused, or answered nonsense) is replaced by the half of the
// screen that the position names, as for the Vantor family, so that the
// picture still has a place. A window that the gap would leave empty takes
// the whole area.
SplitRects ZoomTextSplitRects(const Rect& answeredArea, Size screen, int32_t position, int32_t gap);

// What decides a restart: the windowless VMR-9 cannot follow a second
// placement of the HD source's picture, so the frame is brought up again.
struct RestartInputs {
    bool hdSource = false;
    int32_t position = kSplitNone;
    int32_t splitApplyCount = 0;  // splits put in place with this view
    MagnifierKind magnifierKind = MagnifierKind::None;
    RendererKind rendererKind = RendererKind::ClassicRenderer;
};
bool SplitChangeNeedsRestart(const RestartInputs& in);

// SetWindowPos flags for the clipping window (the values of
// SWP_SHOWWINDOW | SWP_NOACTIVATE and SWP_HIDEWINDOW | SWP_NOACTIVATE).
// While a magnifier holds the split it is shown over the camera window,
// except for our presenter, which draws on the screen itself and only
// uses the window as its device window.
constexpr uint32_t kClippingShown = 0x0050;
constexpr uint32_t kClippingHidden = 0x0090;
uint32_t ClippingWindowFlags(MagnifierKind activeMagnifier, RendererKind rendererKind);

// True when a split position is chosen but no magnifier took it: the user
// is told that a compatible magnifier has to run.
bool SplitFoundNoMagnifier(int32_t position, MagnifierKind activeMagnifier);
