// vantor-stand-in.exe: stands in for a running magnifier of the Vantor
// family, the peer of cctvbridge.dll, so that the bridge (and later the
// program's split screen) can be tested without the magnifier.
//
// Command line (all optional):
//   --class NAME        class of its control window; default
//                       VANTORCTRLWINDOW (the magnifiers use
//                       VANTORCTRLWINDOW, VPLUSCTRLWINDOW, QSARCTRLWINDOW,
//                       QSAR_SCTRLWINDOW, VANTOR_SCTRLWINDOW and
//                       VPLUS_SCTRLWINDOW)
//   --records NAME      name of its records; default: the class
//   --no-camera-thread  answers 0 to 1050: no thread handles the camera
//   --never-signal      never signals the event, so every wait of the
//                       bridge runs out
//   --hang-on-ask       answers 1050 only after 10 seconds, as a hung
//                       magnifier would
//
// It starts a control thread, then creates a hidden top-level control
// window of that class: once the window can be found, the thread takes
// messages. An unknown option ends it at once with exit code 2; a failed
// set-up with 3; WM_CLOSE to the control window ends it with 0.
//
// Control window:
//   1050                answer: the control thread's id (0 with
//                       --no-camera-thread)
//   kNotifyProgram      wParam: the lParam to notify with (0 or 1),
//                       lParam: the program's window. Reads the value
//                       named after that window ("%08x") in
//                       SOFTWARE\Heron\Kestrel\zuru_notify, under
//                       HKEY_CURRENT_USER or else HKEY_LOCAL_MACHINE
//                       (8 bytes: window, message id), and posts the
//                       message id with wParam 0 and that lParam to the
//                       window the value names. Answer: 1 when posted,
//                       0 when there is no such value or the post failed.
// Control thread: every message from WM_USER on is recorded. After each
// request the bridge waits for, the camera rectangle (1052) and its
// clearing (1053), it signals the auto-reset event
// "RIZI_vidodaz_urodiruru" (opened when first needed: the bridge creates
// it). The options (1051) always come just before a rectangle and get no
// signal of their own, which the bridge would take for the rectangle's.
//
// Records (sim/vantor_stand_in_records.h for the lines): the messages
// (1050 included) and the notifications it posted, under
// HKEY_CURRENT_USER\Software\Orvel\Magnifier Stand-in\Records\<name>
// (sim/vantor_stand_in_registry_win.h).
#pragma once

#include <windows.h>

namespace orvel::sim {

constexpr wchar_t kVantorStandInFile[] = L"vantor-stand-in.exe";
constexpr wchar_t kVantorStandInDefaultClass[] = L"VANTORCTRLWINDOW";

// Sent to the control window: notify the program (see above).
constexpr UINT kNotifyProgram = WM_APP + 1;

constexpr int kVantorStandInBadCommandLine = 2;
constexpr int kVantorStandInSetUpFailed = 3;

}  // namespace orvel::sim
