/*
 * Carries a video frame through a filter that changes its pixel format but not its size. Types are
 * settled first: CheckInputType screens the input, SetMediaType stores it in input_, and output
 * types are then offered and judged against that, ending up in output_. DecideBufferSize sizes the
 * buffers from output_, and Transform checks each pair of samples against both layouts before the
 * derived class's Convert runs. The input type therefore has to be set before an output type can
 * be judged.
 */
#include "sim/frame_converter_win.h"

#include "framework/result_macros.h"

#include <cstdlib>

using orvel::dshow::CMediaType;
using orvel::dshow::DeleteMediaType;
using orvel::dshow::VideoBitmapHeader;

namespace orvel::sim {

CFrameConverter::CFrameConverter(IUnknown* outer, REFCLSID clsid) : CTransformFilter(outer, clsid) {}

LONG CFrameConverter::RowBytes(LONG width, int bitCount)
{
    // Rounds up to whole 32-bit words: 6 pixels of 24 bits are 18 bytes, and (144 + 31) / 8 = 21
    // with the low two bits cleared gives 20.
    return ((width * bitCount + 31) / 8) & ~3;
}

HRESULT CFrameConverter::CheckInputType(AM_MEDIA_TYPE* mt)
{
    if (!mt || mt->majortype != MEDIATYPE_Video || !AcceptsInput(mt->subtype))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
    // A negative height is allowed, as the sign only tells the row order. Odd widths are refused;
    // formats such as NV12 and YUY2 share colour between two neighbouring pixels.
    if (!bmi || bmi->biWidth <= 0 || bmi->biHeight == 0 || (bmi->biWidth & 1) != 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // An image size of 0 means it was left unstated and passes; a stated size must hold a whole
    // frame.
    if (bmi->biSizeImage != 0 &&
        bmi->biSizeImage < InputFrameBytes(InputStride(bmi->biWidth), std::labs(bmi->biHeight)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

bool CFrameConverter::OutputLayoutOf(const AM_MEDIA_TYPE& mt, Layout& layout) const
{
    if (mt.majortype != MEDIATYPE_Video || mt.formattype != FORMAT_VideoInfo || !mt.pbFormat ||
        mt.cbFormat < sizeof(VIDEOINFOHEADER))
        return false;
    const BITMAPINFOHEADER& bmi = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    int count = 0;
    const OutputFormat* formats = OutputFormats(&count);
    const OutputFormat* format = nullptr;
    // Subtype, compression and bit count must agree together, so a type whose header contradicts
    // its subtype finds no match.
    for (int i = 0; i < count && !format; ++i)
        if (formats[i].subtype == mt.subtype && formats[i].compression == bmi.biCompression &&
            formats[i].bitCount == bmi.biBitCount)
            format = &formats[i];
    if (!format)
        return false;
    // Wider rows (a surface's pitch) are fine, another picture size is not.
    if (bmi.biWidth < input_.width || std::labs(bmi.biHeight) != input_.height)
        return false;
    // The picture keeps the input's width while the stride comes from the type's. With a 640-pixel
    // input and a YUY2 type 704 wide, the width stays 640 and the stride is 1408 bytes.
    layout.width = input_.width;
    layout.height = input_.height;
    layout.stride = RowBytes(bmi.biWidth, format->bitCount);
    layout.bytesPerPixel = format->bitCount / 8;
    layout.topDown = bmi.biHeight < 0;
    layout.subtype = mt.subtype;
    return true;
}

HRESULT CFrameConverter::CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out)
{
    RETURN_HR_IF(E_POINTER, !in || !out);
    if (!AcceptsInput(in->subtype))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* inBmi = VideoBitmapHeader(*in);
    // The input must match the stored size, because OutputLayoutOf compares the output with input_
    // and not with this argument.
    if (!inBmi || inBmi->biWidth != input_.width || std::labs(inBmi->biHeight) != input_.height)
        return VFW_E_TYPE_NOT_ACCEPTED;
    Layout layout;
    return OutputLayoutOf(*out, layout) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFrameConverter::GetMediaType(int position, CMediaType* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (position < 0)
        return E_INVALIDARG;
    int count = 0;
    const OutputFormat* formats = OutputFormats(&count);
    // The position is checked before the connection, so a position past the end gives this success
    // code even when the input is unconnected.
    if (position >= count)
        return VFW_S_NO_MORE_ITEMS;
    RETURN_HR_IF(E_UNEXPECTED, !InputPin()->IsConnected());
    const AM_MEDIA_TYPE& inType = InputPin()->CurrentMediaType();
    REFERENCE_TIME interval = 0;
    // The other branch takes the format for a VIDEOINFOHEADER2, so CheckInputType must let no
    // third format type through.
    if (inType.formattype == FORMAT_VideoInfo)
        interval = reinterpret_cast<const VIDEOINFOHEADER*>(inType.pbFormat)->AvgTimePerFrame;
    else
        interval = reinterpret_cast<const VIDEOINFOHEADER2*>(inType.pbFormat)->AvgTimePerFrame;

    const OutputFormat& format = formats[position];
    // Built in a local and moved out last, so a failed allocation leaves the caller's type as it
    // was.
    CMediaType offered;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(offered.AllocFormat(sizeof(VIDEOINFOHEADER)));
    RETURN_HR_IF(E_OUTOFMEMORY, !vih);
    offered.majortype = MEDIATYPE_Video;
    offered.subtype = format.subtype;
    offered.formattype = FORMAT_VideoInfo;
    offered.bFixedSizeSamples = TRUE;
    offered.bTemporalCompression = FALSE;
    vih->AvgTimePerFrame = interval;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = input_.width;
    // Bottom-up for RGB; packed YUV rows run top to bottom either way.
    vih->bmiHeader.biHeight = input_.height;
    vih->bmiHeader.biPlanes = 1;
    vih->bmiHeader.biBitCount = format.bitCount;
    vih->bmiHeader.biCompression = format.compression;
    // The padded rows count: 640 x 480 in YUY2 gives 1280 * 480 = 614400 bytes.
    vih->bmiHeader.biSizeImage = static_cast<DWORD>(RowBytes(input_.width, format.bitCount) * input_.height);
    offered.lSampleSize = vih->bmiHeader.biSizeImage;
    *mt = std::move(offered);
    return S_OK;
}

HRESULT CFrameConverter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    RETURN_HR_IF(E_POINTER, !allocator || !request);
    // Uses the negotiated stride, which can be longer than the picture's own rows, so the output
    // type has to be set by now.
    const LONG needed = output_.stride * output_.height;
    if (request->cBuffers < 1)
        request->cBuffers = 1;
    if (request->cbAlign < 1)
        request->cbAlign = 1;
    // Requests are only raised, so a larger wish from downstream stands.
    if (request->cbBuffer < needed)
        request->cbBuffer = needed;
    ALLOCATOR_PROPERTIES granted{};
    RETURN_IF_FAILED(allocator->SetProperties(request, &granted));
    // An allocator may succeed and still grant less than was asked, so the granted size decides.
    return granted.cbBuffer >= needed ? S_OK : E_FAIL;
}

HRESULT CFrameConverter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (direction == PINDIR_INPUT) {
        const BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
        RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !bmi);
        input_.width = bmi->biWidth;
        input_.height = std::labs(bmi->biHeight);
        input_.stride = InputStride(bmi->biWidth);
        input_.subtype = mt->subtype;
        return S_OK;
    }
    // Filled apart from output_, so a refused type leaves the current layout in force.
    Layout layout;
    RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !OutputLayoutOf(*mt, layout));
    output_ = layout;
    return S_OK;
}

HRESULT CFrameConverter::Transform(IMediaSample* in, IMediaSample* out)
{
    // A downstream filter that moved to another surface format or longer
    // rows says so with the sample; we follow it when we can write that.
    AM_MEDIA_TYPE* changed = nullptr;
    if (out->GetMediaType(&changed) == S_OK && changed) {
        Layout layout;
        const bool usable = OutputLayoutOf(*changed, layout);
        // The conversion below reads output_, so this call has to lead back to SetMediaType above
        // for the new stride to take effect.
        if (usable)
            OutputPin()->SetMediaType(changed);
        // The sample handed over its own copy of the type, which is freed here whether or not it
        // was usable.
        DeleteMediaType(changed);
        if (!usable)
            return S_FALSE;
    }

    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)) || !source || !target)
        return S_FALSE;
    // Taken after a possible format change, so the checks and the conversion see the same layouts.
    const Layout src = input_;
    const Layout dst = output_;
    // Short samples are refused before Convert touches them, since it does no checks of its own.
    // The output size is multiplied in 64 bits so that it cannot overflow.
    if (src.width <= 0 || src.height <= 0 || dst.height != src.height ||
        static_cast<size_t>(in->GetActualDataLength()) < InputFrameBytes(src.stride, src.height) ||
        static_cast<int64_t>(out->GetSize()) < static_cast<int64_t>(dst.stride) * dst.height)
        return S_FALSE;
    Convert(source, src, target, dst);
    out->SetActualDataLength(dst.stride * dst.height);
    return S_OK;
}

}  // namespace orvel::sim
