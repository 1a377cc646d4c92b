// Finding the magnifier's control window and talking to its control
// thread.
#pragma once

#include <windows.h>

#include "bridge/viewport_protocol.h"

namespace bridge {

// The first control window found, in the order of kControlWindowClasses;
// null when no magnifier runs.
HWND FindControlWindow();

// The id of the magnifier's thread that handles the camera, 0 when it names
// none. A magnifier that does not answer within the bridge's wait counts
// as naming none, so that a hung magnifier cannot hang the program.
DWORD AskCameraThread(HWND controlWindow);

// False when the message could not be posted (the thread has ended).
bool PostToThread(DWORD threadId, const ThreadMessage& message);

// Waits until the magnifier signals `processedEvent` or the wait runs out:
// WAIT_OBJECT_0 or WAIT_TIMEOUT (WAIT_FAILED should the system refuse the
// wait). Without an event there is nothing to wait on: WAIT_OBJECT_0 at
// once.
DWORD WaitForMagnifier(HANDLE processedEvent);

// Forgets an earlier signal, so that it is not taken for the answer to the
// request about to be posted.
void ForgetEarlierSignal(HANDLE processedEvent);

}  // namespace bridge
