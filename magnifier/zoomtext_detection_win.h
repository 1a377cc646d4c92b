// Finding a running ZoomText: its generation by its named mutexes and
// windows, its main window, and the version it answers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

// 9 ("zxMutex9"), 8 ("zxMutex8"), 1 (window "Ztwin" titled "Ztwin"), 5 (any
// "Ztwin" window), 6 ("Zxwin"), 7 ("ZXWIN32"), first match wins; 0 when no
// ZoomText runs.
int RunningZoomTextGeneration();

// "ZT8MainWindow" for generation 8, "Zt9MainWindow" otherwise; nullptr when
// there is none.
HWND FindZoomTextMainWindow(int generation);

// The main window's answer to "WM_GETVER_ZXP" (major, minor and build in
// the three high bytes). Nothing when the window does not answer within a
// bounded wait: a hung ZoomText must not hang the program, and the render
// announcement also asks from the renderer's streaming thread.
std::optional<uint32_t> AskZoomTextVersion(HWND mainWindow);
