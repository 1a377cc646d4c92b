// Test filters built on our DirectShow base, for the base's own tests and
// as the neighbours of the video filter in its tests: a push source that
// sends a fixed list of frames and then end-of-stream, and a sink that
// records what reaches it.
#pragma once

#include "framework/dshow/base_filter.h"
#include "framework/dshow/device_monikers.h"
#include "framework/dshow/media_type.h"
#include "framework/dshow/source_filter.h"

#include <control.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvel::test {

//---------------------------------------------------------------------------
// Media types

// A packed 4:2:2 video type: YUY2 or UYVY by `subtype`, a VIDEOINFOHEADER
// (or VIDEOINFOHEADER2) with biSizeImage = width * 2 * height.
dshow::CMediaType MakeVideoType(const GUID& subtype, int32_t width, int32_t height, bool videoInfo2 = false);

// The bitmap header inside a video-info format block, or null.
using dshow::VideoBitmapHeader;

//---------------------------------------------------------------------------
// Source

struct TestFrame {
    std::vector<uint8_t> bytes;
    // The sample's actual data length; -1 for bytes.size().
    long actualLength = -1;
};

// One output pin "Out" that offers exactly one media type, accepts only
// that type, and pushes its frames from a streaming thread. A live source
// pushes only while running, as a capture device does.
class CTestVideoSource final : public dshow::CSourceFilter {
public:
    // The filter with its only reference in `filter`; `raw` for test access.
    static HRESULT Create(const AM_MEDIA_TYPE& type, std::vector<TestFrame> frames,
                          Microsoft::WRL::ComPtr<IBaseFilter>& filter, CTestVideoSource** raw = nullptr,
                          bool live = false);

    IPin* OutputPin();
    bool IsLive() const override { return live_; }

private:
    CTestVideoSource(bool live, dshow::CMediaType type, std::vector<TestFrame> frames);
    bool live_;
};

//---------------------------------------------------------------------------
// Sink

// One input pin "In". It accepts video of the listed subtypes and format
// types (empty lists: any), records every sample's bytes and signals an
// event at end-of-stream.
class CTestVideoSink final : public dshow::CBaseFilter {
public:
    struct Accept {
        std::vector<GUID> subtypes;
        std::vector<GUID> formatTypes;
        // When set, the sink offers its own allocator, whose first sample
        // of every run carries this type, as a renderer does that changes
        // its surfaces.
        std::shared_ptr<dshow::CMediaType> firstSampleType;
    };

    static HRESULT Create(Accept accept, Microsoft::WRL::ComPtr<IBaseFilter>& filter, CTestVideoSink** raw);
    ~CTestVideoSink() override;

    int GetPinCount() override { return 1; }
    dshow::CBasePin* GetPin(int index) override;

    IPin* InputPin();
    // True once end-of-stream arrived (waits at most `timeoutMs`).
    bool WaitForEndOfStream(DWORD timeoutMs);
    std::vector<std::vector<uint8_t>> Frames();
    // The properties of the allocator the upstream pin chose.
    ALLOCATOR_PROPERTIES AllocatorProperties();

    class Pin;

private:
    explicit CTestVideoSink(Accept accept);
    friend class Pin;

    Accept accept_;
    Pin* pin_ = nullptr;
    HANDLE endOfStream_ = nullptr;
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> frames_;
};

//---------------------------------------------------------------------------
// Graph

// A filter graph manager with the test's filters.
class TestGraph {
public:
    HRESULT Create();
    HRESULT Add(IBaseFilter* filter, const wchar_t* name);
    // Connects the first output pin of `upstream` to the first input pin of
    // `downstream` with IGraphBuilder::ConnectDirect and no media type.
    HRESULT Connect(IBaseFilter* upstream, IBaseFilter* downstream);
    // Runs the graph until `sink` saw end-of-stream, then stops it.
    HRESULT RunToEnd(CTestVideoSink* sink);
    IMediaControl* Control() { return control_.Get(); }
    IGraphBuilder* Graph() { return graph_.Get(); }

private:
    Microsoft::WRL::ComPtr<IGraphBuilder> graph_;
    Microsoft::WRL::ComPtr<IMediaControl> control_;
};

// The first pin of `filter` with `direction`, or null.
using dshow::FirstPin;

// The reference count of `unknown` (AddRef, then Release).
ULONG RefCount(IUnknown* unknown);

}  // namespace orvel::test
