/*
 * Implements the common ground of DirectShow filters and their pins: state changes, connection
 * negotiation, allocator choice and sample delivery. A state change on the filter walks its pins,
 * which commit or decommit buffers in Active and Inactive. Connecting starts at an output pin,
 * which offers media types until the peer's ReceiveConnection accepts one, then settles an
 * allocator in CompleteConnect; derived classes supply the type checks and buffer sizes. While
 * streaming, Deliver calls the peer's Receive, which passes accepted samples to OnReceive. The
 * filter lock guards state changes and connections, a separate clock lock the clock and start
 * time; where both are held, the filter lock is taken first.
 */
#include "framework/dshow/base_filter.h"

#include "framework/dshow/enumerators.h"
#include "framework/result_macros.h"

#include <cwchar>

namespace orvel::dshow {

using Microsoft::WRL::ComPtr;

namespace {

// Copies at most capacity - 1 characters, so a capacity of 4 turns "Video" into "Vid". The
// capacity must be at least 1, and a null source gives an empty name.
void CopyName(WCHAR* dst, size_t capacity, const wchar_t* src)
{
    if (!src)
        src = L"";
    wcsncpy(dst, src, capacity - 1);
    // wcsncpy writes no terminator when the source fills the buffer, so the last element is set by
    // hand.
    dst[capacity - 1] = L'\0';
}

}  // namespace

//===========================================================================
// CBaseFilter

CBaseFilter::CBaseFilter(IUnknown* outer, REFCLSID clsid) : WithInterfaces(outer), clsid_(clsid) {}

CBaseFilter::~CBaseFilter() = default;

HRESULT STDMETHODCALLTYPE CBaseFilter::GetClassID(CLSID* clsid)
{
    RETURN_HR_IF(E_POINTER, !clsid);
    *clsid = clsid_;
    return S_OK;
}

// Goes through all pins even when one fails and ends in the stopped state regardless; the caller
// gets the first failure. The pins are called before the state changes, so during Inactive the
// filter does not yet report itself stopped.
HRESULT STDMETHODCALLTYPE CBaseFilter::Stop()
{
    CAutoLock lock(filterLock_);
    HRESULT result = S_OK;
    if (State() != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            const HRESULT hr = GetPin(i)->Inactive();
            if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    SetState(State_Stopped);
    return result;
}

// Pins are activated only when coming from the stopped state; going from running to paused just
// changes the state.
HRESULT STDMETHODCALLTYPE CBaseFilter::Pause()
{
    CAutoLock lock(filterLock_);
    if (State() == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            const HRESULT hr = GetPin(i)->Active();
            if (FAILED(hr)) {
                // Leave no pin half-started.
                for (int j = 0; j < i; ++j)
                    GetPin(j)->Inactive();
                // With a failure at pin 2, pins 0 and 1 have been made inactive again and the
                // filter stays stopped. The failing pin gets no Inactive call, so an Active
                // override that fails must undo its own work.
                return hr;
            }
        }
    }
    SetState(State_Paused);
    return S_OK;
}

// A stopped filter is taken through Pause first, so that the pins are active before they run.
// Pause takes the filter lock again on the same thread, which relies on the lock being recursive.
// If a pin then refuses to run, the state is left as it was before the loop: paused, when starting
// from stopped.
HRESULT STDMETHODCALLTYPE CBaseFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(filterLock_);
    if (State() == State_Stopped)
        RETURN_IF_FAILED(Pause());
    {
        // The start time is stored before any pin runs, so a pin that asks for the stream time
        // from its Run already gets the new base.
        CAutoLock clockLock(clockLock_);
        startTime_ = start;
    }
    for (int i = 0; i < GetPinCount(); ++i)
        RETURN_IF_FAILED(GetPin(i)->Run(start));
    SetState(State_Running);
    return S_OK;
}

// The timeout is ignored because state changes here finish before Stop, Pause or Run returns;
// there is no intermediate state to wait for.
HRESULT STDMETHODCALLTYPE CBaseFilter::GetState(DWORD, FILTER_STATE* state)
{
    RETURN_HR_IF(E_POINTER, !state);
    *state = State();
    return S_OK;
}

// A null clock is accepted and means running without one; GetStreamTime then reports
// VFW_E_NO_CLOCK.
HRESULT STDMETHODCALLTYPE CBaseFilter::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(filterLock_);
    CAutoLock clockLock(clockLock_);
    clock_ = clock;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetSyncSource(IReferenceClock** clock)
{
    RETURN_HR_IF(E_POINTER, !clock);
    CAutoLock lock(clockLock_);
    // Detaching the copy hands its reference to the caller, who must release it. Without a clock
    // the result is null and still S_OK.
    ComPtr<IReferenceClock> copy = clock_;
    *clock = copy.Detach();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::EnumPins(IEnumPins** pins)
{
    return CreatePinEnumerator(this, 0, pins);
}

// Pin identifiers are the pin names, matching what QueryId returns. The comparison is
// case-sensitive and the first match wins, so names should be unique within a filter.
HRESULT STDMETHODCALLTYPE CBaseFilter::FindPin(LPCWSTR id, IPin** pin)
{
    RETURN_HR_IF(E_POINTER, !id || !pin);
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin* candidate = GetPin(i);
        if (wcscmp(candidate->Name(), id) == 0) {
            candidate->AddRef();
            *pin = candidate;
            return S_OK;
        }
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryFilterInfo(FILTER_INFO* info)
{
    RETURN_HR_IF(E_POINTER, !info);
    CAutoLock lock(filterLock_);
    CopyName(info->achName, MAX_FILTER_NAME, name_);
    // The caller receives a counted reference to the graph and has to release it.
    info->pGraph = graph_;
    if (graph_)
        graph_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(filterLock_);
    // No reference is taken: the graph holds its filters, and a counted pointer back would keep
    // both alive for ever. A null graph means the filter is leaving, which also clears the name.
    graph_ = graph;
    CopyName(name_, MAX_FILTER_NAME, graph ? name : nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryVendorInfo(LPWSTR* info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

// Stream time is the clock's time less the start passed to Run, in units of 100 ns: a start of
// 10,000,000 and a clock at 15,000,000 give 5,000,000, half a second. Before the start is reached
// the result is negative.
HRESULT CBaseFilter::GetStreamTime(REFERENCE_TIME* time)
{
    RETURN_HR_IF(E_POINTER, !time);
    ComPtr<IReferenceClock> clock;
    REFERENCE_TIME start = 0;
    {
        // Clock and start are copied under the lock, and the clock is called after it is released.
        // The counted copy keeps the clock alive even if SetSyncSource replaces it meanwhile.
        CAutoLock lock(clockLock_);
        clock = clock_;
        start = startTime_;
    }
    if (!clock)
        return VFW_E_NO_CLOCK;
    REFERENCE_TIME now = 0;
    RETURN_IF_FAILED(clock->GetTime(&now));
    *time = now - start;
    return S_OK;
}

REFERENCE_TIME CBaseFilter::StartTime() const
{
    CAutoLock lock(clockLock_);
    return startTime_;
}

// Outside a graph the event is dropped with S_FALSE, which is not a failure code; callers that
// care must compare with S_OK.
HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2)
{
    IFilterGraph* graph = graph_;
    if (!graph)
        return S_FALSE;
    ComPtr<IMediaEventSink> sink;
    RETURN_IF_FAILED(graph->QueryInterface(IID_PPV_ARGS(&sink)));
    return sink->Notify(code, param1, param2);
}

//===========================================================================
// CBasePin

CBasePin::CBasePin(CBaseFilter* filter, const wchar_t* name, PIN_DIRECTION direction)
    : PinWithInterfaces(filter->GetOwner()), filter_(filter), direction_(direction)
{
    CopyName(name_, MAX_PIN_NAME, name);
}

CBasePin::~CBasePin() = default;

// Shared entry check of Connect and ReceiveConnection; both hold the filter lock when calling it.
HRESULT CBasePin::BeginConnection(IPin* peer)
{
    // These two refusals return without BreakConnect, since that would drop the allocator of a
    // connection that still exists.
    if (IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    if (!filter_->IsStopped())
        return VFW_E_NOT_STOPPED;
    // CheckConnect may already have stored something about the peer, as the output pin does with
    // its IMemInputPin, so a failure is followed by BreakConnect.
    const HRESULT hr = CheckConnect(peer);
    if (FAILED(hr))
        BreakConnect();
    return hr;
}

// Only output pins start a connection. A fully specified type is the single one tried; a partial
// type serves as a filter on the enumerated types, and a null type lets everything through.
HRESULT STDMETHODCALLTYPE CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !receivePin);
    if (direction_ != PINDIR_OUTPUT)
        return E_UNEXPECTED;
    CAutoLock lock(filter_->FilterLock());
    HRESULT hr = BeginConnection(receivePin);
    if (FAILED(hr))
        return hr;

    if (mt && IsFullySpecified(*mt)) {
        hr = AttemptConnection(receivePin, *mt);
        if (FAILED(hr))
            BreakConnect();
        return hr;
    }

    // Our own preferences first, then the peer's.
    ComPtr<IEnumMediaTypes> ours;
    if (SUCCEEDED(EnumMediaTypes(&ours)) && TryMediaTypes(receivePin, mt, ours.Get()) == S_OK)
        return S_OK;
    ComPtr<IEnumMediaTypes> theirs;
    if (SUCCEEDED(receivePin->EnumMediaTypes(&theirs)) && TryMediaTypes(receivePin, mt, theirs.Get()) == S_OK)
        return S_OK;

    // Releases what CheckConnect acquired. It waits until both lists are exhausted because each
    // attempt needs it.
    BreakConnect();
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

// Returns S_OK at the first type both pins accept. The reason for an individual refusal is not
// kept: an empty list and a list of rejected types both give VFW_E_NO_ACCEPTABLE_TYPES.
HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* pattern, IEnumMediaTypes* types)
{
    AM_MEDIA_TYPE* mt = nullptr;
    while (types->Next(1, &mt, nullptr) == S_OK) {
        const bool matches = !pattern || MatchesPattern(*mt, *pattern);
        const HRESULT hr = matches ? AttemptConnection(receivePin, *mt) : VFW_E_TYPE_NOT_ACCEPTED;
        // Each type returned by Next belongs to the caller, so it is freed whether or not it
        // matched.
        DeleteMediaType(mt);
        mt = nullptr;
        if (SUCCEEDED(hr))
            return S_OK;
    }
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

// Tries one type: our own check first, then the peer's, then our side is completed. A failure
// undoes the peer and the type but does not call BreakConnect, so the next candidate can use what
// CheckConnect stored.
HRESULT CBasePin::AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE& mt)
{
    CMediaType candidate;
    RETURN_IF_FAILED(candidate.CopyFrom(mt));
    // Anything but S_OK rejects the type, including the success code S_FALSE.
    if (CheckMediaType(&candidate) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;

    connected_ = receivePin;
    HRESULT hr = receivePin->ReceiveConnection(this, &candidate);
    if (SUCCEEDED(hr)) {
        hr = SetMediaType(&candidate);
        if (SUCCEEDED(hr))
            hr = CompleteConnect(receivePin);
        // The peer already regards itself as connected at this point and has to be told to let go,
        // or it would refuse the next attempt.
        if (FAILED(hr))
            receivePin->Disconnect();
    }
    if (FAILED(hr))
        ClearConnection();
    return hr;
}

void CBasePin::ClearConnection()
{
    connected_.Reset();
    mt_.Clear();
}

// The input side of AttemptConnection, called by the connecting pin. After a success the peer may
// still call Disconnect, if its own completion fails.
HRESULT STDMETHODCALLTYPE CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !connector || !mt);
    if (direction_ != PINDIR_INPUT)
        return E_UNEXPECTED;
    CAutoLock lock(filter_->FilterLock());
    HRESULT hr = BeginConnection(connector);
    if (FAILED(hr))
        return hr;
    CMediaType candidate;
    hr = candidate.CopyFrom(*mt);
    if (SUCCEEDED(hr) && CheckMediaType(&candidate) != S_OK)
        hr = VFW_E_TYPE_NOT_ACCEPTED;
    if (SUCCEEDED(hr)) {
        connected_ = connector;
        hr = SetMediaType(&candidate);
        if (SUCCEEDED(hr))
            hr = CompleteConnect(connector);
    }
    if (FAILED(hr)) {
        ClearConnection();
        // Here BreakConnect runs with the peer already cleared, whereas Disconnect calls it while
        // the peer is still set. Overrides must therefore work without a connected pin.
        BreakConnect();
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CBasePin::Disconnect()
{
    CAutoLock lock(filter_->FilterLock());
    if (!filter_->IsStopped())
        return VFW_E_NOT_STOPPED;
    if (!IsConnected())
        return S_FALSE;
    BreakConnect();
    ClearConnection();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectedTo(IPin** pin)
{
    RETURN_HR_IF(E_POINTER, !pin);
    CAutoLock lock(filter_->FilterLock());
    ComPtr<IPin> peer = connected_;
    *pin = peer.Detach();
    return *pin ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    CAutoLock lock(filter_->FilterLock());
    // The caller's structure is emptied on failure too, so freeing it afterwards does no harm.
    if (!IsConnected()) {
        *mt = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(*mt, mt_);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryPinInfo(PIN_INFO* info)
{
    RETURN_HR_IF(E_POINTER, !info);
    CopyName(info->achName, MAX_PIN_NAME, name_);
    info->dir = direction_;
    // The filter pointer is returned with a reference that the caller must release.
    info->pFilter = filter_;
    filter_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryDirection(PIN_DIRECTION* direction)
{
    RETURN_HR_IF(E_POINTER, !direction);
    *direction = direction_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryId(LPWSTR* id)
{
    RETURN_HR_IF(E_POINTER, !id);
    // The size includes the terminator: a two-letter name takes 3 characters, 6 bytes. The caller
    // frees the copy with CoTaskMemFree.
    const size_t bytes = (wcslen(name_) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
    RETURN_HR_IF(E_OUTOFMEMORY, !copy);
    memcpy(copy, name_, bytes);
    *id = copy;
    return S_OK;
}

// A refusal is S_FALSE, which passes SUCCEEDED, so callers must compare with S_OK.
HRESULT STDMETHODCALLTYPE CBasePin::QueryAccept(const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    CMediaType candidate;
    RETURN_IF_FAILED(candidate.CopyFrom(*mt));
    return CheckMediaType(&candidate) == S_OK ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CBasePin::EnumMediaTypes(IEnumMediaTypes** types)
{
    return CreateMediaTypeEnumerator(this, 0, types);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CBasePin::EndOfStream()
{
    return E_UNEXPECTED;
}
HRESULT STDMETHODCALLTYPE CBasePin::BeginFlush()
{
    return E_UNEXPECTED;
}
HRESULT STDMETHODCALLTYPE CBasePin::EndFlush()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    segmentStart_ = start;
    segmentStop_ = stop;
    segmentRate_ = rate;
    return S_OK;
}

// Offers no preferred types. The return value is a success code, so the end of the list has to be
// recognised by comparing with S_OK.
HRESULT CBasePin::GetMediaType(int, CMediaType*)
{
    return VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::SetMediaType(const AM_MEDIA_TYPE* mt)
{
    RETURN_HR_IF(E_POINTER, !mt);
    return mt_.CopyFrom(*mt);
}

HRESULT CBasePin::CheckConnect(IPin* peer)
{
    PIN_DIRECTION peerDirection;
    RETURN_IF_FAILED(peer->QueryDirection(&peerDirection));
    return peerDirection == direction_ ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin*)
{
    return S_OK;
}
HRESULT CBasePin::BreakConnect()
{
    return S_OK;
}
HRESULT CBasePin::Active()
{
    return S_OK;
}
HRESULT CBasePin::Inactive()
{
    return S_OK;
}
HRESULT CBasePin::Run(REFERENCE_TIME)
{
    return S_OK;
}

//===========================================================================
// CBaseOutputPin

CBaseOutputPin::CBaseOutputPin(CBaseFilter* filter, const wchar_t* name) : CBasePin(filter, name, PINDIR_OUTPUT) {}

HRESULT STDMETHODCALLTYPE CBaseOutputPin::EndOfStream()
{
    return E_UNEXPECTED;
}
HRESULT STDMETHODCALLTYPE CBaseOutputPin::BeginFlush()
{
    return E_UNEXPECTED;
}
HRESULT STDMETHODCALLTYPE CBaseOutputPin::EndFlush()
{
    return E_UNEXPECTED;
}

// Besides the direction, the peer must offer IMemInputPin, the interface samples are delivered
// through. It is kept until BreakConnect.
HRESULT CBaseOutputPin::CheckConnect(IPin* peer)
{
    RETURN_IF_FAILED(CBasePin::CheckConnect(peer));
    ComPtr<IMemInputPin> input;
    if (FAILED(peer->QueryInterface(IID_PPV_ARGS(&input))))
        return E_NOINTERFACE;
    memInput_ = input;
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*)
{
    return DecideAllocator(memInput_.Get());
}

// Agrees on an allocator with the peer. An allocator counts as chosen only once DecideBufferSize
// and NotifyAllocator have both succeeded, so allocator_ is not set by a failed try.
HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* input)
{
    RETURN_HR_IF(E_UNEXPECTED, !input);
    ALLOCATOR_PROPERTIES request{};
    // Peers may leave this unimplemented, as CBaseInputPin does; the request is then all zeros and
    // DecideBufferSize has to pick the values itself.
    if (FAILED(input->GetAllocatorRequirements(&request)))
        request = ALLOCATOR_PROPERTIES{};

    // The downstream pin's own allocator first: it may hand out memory it
    // can render from directly.
    ComPtr<IMemAllocator> allocator;
    if (SUCCEEDED(input->GetAllocator(&allocator)) && allocator) {
        // Each try works on its own copy, so changes made by a failed DecideBufferSize do not
        // carry over into the second one.
        ALLOCATOR_PROPERTIES props = request;
        if (SUCCEEDED(DecideBufferSize(allocator.Get(), &props)) &&
            SUCCEEDED(input->NotifyAllocator(allocator.Get(), FALSE))) {
            allocator_ = allocator;
            return S_OK;
        }
    }

    // GetAddressOf does not release the old pointer, so the rejected allocator must be dropped
    // before the new one is written over it.
    allocator.Reset();
    RETURN_IF_FAILED(::CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                        reinterpret_cast<void**>(allocator.GetAddressOf())));
    ALLOCATOR_PROPERTIES props = request;
    RETURN_IF_FAILED(DecideBufferSize(allocator.Get(), &props));
    RETURN_IF_FAILED(input->NotifyAllocator(allocator.Get(), FALSE));
    allocator_ = allocator;
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    if (allocator_) {
        allocator_->Decommit();
        allocator_.Reset();
    }
    memInput_.Reset();
    return S_OK;
}

// An unconnected pin has no allocator and reports success, so it does not keep the filter from
// pausing.
HRESULT CBaseOutputPin::Active()
{
    return allocator_ ? allocator_->Commit() : S_OK;
}

HRESULT CBaseOutputPin::Inactive()
{
    return allocator_ ? allocator_->Decommit() : S_OK;
}

// May wait until a buffer is free. Inactive decommits the allocator, which makes a waiting call
// return with an error.
HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                          DWORD flags)
{
    RETURN_HR_IF(E_POINTER, !sample);
    if (!allocator_)
        return VFW_E_NO_ALLOCATOR;
    return allocator_->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample)
{
    if (!memInput_)
        return VFW_E_NOT_CONNECTED;
    return memInput_->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    IPin* peer = ConnectedPin();
    return peer ? peer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    IPin* peer = ConnectedPin();
    return peer ? peer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    IPin* peer = ConnectedPin();
    return peer ? peer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    IPin* peer = ConnectedPin();
    return peer ? peer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

//===========================================================================
// CBaseInputPin

CBaseInputPin::CBaseInputPin(CBaseFilter* filter, const wchar_t* name) : PinWithInterfaces(filter, name, PINDIR_INPUT)
{}

HRESULT STDMETHODCALLTYPE CBaseInputPin::EndOfStream()
{
    // A repeated end of stream is answered with VFW_E_SAMPLE_REJECTED_EOS, and one arriving during
    // a flush with S_FALSE and no mark set.
    const HRESULT hr = CheckStreaming();
    if (hr == S_OK)
        endOfStream_.store(true);
    return hr;
}

// Only raises the flag that makes CheckStreaming return S_FALSE; a derived class that holds
// samples or passes data on must do its own part.
HRESULT STDMETHODCALLTYPE CBaseInputPin::BeginFlush()
{
    CAutoLock lock(Filter()->FilterLock());
    flushing_.store(true);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::EndFlush()
{
    CAutoLock lock(Filter()->FilterLock());
    flushing_.store(false);
    // Data may follow a flush, for instance after a seek, so an earlier end of stream no longer
    // counts.
    endOfStream_.store(false);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::GetAllocator(IMemAllocator** allocator)
{
    RETURN_HR_IF(E_POINTER, !allocator);
    CAutoLock lock(Filter()->FilterLock());
    // Created on first request and then kept, so repeated calls return the same allocator until
    // NotifyAllocator replaces it or the connection is broken.
    if (!allocator_) {
        RETURN_IF_FAILED(::CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                            reinterpret_cast<void**>(allocator_.GetAddressOf())));
    }
    ComPtr<IMemAllocator> copy = allocator_;
    *allocator = copy.Detach();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    RETURN_HR_IF(E_POINTER, !allocator);
    CAutoLock lock(Filter()->FilterLock());
    allocator_ = allocator;
    readOnly_ = readOnly != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

// S_OK means a sample may be taken. S_FALSE, during a flush, is a success code as well, so callers
// must test for S_OK and not use SUCCEEDED. Flushing is checked before end of stream, so a flush
// in progress hides an earlier end.
HRESULT CBaseInputPin::CheckStreaming() const
{
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (Filter()->IsStopped())
        return VFW_E_WRONG_STATE;
    if (flushing_.load())
        return S_FALSE;
    if (endOfStream_.load())
        return VFW_E_SAMPLE_REJECTED_EOS;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::Receive(IMediaSample* sample)
{
    RETURN_HR_IF(E_POINTER, !sample);
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;

    // A format change announced with the sample becomes the connection type,
    // if we can take it.
    AM_MEDIA_TYPE* changed = nullptr;
    if (sample->GetMediaType(&changed) == S_OK && changed) {
        CMediaType candidate;
        HRESULT typeResult = candidate.CopyFrom(*changed);
        // Freed as soon as it is copied, so that none of the returns below has to do it.
        DeleteMediaType(changed);
        if (SUCCEEDED(typeResult) && CheckMediaType(&candidate) != S_OK)
            typeResult = VFW_E_INVALIDMEDIATYPE;
        if (SUCCEEDED(typeResult))
            typeResult = SetMediaType(&candidate);
        // The sample is not passed on when its new format is refused, since OnReceive would read
        // it with the wrong type.
        if (FAILED(typeResult))
            return typeResult;
    }
    return OnReceive(sample);
}

// Stops at the first result other than S_OK, S_FALSE included. If the third of five samples is
// refused, processed is 2 and that sample's result is returned; a count of 0 gives S_OK.
HRESULT STDMETHODCALLTYPE CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed)
{
    RETURN_HR_IF(E_POINTER, !samples || !processed);
    long done = 0;
    HRESULT hr = S_OK;
    while (done < count) {
        hr = Receive(samples[done]);
        if (hr != S_OK)
            break;
        ++done;
    }
    *processed = done;
    return hr;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::ReceiveCanBlock()
{
    // S_OK means that Receive may block, the cautious answer as OnReceive is up to the derived
    // class.
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect()
{
    if (allocator_) {
        allocator_->Decommit();
        allocator_.Reset();
    }
    readOnly_ = false;
    return S_OK;
}

// Called on leaving the stopped state, so stopping and pausing again accepts data after an end of
// stream, while switching between paused and running keeps the mark.
HRESULT CBaseInputPin::Active()
{
    flushing_.store(false);
    endOfStream_.store(false);
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    // Releases an upstream thread waiting for one of our buffers.
    if (allocator_)
        allocator_->Decommit();
    return S_OK;
}

}  // namespace orvel::dshow
