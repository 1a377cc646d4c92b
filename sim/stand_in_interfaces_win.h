// The COM classes of the stand-in devices, and the outside interfaces they
// implement.
//
// The interfaces are the program's own declarations (camera/ and video/
// declare each outside interface once); the stand-ins implement exactly
// what the program calls. They are named here in orvel::sim as well, for
// the code and tests of the stand-ins.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "camera/bridge_control_win.h"
#include "video/hd_capture_source_win.h"

namespace orvel::sim {

// {5F659AFB-62CD-48E8-B141-F79D905AD04A}: the demo camera and the Dazzle
// grabber stand-ins (one class; the instance comes from the moniker).
inline constexpr CLSID CLSID_OrvelDemoCamera = {
    0x5f659afb, 0x62cd, 0x48e8, {0xb1, 0x41, 0xf7, 0x9d, 0x90, 0x5a, 0xd0, 0x4a}};

// {3E3CB08A-803F-447A-B977-E0B1459007B4}: the Dazzle grabber's crossbar.
inline constexpr CLSID CLSID_OrvelDemoCrossbar = {
    0x3e3cb08a, 0x803f, 0x447a, {0xb9, 0x77, 0xe0, 0xb1, 0x45, 0x90, 0x07, 0xb4}};

// The HD capture filter's class, which its stand-in registers.
using ::CLSID_HdCaptureSource;

// The capture driver's IBridgeControl (camera/bridge_control_win.h).
using ::IBridgeControl;
using ::IID_IBridgeControl;

// The HD capture filter's private interface (video/hd_capture_source_win.h).
using ::IHdCaptureSourcePrivate;
using ::IID_IHdCaptureSourcePrivate;

}  // namespace orvel::sim
