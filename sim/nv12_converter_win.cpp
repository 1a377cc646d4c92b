/*
 * Supplies the NV12 to YUY2 case of CFrameConverter: the formats, the input's size rules and the
 * call that unpacks one frame. The base class does the negotiation and the sample checks.
 */
#include "sim/nv12_converter_win.h"

#include "sim/nv12_packing.h"

#include <new>

namespace orvel::sim {

namespace {

constexpr DWORD kFourccYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');

}  // namespace

HRESULT CNv12Converter::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    return dshow::HandOutCreated(new (std::nothrow) CNv12Converter(outer), riid, ppv);
}

CNv12Converter::CNv12Converter(IUnknown* outer) : CFrameConverter(outer, CLSID_OrvelNv12Converter) {}

bool CNv12Converter::AcceptsInput(const GUID& subtype) const
{
    return subtype == MEDIASUBTYPE_NV12;
}

LONG CNv12Converter::InputStride(LONG width) const
{
    // NV12 has one luma byte per pixel and rows are taken as unpadded, so 640 pixels make a stride
    // of 640 bytes.
    return width;
}

size_t CNv12Converter::InputFrameBytes(LONG stride, LONG height) const
{
    return Nv12FrameBytes(stride, height);
}

const CFrameConverter::OutputFormat* CNv12Converter::OutputFormats(int* count) const
{
    // Static because the caller keeps using the pointer after the return; the count below must
    // match the number of entries.
    static const OutputFormat kFormats[] = {{MEDIASUBTYPE_YUY2, 16, kFourccYuy2}};
    *count = 1;
    return kFormats;
}

void CNv12Converter::Convert(const BYTE* source, const Layout& src, BYTE* target, const Layout& dst) const
{
    UnpackNv12AsYuy2(source, src.stride, src.width, src.height, target, dst.stride);
}

}  // namespace orvel::sim
