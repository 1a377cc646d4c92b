/*
 * Answers the split screen's layout questions from the arguments alone, with no window calls and
 * no stored state, so the same input gives the same result on either thread.
 * SplitScreen::PlaceSplit takes the rectangles first, then the flags that show or hide the
 * clipping window over them.
 */
#include "magnifier/split_layout.h"

#include <algorithm>

int32_t NextSplitPosition(int32_t position)
{
    switch (position) {
    case kSplitNone:
        return kSplitCameraTop;
    case kSplitCameraTop:
        return kSplitCameraBottom;
    case kSplitCameraBottom:
        return kSplitCameraLeft;
    case kSplitCameraLeft:
        return kSplitCameraRight;
    default:
        return kSplitNone;
    }
}

SplitRects ZoomTextSplitRects(const Rect& answeredArea, Size screen, int32_t position, int32_t gap)
{
    // Clamping can turn an off-screen area inside out: on a 1920 x 1080 screen, left 2000 and
    // right 2500 become 2000 and 1920, a width of -80. The test below therefore catches negative
    // sizes as well as zero.
    const Rect onScreen = {std::max(answeredArea.left, 0), std::max(answeredArea.top, 0),
                           std::min(answeredArea.right, screen.width), std::min(answeredArea.bottom, screen.height)};
    if (onScreen.Width() <= 0 || onScreen.Height() <= 0)
        return ComputeVantorSplit(screen, position, gap);
    SplitRects rects;
    rects.cameraArea = onScreen;
    rects.cameraWindowRect = CameraWindowFromArea(onScreen, position, gap);
    if (rects.cameraWindowRect.Width() <= 0 || rects.cameraWindowRect.Height() <= 0)
        rects.cameraWindowRect = onScreen;
    return rects;
}

bool SplitChangeNeedsRestart(const RestartInputs& in)
{
    return in.hdSource && in.position >= 1 && in.splitApplyCount >= 1 && in.magnifierKind != MagnifierKind::None &&
           in.rendererKind == RendererKind::Vmr9Windowless;
}

uint32_t ClippingWindowFlags(MagnifierKind activeMagnifier, RendererKind rendererKind)
{
    if (activeMagnifier == MagnifierKind::None || rendererKind == RendererKind::Vmr9Renderless)
        return kClippingHidden;
    return kClippingShown;
}

bool SplitFoundNoMagnifier(int32_t position, MagnifierKind activeMagnifier)
{
    return position >= 1 && activeMagnifier == MagnifierKind::None;
}
