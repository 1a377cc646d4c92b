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

#include "framework/dshow/transform_filter.h"

#include <cstdint>

namespace orvel::sim {

// {C798DBA1-23EA-45AF-8659-B2F0834DF355}
inline constexpr CLSID CLSID_OrvelColourConverter = {
    0xc798dba1, 0x23ea, 0x45af, {0x86, 0x59, 0xb2, 0xf0, 0x83, 0x4d, 0xf3, 0x55}};

inline constexpr wchar_t kColourConverterName[] = L"Orvel Stand-in Colour Converter";

class CColourConverter final : public dshow::CTransformFilter {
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
    explicit CColourConverter(IUnknown* outer);

    // What one side of the conversion looks like.
    struct Layout {
        LONG width = 0;
        LONG height = 0;        // rows, always positive
        LONG stride = 0;        // bytes per row
        int bytesPerPixel = 0;  // output only: 4 or 3
        bool topDown = true;
        bool uyvy = false;  // input only
    };

    // The output layout a type describes, or false when it is not one we
    // write for the current input.
    bool OutputLayoutOf(const AM_MEDIA_TYPE& mt, Layout& layout) const;

    Layout input_;
    Layout output_;
};

}  // namespace orvel::sim
