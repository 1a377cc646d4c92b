// The HD capture filter, recognised by its class id, and its private
// interface, declared once for the program and the stand-in devices.
//
// Of the private interface only the method in the 18th place of the vtable
// (the 15th after IUnknown's) is called, with three zero arguments, before
// streaming. Every other method takes three 32-bit arguments as well, so a
// stand-in can record a call in the wrong place instead of unbalancing the
// caller's stack.
#pragma once

#include <windows.h>

#include <unknwn.h>

// {44A8B5C7-13B6-4211-BD40-35B629D9E6DF}
inline constexpr CLSID CLSID_HdCaptureSource = {
    0x44a8b5c7, 0x13b6, 0x4211, {0xbd, 0x40, 0x35, 0xb6, 0x29, 0xd9, 0xe6, 0xdf}};

// {60F58A81-A387-4922-AAAC-998BD9FBE1AA}
inline constexpr IID IID_IHdCaptureSourcePrivate = {
    0x60f58a81, 0xa387, 0x4922, {0xaa, 0xac, 0x99, 0x8b, 0xd9, 0xfb, 0xe1, 0xaa}};

MIDL_INTERFACE("60F58A81-A387-4922-AAAC-998BD9FBE1AA")
IHdCaptureSourcePrivate : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Unused04(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused05(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused06(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused07(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused08(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused09(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused11(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused12(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused13(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused14(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused15(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused16(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused17(DWORD, DWORD, DWORD) = 0;
    // 18th place: the set-up call before streaming.
    virtual HRESULT STDMETHODCALLTYPE Prepare(DWORD a, DWORD b, DWORD c) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20(DWORD, DWORD, DWORD) = 0;
};
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IHdCaptureSourcePrivate, 0x60f58a81, 0xa387, 0x4922, 0xaa, 0xac, 0x99, 0x8b, 0xd9, 0xfb, 0xe1, 0xaa)
#endif
