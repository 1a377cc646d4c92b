// The program's binding to cctvbridge.dll, the link to a Vantor magnifier.
// The library is loaded at run time from the program's folder and bound by
// name, so a missing or broken library costs only the Vantor split screen:
// every call then does nothing and answers "no magnifier".
//
// The library is loaded once per process and kept until the process ends:
// the presenter's thread may announce its drawing at any time.
#pragma once

#include <windows.h>

namespace magnifier {

// Loads the library beside the program (once); false when it cannot be
// loaded or lacks one of its six functions.
bool LoadVantorBridge();
bool VantorBridgeLoaded();

// The library's functions; without the library: Init answers 0 (no
// magnifier), the others do nothing.
int VantorInit(HWND window, UINT message);
void VantorSetViewport(const RECT& area, int gap, int option);
void VantorClearViewport();
void VantorStartRender(DWORD threadId);
void VantorStopRender();
void VantorClose();

// VantorZURU_Init's answer when a magnifier named its camera thread.
constexpr int kVantorReady = 2;

}  // namespace magnifier
