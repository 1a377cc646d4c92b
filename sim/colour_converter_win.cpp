#include "sim/colour_converter_win.h"

#include "framework/result_macros.h"

#include <cstdlib>
#include <cstring>
#include <new>

using orvel::dshow::CMediaType;
using orvel::dshow::DeleteMediaType;
using orvel::dshow::VideoBitmapHeader;

namespace orvel::sim {

namespace {

LONG RowBytes(LONG width, int bitCount)
{
    return ((width * bitCount + 31) / 8) & ~3;
}

bool IsPackedYuv(const GUID& subtype)
{
    return subtype == MEDIASUBTYPE_YUY2 || subtype == MEDIASUBTYPE_UYVY;
}

// Studio-range BT.601 in fixed point (8 fractional bits).
struct ConversionTables {
    int y[256];   // 298 * (Y - 16)
    int rv[256];  // 409 * (V - 128)
    int gu[256];  // -100 * (U - 128)
    int gv[256];  // -208 * (V - 128)
    int bu[256];  // 516 * (U - 128)
    ConversionTables()
    {
        for (int i = 0; i < 256; ++i) {
            y[i] = 298 * (i - 16) + 128;
            rv[i] = 409 * (i - 128);
            gu[i] = -100 * (i - 128);
            gv[i] = -208 * (i - 128);
            bu[i] = 516 * (i - 128);
        }
    }
};

const ConversionTables& Tables()
{
    static const ConversionTables tables;
    return tables;
}

inline BYTE Clamp8(int value)
{
    value >>= 8;
    return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

HRESULT CColourConverter::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    return dshow::HandOutCreated(new (std::nothrow) CColourConverter(outer), riid, ppv);
}

CColourConverter::CColourConverter(IUnknown* outer) : CTransformFilter(outer, CLSID_OrvelColourConverter)
{
    Tables();
}

HRESULT CColourConverter::CheckInputType(AM_MEDIA_TYPE* mt)
{
    if (!mt || mt->majortype != MEDIATYPE_Video || !IsPackedYuv(mt->subtype))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
    if (!bmi || bmi->biWidth <= 0 || bmi->biHeight == 0 || (bmi->biWidth & 1) != 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (bmi->biSizeImage != 0 && static_cast<int64_t>(bmi->biSizeImage) <
                                     static_cast<int64_t>(RowBytes(bmi->biWidth, 16)) * std::labs(bmi->biHeight))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

bool CColourConverter::OutputLayoutOf(const AM_MEDIA_TYPE& mt, Layout& layout) const
{
    if (mt.majortype != MEDIATYPE_Video || mt.formattype != FORMAT_VideoInfo || !mt.pbFormat ||
        mt.cbFormat < sizeof(VIDEOINFOHEADER))
        return false;
    int bitCount = 0;
    if (mt.subtype == MEDIASUBTYPE_RGB32)
        bitCount = 32;
    else if (mt.subtype == MEDIASUBTYPE_RGB24)
        bitCount = 24;
    else
        return false;
    const BITMAPINFOHEADER& bmi = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (bmi.biCompression != BI_RGB || bmi.biBitCount != bitCount)
        return false;
    // A renderer may ask for wider rows (its surface's pitch) but not for
    // another picture size.
    if (bmi.biWidth < input_.width || std::labs(bmi.biHeight) != input_.height)
        return false;
    layout.width = input_.width;
    layout.height = input_.height;
    layout.stride = RowBytes(bmi.biWidth, bitCount);
    layout.bytesPerPixel = bitCount / 8;
    layout.topDown = bmi.biHeight < 0;
    return true;
}

HRESULT CColourConverter::CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out)
{
    RETURN_HR_IF(E_POINTER, !in || !out);
    if (!IsPackedYuv(in->subtype))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* inBmi = VideoBitmapHeader(*in);
    if (!inBmi || inBmi->biWidth != input_.width || std::labs(inBmi->biHeight) != input_.height)
        return VFW_E_TYPE_NOT_ACCEPTED;
    Layout layout;
    return OutputLayoutOf(*out, layout) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CColourConverter::GetMediaType(int position, CMediaType* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (position < 0)
        return E_INVALIDARG;
    if (position > 1)
        return VFW_S_NO_MORE_ITEMS;
    RETURN_HR_IF(E_UNEXPECTED, !InputPin()->IsConnected());
    const AM_MEDIA_TYPE& inType = InputPin()->CurrentMediaType();
    REFERENCE_TIME interval = 0;
    if (inType.formattype == FORMAT_VideoInfo)
        interval = reinterpret_cast<const VIDEOINFOHEADER*>(inType.pbFormat)->AvgTimePerFrame;
    else
        interval = reinterpret_cast<const VIDEOINFOHEADER2*>(inType.pbFormat)->AvgTimePerFrame;

    const int bitCount = position == 0 ? 32 : 24;
    CMediaType offered;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(offered.AllocFormat(sizeof(VIDEOINFOHEADER)));
    RETURN_HR_IF(E_OUTOFMEMORY, !vih);
    offered.majortype = MEDIATYPE_Video;
    offered.subtype = position == 0 ? MEDIASUBTYPE_RGB32 : MEDIASUBTYPE_RGB24;
    offered.formattype = FORMAT_VideoInfo;
    offered.bFixedSizeSamples = TRUE;
    offered.bTemporalCompression = FALSE;
    vih->AvgTimePerFrame = interval;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = input_.width;
    vih->bmiHeader.biHeight = input_.height;  // bottom-up
    vih->bmiHeader.biPlanes = 1;
    vih->bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    vih->bmiHeader.biCompression = BI_RGB;
    vih->bmiHeader.biSizeImage = static_cast<DWORD>(RowBytes(input_.width, bitCount) * input_.height);
    offered.lSampleSize = vih->bmiHeader.biSizeImage;
    *mt = std::move(offered);
    return S_OK;
}

HRESULT CColourConverter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    RETURN_HR_IF(E_POINTER, !allocator || !request);
    const LONG needed = output_.stride * output_.height;
    if (request->cBuffers < 1)
        request->cBuffers = 1;
    if (request->cbAlign < 1)
        request->cbAlign = 1;
    if (request->cbBuffer < needed)
        request->cbBuffer = needed;
    ALLOCATOR_PROPERTIES granted{};
    RETURN_IF_FAILED(allocator->SetProperties(request, &granted));
    return granted.cbBuffer >= needed ? S_OK : E_FAIL;
}

HRESULT CColourConverter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (direction == PINDIR_INPUT) {
        const BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
        RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !bmi);
        input_.width = bmi->biWidth;
        input_.height = std::labs(bmi->biHeight);
        input_.stride = RowBytes(bmi->biWidth, 16);
        input_.uyvy = mt->subtype == MEDIASUBTYPE_UYVY;
        input_.topDown = true;  // packed YUV rows run top to bottom either way
        return S_OK;
    }
    Layout layout;
    RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !OutputLayoutOf(*mt, layout));
    output_ = layout;
    return S_OK;
}

HRESULT CColourConverter::Transform(IMediaSample* in, IMediaSample* out)
{
    // A renderer that moved to another surface format says so with the
    // sample; we follow it when we can write that format.
    AM_MEDIA_TYPE* changed = nullptr;
    if (out->GetMediaType(&changed) == S_OK && changed) {
        Layout layout;
        const bool usable = OutputLayoutOf(*changed, layout);
        if (usable)
            OutputPin()->SetMediaType(changed);
        DeleteMediaType(changed);
        if (!usable)
            return S_FALSE;
    }

    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)) || !source || !target)
        return S_FALSE;
    const Layout src = input_;
    const Layout dst = output_;
    if (src.width <= 0 || src.height <= 0 || dst.height != src.height ||
        static_cast<int64_t>(in->GetActualDataLength()) < static_cast<int64_t>(src.stride) * src.height ||
        static_cast<int64_t>(out->GetSize()) < static_cast<int64_t>(dst.stride) * dst.height)
        return S_FALSE;

    const ConversionTables& t = Tables();
    // Byte offsets of Y0, U, Y1, V in one macropixel.
    const int y0 = src.uyvy ? 1 : 0, u = src.uyvy ? 0 : 1, y1 = src.uyvy ? 3 : 2, v = src.uyvy ? 2 : 3;
    const int bpp = dst.bytesPerPixel;
    for (LONG row = 0; row < src.height; ++row) {
        const BYTE* s = source + static_cast<size_t>(row) * src.stride;
        const LONG outRow = dst.topDown ? row : src.height - 1 - row;
        BYTE* d = target + static_cast<size_t>(outRow) * dst.stride;
        for (LONG x = 0; x < src.width; x += 2, s += 4) {
            const int r = t.rv[s[v]];
            const int g = t.gu[s[u]] + t.gv[s[v]];
            const int b = t.bu[s[u]];
            for (int k = 0; k < 2; ++k) {
                const int luma = t.y[s[k == 0 ? y0 : y1]];
                d[0] = Clamp8(luma + b);
                d[1] = Clamp8(luma + g);
                d[2] = Clamp8(luma + r);
                if (bpp == 4)
                    d[3] = 0;
                d += bpp;
            }
        }
    }
    out->SetActualDataLength(dst.stride * dst.height);
    return S_OK;
}

}  // namespace orvel::sim
