// cctvbridge.dll: the link to a running magnifier of the Vantor family.
//
// It finds the magnifier by its control window, learns which of the
// magnifier's threads handles the camera, and passes the split screen's
// camera rectangle to that thread as posted thread messages, waiting (at
// most 5 seconds) on a named event until the magnifier has processed
// them. Through a private display escape it tells the magnifier's display
// driver when the program starts and stops drawing on the screen itself.
// And it publishes the program's window and notification message in the
// registry, so that the magnifier can notify the program.
//
// Every export is stdcall and exported under its plain name. The state is
// one set per process; the calls are made on one thread, except that
// VantorZURU_StartRender may come from a renderer's thread meanwhile.
#pragma once

#include <windows.h>

#ifdef CCTVBRIDGE_BUILD
#define CCTVBRIDGE_API extern "C"
#else
#define CCTVBRIDGE_API extern "C" __declspec(dllimport)
#endif

// Publishes `window` and `message` (not when `window` is null), opens the
// display and looks for the magnifier. 0: no magnifier runs; 1: one runs
// but named no thread for the camera; 2: ready for viewports.
CCTVBRIDGE_API int WINAPI VantorZURU_Init(HWND window, UINT message);

// Hands the camera rectangle (screen pixels) to the magnifier, with the gap
// and option when they changed since the last call, and waits until the
// magnifier has processed it. Always 1.
CCTVBRIDGE_API int WINAPI VantorZURU_SetViewport(int left, int top, int right, int bottom, int gap, int option);

// Asks the magnifier to drop the camera rectangle and waits: 0 when it did
// (or there is no magnifier to ask), 258 (WAIT_TIMEOUT) when it did not
// answer within 5 seconds.
CCTVBRIDGE_API int WINAPI VantorZURU_ClearViewport();

// The program starts drawing on the screen from thread `threadId`, or stops.
// Nothing happens while the display is not open.
CCTVBRIDGE_API void WINAPI VantorZURU_StartRender(DWORD threadId);
CCTVBRIDGE_API void WINAPI VantorZURU_StopRender();

// Stops drawing, clears the camera rectangle, forgets the magnifier, closes
// the display and withdraws the published window. Always 0.
CCTVBRIDGE_API int WINAPI VantorZURU_Close();
