// Telling the screen magnifier that holds the split that the program draws
// on the screen, so that it leaves the camera area alone. ZoomText takes
// the process and the drawing thread; the Vantor family the thread.
#pragma once

#include <windows.h>

#include "common/video_types.h"

// Announces drawing by `threadId`; false when the magnifier refused (only
// ZoomText can refuse). With no magnifier nothing is announced and the
// answer is false.
bool BeginMagnifierRender(MagnifierKind magnifier, DWORD processId, DWORD threadId);
void EndMagnifierRender(MagnifierKind magnifier, DWORD processId);
