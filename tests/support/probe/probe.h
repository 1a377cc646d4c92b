// The test probe: a hook library that the tests install into the program's
// user-interface thread, so that state which only the program's own
// process can read (its menus, on some systems) is read from inside it.
//
// A request is written into the library's shared section, a registered
// message is posted to the program's window, the hook procedure answers
// inside the program and signals an event.
#pragma once

#include <windows.h>

namespace probe {

inline constexpr wchar_t kRequestMessage[] = L"OrvelTestProbeRequest";
inline constexpr wchar_t kDoneEvent[] = L"OrvelTestProbeDone";

enum class Request : LONG {
    MenuItem = 1,     // state and text of a command of the window's menu bar
    MenuBarText = 2,  // text of the menu bar's item at position commandId
};

struct SharedData {
    LONG request;
    HWND window;
    UINT commandId;
    // Answer.
    BOOL found;
    UINT state;  // GetMenuState bits
    wchar_t text[256];
};

}  // namespace probe

extern "C" {
// The WH_GETMESSAGE hook procedure (exported for SetWindowsHookEx).
LRESULT CALLBACK ProbeGetMessageProc(int code, WPARAM wParam, LPARAM lParam);
// The shared request block of the library.
probe::SharedData* ProbeSharedData();
}
