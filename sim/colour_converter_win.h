// CColourConverter: "Orvel Stand-in Colour Converter", the YUV-to-RGB
// converter a Windows system brings along for the classic Video Renderer
// (there a decompressor with the system's YUV codec), which Wine lacks.
//
// One transform filter: packed YUY2 or UYVY video (VIDEOINFOHEADER or
// VIDEOINFOHEADER2) in, bottom-up RGB32 or RGB24 with a VIDEOINFOHEADER
// out, studio-range BT.601. OrvelDemoDevices.dll registers it in the
// DirectShow filters category with normal merit, so intelligent connect
// puts it between a YUV output and an RGB-only renderer. It lives in the
// run and test prefix only; the program never registers it.
#pragma once

#include "sim/frame_converter_win.h"

namespace orvel::sim {

// {C798DBA1-23EA-45AF-8659-B2F0834DF355}
inline constexpr CLSID CLSID_OrvelColourConverter = {
    0xc798dba1, 0x23ea, 0x45af, {0x86, 0x59, 0xb2, 0xf0, 0x83, 0x4d, 0xf3, 0x55}};

inline constexpr wchar_t kColourConverterName[] = L"Orvel Stand-in Colour Converter";

class CColourConverter final : public CFrameConverter {
public:
    // The class factory's creation function: the object's interface `riid`
    // through `ppv` (see dshow::HandOutCreated).
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

private:
    explicit CColourConverter(IUnknown* outer);

    bool AcceptsInput(const GUID& subtype) const override;
    LONG InputStride(LONG width) const override;
    size_t InputFrameBytes(LONG stride, LONG height) const override;
    const OutputFormat* OutputFormats(int* count) const override;
    void Convert(const BYTE* source, const Layout& src, BYTE* target, const Layout& dst) const override;
};

}  // namespace orvel::sim
