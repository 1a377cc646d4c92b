// SplitScreenState: the frame's record of the screen-magnifier situation
// and of the split screen, read by the video code (renderer choice,
// geometry, presenter) on the user-interface and the presenting thread.
#pragma once

#include <cstdint>

#include "common/video_types.h"

struct ZoomTextStatus {
    // 904 stands for version 9.04; 0 when ZoomText is not running.
    uint32_t version = 0;
    // Non-zero while ZoomText magnifies.
    uint32_t enabled = 0;
};

struct SplitScreenState {
    ZoomTextStatus zoomText;
    uint32_t processId = 0;
    // Camera position: kSplitNone or one of kSplitCamera*.
    int32_t position = kSplitNone;
    bool bridgePresent = false;
    // Which magnifier holds the split.
    MagnifierKind activeMagnifier = MagnifierKind::None;
    // Screen rectangle of the camera picture, and the whole camera side of
    // the screen (painted black around the picture).
    Rect cameraWindowRect;
    Rect cameraArea;
};
