/*
 * Presents a simulated capture device to DirectShow as a live source filter with one output pin,
 * in a plain or an HD variant. The filter finds its SimulatedDevice by friendly name in Load, or
 * falls back to a default one on first use, and passes control calls on to it. The pin offers
 * formats from fixed tables, and Match decides whether a proposed media type belongs to them.
 * While streaming, a worker thread repeats FillBuffer: wait until the frame is due, render the
 * scene with the device's current picture controls, stamp the times. The filter's own
 * thread-shared state is guarded by separate locks for the chosen format, the clock and the
 * device.
 */
#include "sim/demo_camera_win.h"

#include "framework/result_macros.h"
#include "sim/demo_scene_win.h"
#include "sim/latency_stamp.h"
#include "sim/latency_stamp_clock_win.h"
#include "sim/nv12_packing.h"
#include "sim/stand_in_records.h"
#include "sim/stand_in_registry_win.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace orvel::sim {

using Microsoft::WRL::ComPtr;

namespace {

constexpr DWORD kFourccYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');
constexpr DWORD kFourccUyvy = MAKEFOURCC('U', 'Y', 'V', 'Y');
constexpr DWORD kFourccNv12 = MAKEFOURCC('N', 'V', '1', '2');
// Frame intervals count units of 100 ns, so a second is 10,000,000 units and 30 frames per second
// give 333333. A smaller interval means a faster stream, which is why the minimum interval of a
// size is its highest rate.
constexpr REFERENCE_TIME k30fps = 333333;
constexpr REFERENCE_TIME k25fps = 400000;
constexpr REFERENCE_TIME k60fps = 166666;
constexpr REFERENCE_TIME k10fps = 1000000;

struct Size {
    LONG width, height;
    REFERENCE_TIME defaultInterval, minInterval, maxInterval;
};

struct Format {
    GUID subtype;
    DWORD fourcc;
    WORD bitCount;
};

// Builds one capability for each pair of format and size. The format is the outer loop, so with
// packed pixels and three sizes, entries 0 to 2 are YUY2 and 3 to 5 are UYVY. This order is
// visible outside: GetMediaType and GetStreamCaps use the position in this list as their index.
std::vector<DemoCapability> InFormats(StandInPixelFormat pixelFormat, std::initializer_list<Size> sizes)
{
    const std::vector<Format> packed = {{MEDIASUBTYPE_YUY2, kFourccYuy2, 16}, {MEDIASUBTYPE_UYVY, kFourccUyvy, 16}};
    const std::vector<Format> nv12 = {{MEDIASUBTYPE_NV12, kFourccNv12, 12}};
    std::vector<DemoCapability> caps;
    for (const Format& format : pixelFormat == StandInPixelFormat::Nv12 ? nv12 : packed) {
        for (const Size& size : sizes) {
            caps.push_back({format.subtype, format.fourcc, format.bitCount, size.width, size.height,
                            size.defaultInterval, size.minInterval, size.maxInterval});
        }
    }
    return caps;
}

// The bytes of one frame whose rows are `rowPixels` long.
LONG FrameBytes(WORD bitCount, LONG rowPixels, LONG height)
{
    // Only the NV12 entries have 12 bits per pixel; everything else here is packed with two bytes
    // per pixel, so 720 by 576 takes 829440 bytes. Callers that size a buffer must pass the row
    // length, not the picture width.
    if (bitCount == 12)
        return static_cast<LONG>(Nv12FrameBytes(rowPixels, height));
    return rowPixels * 2 * height;
}

std::string FourccText(DWORD fourcc)
{
    std::string text(4, ' ');
    // A FOURCC holds its first character in the lowest byte, so shifting by 0, 8, 16 and 24 bits
    // reads 0x32595559 as "YUY2".
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
    return text;
}

// The picture width of a format: the target rectangle when one is given
// (the buffer's rows may be longer), else the bitmap's width.
LONG PictureWidth(const VIDEOINFOHEADER& vih)
{
    const LONG target = vih.rcTarget.right - vih.rcTarget.left;
    // A buffer 768 pixels wide with a target rectangle from 0 to 720 has a picture width of 720.
    // Empty rectangles give 0 here, and then the bitmap width counts.
    return target > 0 ? target : vih.bmiHeader.biWidth;
}

}  // namespace

const std::vector<DemoCapability>& DemoCapabilities(bool hd, StandInPixelFormat format)
{
    // The default format comes first and is not the one the program looks
    // for, so a program that skips the format choice shows it.
    const std::initializer_list<Size> demoSizes = {
        {720, 576, k25fps, k30fps, k10fps},
        {640, 480, k30fps, k30fps, k10fps},
        {1280, 720, k30fps, k30fps, k10fps},
    };
    // The two 1280 by 720 entries differ only in their interval ranges. Match takes the first that
    // fits: an interval of 333333 lies in both and finds the 30 fps entry, while 166666 fits only
    // the 60 fps one.
    const std::initializer_list<Size> hdSizes = {
        {1280, 720, k30fps, k30fps, k10fps},
        {1280, 720, k60fps, k60fps, k30fps},
        {640, 480, k30fps, k30fps, k10fps},
    };
    // The lists are built once and then live as long as the program. Match hands out pointers into
    // them and CheckMediaType compares such pointers, so the lists must not be rebuilt or changed
    // later.
    static const std::vector<DemoCapability> demo = InFormats(StandInPixelFormat::Packed422, demoSizes);
    static const std::vector<DemoCapability> hdCaps = InFormats(StandInPixelFormat::Packed422, hdSizes);
    static const std::vector<DemoCapability> demoNv12 = InFormats(StandInPixelFormat::Nv12, demoSizes);
    static const std::vector<DemoCapability> hdNv12 = InFormats(StandInPixelFormat::Nv12, hdSizes);
    if (format == StandInPixelFormat::Nv12)
        return hd ? hdNv12 : demoNv12;
    return hd ? hdCaps : demo;
}

//===========================================================================
// CDemoCameraPin

CDemoCameraPin::CDemoCameraPin(CDemoCamera* filter)
    : PinWithInterfaces(filter, L"Capture"), camera_(filter), hd_(filter->IsHd()),
      stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}

CDemoCameraPin::~CDemoCameraPin()
{
    // The thread must be gone before the event it waits on.
    Inactive();
}

//--- Formats ---------------------------------------------------------------

const std::vector<DemoCapability>& CDemoCameraPin::Capabilities() const
{
    // The device's configuration selects the list, so a filter that Load has bound to another
    // device may offer other formats. Without a device the packed formats are used.
    const std::shared_ptr<SimulatedDevice> device = camera_->Device();
    return DemoCapabilities(hd_, device ? device->Config().pixelFormat : StandInPixelFormat::Packed422);
}

// Finds the first capability that fits a media type, or null when none does. The format block's
// kind, pointer and size are checked before it is read as a VIDEOINFOHEADER. Callers rely on this:
// a type that matched has a readable header.
const DemoCapability* CDemoCameraPin::Match(const AM_MEDIA_TYPE& mt) const
{
    if (mt.majortype != MEDIATYPE_Video || mt.formattype != FORMAT_VideoInfo || !mt.pbFormat ||
        mt.cbFormat < sizeof(VIDEOINFOHEADER))
        return nullptr;
    const auto& vih = *reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
    const BITMAPINFOHEADER& bmi = vih.bmiHeader;
    const LONG width = PictureWidth(vih);
    // The sign of the height only gives the row direction, so 480 and -480 match the same entry.
    const LONG height = std::labs(bmi.biHeight);
    // Rows may be longer than the picture, as renderers ask for padding, but never shorter.
    if (bmi.biWidth < width || width <= 0)
        return nullptr;
    for (const DemoCapability& cap : Capabilities()) {
        if (cap.subtype != mt.subtype || cap.fourcc != bmi.biCompression || cap.bitCount != bmi.biBitCount ||
            cap.width != width || cap.height != height)
            continue;
        // An interval of zero means that the caller leaves the rate open, so it fits any entry of
        // the right format and size.
        if (vih.AvgTimePerFrame != 0 &&
            (vih.AvgTimePerFrame < cap.minInterval || vih.AvgTimePerFrame > cap.maxInterval))
            continue;
        return &cap;
    }
    return nullptr;
}

// Describes a capability as a full media type. The interval must not be zero, because the bit rate
// is divided by it; the callers here pass the entry's default.
HRESULT CDemoCameraPin::MakeMediaType(const DemoCapability& cap, REFERENCE_TIME interval, dshow::CMediaType& mt) const
{
    mt.Clear();
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormat(sizeof(VIDEOINFOHEADER)));
    RETURN_HR_IF(E_OUTOFMEMORY, !vih);
    const DWORD imageSize = static_cast<DWORD>(FrameBytes(cap.bitCount, cap.width, cap.height));
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = cap.subtype;
    mt.formattype = FORMAT_VideoInfo;
    mt.bFixedSizeSamples = TRUE;
    mt.bTemporalCompression = FALSE;
    mt.lSampleSize = imageSize;
    vih->AvgTimePerFrame = interval;
    // Bytes times 8 bits times 10,000,000 units per second goes beyond 32 bits, hence the 64-bit
    // start. For 640 by 480 YUY2 at interval 333333, 614400 bytes give 147456147 bits per second.
    vih->dwBitRate = static_cast<DWORD>(int64_t{imageSize} * 8 * 10000000 / interval);
    // Some drivers describe the same frame differently: the whole picture
    // in both rectangles instead of empty ones, a negative height for rows
    // that run top-down. The rows are written top-down either way.
    std::shared_ptr<SimulatedDevice> device;
    try {
        // An exception from the device lookup is turned into a failure code here. A null device is
        // no error: the type then keeps a positive height and the rectangles are left alone.
        device = camera_->Device();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    const StandInConfig* config = device ? &device->Config() : nullptr;
    if (config && config->filledRectangles) {
        vih->rcSource = {0, 0, cap.width, cap.height};
        vih->rcTarget = vih->rcSource;
    }
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = cap.width;
    vih->bmiHeader.biHeight = config && config->topDownRows ? -cap.height : cap.height;
    vih->bmiHeader.biPlanes = 1;
    vih->bmiHeader.biBitCount = cap.bitCount;
    vih->bmiHeader.biCompression = cap.fourcc;
    vih->bmiHeader.biSizeImage = imageSize;
    return S_OK;
}

HRESULT CDemoCameraPin::CheckMediaType(AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    // Two tests must pass: the type is in the device's list, and it agrees with a format set
    // through SetFormat, if there is one.
    const DemoCapability* cap = Match(*mt);
    if (!cap)
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard lock(formatLock_);
    if (!chosen_.IsEmpty()) {
        // After SetFormat only that format (with any row length) is taken.
        const DemoCapability* wanted = Match(chosen_);
        // Pointer equality alone would be too strict, since the same subtype and size can appear
        // twice with different interval ranges, as 1280 by 720 does in the HD list. A chosen
        // format that the present list no longer contains gives null for `wanted` and rejects
        // everything.
        if (wanted != cap && !(wanted && wanted->subtype == cap->subtype && wanted->width == cap->width &&
                               wanted->height == cap->height))
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CDemoCameraPin::GetMediaType(int position, dshow::CMediaType* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    if (position < 0)
        return E_INVALIDARG;
    {
        std::lock_guard lock(formatLock_);
        // After SetFormat the pin has a single type to offer, at position 0, so a connection is
        // led to the chosen format. Before that, positions run through the capability list. The
        // end is reported with a success code, which callers must tell apart from S_OK.
        if (!chosen_.IsEmpty())
            return position == 0 ? mt->CopyFrom(chosen_) : VFW_S_NO_MORE_ITEMS;
    }
    const auto& caps = Capabilities();
    if (static_cast<size_t>(position) >= caps.size())
        return VFW_S_NO_MORE_ITEMS;
    const DemoCapability& cap = caps[size_t(position)];
    return MakeMediaType(cap, cap.defaultInterval, *mt);
}

// Checks the requested format, stores it for later connections and reconnects a connected pin.
// Every outcome that gets as far as the record is logged with its status, refusals included, so
// the device's log shows what a program tried.
HRESULT STDMETHODCALLTYPE CDemoCameraPin::SetFormat(AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    try {
        const DemoCapability* cap = Match(*mt);
        // The record is filled before the decision, so that a refused format also appears with its
        // values. If the header cannot be read, the record keeps its defaults and gets just the
        // status.
        FormatRecord record;
        if (mt->formattype == FORMAT_VideoInfo && mt->pbFormat && mt->cbFormat >= sizeof(VIDEOINFOHEADER)) {
            const auto& vih = *reinterpret_cast<const VIDEOINFOHEADER*>(mt->pbFormat);
            record = {FourccText(vih.bmiHeader.biCompression), PictureWidth(vih), std::labs(vih.bmiHeader.biHeight),
                      vih.AvgTimePerFrame, S_OK};
        }
        HRESULT hr = cap ? S_OK : VFW_E_INVALIDMEDIATYPE;
        // The format can change only while the filter is stopped, because the buffers were agreed
        // for the old one and the streaming thread reads the connection's type.
        if (SUCCEEDED(hr) && !camera_->IsStopped())
            hr = VFW_E_NOT_STOPPED;
        if (SUCCEEDED(hr)) {
            dshow::CMediaType chosen;
            hr = chosen.CopyFrom(*mt);
            if (SUCCEEDED(hr)) {
                auto* vih = chosen.FormatAs<VIDEOINFOHEADER>();
                // The stored copy gets a definite rate, so GetFormat on an unconnected pin reports
                // a real interval. The header pointer is valid because Match has accepted this
                // type.
                if (vih->AvgTimePerFrame == 0)
                    vih->AvgTimePerFrame = cap->defaultInterval;
                std::lock_guard lock(formatLock_);
                chosen_ = std::move(chosen);
            }
        }
        // A connected pin takes the new format through a reconnection.
        if (SUCCEEDED(hr) && IsConnected())
            hr = camera_->ReconnectOutput(this, mt);
        record.status = hr;
        if (auto device = camera_->Device())
            device->Record(FormatFormatRecord(record));
        return hr;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE CDemoCameraPin::GetFormat(AM_MEDIA_TYPE** mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    *mt = nullptr;
    dshow::CMediaType current;
    {
        // The filter lock keeps the connection and its type from changing during the copy. It is
        // released before GetMediaType is asked.
        dshow::CAutoLock lock(camera_->FilterLock());
        if (IsConnected())
            RETURN_IF_FAILED(current.CopyFrom(CurrentMediaType()));
    }
    // An unconnected pin answers with its preferred type: the format from SetFormat, or else the
    // first of the list.
    if (current.IsEmpty())
        RETURN_IF_FAILED(GetMediaType(0, &current));
    // The copy belongs to the caller, who must free it as a media type, format block included.
    AM_MEDIA_TYPE* copy = dshow::CreateMediaType(current);
    RETURN_HR_IF(E_OUTOFMEMORY, !copy);
    *mt = copy;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDemoCameraPin::GetNumberOfCapabilities(int* count, int* size)
{
    RETURN_HR_IF(E_POINTER, !count || !size);
    *count = static_cast<int>(Capabilities().size());
    *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

// Describes one entry of the whole list, even after SetFormat has narrowed what GetMediaType
// offers. `capsBlock` must have room for a VIDEO_STREAM_CONFIG_CAPS, the size that
// GetNumberOfCapabilities reports. S_FALSE marks an index outside the list.
HRESULT STDMETHODCALLTYPE CDemoCameraPin::GetStreamCaps(int index, AM_MEDIA_TYPE** mt, BYTE* capsBlock)
{
    RETURN_HR_IF(E_POINTER, !mt || !capsBlock);
    *mt = nullptr;
    const auto& caps = Capabilities();
    if (index < 0 || static_cast<size_t>(index) >= caps.size())
        return S_FALSE;
    const DemoCapability& cap = caps[size_t(index)];
    dshow::CMediaType type;
    RETURN_IF_FAILED(MakeMediaType(cap, cap.defaultInterval, type));

    VIDEO_STREAM_CONFIG_CAPS scc{};
    scc.guid = FORMAT_VideoInfo;
    scc.VideoStandard = (cap.height == 576) ? AnalogVideo_PAL_B : 0;
    scc.InputSize = {cap.width, cap.height};
    // Minimum and maximum are the same size throughout, which tells the program that this entry
    // can neither crop nor scale.
    scc.MinCroppingSize = scc.MaxCroppingSize = scc.InputSize;
    scc.CropGranularityX = scc.CropGranularityY = 1;
    scc.CropAlignX = scc.CropAlignY = 1;
    scc.MinOutputSize = scc.MaxOutputSize = scc.InputSize;
    scc.OutputGranularityX = scc.OutputGranularityY = 1;
    scc.MinFrameInterval = cap.minInterval;
    scc.MaxFrameInterval = cap.maxInterval;
    const LONGLONG bitsPerFrame = LONGLONG{cap.width} * cap.height * cap.bitCount;
    // The longest interval gives the lowest rate. A 640 by 480 frame at 16 bits has 4915200 bits,
    // so interval 1000000 gives 49152000 bits per second and 333333 gives 147456147.
    scc.MinBitsPerSecond = static_cast<LONG>(bitsPerFrame * 10000000 / cap.maxInterval);
    scc.MaxBitsPerSecond = static_cast<LONG>(bitsPerFrame * 10000000 / cap.minInterval);

    AM_MEDIA_TYPE* copy = dshow::CreateMediaType(type);
    RETURN_HR_IF(E_OUTOFMEMORY, !copy);
    // The block is written only once the type's copy exists, so a failed call leaves the caller's
    // block untouched.
    std::memcpy(capsBlock, &scc, sizeof scc);
    *mt = copy;
    return S_OK;
}

//--- IKsPropertySet ----------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDemoCameraPin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    return E_PROP_ID_UNSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CDemoCameraPin::Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataSize,
                                              DWORD* returned)
{
    if (set != AMPROPSETID_Pin)
        return E_PROP_SET_UNSUPPORTED;
    if (id != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    // The size is reported before the buffer is looked at. A caller can therefore pass no buffer
    // to learn the size, and one whose buffer is too small still learns what is needed.
    if (returned)
        *returned = sizeof(GUID);
    if (!data)
        return returned ? S_OK : E_POINTER;
    if (dataSize < sizeof(GUID))
        return E_UNEXPECTED;
    std::memcpy(data, &PIN_CATEGORY_CAPTURE, sizeof(GUID));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDemoCameraPin::QuerySupported(REFGUID set, DWORD id, DWORD* support)
{
    if (set != AMPROPSETID_Pin)
        return E_PROP_SET_UNSUPPORTED;
    if (id != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (support)
        *support = KSPROPERTY_SUPPORT_GET;
    return S_OK;
}

//--- Allocation and state ------------------------------------------------------

HRESULT CDemoCameraPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    RETURN_HR_IF(E_POINTER, !allocator || !request);
    const auto* vih = CurrentMediaType().FormatAs<VIDEOINFOHEADER>();
    RETURN_HR_IF(VFW_E_NOT_CONNECTED, !vih);
    // The bitmap width counts, not the picture width, because padding belongs to the buffer. A 720
    // by 576 YUY2 picture in rows of 768 pixels needs 884736 bytes instead of 829440.
    const LONG size = FrameBytes(vih->bmiHeader.biBitCount, vih->bmiHeader.biWidth, std::labs(vih->bmiHeader.biHeight));
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 4);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, size);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    RETURN_IF_FAILED(allocator->SetProperties(&wanted, &actual));
    // An allocator may succeed and still grant less than was asked. Fewer than four buffers are
    // acceptable, but each must hold a whole frame.
    RETURN_HR_IF(E_FAIL, actual.cbBuffer < size || actual.cBuffers < 1);
    *request = actual;
    return S_OK;
}

HRESULT CDemoCameraPin::Active()
{
    RETURN_HR_IF(E_OUTOFMEMORY, !stop_);
    ::ResetEvent(stop_.Get());
    {
        // Called under the filter lock, which GetSyncSource takes again.
        ComPtr<IReferenceClock> clock;
        camera_->GetSyncSource(&clock);
        // The timing lock is taken only after GetSyncSource has returned, so the filter lock is
        // never requested while this one is held. Run keeps the same order.
        std::lock_guard lock(timingLock_);
        clock_ = clock;
        start_ = 0;
    }
    return CSourceStream::Active();
}

// Stops the stream, and must also work for a pin that never started, since the destructor calls
// it. The event is set first to wake a thread waiting in WaitForFrame, which would otherwise keep
// looping while the filter is paused.
HRESULT CDemoCameraPin::Inactive()
{
    if (stop_)
        ::SetEvent(stop_.Get());
    const HRESULT hr = CSourceStream::Inactive();
    // Taken only after the base class has ended the thread: Now() needs this lock, so holding it
    // during that wait could block both sides.
    std::lock_guard lock(timingLock_);
    clock_.Reset();
    return hr;
}

HRESULT CDemoCameraPin::Run(REFERENCE_TIME start)
{
    {
        ComPtr<IReferenceClock> clock;
        camera_->GetSyncSource(&clock);
        std::lock_guard lock(timingLock_);
        clock_ = clock;
        // From here on Now() measures from this start time, so stream time 0 is the moment at
        // which the graph wants the first frame.
        start_ = start;
    }
    return CSourceStream::Run(start);
}

//--- Streaming -------------------------------------------------------------------

HRESULT CDemoCameraPin::OnThreadStart()
{
    try {
        // The thread keeps its own references to device and scene for the whole run, so a Load in
        // the meantime does not switch the picture source halfway through.
        device_ = camera_->Device();
        RETURN_HR_IF(E_UNEXPECTED, !device_);
        const auto* vih = CurrentMediaType().FormatAs<VIDEOINFOHEADER>();
        RETURN_HR_IF(VFW_E_NOT_CONNECTED, !vih);
        scene_ = GetDemoScene(PictureWidth(*vih), std::labs(vih->bmiHeader.biHeight));
        RETURN_HR_IF(E_OUTOFMEMORY, !scene_);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    nextFrame_ = 0;
    frameNumber_ = 0;
    wallStart_ = ::GetTickCount64();
    // Zero makes the first WaitForFrame look at the unplugged switch immediately instead of after
    // the usual pause.
    lastPlugCheck_ = 0;
    return S_OK;
}

void CDemoCameraPin::OnThreadStop()
{
    scene_.reset();
    device_.reset();
}

// Gives the stream time in units of 100 ns. It can be negative when the graph's start time still
// lies ahead; the first frame then simply waits longer.
REFERENCE_TIME CDemoCameraPin::Now()
{
    std::lock_guard lock(timingLock_);
    REFERENCE_TIME now = 0;
    if (clock_ && SUCCEEDED(clock_->GetTime(&now)))
        return now - start_;
    // Without a usable clock, time runs from the start of the thread. Ticks are milliseconds, each
    // worth 10000 units.
    return static_cast<REFERENCE_TIME>(::GetTickCount64() - wallStart_) * 10000;
}

// Waits until stream time reaches `due` and returns true, or returns false once the pin is being
// stopped. All pauses wait on the stop event, so a stop interrupts them.
bool CDemoCameraPin::WaitForFrame(REFERENCE_TIME due)
{
    for (;;) {
        // Checked on every round before the time, so a stop wins even when a late stream has
        // frames already due.
        if (::WaitForSingleObject(stop_.Get(), 0) == WAIT_OBJECT_0)
            return false;
        // The unplugged switch is another process's registry value: looked
        // at a few times a second, not for every frame.
        const ULONGLONG tick = ::GetTickCount64();
        if (lastPlugCheck_ == 0 || tick - lastPlugCheck_ >= 250) {
            lastPlugCheck_ = tick;
            device_->RefreshUnplugged();
        }
        // No frame leaves a paused or unplugged camera. The short waits let it notice a return to
        // running or a reconnected plug without outside help.
        if (camera_->State() != State_Running || device_->Unplugged()) {
            ::WaitForSingleObject(stop_.Get(), 20);
            continue;
        }
        const REFERENCE_TIME now = Now();
        if (now >= due)
            return true;
        // Adding 9999 rounds up to whole milliseconds: 15000 units become 2 ms, and a gap below 1
        // ms does not turn into a busy loop with timeout 0. The limit of 50 ms keeps state changes
        // and the plug check timely during long intervals.
        const auto ms = static_cast<DWORD>(std::min<REFERENCE_TIME>((due - now + 9999) / 10000, 50));
        ::WaitForSingleObject(stop_.Get(), ms);
    }
}

// Produces one frame on the streaming thread. Type changes come first, because row length, scene
// and buffer size all follow from the current type. S_FALSE ends the stream in an orderly way when
// the pin is stopping.
HRESULT CDemoCameraPin::FillBuffer(IMediaSample* sample)
{
    RETURN_HR_IF(E_POINTER, !sample);
    try {
        if (!WaitForFrame(nextFrame_))
            return S_FALSE;
        // The moment the camera takes the frame, for a latency stamp.
        const uint16_t capturedAtMs = StampClockMilliseconds();

        // A new format that the renderer attached to the sample (longer
        // rows, say) holds from this sample on.
        AM_MEDIA_TYPE* changed = nullptr;
        if (sample->GetMediaType(&changed) == S_OK && changed) {
            dshow::CMediaType type;
            HRESULT hr = type.CopyFrom(*changed);
            // Freed before the result is looked at, so the attached type is released on the
            // failure path as well.
            dshow::DeleteMediaType(changed);
            if (SUCCEEDED(hr))
                hr = CheckMediaType(&type) == S_OK ? SetMediaType(&type) : VFW_E_TYPE_NOT_ACCEPTED;
            RETURN_IF_FAILED(hr);
        }
        const auto* vih = CurrentMediaType().FormatAs<VIDEOINFOHEADER>();
        RETURN_HR_IF(VFW_E_NOT_CONNECTED, !vih);
        const LONG width = PictureWidth(*vih);
        const LONG height = std::labs(vih->bmiHeader.biHeight);
        const bool nv12 = CurrentMediaType().subtype == MEDIASUBTYPE_NV12;
        // Bytes per row: of the packed frame, or of NV12's luma plane.
        const LONG stride = nv12 ? vih->bmiHeader.biWidth : vih->bmiHeader.biWidth * 2;
        // The scene is looked up again only when the picture size differs. Longer rows alone
        // change the stride, not the scene.
        if (!scene_ || scene_->OutputWidth() != width || scene_->OutputHeight() != height)
            scene_ = GetDemoScene(width, height);
        RETURN_HR_IF(E_OUTOFMEMORY, !scene_);

        REFERENCE_TIME period = vih->AvgTimePerFrame;
        // A zero interval can get here, because Match accepts it and SetFormat reconnects with the
        // caller's own type. The default of the matching entry fills in.
        if (period <= 0) {
            const DemoCapability* cap = Match(CurrentMediaType());
            period = cap ? cap->defaultInterval : k30fps;
        }
        // A slow stream, when the instance asks for one.
        period = std::max<REFERENCE_TIME>(period, REFERENCE_TIME{device_->Config().frameIntervalMs} * 10000);
        // A source that fell behind (unplugged, or starved of buffers)
        // skips the frames it missed instead of racing to catch up.
        const REFERENCE_TIME now = Now();
        // The next frame moves to the last multiple of the period. With period 333333, next frame
        // 999999 and time 5000000, the gap exceeds two periods and the next frame becomes 4999995.
        // Smaller delays are left alone and made up by the following frames.
        if (now - nextFrame_ > 2 * period)
            nextFrame_ = now - now % period;

        BYTE* data = nullptr;
        RETURN_IF_FAILED(sample->GetPointer(&data));
        const LONG length = FrameBytes(nv12 ? 12 : 16, vih->bmiHeader.biWidth, height);
        // Must come before rendering, which writes full rows including their padding straight into
        // this buffer.
        RETURN_HR_IF(E_UNEXPECTED, sample->GetSize() < length);

        DemoPictureControls controls = device_->PictureControls();
        // The picture is drawn for the frame's nominal time, not the moment of drawing, so motion
        // stays even when the thread wakes late.
        controls.streamTime = nextFrame_;
        if (nv12) {
            // The picture is made packed and then taken apart into planes.
            const LONG packedStride = width * 2;
            // The packed picture has no padding; the row length of the output enters only in
            // PackYuy2AsNv12. The vector is a member, so frames of equal size reuse its memory.
            packedFrame_.resize(static_cast<size_t>(packedStride) * static_cast<size_t>(height));
            renderer_.Render(*scene_, controls, PackedYuv::Yuy2, packedFrame_.data(), packedStride);
            // The stamp goes into the packed picture before it is split, so one painting routine
            // serves all formats. Its last argument is true for YUY2 byte order and false for
            // UYVY.
            if (device_->Config().latencyStamp)
                PaintStamp(capturedAtMs, packedFrame_.data(), width, height, packedStride, true);
            PackYuy2AsNv12(packedFrame_.data(), packedStride, width, height, data, stride);
        } else {
            const bool uyvy = CurrentMediaType().subtype == MEDIASUBTYPE_UYVY;
            renderer_.Render(*scene_, controls, uyvy ? PackedYuv::Uyvy : PackedYuv::Yuy2, data, stride);
            if (device_->Config().latencyStamp)
                PaintStamp(capturedAtMs, data, width, height, stride, !uyvy);
        }

        REFERENCE_TIME start = nextFrame_, stop = nextFrame_ + period;
        // Media times count delivered frames and stay consecutive even when the stream time skips
        // ahead.
        LONGLONG mediaStart = frameNumber_, mediaStop = frameNumber_ + 1;
        sample->SetActualDataLength(length);
        sample->SetTime(&start, &stop);
        sample->SetMediaTime(&mediaStart, &mediaStop);
        // Frames are uncompressed, so each can be decoded on its own.
        sample->SetSyncPoint(TRUE);
        sample->SetDiscontinuity(frameNumber_ == 0);
        nextFrame_ += period;
        ++frameNumber_;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

//===========================================================================
// CDemoCamera

HRESULT CDemoCamera::CreateDemo(IUnknown* outer, REFIID riid, void** ppv)
{
    return dshow::HandOutCreated(new (std::nothrow) CDemoCamera(outer, false), riid, ppv);
}

HRESULT CDemoCamera::CreateHd(IUnknown* outer, REFIID riid, void** ppv)
{
    return dshow::HandOutCreated(new (std::nothrow) CDemoCamera(outer, true), riid, ppv);
}

CDemoCamera::CDemoCamera(IUnknown* outer, bool hd)
    : WithInterfaces(outer, hd ? CLSID_HdCaptureSource : CLSID_OrvelDemoCamera), hd_(hd)
{
    // The pin's constructor asks the filter for IsHd(), so hd_ must be set before the pin is made.
    AddPin(std::make_unique<CDemoCameraPin>(this));
}

HRESULT STDMETHODCALLTYPE CDemoCamera::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // One class implements the interfaces of both variants, so each variant has to hide those of
    // the other. A program that probes for them then sees only what its kind of device offers.
    const bool otherKind =
        hd_ ? riid == IID_IAMVideoProcAmp || riid == IID_IBridgeControl : riid == IID_IHdCaptureSourcePrivate;
    if (otherKind) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return WithInterfaces::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CDemoCamera::GetClassID(CLSID* clsid)
{
    // IBaseFilter and IPersistPropertyBag both inherit this method from IPersist, so one override
    // answers for both.
    return CSourceFilter::GetClassID(clsid);
}

// Runs a body that returns an HRESULT and turns exceptions into failure codes, since none may
// cross a COM interface.
template <class F>
HRESULT CDemoCamera::Guarded(F&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT STDMETHODCALLTYPE CDemoCamera::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    // The watch tells the graph it belongs to: it ends before the filter
    // leaves that graph and starts again in the next one.
    removal_.Stop();
    const HRESULT hr = WithInterfaces::JoinFilterGraph(graph, name);
    // A null graph means that the filter is leaving, so the watch stays stopped. The callback
    // holds a plain `this`, so the watch must never outlive the filter.
    if (SUCCEEDED(hr) && graph) {
        removal_.Start(Device()->Config().name, [this](bool removed) {
            // The device's filter, and 0 for gone or 1 for back.
            NotifyEvent(EC_DEVICE_LOST, reinterpret_cast<LONG_PTR>(GetOwner()), removed ? 0 : 1);
        });
    }
    return hr;
}

// Returns a shared reference, so a caller's device stays alive even if Load replaces it meanwhile.
// The default is chosen only when nothing has been loaded, and is then kept.
std::shared_ptr<SimulatedDevice> CDemoCamera::Device()
{
    std::lock_guard lock(deviceLock_);
    if (!device_)
        device_ = DefaultSimulatedDevice(hd_);
    return device_;
}

HRESULT CDemoCamera::ReconnectOutput(IPin* pin, const AM_MEDIA_TYPE* mt)
{
    IFilterGraph* graph = Graph();
    // Outside a graph there is nothing to reconnect; the stored format applies at the next
    // connection.
    if (!graph)
        return S_OK;
    ComPtr<IFilterGraph2> graph2;
    if (SUCCEEDED(graph->QueryInterface(IID_PPV_ARGS(&graph2))))
        return graph2->ReconnectEx(pin, mt);
    // The older interface cannot pass a type along. The chosen format still comes through, because
    // GetMediaType offers nothing else after SetFormat.
    return graph->Reconnect(pin);
}

//--- IAMVideoProcAmp --------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDemoCamera::GetRange(LONG property, LONG* minimum, LONG* maximum, LONG* step,
                                                LONG* defaultValue, LONG* capsFlags)
{
    RETURN_HR_IF(E_POINTER, !minimum || !maximum || !step || !defaultValue || !capsFlags);
    // Checked before the device is asked, so ProcAmpRange gets only numbers from 0 to
    // kDemoProcAmpCount - 1.
    if (property < 0 || property >= kDemoProcAmpCount)
        return E_PROP_ID_UNSUPPORTED;
    return Guarded([&] {
        const DemoProcAmpRange& range = Device()->ProcAmpRange(property);
        *minimum = range.minimum;
        *maximum = range.maximum;
        *step = range.step;
        *defaultValue = range.defaultValue;
        *capsFlags = VideoProcAmp_Flags_Manual;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CDemoCamera::Set(LONG property, LONG value, LONG flags)
{
    return Guarded([&] { return Device()->SetProcAmp(property, value, flags); });
}

HRESULT STDMETHODCALLTYPE CDemoCamera::Get(LONG property, LONG* value, LONG* flags)
{
    return Guarded([&] { return Device()->GetProcAmp(property, value, flags); });
}

//--- IBridgeControl ---------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDemoCamera::Reserved(ULONG propertyId, void*)
{
    return Guarded([&] {
        // The call is logged before it is refused, so a program's use of this method shows up in
        // the device's record.
        Device()->Record(FormatUnexpectedRecord("IBridgeControl method 4, property " + std::to_string(propertyId)));
        return E_NOTIMPL;
    });
}

HRESULT STDMETHODCALLTYPE CDemoCamera::SetValue(ULONG propertyId, void* data)
{
    // Both directions share BridgeCall; true stands for setting and false for getting.
    return Guarded([&] { return Device()->BridgeCall(true, propertyId, data); });
}

HRESULT STDMETHODCALLTYPE CDemoCamera::GetValue(ULONG propertyId, void* data)
{
    return Guarded([&] { return Device()->BridgeCall(false, propertyId, data); });
}

//--- IPersistPropertyBag ------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDemoCamera::InitNew()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDemoCamera::Load(IPropertyBag* bag, IErrorLog* log)
{
    RETURN_HR_IF(E_POINTER, !bag);
    return Guarded([&]() -> HRESULT {
        std::string friendlyName;
        RETURN_IF_FAILED(ReadFriendlyName(bag, log, friendlyName));
        // The lookup happens before the lock is taken, and a failure returns early, so the filter
        // keeps its former device when the name is not found.
        std::shared_ptr<SimulatedDevice> device = FindSimulatedDevice(friendlyName);
        // A device whose configuration is gone is as good as unplugged.
        RETURN_HR_IF(HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED), !device);
        std::lock_guard lock(deviceLock_);
        device_ = std::move(device);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CDemoCamera::Save(IPropertyBag*, BOOL, BOOL)
{
    return E_NOTIMPL;
}

ULONG STDMETHODCALLTYPE CDemoCamera::GetMiscFlags()
{
    // Lets the graph manager recognise the filter as a source, although it has no file to load.
    return AM_FILTER_MISC_FLAGS_IS_SOURCE;
}

//--- IHdCaptureSourcePrivate ----------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDemoCamera::Prepare(DWORD a, DWORD b, DWORD c)
{
    return Guarded([&] {
        Device()->Record(FormatHdCallRecord({a, b, c}));
        return S_OK;
    });
}

// Shared ending for methods of the HD interface that are not supported: `place` is the number that
// goes into the record, and the caller gets E_NOTIMPL.
HRESULT CDemoCamera::Unexpected(int place)
{
    return Guarded([&] {
        Device()->Record(FormatUnexpectedRecord("IHdCaptureSourcePrivate method " + std::to_string(place)));
        return E_NOTIMPL;
    });
}

}  // namespace orvel::sim
