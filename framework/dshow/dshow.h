// The DirectShow headers the base layer and its users need, in one place,
// plus the declarations mingw-w64 10 leaves out.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <strmif.h>
#include <uuids.h>
#include <amvideo.h>
#include <dvdmedia.h>
#include <vfwmsgs.h>
#include <evcode.h>

// mingw-w64 10's strmif.h only forward-declares IAMovieSetup, the
// self-registration interface of a filter; its IID is in libstrmiids.
#if defined(__MINGW64_VERSION_MAJOR) && !defined(__IAMovieSetup_INTERFACE_DEFINED__)
#define __IAMovieSetup_INTERFACE_DEFINED__
EXTERN_C const IID IID_IAMovieSetup;
MIDL_INTERFACE("a3d8cec0-7e5a-11cf-bbc5-00805f6cef20")
IAMovieSetup : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Register() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unregister() = 0;
};
__CRT_UUID_DECL(IAMovieSetup, 0xa3d8cec0, 0x7e5a, 0x11cf, 0xbb, 0xc5, 0x00, 0x80, 0x5f, 0x6c, 0xef, 0x20)
#endif
