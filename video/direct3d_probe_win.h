// Whether Direct3D 9 gives this program a device. The accelerated renderers
// (VMR-7 and VMR-9 in every mode) and our own presenter draw through one; on
// a PC without working Direct3D (a remote session, a virtual machine, a
// broken display driver) they still connect, but never show a frame.
#pragma once

#include <windows.h>

// Creates a small windowed HAL device on a hidden window of its own and
// releases it again. S_OK when that worked; otherwise the status of the step
// that failed (D3DERR_NOTAVAILABLE when Direct3D 9 itself is missing). Takes
// tens of milliseconds, so callers ask once and keep the answer.
HRESULT ProbeDirect3DDevice();
