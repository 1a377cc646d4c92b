// The COM classes and private interfaces of the stand-in devices.
//
// IBridgeControl is the USB 28xx capture driver's private control
// interface: after IUnknown one method nobody calls, then SetValue and
// GetValue, each with a 32-bit property id and a pointer to the value.
//
// IHdCaptureSourcePrivate is the HD capture filter's private interface, of
// which only the method in the 18th place of the vtable (the 15th after
// IUnknown) is ever called, with three zero arguments. Every other method
// takes three 32-bit arguments as well, so a caller that picks the wrong
// place is recorded instead of unbalancing its stack.
#pragma once

#include <windows.h>
#include <unknwn.h>

// In a namespace of their own: the program declares the outside
// interfaces for itself, and a test may include both.
namespace orvel::sim {

// {5F659AFB-62CD-48E8-B141-F79D905AD04A}: the demo camera and the Dazzle
// grabber stand-ins (one class; the instance comes from the moniker).
inline constexpr CLSID CLSID_OrvelDemoCamera = {
    0x5f659afb, 0x62cd, 0x48e8, {0xb1, 0x41, 0xf7, 0x9d, 0x90, 0x5a, 0xd0, 0x4a}};

// {44A8B5C7-13B6-4211-BD40-35B629D9E6DF}: the HD capture filter's class.
inline constexpr CLSID CLSID_HdCaptureSource = {
    0x44a8b5c7, 0x13b6, 0x4211, {0xbd, 0x40, 0x35, 0xb6, 0x29, 0xd9, 0xe6, 0xdf}};

// {3E3CB08A-803F-447A-B977-E0B1459007B4}: the Dazzle grabber's crossbar.
inline constexpr CLSID CLSID_OrvelDemoCrossbar = {
    0x3e3cb08a, 0x803f, 0x447a, {0xb9, 0x77, 0xe0, 0xb1, 0x45, 0x90, 0x07, 0xb4}};

inline constexpr IID IID_IBridgeControl = {
    0xbe0ab5d2, 0x3b9a, 0x4e42, {0xa0, 0x5e, 0x4a, 0x17, 0x8b, 0x56, 0x6c, 0x7c}};

inline constexpr IID IID_IHdCaptureSourcePrivate = {
    0x60f58a81, 0xa387, 0x4922, {0xaa, 0xac, 0x99, 0x8b, 0xd9, 0xfb, 0xe1, 0xaa}};

MIDL_INTERFACE("BE0AB5D2-3B9A-4E42-A05E-4A178B566C7C")
IBridgeControl : public IUnknown {
    // 4th place: never called by the program.
    virtual HRESULT STDMETHODCALLTYPE Reserved(ULONG propertyId, void* data) = 0;
    // 5th place.
    virtual HRESULT STDMETHODCALLTYPE SetValue(ULONG propertyId, void* data) = 0;
    // 6th place.
    virtual HRESULT STDMETHODCALLTYPE GetValue(ULONG propertyId, void* data) = 0;
};

MIDL_INTERFACE("60F58A81-A387-4922-AAAC-998BD9FBE1AA")
IHdCaptureSourcePrivate : public IUnknown {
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
    // 18th place: the one the program calls before streaming.
    virtual HRESULT STDMETHODCALLTYPE Prepare(DWORD a, DWORD b, DWORD c) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19(DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20(DWORD, DWORD, DWORD) = 0;
};

}  // namespace orvel::sim

#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(orvel::sim::IBridgeControl, 0xbe0ab5d2, 0x3b9a, 0x4e42, 0xa0, 0x5e, 0x4a, 0x17, 0x8b, 0x56, 0x6c, 0x7c)
__CRT_UUID_DECL(orvel::sim::IHdCaptureSourcePrivate, 0x60f58a81, 0xa387, 0x4922, 0xaa, 0xac, 0x99, 0x8b, 0xd9, 0xfb, 0xe1, 0xaa)
#endif
