// The commands the program sends to a running ZoomText: detection of its
// version and state, and the split-screen requests, release and render
// announcements. Each call finds ZoomText anew and loads its command
// library for the one command. Every function returns 0 on success, else
// a nonzero status (callers only tell zero from nonzero).
#pragma once

#include <cstdint>

#include "common/video_types.h"
#include "magnifier/split_screen_state.h"

// Fills `status->version` (0 when ZoomText is not running) and, for
// version 9, `status->enabled`. `status->size` must be 12.
uint32_t DetectZoomText(ZoomTextStatus* status);
uint32_t QueryZoomTextZuru(int32_t* value);
uint32_t SetZoomTextSplit(ZoomTextSplitRequest* request);
uint32_t ReleaseZoomTextSplit(uint32_t processId);
uint32_t BeginZoomTextRender(uint32_t processId, uint32_t threadId);
uint32_t EndZoomTextRender(uint32_t processId);
// Not empty, on the screen, and with at least three of its edges on the
// screen's edges.
bool IsDockedRect(const Rect& rect);
