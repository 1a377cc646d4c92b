// CNv12Converter: "Orvel Stand-in NV12 Converter", the decoder a Windows
// system brings along for a camera that delivers planar NV12 to a filter
// that takes only packed YUV 4:2:2 (there a codec of the system's or of
// the camera's driver), which Wine lacks.
//
// One transform filter: NV12 video (VIDEOINFOHEADER or VIDEOINFOHEADER2)
// in, YUY2 of the same size with a VIDEOINFOHEADER out, each chroma row
// serving both of its rows. OrvelDemoDevices.dll registers it in the
// DirectShow filters category with normal merit, so intelligent connect
// puts it between an NV12 output and a YUY2 input. It lives in the run
// and test prefix only; the program never registers it.
#pragma once

#include "sim/frame_converter_win.h"

namespace orvel::sim {

// {447C1D7E-227B-4487-9D95-940B15FF7CFB}
inline constexpr CLSID CLSID_OrvelNv12Converter = {
    0x447c1d7e, 0x227b, 0x4487, {0x9d, 0x95, 0x94, 0x0b, 0x15, 0xff, 0x7c, 0xfb}};

inline constexpr wchar_t kNv12ConverterName[] = L"Orvel Stand-in NV12 Converter";

class CNv12Converter final : public CFrameConverter {
public:
    // The class factory's creation function: the object's interface `riid`
    // through `ppv` (see dshow::HandOutCreated).
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

private:
    explicit CNv12Converter(IUnknown* outer);

    bool AcceptsInput(const GUID& subtype) const override;
    LONG InputStride(LONG width) const override;
    size_t InputFrameBytes(LONG stride, LONG height) const override;
    const OutputFormat* OutputFormats(int* count) const override;
    void Convert(const BYTE* source, const Layout& src, BYTE* target, const Layout& dst) const override;
};

}  // namespace orvel::sim
