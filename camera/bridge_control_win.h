// IBridgeControl: the private control interface of the USB 28xx bridges'
// capture driver, declared once for the program and the stand-in devices.
//
// After IUnknown one method the program never calls, then SetValue and
// GetValue, each with a 32-bit property id and a pointer to the value.
#pragma once

#include <windows.h>

#include <unknwn.h>

// {BE0AB5D2-3B9A-4E42-A05E-4A178B566C7C}
inline constexpr IID IID_IBridgeControl = {
    0xbe0ab5d2, 0x3b9a, 0x4e42, {0xa0, 0x5e, 0x4a, 0x17, 0x8b, 0x56, 0x6c, 0x7c}};

MIDL_INTERFACE("BE0AB5D2-3B9A-4E42-A05E-4A178B566C7C")
IBridgeControl : public IUnknown
{
    // 4th place: never called by the program; it takes the same arguments
    // as its neighbours, so a stand-in can record a stray call.
    virtual HRESULT STDMETHODCALLTYPE Reserved(ULONG propertyId, void* value) = 0;
    // 5th place: hands a value to the driver.
    virtual HRESULT STDMETHODCALLTYPE SetValue(ULONG propertyId, void* value) = 0;
    // 6th place: fetches a value from the driver.
    virtual HRESULT STDMETHODCALLTYPE GetValue(ULONG propertyId, void* value) = 0;
};
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IBridgeControl, 0xbe0ab5d2, 0x3b9a, 0x4e42, 0xa0, 0x5e, 0x4a, 0x17, 0x8b, 0x56, 0x6c, 0x7c)
#endif
