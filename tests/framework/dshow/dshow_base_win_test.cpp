// Our DirectShow base as the capture stand-ins use it: a push source, live
// or not, streaming into a sink in a filter graph.
#include "tests/framework/dshow/dshow_test_support_win.h"

#include "framework/result_macros.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

namespace orvel::test {
namespace {

using dshow::CMediaType;

using DshowBaseTest = ComTest;

// A live source whose streaming thread asks the filter for the stream time
// before every frame, as a capture source stamping its samples does.
class CClockReadingSource final : public dshow::CSourceFilter {
public:
    // The filter with its only reference in `filter`; `raw` for test access.
    static HRESULT Create(const CMediaType& type, ComPtr<IBaseFilter>& filter, CClockReadingSource** raw)
    {
        auto* source = new (std::nothrow) CClockReadingSource(type);
        ComPtr<IBaseFilter> result;
        RETURN_IF_FAILED(
            dshow::HandOutCreated(source, IID_IBaseFilter, reinterpret_cast<void**>(result.GetAddressOf())));
        filter = std::move(result);
        *raw = source;
        return S_OK;
    }

    bool IsLive() const override { return true; }
    long FramesWithStreamTime() const { return framesWithTime_.load(); }

private:
    class Pin final : public dshow::CSourceStream {
    public:
        Pin(CClockReadingSource* filter, const CMediaType& type) : CSourceStream(filter, L"Out"), filter_(filter)
        {
            type_.CopyFrom(type);
        }

        HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override
        {
            return dshow::MatchesPattern(*mt, type_) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        }
        HRESULT GetMediaType(int position, CMediaType* mt) override
        {
            return position == 0 ? mt->CopyFrom(type_) : VFW_S_NO_MORE_ITEMS;
        }
        HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
        {
            request->cBuffers = std::max(request->cBuffers, 2L);
            request->cbBuffer = std::max(request->cbBuffer, static_cast<long>(type_.lSampleSize));
            request->cbAlign = std::max(request->cbAlign, 1L);
            ALLOCATOR_PROPERTIES granted{};
            return allocator->SetProperties(request, &granted);
        }
        HRESULT FillBuffer(IMediaSample* sample) override
        {
            // A frame takes a while to arrive: a Stop that comes meanwhile
            // finds the thread here, about to stamp the sample.
            ::Sleep(1);
            REFERENCE_TIME now = 0;
            if (SUCCEEDED(filter_->GetStreamTime(&now)))
                ++filter_->framesWithTime_;
            BYTE* data = nullptr;
            RETURN_IF_FAILED(sample->GetPointer(&data));
            std::memset(data, 0x80, static_cast<size_t>(sample->GetSize()));
            REFERENCE_TIME stop = now + 10000;
            sample->SetTime(&now, &stop);
            return S_OK;
        }

    private:
        CClockReadingSource* filter_;
        CMediaType type_;
    };

    explicit CClockReadingSource(const CMediaType& type) : CSourceFilter(nullptr, GUID_NULL)
    {
        AddPin(std::make_unique<Pin>(this, type));
    }

    std::atomic<long> framesWithTime_{0};
};

TEST_F(DshowBaseTest, PushSourceStreamsToTheSinkAndEndsTheStream)
{
    struct Case {
        const char* name;
        bool live;
        HRESULT pausedState;
    };
    const Case cases[] = {
        {"not live: cues in Pause", false, S_OK},
        {"live: cannot cue in Pause", true, VFW_S_CANT_CUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TestFrame> frames = {{MakeFrame(32, 16, 1)}, {MakeFrame(32, 16, 2)}};
        CMediaType type = MakeVideoType(MEDIASUBTYPE_UYVY, 32, 16);
        TestGraph graph;
        ComPtr<IBaseFilter> source;
        ComPtr<IBaseFilter> sinkFilter;
        CTestVideoSink* sink = nullptr;
        ASSERT_HRESULT_SUCCEEDED(graph.Create());
        ASSERT_HRESULT_SUCCEEDED(CTestVideoSource::Create(type, frames, source, nullptr, c.live));
        ASSERT_HRESULT_SUCCEEDED(CTestVideoSink::Create({}, sinkFilter, &sink));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(sinkFilter.Get(), L"Sink"));
        ASSERT_HRESULT_SUCCEEDED(graph.Connect(source.Get(), sinkFilter.Get()));

        ASSERT_EQ(S_OK, source->Pause());
        FILTER_STATE state;
        EXPECT_EQ(c.pausedState, source->GetState(0, &state));
        EXPECT_EQ(State_Paused, state);
        ASSERT_EQ(S_OK, source->Stop());

        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(testing::Message() << "run " << run);
            ASSERT_HRESULT_SUCCEEDED(graph.RunToEnd(sink));
        }
        // Every run starts the stream again from its first frame.
        const auto received = sink->Frames();
        ASSERT_EQ(4u, received.size());
        for (size_t i = 0; i < received.size(); ++i)
            EXPECT_TRUE(frames[i % 2].bytes == received[i]);
    }
}

TEST_F(DshowBaseTest, ConnectionNeedsAStoppedFilterAndMatchingDirections)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 32, 16);
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> sinkFilter;
    CTestVideoSource* raw = nullptr;
    CTestVideoSink* sink = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSource::Create(type, {}, source, &raw));
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSink::Create({}, sinkFilter, &sink));
    IPin* out = raw->OutputPin();
    IPin* in = sink->InputPin();

    EXPECT_EQ(E_UNEXPECTED, in->Connect(out, nullptr)) << "an input pin does not start a connection";
    EXPECT_EQ(VFW_E_INVALID_DIRECTION, in->ReceiveConnection(in, &type));
    EXPECT_EQ(E_POINTER, out->Connect(nullptr, nullptr));

    ASSERT_EQ(S_OK, source->Pause());
    EXPECT_EQ(VFW_E_NOT_STOPPED, out->Connect(in, nullptr));
    ASSERT_EQ(S_OK, source->Stop());

    ASSERT_EQ(S_OK, out->Connect(in, nullptr));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, out->Connect(in, nullptr));
    ComPtr<IPin> peer;
    EXPECT_EQ(S_OK, in->ConnectedTo(&peer));
    EXPECT_EQ(out, peer.Get());
    peer.Reset();
    // Without a graph, both ends are disconnected by hand.
    EXPECT_EQ(S_OK, out->Disconnect());
    EXPECT_EQ(S_OK, in->Disconnect());
    EXPECT_EQ(S_FALSE, in->Disconnect());
    EXPECT_EQ(1u, RefCount(source.Get()));
    EXPECT_EQ(1u, RefCount(sinkFilter.Get()));
}

TEST_F(DshowBaseTest, AStreamingThreadAskingTheStreamTimeNeverBlocksStop)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 32, 16);
    CClockReadingSource* raw = nullptr;
    ComPtr<IBaseFilter> source;
    ASSERT_HRESULT_SUCCEEDED(CClockReadingSource::Create(type, source, &raw));
    ComPtr<IBaseFilter> sinkFilter;
    CTestVideoSink* sink = nullptr;
    TestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.Create());
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSink::Create({}, sinkFilter, &sink));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(sinkFilter.Get(), L"Sink"));
    ASSERT_HRESULT_SUCCEEDED(graph.Connect(source.Get(), sinkFilter.Get()));

    // Stop holds the filter lock while it waits for the streaming thread;
    // many short runs make the thread ask for the time inside that window.
    std::atomic<bool> finished{false};
    std::atomic<int> failures{0};
    std::thread cycles([&] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (int run = 0; run < 40; ++run) {
            if (FAILED(graph.Control()->Run()))
                ++failures;
            ::Sleep(run % 5);
            if (FAILED(graph.Control()->Stop()))
                ++failures;
        }
        ::CoUninitialize();
        finished = true;
    });
    // Only a deadlock reaches this bound; the runs take well under a second.
    for (int waited = 0; waited < 600 && !finished; ++waited)
        ::Sleep(50);
    if (!finished) {
        // The graph cannot be torn down either: end the process now rather
        // than at the test's time limit.
        ADD_FAILURE() << "Stop is blocked by the streaming thread";
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), 1);
    }
    cycles.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_GT(raw->FramesWithStreamTime(), 0) << "the graph's clock reaches the source";
}

}  // namespace
}  // namespace orvel::test
