// zoomtext-stand-in.exe: stands in for a running ZoomText, so that the
// program's ZoomText client can be tested without it.
//
// Command line (all optional; numbers in hex where marked):
//   --version HEX          the version word its main window answers to
//                          "WM_GETVER_ZXP" and its library's running check
//                          gives (default 09040000, 9.04)
//   --software-version T   "Software Version" of its installation (default
//                          from the word: "9.04")
//   --generation 9|8       creates "zxMutex9" with window "Zt9MainWindow"
//                          (default) or "zxMutex8" with "ZT8MainWindow"
//   --no-main-window       no main window (the mutex alone)
//   --never-answer         the main window takes "WM_GETVER_ZXP" and does
//                          not answer for a minute (a hung ZoomText)
//   --no-installation      no registry entries and no program directory
//   --trailing-backslash   "Program Directory" ends with a backslash
//   --no-library           the program directory lacks zxcmdset.dll
//   --incomplete-library   zxcmdset.dll lacks "_ZoomTextVersionRunning@0"
//   --directory PATH       the program directory (default: the folder
//                          "zoomtext-stand-in" beside the executable)
//   --not-magnifying       the state query (214) answers 0
//   --no-camera-feature    the camera feature query (1030) answers 0
//   --result N             written into every result field (decimal)
//   --leave-result         writes no result field
//   --return N             the library's return value for every command
//                          but the state query (decimal)
//   --answer-api N         --result, --leave-result and --return apply to
//                          API number N only (decimal); the others succeed
//   --area L,T,R,B         the camera area of every split answer
//   --gap N                the gap of every split answer (default 12)
//
// At start it forgets its records and the installations in the registry,
// writes its configuration and installation (program directory with
// zt.exe and the command library, "LastRun", the version key
// "<major>.<minor / 10>" with "Software Version" and "Program Directory"),
// creates the mutex and the main window, and last a message-only control
// window of class kZoomTextStandInControlClass: once that exists it is
// ready. WM_CLOSE to the control window ends it with 0; an unknown option
// ends it at once with 2, a failed set-up with 3. What it and the library
// record: sim/zoomtext_stand_in_records.h.
#pragma once

#include <windows.h>

namespace orvel::sim {

constexpr wchar_t kZoomTextStandInFile[] = L"zoomtext-stand-in.exe";
constexpr wchar_t kZoomTextStandInControlClass[] = L"OrvelZoomTextStandInControl";
// The command libraries beside the stand-in, copied as zxcmdset.dll.
constexpr wchar_t kZxCmdSetStandInFile[] = L"zxcmdset-stand-in.dll";
constexpr wchar_t kZxCmdSetIncompleteStandInFile[] = L"zxcmdset-incomplete-stand-in.dll";
constexpr wchar_t kZoomTextStandInDirectory[] = L"zoomtext-stand-in";

constexpr int kZoomTextStandInBadCommandLine = 2;
constexpr int kZoomTextStandInSetUpFailed = 3;

}  // namespace orvel::sim
