#include "filter/video_filter_win.h"

#include "filter/turned_format.h"
#include "framework/result_macros.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <utility>

using orvel::dshow::CAutoLock;
using orvel::dshow::CMediaType;
using orvel::dshow::DeleteMediaType;
using orvel::dshow::VideoBitmapHeader;

static_assert(sizeof(VIDEOINFOHEADER) == 88);
static_assert(sizeof(VIDEOINFOHEADER2) == 112);

namespace {

//---------------------------------------------------------------------------
// Media types

struct PackedFormat {
    const GUID* subtype;
    PixelFormat format;
};

// UYVY is tried first.
constexpr PackedFormat kPackedFormats[] = {
    {&MEDIASUBTYPE_UYVY, PixelFormat::UYVY},
    {&MEDIASUBTYPE_YUY2, PixelFormat::YUY2},
};

// The test both pins use: packed YUY2 or UYVY video with a video-info block
// of full length and an image size that holds the frame. It completes the
// type's bit count and compression.
HRESULT CheckVideoType(AM_MEDIA_TYPE* mt)
{
    if (!mt || mt->majortype != MEDIATYPE_Video)
        return VFW_E_TYPE_NOT_ACCEPTED;
    for (const PackedFormat& packed : kPackedFormats) {
        if (mt->subtype != *packed.subtype)
            continue;
        BITMAPINFOHEADER* bmi = VideoBitmapHeader(*mt);
        if (!bmi)
            return VFW_E_TYPE_NOT_ACCEPTED;
        bmi->biBitCount = 16;
        bmi->biCompression = static_cast<DWORD>(packed.format);
        if (bmi->biWidth <= 0)
            return VFW_E_TYPE_NOT_ACCEPTED;
        const int64_t rowBytes = ((static_cast<int64_t>(bmi->biWidth) * 16 + 31) / 8) & ~int64_t{3};
        const int64_t rows = std::llabs(static_cast<int64_t>(bmi->biHeight));
        const uint64_t required = static_cast<uint64_t>(rowBytes * rows);
        return static_cast<uint64_t>(bmi->biSizeImage) >= required ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    return VFW_E_TYPE_NOT_ACCEPTED;
}

// The fields of either video-info header that a VIDEOINFOHEADER has. An
// input in VIDEOINFOHEADER2 is read as such (its own bitmap header and
// rectangles), not reinterpreted.
bool ReadAsVideoInfo(const AM_MEDIA_TYPE& mt, VIDEOINFOHEADER& vih)
{
    if (!mt.pbFormat)
        return false;
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        std::memcpy(&vih, mt.pbFormat, sizeof(VIDEOINFOHEADER));
        return true;
    }
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        VIDEOINFOHEADER2 v2;
        std::memcpy(&v2, mt.pbFormat, sizeof(v2));
        vih = VIDEOINFOHEADER{};
        vih.rcSource = v2.rcSource;
        vih.rcTarget = v2.rcTarget;
        vih.dwBitRate = v2.dwBitRate;
        vih.dwBitErrorRate = v2.dwBitErrorRate;
        vih.AvgTimePerFrame = v2.AvgTimePerFrame;
        vih.bmiHeader = v2.bmiHeader;
        return true;
    }
    return false;
}

TargetRect ToTargetRect(const RECT& r)
{
    TargetRect rect;
    rect.left = r.left;
    rect.top = r.top;
    rect.right = r.right;
    rect.bottom = r.bottom;
    return rect;
}

RECT ToRect(const TargetRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

FrameGeometry GeometryOf(const BITMAPINFOHEADER& bmi, const RECT& target)
{
    BitmapFormat bitmap;
    bitmap.bitCount = bmi.biBitCount;
    bitmap.width = bmi.biWidth;
    bitmap.height = bmi.biHeight;
    return ComputeFrameGeometry(bitmap, ToTargetRect(target));
}

// The geometry a video-info type gives its frames, as SetMediaType takes
// it; false for a type that is neither header.
bool GeometryOfType(const AM_MEDIA_TYPE& mt, FrameGeometry& geometry)
{
    VIDEOINFOHEADER vih;
    if (!ReadAsVideoInfo(mt, vih))
        return false;
    geometry = GeometryOf(vih.bmiHeader, vih.rcTarget);
    return true;
}

// True when every byte the transform may touch for `g` lies inside a
// buffer of `size` bytes. A geometry from a format that lies about its
// buffer fails here, and its frame is skipped.
bool GeometryFits(const FrameGeometry& g, long size)
{
    if (g.width < 0 || g.height < 0 || g.stride < 0 || g.start < 0 || size < 0)
        return false;
    if (g.width == 0 || g.height == 0)
        return true;
    const int64_t end = static_cast<int64_t>(g.start) + static_cast<int64_t>(g.height - 1) * g.stride +
                        static_cast<int64_t>(g.width) * 2;
    return end <= size;
}

void PutLe32(BYTE* p, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

int32_t GetLe32(const BYTE* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The persistent settings after the version word.
constexpr int kPersistBytes = 35;

}  // namespace

//===========================================================================
// Creation and identity

HRESULT COrvelVideoFilter::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    auto* filter = new (std::nothrow) COrvelVideoFilter(outer);
    if (filter && !filter->tables_) {
        // Without its level tables the filter cannot run: the creator's
        // reference goes, and with it the object.
        filter->NonDelegatingRelease();
        filter = nullptr;
    }
    return orvel::dshow::HandOutCreated(filter, riid, ppv);
}

COrvelVideoFilter::COrvelVideoFilter(IUnknown* outer)
    : WithInterfaces(outer, CLSID_OrvelVideoFilter), tables_(new (std::nothrow) LevelTables)
{
    // No frame can run yet, so the first tables are built in place.
    if (tables_)
        BuildLevelTables(settings_, *tables_);
}

COrvelVideoFilter::~COrvelVideoFilter() = default;

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::GetClassID(CLSID* clsid)
{
    RETURN_HR_IF(E_POINTER, !clsid);
    *clsid = CLSID_OrvelVideoFilter;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::Register()
{
    return UpdateOrvelVideoFilterRegistration(true);
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::Unregister()
{
    return UpdateOrvelVideoFilterRegistration(false);
}

//===========================================================================
// Media types

HRESULT COrvelVideoFilter::CheckInputType(AM_MEDIA_TYPE* mt)
{
    return CheckVideoType(mt) == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT COrvelVideoFilter::CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out)
{
    RETURN_HR_IF(E_POINTER, !in || !out);
    if (in->subtype != out->subtype)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (CheckVideoType(out) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Every check of a new type at either end comes here: a connection, a
    // QueryAccept and a format change that comes with a sample. The output
    // frame must hold the whole turned input frame, or every frame would
    // lose part of its picture; a type refused here never reaches
    // SetMediaType, so the frames go on in the formats in force.
    FrameGeometry inGeometry;
    FrameGeometry outGeometry;
    if (!GeometryOfType(*in, inGeometry) || !GeometryOfType(*out, outGeometry) ||
        !HoldsTurnedFrame(inGeometry, outGeometry, settings_.rotation))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT COrvelVideoFilter::GetMediaType(int position, CMediaType* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (position < 0)
        return E_INVALIDARG;
    if (position > 1)
        return VFW_S_NO_MORE_ITEMS;
    const orvel::dshow::CTransformInputPin* input = InputPin();
    if (!input->IsConnected())
        return E_UNEXPECTED;

    // Subtype and sample size stay those of the input; the bitmap and the
    // rectangles turn with the picture.
    CMediaType offered;
    RETURN_IF_FAILED(offered.CopyFrom(input->CurrentMediaType()));
    const bool turned = IsQuarterTurn(settings_.rotation);
    PicturePlacement placement;
    placement.width = inputFormat_.bmiHeader.biWidth;
    placement.height = inputFormat_.bmiHeader.biHeight;
    placement.source = ToTargetRect(inputFormat_.rcSource);
    placement.target = ToTargetRect(inputFormat_.rcTarget);
    placement = OfferedPlacement(placement, settings_.rotation);
    BITMAPINFOHEADER bmi = inputFormat_.bmiHeader;
    bmi.biWidth = placement.width;
    bmi.biHeight = placement.height;
    const RECT source = ToRect(placement.source);
    const RECT target = ToRect(placement.target);

    if (position == 0) {
        auto* v2 = reinterpret_cast<VIDEOINFOHEADER2*>(offered.AllocFormat(sizeof(VIDEOINFOHEADER2)));
        RETURN_HR_IF(E_OUTOFMEMORY, !v2);
        offered.formattype = FORMAT_VideoInfo2;
        v2->rcSource = source;
        v2->rcTarget = target;
        v2->dwBitRate = inputFormat_.dwBitRate;
        v2->dwBitErrorRate = inputFormat_.dwBitErrorRate;
        v2->AvgTimePerFrame = inputFormat_.AvgTimePerFrame;
        v2->dwInterlaceFlags = settings_.interlaced ? AMINTERLACE_IsInterlaced : 0;
        v2->dwCopyProtectFlags = 0;
        v2->dwPictAspectRatioX = turned ? 3 : 4;
        v2->dwPictAspectRatioY = turned ? 4 : 3;
        v2->dwControlFlags = 0;
        v2->dwReserved2 = 0;
        v2->bmiHeader = bmi;
    } else {
        auto* v1 = reinterpret_cast<VIDEOINFOHEADER*>(offered.AllocFormat(sizeof(VIDEOINFOHEADER)));
        RETURN_HR_IF(E_OUTOFMEMORY, !v1);
        offered.formattype = FORMAT_VideoInfo;
        *v1 = inputFormat_;
        v1->rcSource = source;
        v1->rcTarget = target;
        v1->bmiHeader = bmi;
    }
    *mt = std::move(offered);
    return S_OK;
}

HRESULT COrvelVideoFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    RETURN_HR_IF(E_POINTER, !allocator || !request);
    orvel::dshow::CTransformInputPin* input = InputPin();
    RETURN_HR_IF(E_UNEXPECTED, !input->IsConnected());

    Microsoft::WRL::ComPtr<IMemAllocator> inputAllocator;
    RETURN_IF_FAILED(input->GetAllocator(&inputAllocator));
    ALLOCATOR_PROPERTIES inputProps{};
    RETURN_IF_FAILED(inputAllocator->GetProperties(&inputProps));

    if (request->cbAlign == 0)
        request->cbAlign = 1;
    if (request->cbBuffer == 0)
        request->cBuffers = 1;
    // An allocator without buffers would never hand one out.
    if (request->cBuffers < 1)
        request->cBuffers = 1;
    if (request->cbBuffer < inputProps.cbBuffer)
        request->cbBuffer = inputProps.cbBuffer;

    ALLOCATOR_PROPERTIES granted{};
    RETURN_IF_FAILED(allocator->SetProperties(request, &granted));
    return granted.cbBuffer >= inputProps.cbBuffer ? S_OK : E_FAIL;
}

HRESULT COrvelVideoFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (direction == PINDIR_INPUT) {
        VIDEOINFOHEADER vih;
        RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !ReadAsVideoInfo(*mt, vih));
        inputFormat_ = vih;
        inputGeometry_ = GeometryOf(vih.bmiHeader, vih.rcTarget);
        DebugLine(L"Input Video W = %d, H = %d, stride = %d\r\n", inputGeometry_);
        return S_OK;
    }

    // The geometry is read as CheckTransform reads it, so a type that passed
    // the check is taken whole; it is worked out before any member changes,
    // so a type refused here leaves the format in force as it was.
    FrameGeometry geometry;
    RETURN_HR_IF(VFW_E_TYPE_NOT_ACCEPTED, !GeometryOfType(*mt, geometry));
    if (mt->formattype == FORMAT_VideoInfo) {
        std::memcpy(&outputFormat_, mt->pbFormat, sizeof(VIDEOINFOHEADER));
        outputIsVideoInfo2_ = 0;
        outputSampleSize_ = static_cast<LONG>(outputFormat_.bmiHeader.biSizeImage);
        outputGeometry_ = geometry;
        DebugLine(L"Output Video type 1, W = %d, H = %d, stride = %d\r\n", outputGeometry_);
    } else {
        std::memcpy(&outputFormat2_, mt->pbFormat, sizeof(VIDEOINFOHEADER2));
        outputIsVideoInfo2_ = 1;
        outputSampleSize_ = static_cast<LONG>(outputFormat2_.bmiHeader.biSizeImage);
        outputGeometry_ = geometry;
        DebugLine(L"Output Video type 2, W = %d, H = %d, stride = %d\r\n", outputGeometry_);
    }
    return S_OK;
}

void COrvelVideoFilter::DebugLine(const wchar_t* format, const FrameGeometry& g) const
{
    if (!settings_.debugOutput)
        return;
    wchar_t line[1024];
    _snwprintf(line, ARRAYSIZE(line) - 1, format, g.width, g.height, g.stride);
    line[ARRAYSIZE(line) - 1] = L'\0';
    ::OutputDebugStringW(line);
}

const BITMAPINFOHEADER& COrvelVideoFilter::OutputBitmap() const
{
    return outputIsVideoInfo2_ ? outputFormat2_.bmiHeader : outputFormat_.bmiHeader;
}

//===========================================================================
// Per frame (streaming thread, receive lock held)

HRESULT COrvelVideoFilter::Transform(IMediaSample* in, IMediaSample* out)
{
    LARGE_INTEGER started{};
    ::QueryPerformanceCounter(&started);
    const HRESULT hr = TransformSample(in, out);
    LARGE_INTEGER ended{};
    ::QueryPerformanceCounter(&ended);
    // Time first, then the frame: a reader that sees the frame sees its time.
    processingTicks_.fetch_add(static_cast<ULONGLONG>(ended.QuadPart - started.QuadPart));
    framesProcessed_.fetch_add(1);
    return hr;
}

HRESULT COrvelVideoFilter::TransformSample(IMediaSample* in, IMediaSample* out)
{
    // A renderer that changed its surfaces says so with the sample; the
    // output geometry follows. A type we cannot take is not trusted with a
    // frame.
    AM_MEDIA_TYPE* changed = nullptr;
    if (out->GetMediaType(&changed) == S_OK && changed) {
        CMediaType candidate;
        HRESULT hr = candidate.CopyFrom(*changed);
        DeleteMediaType(changed);
        if (SUCCEEDED(hr) && CheckTransform(&InputPin()->CurrentMediaType(), &candidate) != S_OK)
            hr = VFW_E_TYPE_NOT_ACCEPTED;
        if (SUCCEEDED(hr))
            hr = OutputPin()->SetMediaType(&candidate);
        if (FAILED(hr))
            return S_FALSE;
    }

    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)) || !source || !target)
        return S_FALSE;

    const FrameGeometry inGeometry = inputGeometry_;
    const FrameGeometry outGeometry = outputGeometry_;
    if (!GeometryFits(inGeometry, in->GetActualDataLength()) || !GeometryFits(outGeometry, out->GetSize()))
        return S_FALSE;

    const PixelFormat format =
        OutputBitmap().biCompression == static_cast<DWORD>(PixelFormat::UYVY) ? PixelFormat::UYVY : PixelFormat::YUY2;
    TransformFrame(format, settings_, *tables_, inGeometry, outGeometry, source, target);
    CaptureOutputFrame(format, outGeometry, target);

    const long size = out->GetSize();
    out->SetActualDataLength(outputSampleSize_ <= size ? outputSampleSize_ : size);
    return S_OK;
}

void COrvelVideoFilter::CaptureOutputFrame(PixelFormat format, const FrameGeometry& geometry, const uint8_t* frame)
{
    if (snapshotRequested_.load()) {
        snapshot_.Reset();
        CaptureFrame(OutputBitmap(), format, geometry, frame, snapshot_);
        // Last: the program reads the snapshot once it sees the flag clear.
        snapshotRequested_.store(false);
    }
    if (frameCopyEnabled_) {
        CaptureFrame(OutputBitmap(), format, geometry, frame, frameCopy_);
        if (frameEvent_)
            ::SetEvent(frameEvent_);
        else if (frameCallback_)
            frameCallback_(frameContext_);
    }
}

//===========================================================================
// IOrvelFilterStatistics

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::GetFrameStatistics(ULONG* frames, ULONGLONG* processing100ns)
{
    RETURN_HR_IF(E_POINTER, !frames || !processing100ns);
    LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    // Frames first: the time read after them covers at least those frames.
    *frames = framesProcessed_.load();
    const ULONGLONG ticks = processingTicks_.load();
    const ULONGLONG perSecond = frequency.QuadPart > 0 ? static_cast<ULONGLONG>(frequency.QuadPart) : 1;
    *processing100ns = ticks / perSecond * 10000000 + ticks % perSecond * 10000000 / perSecond;
    return S_OK;
}

//===========================================================================
// IOrvelVideoFilter

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::GetSettingsBlock(FilterSettings** settings)
{
    RETURN_HR_IF(E_POINTER, !settings);
    *settings = &settings_;
    return S_OK;
}

HRESULT COrvelVideoFilter::RebuildTables()
{
    std::unique_ptr<LevelTables> fresh(new (std::nothrow) LevelTables);
    RETURN_HR_IF(E_OUTOFMEMORY, !fresh);
    BuildLevelTables(settings_, *fresh);
    {
        CAutoLock receive(ReceiveLock());
        tables_.swap(fresh);
    }
    // The old tables are freed here, outside the lock.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::ApplySettings()
{
    RETURN_IF_FAILED(RebuildTables());
    SetDirty(true);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::RequestSnapshot()
{
    snapshotRequested_.store(true);
    return S_OK;
}

int STDMETHODCALLTYPE COrvelVideoFilter::IsSnapshotPending()
{
    return snapshotRequested_.load() ? 1 : 0;
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::SaveSnapshot(const wchar_t* path, BOOLEAN jpeg)
{
    RETURN_HR_IF(E_POINTER, !path);
    // The image leaves the filter under the receive lock and is written
    // without it, so a file write never holds up the stream.
    DibImage image;
    {
        CAutoLock receive(ReceiveLock());
        if (snapshot_.Empty())
            return E_FAIL;
        image = std::move(snapshot_);
        snapshot_.Reset();
    }
    const HRESULT hr = jpeg ? WriteJpegFile(path, image) : WriteBmpFile(path, image);
    if (FAILED(hr)) {
        // Kept for another try, unless a newer snapshot came meanwhile.
        CAutoLock receive(ReceiveLock());
        if (snapshot_.Empty())
            snapshot_ = std::move(image);
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::CopySnapshotToClipboard(HWND owner)
{
    // The pixels are copied under the receive lock; the clipboard is worked
    // without it, because emptying the clipboard waits for its previous
    // owner to answer, and the stream must not wait for another program.
    UniqueGlobal block;
    {
        CAutoLock receive(ReceiveLock());
        if (snapshot_.Empty())
            return E_FAIL;
        block = CreateDibBlock(snapshot_);
    }
    RETURN_HR_IF(E_FAIL, !block);
    return PutDibOnClipboard(owner, std::move(block));
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::SetFrameCallback(BOOLEAN enable, OrvelFrameCallback callback,
                                                              void* context)
{
    SetFrameCopy(enable, nullptr, callback, context);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COrvelVideoFilter::SetFrameEvent(BOOLEAN enable, HANDLE event)
{
    SetFrameCopy(enable, event, nullptr, nullptr);
    return S_OK;
}

void COrvelVideoFilter::SetFrameCopy(BOOLEAN enable, HANDLE event, OrvelFrameCallback callback, void* context)
{
    CAutoLock receive(ReceiveLock());
    frameCopy_.Reset();
    frameCopyEnabled_ = enable ? 1 : 0;
    frameEvent_ = event;
    frameCallback_ = callback;
    frameContext_ = context;
}

//===========================================================================
// Persistence

int COrvelVideoFilter::SizeMax()
{
    return kPersistBytes;
}

HRESULT COrvelVideoFilter::WriteToStream(IStream* stream)
{
    BYTE bytes[kPersistBytes] = {};
    PutLe32(bytes + 3, settings_.negative);
    PutLe32(bytes + 7, settings_.twoColour);
    std::memcpy(bytes + 11, settings_.lowColour, 3);
    std::memcpy(bytes + 14, settings_.highColour, 3);
    PutLe32(bytes + 19, settings_.threshold);
    bytes[23] = settings_.thresholdLow;
    bytes[24] = settings_.thresholdHigh;
    PutLe32(bytes + 27, settings_.interlaced);
    PutLe32(bytes + 31, settings_.debugOutput);
    // The stream's result is not ours to report: saving always succeeds.
    stream->Write(bytes, sizeof(bytes), nullptr);
    return S_OK;
}

HRESULT COrvelVideoFilter::ReadFromStream(IStream* stream)
{
    BYTE bytes[kPersistBytes] = {};
    ULONG read = 0;
    // A short or failed read leaves the settings as they were rather than
    // filling them with whatever the buffer held.
    if (SUCCEEDED(stream->Read(bytes, sizeof(bytes), &read)) && read == sizeof(bytes)) {
        settings_.negative = GetLe32(bytes + 3);
        settings_.twoColour = GetLe32(bytes + 7);
        std::memcpy(settings_.lowColour, bytes + 11, 3);
        std::memcpy(settings_.highColour, bytes + 14, 3);
        settings_.threshold = GetLe32(bytes + 19);
        settings_.thresholdLow = bytes[23];
        settings_.thresholdHigh = bytes[24];
        settings_.interlaced = GetLe32(bytes + 27);
        settings_.debugOutput = GetLe32(bytes + 31);
    }
    return RebuildTables();
}
