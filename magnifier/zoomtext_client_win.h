// The commands the program sends to a running ZoomText: detection of its
// version and state, and the split-screen requests, release and render
// announcements. Each call finds ZoomText anew and loads its command
// library for the one command. Every function returns 0 on success, else
// a nonzero status (callers only tell zero from nonzero).
#pragma once

#include <cstdint>

#include "common/video_types.h"
#include "magnifier/split_screen_state.h"

// The statuses are listed in magnifier/zoomtext_protocol.h
// (zoomtext_status): 16 means ZoomText does not run.

// Fills `status->version` (0 when ZoomText is not running; see
// magnifier/zoomtext_versions.h for the numbers) and, for version 9,
// `status->enabled` (ZoomText's state query; 0 when it does not answer).
// `status->size` must be 12.
uint32_t DetectZoomText(ZoomTextStatus* status);
// Whether ZoomText offers its camera feature: `*value` nonzero when it
// does.
uint32_t QueryZoomTextZuru(int32_t* value);
// Claims the part of the screen the request describes; on success the
// request holds ZoomText's answer (camera area, gap). ZoomText 9.11 and
// earlier get the older 36-byte request, and only on Windows XP.
uint32_t SetZoomTextSplit(ZoomTextSplitRequest* request);
uint32_t ReleaseZoomTextSplit(uint32_t processId);
// Announce that `threadId` of `processId` paints in the camera area, and
// that it stopped.
uint32_t BeginZoomTextRender(uint32_t processId, uint32_t threadId);
uint32_t EndZoomTextRender(uint32_t processId);
// Not empty, on the screen, and with at least three of its edges on the
// screen's edges.
bool IsDockedRect(const Rect& rect);
