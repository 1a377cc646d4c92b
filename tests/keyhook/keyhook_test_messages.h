// What the helper processes of the hook library's tests post to the test's
// window.
#pragma once

#include <windows.h>

namespace keyhook_test {

// From keyhook_test_focus_window: ready (wParam = its window), then every
// keyboard message it receives, in order (wParam = virtual key, lParam = the
// keystroke flags).
constexpr UINT kFocusWindowReady = WM_APP + 1;
constexpr UINT kFocusWindowKeyDown = WM_APP + 2;
constexpr UINT kFocusWindowKeyUp = WM_APP + 3;

// keyhook_test_peer exits with this plus the answer of the export it called.
constexpr int kPeerExitBase = 100;

}  // namespace keyhook_test
