// A filter with one input and one output pin that turns every input sample
// into one output sample.
//
// A concrete filter supplies CheckInputType, CheckTransform, GetMediaType,
// DecideBufferSize, SetMediaType and Transform; the base does the pins, the
// connection order (the output connects only after the input), allocators,
// sample properties, flushing and end-of-stream.
//
// Locks, outermost first:
// - the filter lock (CBaseFilter::FilterLock) for connections and state;
// - the stream lock, held by the upstream thread for a whole Receive or
//   EndOfStream, including delivery downstream; Stop and EndFlush take it
//   to wait until no sample is in flight;
// - the receive lock (ReceiveLock), held only while Transform runs. Control
//   methods that replace tables or buffers that Transform reads take it, so
//   no frame sees them half-built; it is never held while a sample waits for
//   a buffer or for downstream, so a control method never waits for a
//   paused renderer.
#pragma once

#include "framework/dshow/base_filter.h"

#include <memory>

namespace orvel::dshow {

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
public:
    CTransformInputPin(CTransformFilter* filter, const wchar_t* name);

    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* mt) override;
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;
    HRESULT OnReceive(IMediaSample* sample) override;

private:
    CTransformFilter* transform_;
};

class CTransformOutputPin : public CBaseOutputPin {
public:
    CTransformOutputPin(CTransformFilter* filter, const wchar_t* name);

    HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;

private:
    CTransformFilter* transform_;
};

class CTransformFilter : public CBaseFilter {
public:
    // The pins are named "XForm In" and "XForm Out" unless told otherwise.
    CTransformFilter(IUnknown* outer, REFCLSID clsid, const wchar_t* inputName = L"XForm In",
                     const wchar_t* outputName = L"XForm Out");
    ~CTransformFilter() override;

    // IMediaFilter: Stop waits for a sample in flight; Pause from Stop
    // calls StartStreaming first.
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int index) override;

    //--- What a concrete filter supplies

    // S_OK when the input pin can take `mt` (the pin's copy; the check may
    // complete it), else VFW_E_TYPE_NOT_ACCEPTED.
    virtual HRESULT CheckInputType(AM_MEDIA_TYPE* mt) = 0;
    // S_OK when `out` can follow `in`; `out` is a copy the check may
    // complete.
    virtual HRESULT CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out) = 0;
    // The output types offered, from 0; called only while the input is
    // connected.
    virtual HRESULT GetMediaType(int position, CMediaType* mt) = 0;
    // Sizes the output allocator; called only while the input is connected.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // A pin's connection type was set (also mid-stream).
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt);
    // Writes the output sample for one input sample. S_OK delivers it,
    // S_FALSE drops it, a failure stops the stream. Runs under the receive
    // lock.
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out) = 0;

    //--- Optional hooks
    virtual HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* peer);
    virtual HRESULT BreakConnect(PIN_DIRECTION direction);
    virtual HRESULT StartStreaming();
    virtual HRESULT StopStreaming();
    // One input sample: a buffer from the output allocator with the input's
    // times and flags, Transform, delivery. Under the stream lock.
    virtual HRESULT Receive(IMediaSample* in);

    CTransformInputPin* InputPin() const { return input_.get(); }
    CTransformOutputPin* OutputPin() const { return output_.get(); }
    CCritSec& StreamLock() { return streamLock_; }
    CCritSec& ReceiveLock() { return receiveLock_; }

protected:
    // A buffer from the output allocator carrying the input's times, media
    // times and sync-point, discontinuity and preroll flags.
    HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);

private:
    CCritSec streamLock_;
    CCritSec receiveLock_;
    std::unique_ptr<CTransformInputPin> input_;
    std::unique_ptr<CTransformOutputPin> output_;
};

}  // namespace orvel::dshow
