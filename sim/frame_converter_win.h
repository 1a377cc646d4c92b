// CFrameConverter: the shell the stand-in converters share. One transform
// filter that takes one picture format on its input and writes the same
// picture, of the same size, in another format with a VIDEOINFOHEADER on
// its output: the media-type checks and offers, the buffers, following a
// downstream format change, and the sample checks around the conversion.
// A converter names its formats and converts one frame.
#pragma once

#include "framework/dshow/transform_filter.h"

#include <cstddef>

namespace orvel::sim {

class CFrameConverter : public dshow::CTransformFilter {
public:
    HRESULT CheckInputType(AM_MEDIA_TYPE* mt) final;
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out) final;
    HRESULT GetMediaType(int position, dshow::CMediaType* mt) final;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) final;
    HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt) final;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) final;

protected:
    CFrameConverter(IUnknown* outer, REFCLSID clsid);

    // One output format the converter writes.
    struct OutputFormat {
        GUID subtype;
        WORD bitCount;
        DWORD compression;
    };

    // What one side of the conversion looks like.
    struct Layout {
        LONG width = 0;
        LONG height = 0;        // rows, always positive
        LONG stride = 0;        // bytes per row (of the first plane)
        int bytesPerPixel = 0;  // output only
        bool topDown = true;    // output only: rows run from the top
        GUID subtype{};
    };

    // Bytes per row of `width` pixels of `bitCount` bits, padded to whole
    // 32-bit words as bitmap rows are.
    static LONG RowBytes(LONG width, int bitCount);

    virtual bool AcceptsInput(const GUID& subtype) const = 0;
    // The input's row length and the bytes of a whole input frame.
    virtual LONG InputStride(LONG width) const = 0;
    virtual size_t InputFrameBytes(LONG stride, LONG height) const = 0;
    // The output formats, in the order they are offered.
    virtual const OutputFormat* OutputFormats(int* count) const = 0;
    // Converts one frame of `src` into `dst`; both are checked to fit.
    virtual void Convert(const BYTE* source, const Layout& src, BYTE* target, const Layout& dst) const = 0;

private:
    // The output layout a type describes, or false when it is not one we
    // write for the current input.
    bool OutputLayoutOf(const AM_MEDIA_TYPE& mt, Layout& layout) const;

    Layout input_;
    Layout output_;
};

}  // namespace orvel::sim
