// Our DirectShow base as the capture stand-ins use it: a push source, live
// or not, streaming into a sink in a filter graph.
#include "tests/filter/video_filter_test_util_win.h"

namespace orvel::test {
namespace {

using dshow::CMediaType;

using DshowBaseTest = ComTest;

// The source is first paused and stopped by itself, which shows how it cues, and then the whole
// graph runs twice to the end of the stream. Both kinds of source must deliver the same frames.
TEST_F(DshowBaseTest, PushSourceStreamsToTheSinkAndEndsTheStream)
{
    struct Case {
        const char* name;
        bool live;
        // What GetState returns while paused. VFW_S_CANT_CUE is a success code, so a SUCCEEDED
        // check could not tell the two cases apart and the value is compared exactly.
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
        // The state is State_Paused in both cases; only the return code says that a live source
        // has no data ready before it runs.
        EXPECT_EQ(c.pausedState, source->GetState(0, &state));
        EXPECT_EQ(State_Paused, state);
        ASSERT_EQ(S_OK, source->Stop());

        // The second run shows that the source rewinds after the first one has ended.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(testing::Message() << "run " << run);
            ASSERT_HRESULT_SUCCEEDED(graph.RunToEnd(sink));
        }
        // Every run starts the stream again from its first frame.
        const auto received = sink->Frames();
        // The sink keeps its frames across runs: two runs of two frames make four, and i % 2 maps
        // each one back to the frame that was sent.
        ASSERT_EQ(4u, received.size());
        for (size_t i = 0; i < received.size(); ++i)
            EXPECT_TRUE(frames[i % 2].bytes == received[i]);
    }
}

// The refused calls come first, while the pins are still unconnected, so each error has the cause
// under test and not an existing connection.
TEST_F(DshowBaseTest, ConnectionNeedsAStoppedFilterAndMatchingDirections)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 32, 16);
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> sinkFilter;
    // Plain pointers that hold no reference; the ComPtrs beside them keep the filters alive.
    CTestVideoSource* raw = nullptr;
    CTestVideoSink* sink = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSource::Create(type, {}, source, &raw));
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSink::Create({}, sinkFilter, &sink));
    IPin* out = raw->OutputPin();
    IPin* in = sink->InputPin();

    EXPECT_EQ(E_UNEXPECTED, in->Connect(out, nullptr)) << "an input pin does not start a connection";
    // The input pin is offered itself as the peer, so both ends have the same direction.
    EXPECT_EQ(VFW_E_INVALID_DIRECTION, in->ReceiveConnection(in, &type));
    EXPECT_EQ(E_POINTER, out->Connect(nullptr, nullptr));

    // Pausing the source alone is enough to block a connection, although the sink is still
    // stopped.
    ASSERT_EQ(S_OK, source->Pause());
    EXPECT_EQ(VFW_E_NOT_STOPPED, out->Connect(in, nullptr));
    ASSERT_EQ(S_OK, source->Stop());

    ASSERT_EQ(S_OK, out->Connect(in, nullptr));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, out->Connect(in, nullptr));
    ComPtr<IPin> peer;
    EXPECT_EQ(S_OK, in->ConnectedTo(&peer));
    EXPECT_EQ(out, peer.Get());
    // ConnectedTo hands out a counted reference. It is given back here so that it cannot show up
    // in the counts at the end.
    peer.Reset();
    // Without a graph, both ends are disconnected by hand.
    EXPECT_EQ(S_OK, out->Disconnect());
    EXPECT_EQ(S_OK, in->Disconnect());
    // Disconnecting a pin that is no longer connected is not an error: S_FALSE is a success code.
    EXPECT_EQ(S_FALSE, in->Disconnect());
    // One reference is left on each filter, the one its ComPtr holds, so neither the connection
    // nor the refused attempts leaked any.
    EXPECT_EQ(1u, RefCount(source.Get()));
    EXPECT_EQ(1u, RefCount(sinkFilter.Get()));
}

}  // namespace
}  // namespace orvel::test
