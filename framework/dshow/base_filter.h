// The filter and pin bases of our DirectShow layer.
//
// CBaseFilter owns the filter state (stopped, paused, running), the
// reference clock, the graph it joined and the filter lock; it reaches its
// pins through GetPinCount/GetPin. CBasePin implements IPin for both
// directions; CBaseOutputPin adds connection with allocator negotiation and
// delivery downstream, CBaseInputPin adds IMemInputPin with flushing and
// end-of-stream state. Pins forward AddRef/Release to their filter, so a
// pin lives exactly as long as its filter.
//
// Locking: connection and state changes run under the filter lock. The
// streaming thread never takes it; it reads the state, the flushing and
// end-of-stream flags without a lock and relies on connections changing
// only while the filter is stopped.
#pragma once

#include "framework/dshow/com_object.h"
#include "framework/dshow/media_type.h"

#include <wrl/client.h>

#include <atomic>

namespace orvel::dshow {

class CBasePin;

//---------------------------------------------------------------------------
// CBaseFilter

// Answers IBaseFilter, IMediaFilter and IPersist; a derived filter adds
// its interfaces with WithInterfaces<itsBase, ...>.
class CBaseFilter : public WithInterfaces<CUnknown, com::Chain<IBaseFilter, IMediaFilter, IPersist>> {
public:
    // `clsid` is what GetClassID answers.
    CBaseFilter(IUnknown* outer, REFCLSID clsid);
    ~CBaseFilter() override;

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;

    // IMediaFilter. Stop deactivates every pin, Pause activates them when
    // coming from Stop, Run pauses first when stopped and then passes the
    // start time to the pins. Derived filters that override these call the
    // base under the filter lock.
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD timeoutMs, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;

    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;

    // The pins, in a fixed order for the filter's life.
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int index) = 0;

    FILTER_STATE State() const { return state_.load(); }
    bool IsStopped() const { return State() == State_Stopped; }
    CCritSec& FilterLock() { return filterLock_; }

    // The start time of the last Run, and the current stream time against
    // the reference clock (VFW_E_NO_CLOCK without one). Both take only the
    // clock lock, so a streaming thread may ask while Stop holds the filter
    // lock and waits for that thread.
    REFERENCE_TIME StartTime() const;
    HRESULT GetStreamTime(REFERENCE_TIME* time);

    // Sends an event to the graph's event sink, when in a graph.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);

protected:
    void SetState(FILTER_STATE state) { state_.store(state); }
    IFilterGraph* Graph() const { return graph_; }

private:
    CLSID clsid_;
    CCritSec filterLock_;
    std::atomic<FILTER_STATE> state_{State_Stopped};
    // Guards startTime_ and clock_; taken after filterLock_, never before.
    mutable CCritSec clockLock_;
    REFERENCE_TIME startTime_ = 0;
    Microsoft::WRL::ComPtr<IReferenceClock> clock_;
    // Not a counted reference: the graph holds us, and a reference back
    // would keep both alive forever.
    IFilterGraph* graph_ = nullptr;
    WCHAR name_[MAX_FILTER_NAME] = {};
};

//---------------------------------------------------------------------------
// Pin IUnknown

// What a pin's IUnknown rests on: it answers nothing itself and counts on
// its filter's owner, so a pin lives exactly as long as its filter.
class CPinUnknown {
public:
    HRESULT QueryInterface(REFIID, void** ppv)
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() { return filter_->AddRef(); }
    ULONG Release() { return filter_->Release(); }

protected:
    // `filter` is the filter's owner (CUnknown::GetOwner).
    explicit CPinUnknown(IUnknown* filter) : filter_(filter) {}
    ~CPinUnknown() = default;

private:
    IUnknown* filter_;
};

// A pin class `Base` with the interfaces of the list `Entries` added (see
// framework/com_object.h): QueryInterface answers them before it asks
// `Base`; AddRef and Release stay the filter's. Base's constructors are
// inherited.
template <class Base, class... Entries>
class PinWithInterfaces : public Base, public com::BaseOf<Entries>... {
public:
    using Base::Base;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IUnknown* found = com::FindInterface<Entries...>(this, riid))
            return com::HandOut(found, ppv);
        return Base::QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Base::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Base::Release(); }
};

//---------------------------------------------------------------------------
// CBasePin

// A pin answers IUnknown and IPin itself; derived pins add theirs with
// PinWithInterfaces<itsBase, ...>.
class CBasePin : public PinWithInterfaces<CPinUnknown, com::Chain<IPin, IUnknown>> {
public:
    CBasePin(CBaseFilter* filter, const wchar_t* name, PIN_DIRECTION direction);
    virtual ~CBasePin();
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;

    // IPin
    HRESULT STDMETHODCALLTYPE Connect(IPin* receivePin, const AM_MEDIA_TYPE* mt) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* mt) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* mt) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    //--- What a concrete pin supplies

    // S_OK when the pin can take `mt`. It works on the pin's own copy of
    // the caller's type and may complete fields of it (a bit count, say);
    // on connection the completed copy becomes the connection type.
    virtual HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) = 0;
    // The pin's preferred types, from 0: S_OK with a type, or
    // VFW_S_NO_MORE_ITEMS (or a failure) past the last.
    virtual HRESULT GetMediaType(int position, CMediaType* mt);
    // Takes `mt` as the connection type (also for a format change during
    // streaming). Overrides call the base first.
    virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* mt);
    // Checks the peer before any type is tried; the base checks it has the
    // opposite direction.
    virtual HRESULT CheckConnect(IPin* peer);
    // Finishes a connection after the peer agreed (allocators for output).
    virtual HRESULT CompleteConnect(IPin* peer);
    // Undoes CheckConnect/CompleteConnect after a failure or Disconnect.
    virtual HRESULT BreakConnect();
    // State changes of the filter: Active on Stop -> Pause, Inactive on
    // any -> Stop, Run on every Run.
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME start);

    //--- For the filter and derived pins

    bool IsConnected() const { return connected_ != nullptr; }
    IPin* ConnectedPin() const { return connected_.Get(); }
    const CMediaType& CurrentMediaType() const { return mt_; }
    const wchar_t* Name() const { return name_; }
    PIN_DIRECTION Direction() const { return direction_; }
    CBaseFilter* Filter() const { return filter_; }

protected:
    // Connects to `receivePin` with one type: check, ReceiveConnection on
    // the peer, SetMediaType, CompleteConnect; undone on failure.
    HRESULT AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE& mt);
    // Tries the types of one enumerator that match `pattern`.
    HRESULT TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* pattern, IEnumMediaTypes* types);
    // Drops the connection and the connection type.
    void ClearConnection();

    REFERENCE_TIME segmentStart_ = 0;
    REFERENCE_TIME segmentStop_ = 0;
    double segmentRate_ = 1.0;

private:
    // The checks both ends of a new connection start with, under the
    // filter lock: not connected yet, filter stopped, CheckConnect (undone
    // by BreakConnect when it fails).
    HRESULT BeginConnection(IPin* peer);

    CBaseFilter* filter_;
    WCHAR name_[MAX_PIN_NAME] = {};
    PIN_DIRECTION direction_;
    Microsoft::WRL::ComPtr<IPin> connected_;
    CMediaType mt_;
};

//---------------------------------------------------------------------------
// CBaseOutputPin

// An output pin that delivers samples to an IMemInputPin. On connection it
// takes the downstream allocator when offered, else a CLSID_MemoryAllocator,
// sized by DecideBufferSize; Active commits it and Inactive decommits it.
class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(CBaseFilter* filter, const wchar_t* name);

    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

    // Sets the buffer count, size and alignment on the allocator, starting
    // from the downstream pin's requirements in `request`.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;

    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Streaming: an empty sample from the allocator, and delivery of
    // samples, end of stream, flushing and segments downstream.
    HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);
    HRESULT Deliver(IMediaSample* sample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    IMemAllocator* Allocator() const { return allocator_.Get(); }

protected:
    HRESULT DecideAllocator(IMemInputPin* input);

private:
    Microsoft::WRL::ComPtr<IMemInputPin> memInput_;
    Microsoft::WRL::ComPtr<IMemAllocator> allocator_;
};

//---------------------------------------------------------------------------
// CBaseInputPin

// An input pin that receives samples. A concrete pin implements OnReceive;
// Receive has already checked the streaming state and taken a format change
// that came with the sample. Answers IMemInputPin besides IPin.
class CBaseInputPin : public PinWithInterfaces<CBasePin, IMemInputPin> {
public:
    CBaseInputPin(CBaseFilter* filter, const wchar_t* name);

    // IPin: the flags; derived pins pass the calls downstream after these.
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

    // One sample, on the upstream streaming thread.
    virtual HRESULT OnReceive(IMediaSample* sample) = 0;

    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // S_OK while samples may arrive; S_FALSE while flushing; an error when
    // stopped, unconnected or after end of stream.
    HRESULT CheckStreaming() const;
    bool IsFlushing() const { return flushing_.load(); }
    IMemAllocator* Allocator() const { return allocator_.Get(); }
    bool IsReadOnly() const { return readOnly_; }

protected:
    void SetEndOfStream(bool eos) { endOfStream_.store(eos); }

private:
    Microsoft::WRL::ComPtr<IMemAllocator> allocator_;
    bool readOnly_ = false;
    std::atomic<bool> flushing_{false};
    std::atomic<bool> endOfStream_{false};
};

}  // namespace orvel::dshow
