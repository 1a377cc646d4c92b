// globalkeyhook.dll: the system-wide keyboard hook that lets the viewer see
// its global hotkeys, and the release of a held zoom key, while another
// program has the keyboard focus. One state for every process that maps the
// library: the window and message to post to, the installed hook, and two
// tables of keys (command keys reported on press, hold keys reported on
// press and release).
//
// Every export answers 0 for success and -1 for a refusal, which leaves the
// state as it was. Calls from several processes are serialised; one that
// cannot get its turn within 5 seconds (another process stopped inside an
// export) is refused too. The hook itself never waits.
//
// The posted message carries the key's command in wParam and in lParam 0 (a
// command key was pressed), 1 (a hold key was pressed) or 2 (that hold key
// was released).
#pragma once

#include <windows.h>

#ifdef GLOBALKEYHOOK_BUILD
#define GLOBALKEYHOOK_API extern "C"
#else
#define GLOBALKEYHOOK_API extern "C" __declspec(dllimport)
#endif

// -1 when a window or a message is already registered.
GLOBALKEYHOOK_API int fnInitGlobalHook(HWND window, UINT message);
// -1 when nothing is registered or the hook is still installed.
GLOBALKEYHOOK_API int fnUnInitGlobalHook();
// Replaces both tables (at most 100 entries each; more are cut; a null
// array or a count below 1 gives an empty table), in any state. A keystroke
// never sees a table half copied. When the hold key that is down has no
// entry in the new hold table, its release (lParam 2) is posted at once.
GLOBALKEYHOOK_API int fnSetAccelerator(const ACCEL* commandKeys, int commandKeyCount, const ACCEL* holdKeys,
                                       int holdKeyCount);
// -1 without a window and message, or when the hook is installed already.
// A hook the system refuses leaves none installed and still answers 0.
GLOBALKEYHOOK_API int fnHookGlobalHook();
// -1 when no hook is installed.
GLOBALKEYHOOK_API int fnUnHookGlobalHook();
