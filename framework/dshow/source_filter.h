// An output-only push source: a filter whose output pins each run a
// streaming thread that fills samples and delivers them downstream.
//
// A concrete source derives its pins from CSourceStream (supplying
// GetMediaType, CheckMediaType, DecideBufferSize and FillBuffer) and its
// filter from CSourceFilter, adding the pins in its constructor with
// AddPin. The thread starts when the filter leaves Stop and ends when it
// returns there. A live source (IsLive) delivers only while running and
// answers VFW_S_CANT_CUE to GetState while paused, as a capture device does;
// any other source delivers from Pause on, and its samples then wait in the
// renderer until Run.
#pragma once

#include "framework/dshow/base_filter.h"
#include "framework/unique_handle.h"

#include <memory>
#include <thread>
#include <vector>

namespace orvel::dshow {

class CSourceFilter;

class CSourceStream : public CBaseOutputPin {
public:
    CSourceStream(CSourceFilter* filter, const wchar_t* name);
    ~CSourceStream() override;

    //--- What a concrete pin supplies (besides CheckMediaType, GetMediaType
    //--- and DecideBufferSize of CBasePin and CBaseOutputPin)

    // Fills one sample (data, actual length, times) on the streaming thread.
    // S_OK delivers it; S_FALSE ends the stream (end-of-stream is sent
    // downstream); a failure ends it too and reports EC_ERRORABORT.
    virtual HRESULT FillBuffer(IMediaSample* sample) = 0;
    // Called on the streaming thread before the first and after the last
    // FillBuffer.
    virtual HRESULT OnThreadStart();
    virtual void OnThreadStop();

    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT Run(REFERENCE_TIME start) override;

    // Wakes the thread of a live source to look at the filter state again.
    void Wake();

private:
    void ThreadMain();

    CSourceFilter* source_;
    std::thread thread_;
    UniqueHandle wake_;
    std::atomic<bool> stopRequested_{false};
};

class CSourceFilter : public CBaseFilter {
public:
    CSourceFilter(IUnknown* outer, REFCLSID clsid);
    ~CSourceFilter() override;

    HRESULT STDMETHODCALLTYPE GetState(DWORD timeoutMs, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE Pause() override;

    int GetPinCount() override { return static_cast<int>(pins_.size()); }
    CBasePin* GetPin(int index) override;

    // True for a capture-like source that produces frames only while
    // running.
    virtual bool IsLive() const { return false; }

protected:
    // Adds an output pin; only from the derived constructor.
    void AddPin(std::unique_ptr<CSourceStream> pin) { pins_.push_back(std::move(pin)); }

private:
    std::vector<std::unique_ptr<CSourceStream>> pins_;
};

}  // namespace orvel::dshow
