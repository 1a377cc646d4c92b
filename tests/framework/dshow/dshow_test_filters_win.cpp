/*
 * Feeds a fixed list of frames through a DirectShow graph and keeps what arrives, so a test can
 * compare the two. Connecting the pins settles the media type and the allocator. Running then
 * starts the source's thread, which copies frames into samples that reach the sink's pin, until
 * the list runs out and end-of-stream follows. The sink's frame list is shared by that thread and
 * the test under a mutex, and an event tells the test that the stream ended. A graph has to be
 * created first, then given its filters, then connected and run.
 */
#include "tests/framework/dshow/dshow_test_filters_win.h"

#include "framework/com_ptr_adopt.h"
#include "framework/result_macros.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace orvel::test {

using dshow::CMediaType;
using Microsoft::WRL::ComPtr;

// CLSIDs the test filters answer in GetClassID; they are never registered.
// {0E3C6D1A-5F0B-4E55-9C4E-2B8D1F0A7A01}
constexpr CLSID kTestSourceClsid = {0x0e3c6d1a, 0x5f0b, 0x4e55, {0x9c, 0x4e, 0x2b, 0x8d, 0x1f, 0x0a, 0x7a, 0x01}};
// {0E3C6D1A-5F0B-4E55-9C4E-2B8D1F0A7A02}
constexpr CLSID kTestSinkClsid = {0x0e3c6d1a, 0x5f0b, 0x4e55, {0x9c, 0x4e, 0x2b, 0x8d, 0x1f, 0x0a, 0x7a, 0x02}};

//===========================================================================
// Media types

CMediaType MakeVideoType(const GUID& subtype, int32_t width, int32_t height, bool videoInfo2)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = subtype;
    mt.bFixedSizeSamples = TRUE;
    mt.bTemporalCompression = FALSE;
    // Two bytes per pixel. A negative height, which marks a top-down image, counts by its
    // magnitude: 32 x -16 gives 32 * 2 * 16 = 1024 bytes.
    const DWORD imageBytes = static_cast<DWORD>(width) * 2 * static_cast<DWORD>(height < 0 ? -height : height);
    mt.lSampleSize = imageBytes;
    BITMAPINFOHEADER* bmi = nullptr;
    if (videoInfo2) {
        mt.formattype = FORMAT_VideoInfo2;
        auto* v2 = reinterpret_cast<VIDEOINFOHEADER2*>(mt.AllocFormat(sizeof(VIDEOINFOHEADER2)));
        // In units of 100 ns, so 400000 is 40 ms a frame, or 25 frames a second.
        v2->AvgTimePerFrame = 400000;
        v2->dwPictAspectRatioX = 4;
        v2->dwPictAspectRatioY = 3;
        bmi = &v2->bmiHeader;
    } else {
        mt.formattype = FORMAT_VideoInfo;
        auto* v1 = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormat(sizeof(VIDEOINFOHEADER)));
        v1->AvgTimePerFrame = 400000;
        // Bits per second at those 25 frames: 1024 bytes a frame give 1024 * 8 * 25 = 204800.
        v1->dwBitRate = imageBytes * 8 * 25;
        bmi = &v1->bmiHeader;
    }
    bmi->biSize = sizeof(BITMAPINFOHEADER);
    bmi->biWidth = width;
    bmi->biHeight = height;
    bmi->biPlanes = 1;
    bmi->biBitCount = 16;
    bmi->biCompression = subtype.Data1;  // the FOURCC
    bmi->biSizeImage = imageBytes;
    return mt;
}

//===========================================================================
// Source

namespace {

// Sends the frames in list order, with `next_` as its place in the list. The base calls
// OnThreadStart and FillBuffer on the streaming thread.
class CTestSourcePin final : public dshow::CSourceStream {
public:
    CTestSourcePin(dshow::CSourceFilter* filter, CMediaType type, std::vector<TestFrame> frames)
        : CSourceStream(filter, L"Out"), type_(std::move(type)), frames_(std::move(frames))
    {}

    HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override
    {
        // The length of the format block has to agree too, so a VIDEOINFOHEADER2 type is refused
        // by a pin that offers a VIDEOINFOHEADER.
        return (dshow::MatchesPattern(*mt, type_) && mt->cbFormat == type_.cbFormat) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT GetMediaType(int position, CMediaType* mt) override
    {
        // The one type sits at position 0. VFW_S_NO_MORE_ITEMS is a success code, so callers must
        // compare for it rather than test with FAILED.
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        return mt->CopyFrom(type_);
    }

    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // A frame may be longer than the type's sample size, so the longest one decides: with
        // lSampleSize 1024 and a frame of 1500 bytes, buffers of 1500 are requested.
        long bytes = static_cast<long>(type_.lSampleSize);
        for (const TestFrame& f : frames_)
            bytes = std::max(bytes, static_cast<long>(f.bytes.size()));
        // Taking the maximum keeps a larger value already in the request.
        request->cBuffers = std::max(request->cBuffers, 2L);
        request->cbBuffer = std::max(request->cbBuffer, bytes);
        request->cbAlign = std::max(request->cbAlign, 1L);
        ALLOCATOR_PROPERTIES granted{};
        RETURN_IF_FAILED(allocator->SetProperties(request, &granted));
        // An allocator can report success and still grant less than was asked, which would cut
        // frames short.
        return granted.cbBuffer >= bytes ? S_OK : E_FAIL;
    }

    HRESULT OnThreadStart() override
    {
        // Without this a second run would find the list used up and end at once.
        next_ = 0;
        return S_OK;
    }

    HRESULT FillBuffer(IMediaSample* sample) override
    {
        // S_FALSE ends the stream without sending this sample. An empty list gets here on the
        // first call.
        if (next_ >= frames_.size())
            return S_FALSE;
        const TestFrame& frame = frames_[next_];
        BYTE* data = nullptr;
        RETURN_IF_FAILED(sample->GetPointer(&data));
        const size_t bytes = std::min(frame.bytes.size(), static_cast<size_t>(sample->GetSize()));
        std::memcpy(data, frame.bytes.data(), bytes);
        // A length set by the test changes what the sample reports, not what was copied: 1024
        // bytes with actualLength 100 are copied whole but announced as 100.
        const long actual = frame.actualLength >= 0 ? frame.actualLength : static_cast<long>(bytes);
        RETURN_IF_FAILED(sample->SetActualDataLength(actual));
        // The stamps follow from the index and leave no gaps: frame 0 covers 0 to 400000, frame 2
        // covers 800000 to 1200000.
        REFERENCE_TIME start = static_cast<REFERENCE_TIME>(next_) * 400000;
        REFERENCE_TIME stop = start + 400000;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        ++next_;
        return S_OK;
    }

private:
    CMediaType type_;
    std::vector<TestFrame> frames_;
    size_t next_ = 0;
};

}  // namespace

CTestVideoSource::CTestVideoSource(bool live, CMediaType type, std::vector<TestFrame> frames)
    : CSourceFilter(nullptr, kTestSourceClsid), live_(live)
{
    // The source's single pin, which OutputPin then finds at index 0.
    AddPin(std::make_unique<CTestSourcePin>(this, std::move(type), std::move(frames)));
}

HRESULT CTestVideoSource::Create(const AM_MEDIA_TYPE& type, std::vector<TestFrame> frames, ComPtr<IBaseFilter>& filter,
                                 CTestVideoSource** raw, bool live)
{
    CMediaType copy;
    // Copied before the filter exists, so a failure here leaves `filter` and `raw` untouched.
    RETURN_IF_FAILED(copy.CopyFrom(type));
    auto* source = new (std::nothrow) CTestVideoSource(live, std::move(copy), std::move(frames));
    ComPtr<IBaseFilter> result;
    RETURN_IF_FAILED(dshow::HandOutCreated(source, IID_IBaseFilter, reinterpret_cast<void**>(result.GetAddressOf())));
    filter = std::move(result);
    // `raw` carries no reference of its own and is valid only while a reference to the filter is
    // held.
    if (raw)
        *raw = source;
    return S_OK;
}

IPin* CTestVideoSource::OutputPin()
{
    return GetPin(0);
}

//===========================================================================
// Sink

namespace {

// An allocator that hands out the samples of a memory allocator and
// attaches a media type to the first one after each Commit.
class CTypeChangingAllocator final : public IMemAllocator {
public:
    static HRESULT Create(std::shared_ptr<CMediaType> type, ComPtr<IMemAllocator>& result)
    {
        ComPtr<IMemAllocator> inner;
        RETURN_IF_FAILED(::CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                            reinterpret_cast<void**>(inner.GetAddressOf())));
        // The new object already counts one reference (`refs_` starts at 1), and `result` takes
        // that one over.
        orvel::com::Adopt(result, new CTypeChangingAllocator(std::move(inner), std::move(type)));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IMemAllocator)
            return dshow::GetInterface(static_cast<IMemAllocator*>(this), ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because `refs_` is gone once the object has deleted itself.
        const LONG refs = ::InterlockedDecrement(&refs_);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override
    {
        return inner_->SetProperties(request, actual);
    }
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* props) override
    {
        return inner_->GetProperties(props);
    }
    HRESULT STDMETHODCALLTYPE Commit() override
    {
        // Set before the inner Commit, since a streaming thread may get a buffer as soon as that
        // succeeds and would otherwise miss the type.
        attach_ = true;
        return inner_->Commit();
    }
    HRESULT STDMETHODCALLTYPE Decommit() override { return inner_->Decommit(); }
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                        DWORD flags) override
    {
        // A failed call returns before the flag is touched, so the type waits for the next sample
        // that is really handed out.
        RETURN_IF_FAILED(inner_->GetBuffer(sample, start, stop, flags));
        // Testing and clearing in one atomic step lets a single caller attach the type even if two
        // ask for buffers at once.
        if (attach_.exchange(false))
            (*sample)->SetMediaType(type_.get());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample* sample) override { return inner_->ReleaseBuffer(sample); }

private:
    CTypeChangingAllocator(ComPtr<IMemAllocator> inner, std::shared_ptr<CMediaType> type)
        : inner_(std::move(inner)), type_(std::move(type))
    {}

    LONG refs_ = 1;
    ComPtr<IMemAllocator> inner_;
    std::shared_ptr<CMediaType> type_;
    std::atomic<bool> attach_{true};
};

}  // namespace

// Works directly on the sink's settings, frame list and event. The upstream filter's thread enters
// through OnReceive and EndOfStream, while the test reads the results through the sink.
class CTestVideoSink::Pin final : public dshow::CBaseInputPin {
public:
    explicit Pin(CTestVideoSink* sink) : CBaseInputPin(sink, L"In"), sink_(sink) {}

    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override
    {
        if (!sink_->accept_.firstSampleType)
            return CBaseInputPin::GetAllocator(allocator);
        ComPtr<IMemAllocator> changing;
        // A new wrapper is made on each call that gets here, and Detach passes its reference to
        // the caller.
        RETURN_IF_FAILED(CTypeChangingAllocator::Create(sink_->accept_.firstSampleType, changing));
        *allocator = changing.Detach();
        return S_OK;
    }

    HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override
    {
        if (mt->majortype != MEDIATYPE_Video)
            return VFW_E_TYPE_NOT_ACCEPTED;
        // Both lists have to let the type through. With subtypes {YUY2} and no format types, YUY2
        // passes with either video header and UYVY is refused.
        const auto& subtypes = sink_->accept_.subtypes;
        if (!subtypes.empty() && std::find(subtypes.begin(), subtypes.end(), mt->subtype) == subtypes.end())
            return VFW_E_TYPE_NOT_ACCEPTED;
        const auto& formats = sink_->accept_.formatTypes;
        if (!formats.empty() && std::find(formats.begin(), formats.end(), mt->formattype) == formats.end())
            return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }

    HRESULT OnReceive(IMediaSample* sample) override
    {
        BYTE* data = nullptr;
        RETURN_IF_FAILED(sample->GetPointer(&data));
        // The announced length counts, not the buffer's size, so a frame sent with actualLength
        // 100 is recorded as 100 bytes.
        const long length = sample->GetActualDataLength();
        // Growing the list can throw, and an exception must not travel through the COM call into
        // the upstream filter.
        try {
            std::lock_guard<std::mutex> lock(sink_->mutex_);
            sink_->frames_.emplace_back(data, data + length);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EndOfStream() override
    {
        const HRESULT hr = CBaseInputPin::EndOfStream();
        // Any other result, success codes included, goes back without a completion event or a
        // signal.
        if (hr != S_OK)
            return hr;
        // The graph hears of the completion before the waiting test wakes up and stops it.
        sink_->NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(sink_)));
        ::SetEvent(sink_->endOfStream_);
        return S_OK;
    }

    // Clears the signal of the run before, ahead of the base activating the pin. Otherwise the
    // next RunToEnd would return from its wait at once and stop the graph early.
    HRESULT Active() override
    {
        ::ResetEvent(sink_->endOfStream_);
        return CBaseInputPin::Active();
    }

private:
    // Not counted: the sink deletes the pin in its destructor and so outlives it.
    CTestVideoSink* sink_;
};

// The event is manual-reset and starts unsignalled, so a wait that begins after end-of-stream
// still succeeds.
CTestVideoSink::CTestVideoSink(Accept accept)
    : CBaseFilter(nullptr, kTestSinkClsid), accept_(std::move(accept)),
      endOfStream_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    pin_ = new Pin(this);
}

CTestVideoSink::~CTestVideoSink()
{
    // Deleted before the event is closed, because the pin's methods use that handle.
    delete pin_;
    ::CloseHandle(endOfStream_);
}

HRESULT CTestVideoSink::Create(Accept accept, ComPtr<IBaseFilter>& filter, CTestVideoSink** raw)
{
    auto* sink = new (std::nothrow) CTestVideoSink(std::move(accept));
    ComPtr<IBaseFilter> result;
    RETURN_IF_FAILED(dshow::HandOutCreated(sink, IID_IBaseFilter, reinterpret_cast<void**>(result.GetAddressOf())));
    filter = std::move(result);
    if (raw)
        *raw = sink;
    return S_OK;
}

dshow::CBasePin* CTestVideoSink::GetPin(int index)
{
    return index == 0 ? pin_ : nullptr;
}

IPin* CTestVideoSink::InputPin()
{
    return pin_;
}

bool CTestVideoSink::WaitForEndOfStream(DWORD timeoutMs)
{
    // A timeout and a failed wait both give false; a timeout of 0 only polls.
    return ::WaitForSingleObject(endOfStream_, timeoutMs) == WAIT_OBJECT_0;
}

std::vector<std::vector<uint8_t>> CTestVideoSink::Frames()
{
    // Returns a copy, which later samples cannot change. Nothing here clears the list between
    // runs, so two runs of two frames give four entries.
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

ALLOCATOR_PROPERTIES CTestVideoSink::AllocatorProperties()
{
    // The fields stay zero when the pin has no allocator yet.
    ALLOCATOR_PROPERTIES props{};
    if (IMemAllocator* allocator = pin_->Allocator())
        allocator->GetProperties(&props);
    return props;
}

//===========================================================================
// Graph

HRESULT TestGraph::Create()
{
    RETURN_IF_FAILED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                        reinterpret_cast<void**>(graph_.GetAddressOf())));
    return graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control_.GetAddressOf()));
}

HRESULT TestGraph::Add(IBaseFilter* filter, const wchar_t* name)
{
    return graph_->AddFilter(filter, name);
}

HRESULT TestGraph::Connect(IBaseFilter* upstream, IBaseFilter* downstream)
{
    ComPtr<IPin> out = FirstPin(upstream, PINDIR_OUTPUT);
    ComPtr<IPin> in = FirstPin(downstream, PINDIR_INPUT);
    RETURN_HR_IF(E_UNEXPECTED, !out || !in);
    // ConnectDirect inserts no converter between the pins, so types that do not fit make the call
    // fail.
    return graph_->ConnectDirect(out.Get(), in.Get(), nullptr);
}

HRESULT TestGraph::RunToEnd(CTestVideoSink* sink)
{
    RETURN_IF_FAILED(control_->Run());
    // A generous bound that only a hang reaches; the frames take
    // milliseconds.
    const bool ended = sink->WaitForEndOfStream(30000);
    // Stops the graph after a timeout as well, so that it is not left running. The timeout then
    // takes precedence over Stop's own result.
    const HRESULT stopped = control_->Stop();
    RETURN_HR_IF(E_FAIL, !ended);
    return stopped;
}

ULONG RefCount(IUnknown* unknown)
{
    // With a single holder the count goes from 1 to 2 and back, and Release returns 1. References
    // that other threads hold at that moment are counted too.
    unknown->AddRef();
    return unknown->Release();
}

}  // namespace orvel::test
