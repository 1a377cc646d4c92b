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

#include "framework/dshow/transform_filter.h"

namespace orvel::sim {

// {447C1D7E-227B-4487-9D95-940B15FF7CFB}
inline constexpr CLSID CLSID_OrvelNv12Converter = {
    0x447c1d7e, 0x227b, 0x4487, {0x9d, 0x95, 0x94, 0x0b, 0x15, 0xff, 0x7c, 0xfb}};

inline constexpr wchar_t kNv12ConverterName[] = L"Orvel Stand-in NV12 Converter";

class CNv12Converter final : public dshow::CTransformFilter {
public:
    // The class factory's creation function: the object's interface `riid`
    // through `ppv` (see dshow::HandOutCreated).
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

    HRESULT CheckInputType(AM_MEDIA_TYPE* mt) override;
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out) override;
    HRESULT GetMediaType(int position, dshow::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

private:
    explicit CNv12Converter(IUnknown* outer);

    // One side of the conversion: the picture's size and the row length.
    struct Layout {
        LONG width = 0;
        LONG height = 0;  // rows, always positive
        LONG stride = 0;  // bytes per row (of the Y plane, for NV12)
    };

    // The output layout a type describes, or false when it is not YUY2 of
    // the current input's size.
    bool OutputLayoutOf(const AM_MEDIA_TYPE& mt, Layout& layout) const;

    Layout input_;
    Layout output_;
};

}  // namespace orvel::sim
