/*
 * Joins one input pin and one output pin to a filter whose Transform turns incoming samples into
 * outgoing ones. The pins pass type checks, connection steps and stream calls to the filter, and
 * its Receive gets an output buffer, runs Transform and delivers the result. The filter lock
 * covers state changes and flushing, the stream lock samples and end of stream; Stop and EndFlush,
 * which hold both, take the filter lock first. Output types follow from the input type, so the
 * input has to be connected before the output.
 */
#include "framework/dshow/transform_filter.h"

#include "framework/result_macros.h"

namespace orvel::dshow {

using Microsoft::WRL::ComPtr;

//===========================================================================
// CTransformInputPin

CTransformInputPin::CTransformInputPin(CTransformFilter* filter, const wchar_t* name)
    : CBaseInputPin(filter, name), transform_(filter)
{}

HRESULT CTransformInputPin::CheckMediaType(AM_MEDIA_TYPE* mt)
{
    if (transform_->CheckInputType(mt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A new input type (reconnection or a format change with a sample) must
    // still suit the output that is connected.
    CTransformOutputPin* output = transform_->OutputPin();
    if (output->IsConnected()) {
        CMediaType out;
        // The check works on a copy, so nothing it does to the type reaches the connected pin's
        // own.
        RETURN_IF_FAILED(out.CopyFrom(output->CurrentMediaType()));
        return transform_->CheckTransform(mt, &out);
    }
    return S_OK;
}

HRESULT CTransformInputPin::SetMediaType(const AM_MEDIA_TYPE* mt)
{
    // The base pin goes first, so the filter hears of a type only after the pin has taken it.
    RETURN_IF_FAILED(CBaseInputPin::SetMediaType(mt));
    return transform_->SetMediaType(PINDIR_INPUT, mt);
}

HRESULT CTransformInputPin::CheckConnect(IPin* peer)
{
    return CBaseInputPin::CheckConnect(peer);
}

HRESULT CTransformInputPin::CompleteConnect(IPin* peer)
{
    RETURN_IF_FAILED(CBaseInputPin::CompleteConnect(peer));
    return transform_->CompleteConnect(PINDIR_INPUT, peer);
}

HRESULT CTransformInputPin::BreakConnect()
{
    // The filter's hook runs whatever the base class answers, and the hook's result is the one
    // returned.
    CBaseInputPin::BreakConnect();
    return transform_->BreakConnect(PINDIR_INPUT);
}

HRESULT CTransformInputPin::OnReceive(IMediaSample* sample)
{
    CAutoLock stream(transform_->StreamLock());
    // Checked again under the stream lock: Stop may have come in between.
    const HRESULT hr = CheckStreaming();
    // A success code other than S_OK also turns the sample away and goes back to the caller
    // unchanged.
    if (hr != S_OK)
        return hr;
    return transform_->Receive(sample);
}

HRESULT STDMETHODCALLTYPE CTransformInputPin::EndOfStream()
{
    // With the stream lock, end of stream waits for a sample still being transformed and cannot
    // overtake it on the way downstream.
    CAutoLock stream(transform_->StreamLock());
    const HRESULT hr = CBaseInputPin::EndOfStream();
    if (hr != S_OK)
        return hr;
    return transform_->OutputPin()->DeliverEndOfStream();
}

HRESULT STDMETHODCALLTYPE CTransformInputPin::BeginFlush()
{
    CAutoLock lock(Filter()->FilterLock());
    // No stream lock here: the streaming thread may be blocked downstream,
    // and the downstream BeginFlush is what releases it.
    RETURN_IF_FAILED(CBaseInputPin::BeginFlush());
    return transform_->OutputPin()->DeliverBeginFlush();
}

HRESULT STDMETHODCALLTYPE CTransformInputPin::EndFlush()
{
    CAutoLock lock(Filter()->FilterLock());
    {
        // Waits for the sample that was in flight when flushing began.
        CAutoLock stream(transform_->StreamLock());
        RETURN_IF_FAILED(CBaseInputPin::EndFlush());
    }
    // The stream lock is free again here; of the two, only the filter lock is held during the
    // downstream call.
    return transform_->OutputPin()->DeliverEndFlush();
}

HRESULT STDMETHODCALLTYPE CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CBaseInputPin::NewSegment(start, stop, rate);
    CTransformOutputPin* output = transform_->OutputPin();
    return output->IsConnected() ? output->DeliverNewSegment(start, stop, rate) : S_OK;
}

//===========================================================================
// CTransformOutputPin

CTransformOutputPin::CTransformOutputPin(CTransformFilter* filter, const wchar_t* name)
    : CBaseOutputPin(filter, name), transform_(filter)
{}

HRESULT CTransformOutputPin::CheckMediaType(AM_MEDIA_TYPE* mt)
{
    CTransformInputPin* input = transform_->InputPin();
    if (!input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return transform_->CheckTransform(&input->CurrentMediaType(), mt);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* mt)
{
    if (!transform_->InputPin()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return transform_->GetMediaType(position, mt);
}

HRESULT CTransformOutputPin::SetMediaType(const AM_MEDIA_TYPE* mt)
{
    RETURN_IF_FAILED(CBaseOutputPin::SetMediaType(mt));
    return transform_->SetMediaType(PINDIR_OUTPUT, mt);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return transform_->DecideBufferSize(allocator, request);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* peer)
{
    // The output types follow from the input type.
    if (!transform_->InputPin()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return CBaseOutputPin::CheckConnect(peer);
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* peer)
{
    RETURN_IF_FAILED(CBaseOutputPin::CompleteConnect(peer));
    return transform_->CompleteConnect(PINDIR_OUTPUT, peer);
}

HRESULT CTransformOutputPin::BreakConnect()
{
    CBaseOutputPin::BreakConnect();
    return transform_->BreakConnect(PINDIR_OUTPUT);
}

//===========================================================================
// CTransformFilter

CTransformFilter::CTransformFilter(IUnknown* outer, REFCLSID clsid, const wchar_t* inputName, const wchar_t* outputName)
    : CBaseFilter(outer, clsid), input_(std::make_unique<CTransformInputPin>(this, inputName)),
      output_(std::make_unique<CTransformOutputPin>(this, outputName))
{}

CTransformFilter::~CTransformFilter() = default;

CBasePin* CTransformFilter::GetPin(int index)
{
    switch (index) {
    case 0:
        return input_.get();
    case 1:
        return output_.get();
    default:
        return nullptr;
    }
}

HRESULT STDMETHODCALLTYPE CTransformFilter::Stop()
{
    CAutoLock lock(FilterLock());
    // A second Stop ends here, so StopStreaming does not run again for a filter already stopped.
    if (IsStopped())
        return S_OK;
    // Deactivating the pins decommits the allocators, which releases a
    // streaming thread waiting for a buffer; then the stream lock waits for
    // the sample in flight.
    const HRESULT hr = CBaseFilter::Stop();
    CAutoLock stream(streamLock_);
    // Under the stream lock no sample from the input pin is in Transform, so the hook can release
    // what Transform uses.
    StopStreaming();
    return hr;
}

HRESULT STDMETHODCALLTYPE CTransformFilter::Pause()
{
    CAutoLock lock(FilterLock());
    // Only leaving the stopped state starts streaming; going from running back to paused does not.
    // The hook runs before the base class activates the pins, so its failure leaves the filter
    // stopped and what Transform needs is ready before the first sample.
    if (IsStopped())
        RETURN_IF_FAILED(StartStreaming());
    return CBaseFilter::Pause();
}

// This hook and the four after it do nothing and answer S_OK, so the pins, Stop and Pause can call
// them without a condition.
HRESULT CTransformFilter::SetMediaType(PIN_DIRECTION, const AM_MEDIA_TYPE*)
{
    return S_OK;
}
HRESULT CTransformFilter::CompleteConnect(PIN_DIRECTION, IPin*)
{
    return S_OK;
}
HRESULT CTransformFilter::BreakConnect(PIN_DIRECTION)
{
    return S_OK;
}
HRESULT CTransformFilter::StartStreaming()
{
    return S_OK;
}
HRESULT CTransformFilter::StopStreaming()
{
    return S_OK;
}

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* in, IMediaSample** out)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // GetTime has three outcomes: S_OK gives both times, VFW_S_NO_STOP_TIME is a success with only
    // a start, and a failure means no times. Hence SUCCEEDED for the start but S_OK for the stop.
    const HRESULT timeResult = in->GetTime(&start, &stop);
    const bool hasStart = SUCCEEDED(timeResult);
    const bool hasStop = timeResult == S_OK;

    ComPtr<IMediaSample> sample;
    RETURN_IF_FAILED(output_->GetDeliveryBuffer(&sample, hasStart ? &start : nullptr, hasStop ? &stop : nullptr, 0));
    // Allocators reuse their samples, so absent times are cleared explicitly; otherwise those of
    // an earlier use could remain.
    if (hasStart)
        sample->SetTime(&start, hasStop ? &stop : nullptr);
    else
        sample->SetTime(nullptr, nullptr);
    REFERENCE_TIME mediaStart = 0;
    REFERENCE_TIME mediaStop = 0;
    if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        sample->SetMediaTime(&mediaStart, &mediaStop);
    else
        sample->SetMediaTime(nullptr, nullptr);
    // These methods answer "no" with S_FALSE, which SUCCEEDED would take for a yes, so the result
    // is compared with S_OK.
    sample->SetSyncPoint(in->IsSyncPoint() == S_OK);
    sample->SetDiscontinuity(in->IsDiscontinuity() == S_OK);
    sample->SetPreroll(in->IsPreroll() == S_OK);
    *out = sample.Detach();
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* in)
{
    if (!output_->IsConnected())
        return VFW_E_NOT_CONNECTED;
    ComPtr<IMediaSample> out;
    RETURN_IF_FAILED(InitializeOutputSample(in, &out));
    HRESULT hr;
    {
        // This lock covers Transform alone and is released before Deliver, which can block
        // downstream, so code waiting for it does not wait for the renderer.
        CAutoLock receive(receiveLock_);
        hr = Transform(in, out.Get());
    }
    if (hr == S_OK)
        return output_->Deliver(out.Get());
    // S_FALSE from Transform drops the output sample undelivered; upstream sees success and keeps
    // sending.
    if (hr == S_FALSE)
        return S_OK;
    // The graph learns of the failure by the event, and the upstream caller by the result.
    NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

}  // namespace orvel::dshow
