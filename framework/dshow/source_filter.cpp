#include "framework/dshow/source_filter.h"

#include "framework/result_macros.h"

namespace orvel::dshow {

using Microsoft::WRL::ComPtr;

//===========================================================================
// CSourceStream

CSourceStream::CSourceStream(CSourceFilter* filter, const wchar_t* name)
    : CBaseOutputPin(filter, name), source_(filter), wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
{}

CSourceStream::~CSourceStream()
{
    // The filter stops before it is destroyed; this only covers a filter
    // released while still running. The thread is gone before its event.
    Inactive();
}

HRESULT CSourceStream::OnThreadStart()
{
    return S_OK;
}
void CSourceStream::OnThreadStop() {}

void CSourceStream::Wake()
{
    if (wake_)
        ::SetEvent(wake_.Get());
}

HRESULT CSourceStream::Active()
{
    if (!IsConnected() || thread_.joinable())
        return S_OK;
    RETURN_HR_IF(E_OUTOFMEMORY, !wake_);
    RETURN_IF_FAILED(CBaseOutputPin::Active());
    stopRequested_.store(false);
    try {
        thread_ = std::thread([this] { ThreadMain(); });
    } catch (...) {
        CBaseOutputPin::Inactive();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CSourceStream::Inactive()
{
    stopRequested_.store(true);
    Wake();
    // Decommitting makes a GetBuffer the thread waits in fail at once.
    const HRESULT hr = CBaseOutputPin::Inactive();
    if (thread_.joinable()) {
        // Stopped from inside FillBuffer or a downstream call: the thread
        // ends on its own once it returns to its loop.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
    return hr;
}

HRESULT CSourceStream::Run(REFERENCE_TIME start)
{
    RETURN_IF_FAILED(CBaseOutputPin::Run(start));
    Wake();
    return S_OK;
}

void CSourceStream::ThreadMain()
{
    // The thread calls downstream pins and our own COM objects.
    const HRESULT coInit = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT hr = OnThreadStart();
    while (SUCCEEDED(hr) && !stopRequested_.load()) {
        if (source_->IsLive() && source_->State() != State_Running) {
            ::WaitForSingleObject(wake_.Get(), INFINITE);
            continue;
        }
        ComPtr<IMediaSample> sample;
        hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr))
            break;  // decommitted: we are stopping
        hr = FillBuffer(sample.Get());
        if (hr == S_OK) {
            hr = Deliver(sample.Get());
            // S_FALSE: downstream wants no more samples (flushing or done).
            if (hr != S_OK)
                break;
            continue;
        }
        if (FAILED(hr) && !stopRequested_.load())
            source_->NotifyEvent(EC_ERRORABORT, hr, 0);
        if (!stopRequested_.load())
            DeliverEndOfStream();
        break;
    }
    OnThreadStop();
    if (SUCCEEDED(coInit))
        ::CoUninitialize();
}

//===========================================================================
// CSourceFilter

CSourceFilter::CSourceFilter(IUnknown* outer, REFCLSID clsid) : CBaseFilter(outer, clsid) {}

CSourceFilter::~CSourceFilter()
{
    // Threads end before the pins go away (they call into the filter).
    for (auto& pin : pins_)
        pin->Inactive();
}

CBasePin* CSourceFilter::GetPin(int index)
{
    if (index < 0 || index >= GetPinCount())
        return nullptr;
    return pins_[static_cast<size_t>(index)].get();
}

HRESULT STDMETHODCALLTYPE CSourceFilter::GetState(DWORD timeoutMs, FILTER_STATE* state)
{
    RETURN_IF_FAILED(CBaseFilter::GetState(timeoutMs, state));
    return (IsLive() && *state == State_Paused) ? VFW_S_CANT_CUE : S_OK;
}

HRESULT STDMETHODCALLTYPE CSourceFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Run(start));
    // The state is Running now; a live thread waiting for it looks again.
    for (auto& pin : pins_)
        pin->Wake();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSourceFilter::Pause()
{
    CAutoLock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Pause());
    for (auto& pin : pins_)
        pin->Wake();
    return S_OK;
}

}  // namespace orvel::dshow
