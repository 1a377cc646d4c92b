#include "sim/nv12_converter_win.h"

#include "framework/result_macros.h"
#include "sim/nv12_packing.h"

#include <cstdlib>
#include <new>

using orvel::dshow::CMediaType;
using orvel::dshow::DeleteMediaType;
using orvel::dshow::VideoBitmapHeader;

namespace orvel::sim {

namespace {

constexpr DWORD kFourccYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');

LONG Yuy2RowBytes(LONG width)
{
    return width * 2;
}

}  // namespace

HRESULT CNv12Converter::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    return dshow::HandOutCreated(new (std::nothrow) CNv12Converter(outer), riid, ppv);
}

CNv12Converter::CNv12Converter(IUnknown* outer) : CTransformFilter(outer, CLSID_OrvelNv12Converter) {}

HRESULT CNv12Converter::CheckInputType(AM_MEDIA_TYPE* mt)
{
    if (!mt || mt->majortype != MEDIATYPE_Video || mt->subtype != MEDIASUBTYPE_NV12)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
    if (!bmi || bmi->biWidth <= 0 || bmi->biHeight == 0 || (bmi->biWidth & 1) != 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (bmi->biSizeImage != 0 && bmi->biSizeImage < Nv12FrameBytes(bmi->biWidth, std::labs(bmi->biHeight)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

bool CNv12Converter::OutputLayoutOf(const AM_MEDIA_TYPE& mt, Layout& layout) const
{
    if (mt.majortype != MEDIATYPE_Video || mt.subtype != MEDIASUBTYPE_YUY2 || mt.formattype != FORMAT_VideoInfo ||
        !mt.pbFormat || mt.cbFormat < sizeof(VIDEOINFOHEADER))
        return false;
    const BITMAPINFOHEADER& bmi = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (bmi.biCompression != kFourccYuy2 || bmi.biBitCount != 16)
        return false;
    // Wider rows (a surface's pitch) are fine, another picture size is not.
    if (bmi.biWidth < input_.width || std::labs(bmi.biHeight) != input_.height)
        return false;
    layout.width = input_.width;
    layout.height = input_.height;
    layout.stride = Yuy2RowBytes(bmi.biWidth);
    return true;
}

HRESULT CNv12Converter::CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out)
{
    RETURN_HR_IF(E_POINTER, !in || !out);
    if (in->subtype != MEDIASUBTYPE_NV12)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* inBmi = VideoBitmapHeader(*in);
    if (!inBmi || inBmi->biWidth != input_.width || std::labs(inBmi->biHeight) != input_.height)
        return VFW_E_TYPE_NOT_ACCEPTED;
    Layout layout;
    return OutputLayoutOf(*out, layout) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CNv12Converter::GetMediaType(int position, CMediaType* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    RETURN_HR_IF(E_UNEXPECTED, !InputPin()->IsConnected());
    const AM_MEDIA_TYPE& inType = InputPin()->CurrentMediaType();
    REFERENCE_TIME interval = 0;
    if (inType.formattype == FORMAT_VideoInfo)
        interval = reinterpret_cast<const VIDEOINFOHEADER*>(inType.pbFormat)->AvgTimePerFrame;
    else
        interval = reinterpret_cast<const VIDEOINFOHEADER2*>(inType.pbFormat)->AvgTimePerFrame;

    CMediaType offered;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(offered.AllocFormat(sizeof(VIDEOINFOHEADER)));
    RETURN_HR_IF(E_OUTOFMEMORY, !vih);
    offered.majortype = MEDIATYPE_Video;
    offered.subtype = MEDIASUBTYPE_YUY2;
    offered.formattype = FORMAT_VideoInfo;
    offered.bFixedSizeSamples = TRUE;
    offered.bTemporalCompression = FALSE;
    vih->AvgTimePerFrame = interval;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = input_.width;
    vih->bmiHeader.biHeight = input_.height;  // packed YUV rows run top to bottom
    vih->bmiHeader.biPlanes = 1;
    vih->bmiHeader.biBitCount = 16;
    vih->bmiHeader.biCompression = kFourccYuy2;
    vih->bmiHeader.biSizeImage = static_cast<DWORD>(Yuy2RowBytes(input_.width) * input_.height);
    offered.lSampleSize = vih->bmiHeader.biSizeImage;
    *mt = std::move(offered);
    return S_OK;
}

HRESULT CNv12Converter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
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

HRESULT CNv12Converter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (direction == PINDIR_INPUT) {
        const BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
        RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !bmi);
        input_.width = bmi->biWidth;
        input_.height = std::labs(bmi->biHeight);
        input_.stride = bmi->biWidth;
        return S_OK;
    }
    Layout layout;
    RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !OutputLayoutOf(*mt, layout));
    output_ = layout;
    return S_OK;
}

HRESULT CNv12Converter::Transform(IMediaSample* in, IMediaSample* out)
{
    // A downstream filter that moved to longer rows says so with the
    // sample; we follow it when it is still YUY2 of our size.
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
        static_cast<size_t>(in->GetActualDataLength()) < Nv12FrameBytes(src.stride, src.height) ||
        static_cast<int64_t>(out->GetSize()) < static_cast<int64_t>(dst.stride) * dst.height)
        return S_FALSE;
    UnpackNv12AsYuy2(source, src.stride, src.width, src.height, target, dst.stride);
    out->SetActualDataLength(dst.stride * dst.height);
    return S_OK;
}

}  // namespace orvel::sim
