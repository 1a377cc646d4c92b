// SplitScreenState: the frame's record of the screen-magnifier situation
// and of the split screen, read by the video code (renderer choice,
// geometry, presenter) on the user-interface and the presenting thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/video_types.h"

struct ZoomTextStatus {
    // 12: the size ZoomText's detection checks.
    uint32_t size = 12;
    // 904 stands for version 9.04; 0 when ZoomText is not running.
    uint32_t version = 0;
    // Non-zero while ZoomText magnifies.
    uint32_t enabled = 0;
};

// The 40-byte split request, sent to ZoomText as it stands and rewritten
// by its answer.
struct ZoomTextSplitRequest {
    uint32_t size = 40;
    // Identifies the program to ZoomText.
    uint32_t processId = 0;
    uint32_t reserved = 0;
    // Camera position: kSplitNone or one of kSplitCamera* (ZoomText also
    // answers 1, a docked rectangle, 2, the whole screen, and 7, refused).
    int32_t position = kSplitNone;
    // The camera side of the screen, painted black around the picture.
    Rect cameraArea;
    // Width of the black strip between picture and magnifier.
    int32_t gap = 8;
    uint32_t reserved2 = 0;
};
static_assert(sizeof(ZoomTextSplitRequest) == 40, "the request block is 40 bytes");

struct SplitScreenState {
    ZoomTextStatus zoomText;
    // Screen rectangle of the camera picture: the camera area less the gap.
    Rect cameraWindowRect;
    // The block ZoomText reads and rewrites; the split position, the camera
    // area and the program's process id live in it for every magnifier.
    ZoomTextSplitRequest request;
    // A Vantor magnifier answered through the bridge.
    bool bridgePresent = false;
    // Which magnifier holds the split.
    MagnifierKind activeMagnifier = MagnifierKind::None;
};
static_assert(offsetof(SplitScreenState, request) == 28, "the request follows the status and the camera window");
