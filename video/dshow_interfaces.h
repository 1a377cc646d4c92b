// DirectShow headers of the program, with the interface ids that the
// mingw-w64 headers of this toolchain lack.
#pragma once

#include <windows.h>

// Direct3D before the VMR-9 header, which uses its types.
#include <d3d9.h>
#include <dshow.h>
#include <vmr9.h>

#if defined(__MINGW64_VERSION_MAJOR) && __MINGW64_VERSION_MAJOR <= 10
// control.h of mingw-w64 10 declares these interfaces without their ids.
__CRT_UUID_DECL(IVideoWindow, 0x56a868b4, 0x0ad4, 0x11ce, 0xb0, 0x3a, 0x00, 0x20, 0xaf, 0x0b, 0xa7, 0x70)
__CRT_UUID_DECL(IBasicVideo, 0x56a868b5, 0x0ad4, 0x11ce, 0xb0, 0x3a, 0x00, 0x20, 0xaf, 0x0b, 0xa7, 0x70)
__CRT_UUID_DECL(IMediaEvent, 0x56a868b6, 0x0ad4, 0x11ce, 0xb0, 0x3a, 0x00, 0x20, 0xaf, 0x0b, 0xa7, 0x70)
__CRT_UUID_DECL(IMediaEventEx, 0x56a868c0, 0x0ad4, 0x11ce, 0xb0, 0x3a, 0x00, 0x20, 0xaf, 0x0b, 0xa7, 0x70)
__CRT_UUID_DECL(IDirectDrawVideo, 0x36d39eb0, 0xdd75, 0x11ce, 0xbf, 0x0e, 0x00, 0xaa, 0x00, 0x55, 0x59, 0x5a)
#endif

// The HD capture filter, recognised by its class id.
// {44A8B5C7-13B6-4211-BD40-35B629D9E6DF}
inline constexpr CLSID CLSID_HdCaptureSource = {
    0x44a8b5c7, 0x13b6, 0x4211, {0xbd, 0x40, 0x35, 0xb6, 0x29, 0xd9, 0xe6, 0xdf}};

// The HD capture filter's private interface. Only the method in the 18th
// place (the 15th after IUnknown's) is called, with three zero arguments.
// {60F58A81-A387-4922-AAAC-998BD9FBE1AA}
inline constexpr IID IID_IHdCaptureSourcePrivate = {
    0x60f58a81, 0xa387, 0x4922, {0xaa, 0xac, 0x99, 0x8b, 0xd9, 0xfb, 0xe1, 0xaa}};

// Frees a media type received from a filter, with its format block.
void DeleteMediaType(AM_MEDIA_TYPE* type);
