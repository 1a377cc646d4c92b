// The WH_KEYBOARD procedure: runs in the input thread of whichever process
// receives a keystroke, matches it against the shared tables and posts the
// hotkeys to the registered window.
#pragma once

#include <windows.h>

namespace keyhook {

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM virtualKey, LPARAM keystrokeFlags);

}  // namespace keyhook
