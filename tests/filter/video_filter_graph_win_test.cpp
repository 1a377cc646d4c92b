// The video filter streaming in a real filter graph: test source -> filter
// -> sink (or Wine's renderers), frames compared byte for byte with the
// portable transform.
#include "tests/filter/video_filter_test_util_win.h"

#include <cstring>

namespace orvel::test {
namespace {

using dshow::CMediaType;

using VideoFilterGraphTest = ComTest;

// A named edit of a FilterSettings. The pointer is a plain function pointer, so the lambdas in
// kModes cannot capture, and each one writes only the fields it names. Callers therefore start
// from a default-constructed FilterSettings, or flags of an earlier mode would remain set.
struct Mode {
    const char* name;
    void (*apply)(FilterSettings& s);
};

// clang-format off
const Mode kModes[] = {
    {"natural", [](FilterSettings&) {}},
    {"negative", [](FilterSettings& s) { s.negative = 1; }},
    {"threshold 40..200", [](FilterSettings& s) { s.threshold = 1; }},
    {"blue on yellow, negative threshold",
     [](FilterSettings& s) {
         s.twoColour = 1;
         s.negative = 1;
         // Only the switch is set here. The two limits keep the defaults of FilterSettings, so a
         // test that needs other limits writes them after apply.
         s.threshold = 1;
         const uint8_t blue[3] = {41, 240, 110};
         const uint8_t yellow[3] = {210, 16, 146};
         std::memcpy(s.lowColour, blue, 3);
         std::memcpy(s.highColour, yellow, 3);
     }},
};
// clang-format on

std::vector<TestFrame> MakeFrames(int32_t width, int32_t height, int count)
{
    std::vector<TestFrame> frames;
    // The third argument runs 1, 2, ... count, so each frame of a sequence is made from a
    // different number and the tests compare frames by their position in the sequence.
    for (int i = 0; i < count; ++i)
        frames.push_back({MakeFrame(width, height, static_cast<uint32_t>(i + 1))});
    return frames;
}

//---------------------------------------------------------------------------

TEST_F(VideoFilterGraphTest, DeliversFramesThatMatchThePortableTransform)
{
    // Ties the subtype put in the media type to the PixelFormat given to ExpectedOutput. The two
    // must name the same byte order, or the reference picture would be wrong while the filter is
    // right.
    struct Format {
        const char* name;
        GUID subtype;
        PixelFormat format;
        bool videoInfo2;
    };
    const Format formats[] = {
        {"YUY2", MEDIASUBTYPE_YUY2, PixelFormat::YUY2, false},
        {"UYVY", MEDIASUBTYPE_UYVY, PixelFormat::UYVY, false},
        {"YUY2 from a VIDEOINFOHEADER2 input", MEDIASUBTYPE_YUY2, PixelFormat::YUY2, true},
    };
    // Width and height differ, so a quarter turn also changes the frame's shape, from 720x576 to
    // 576x720. A square picture would hide swapped dimensions.
    constexpr int32_t kWidth = 720;
    constexpr int32_t kHeight = 576;
    // 3 formats, 4 modes and 4 rotations give 48 runs, each with a newly built chain, so no state
    // passes from one combination to the next.
    for (const Format& f : formats) {
        for (const Mode& mode : kModes) {
            for (uint8_t rotation = 0; rotation < 4; ++rotation) {
                // The cast makes the trace print a number. A uint8_t would be streamed as a
                // character, and 0 to 3 are unprintable ones.
                SCOPED_TRACE(testing::Message() << f.name << ", " << mode.name << ", rotation " << int(rotation));
                FilterSettings settings;
                mode.apply(settings);
                settings.rotation = rotation;

                const std::vector<TestFrame> frames = MakeFrames(kWidth, kHeight, 2);
                CMediaType type = MakeVideoType(f.subtype, kWidth, kHeight, f.videoInfo2);
                FilterChain chain;
                // The settings go in through Build's callback and not after Build returns, because
                // a quarter turn swaps the frame's sides and so has to be known when the output
                // type is negotiated.
                ASSERT_HRESULT_SUCCEEDED(chain.Build(type, frames, {}, [&](IBaseFilter* filter) {
                    *SettingsOf(filter) = settings;
                    ControlOf(filter)->ApplySettings();
                }));
                ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));

                const auto received = chain.sink->Frames();
                // Has to stop the test on a mismatch, since the loop below indexes received by the
                // positions in frames.
                ASSERT_EQ(frames.size(), received.size());
                for (size_t i = 0; i < frames.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "frame " << i);
                    const auto expected = ExpectedOutput(f.format, settings, kWidth, kHeight, frames[i].bytes);
                    // Checked apart from the contents, so that a wrong frame size is reported as
                    // such and not just as differing bytes. The comparison after it uses
                    // EXPECT_TRUE, which keeps pixel data out of the failure message.
                    ASSERT_EQ(expected.size(), received[i].size());
                    EXPECT_TRUE(expected == received[i]);
                }
            }
        }
    }
}

// Keeps one connected chain through all modes and runs it once per mode, where the test above
// builds a new chain each time. It shows that settings changed between runs reach a filter that is
// already connected.
TEST_F(VideoFilterGraphTest, AppliedSettingsShowInTheNextRun)
{
    const std::vector<TestFrame> frames = MakeFrames(64, 48, 1);
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48);
    FilterChain chain;
    ASSERT_HRESULT_SUCCEEDED(chain.Build(type, frames));
    // Points at the filter's own settings, not at a copy: the writes in the loop change the filter
    // directly. The pointer is good only while chain holds the filter.
    FilterSettings* settings = SettingsOf(chain.filter.Get());

    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        *settings = FilterSettings{};
        mode.apply(*settings);
        // Rotation 2 keeps the negotiated size and takes effect with the
        // next frame, without a reconnection.
        settings->rotation = 2;
        // Comes after the last write, rotation included, so that whatever the filter derives from
        // its settings matches all of them before the graph runs.
        ASSERT_EQ(S_OK, ControlOf(chain.filter.Get())->ApplySettings());
        ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
        const auto received = chain.sink->Frames();
        ASSERT_FALSE(received.empty());
        // Takes the last frame and not the first, so the check holds even if the sink still has
        // frames of earlier runs. The source delivers one frame per run, so the last one belongs
        // to this mode.
        EXPECT_TRUE(ExpectedOutput(PixelFormat::YUY2, *settings, 64, 48, frames[0].bytes) == received.back());
    }
}

// Saves the settings of one filter to a memory stream and loads them into a second one inside a
// chain. The first filter never joins a graph; it only produces the stream.
TEST_F(VideoFilterGraphTest, PersistentStateLoadedIntoAFreshFilterGivesTheSameFrames)
{
    ComPtr<IBaseFilter> original;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(original));
    FilterSettings saved;
    // Entry 3 sets both colours and all three switches, so more fields leave their defaults than
    // with any other mode. The index depends on the order of kModes. The limits 70 and 150 are
    // then written so that they too must survive the round trip.
    kModes[3].apply(saved);
    saved.thresholdLow = 70;
    saved.thresholdHigh = 150;
    *SettingsOf(original.Get()) = saved;
    ASSERT_EQ(S_OK, ControlOf(original.Get())->ApplySettings());

    ComPtr<IStream> stream;
    // TRUE lets the stream free its memory block at the last Release, so nothing here has to free
    // it.
    ASSERT_HRESULT_SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ComPtr<IPersistStream> persist;
    ASSERT_HRESULT_SUCCEEDED(original.As(&persist));
    ASSERT_EQ(S_OK, persist->Save(stream.Get(), TRUE));
    const LARGE_INTEGER zero{};
    // Save leaves the position behind the bytes it wrote and Load reads from the current position.
    // Without going back to the start, Load would find the end of the stream.
    ASSERT_HRESULT_SUCCEEDED(stream->Seek(zero, STREAM_SEEK_SET, nullptr));

    // The loaded filter's tables come from Load alone: no ApplySettings.
    const std::vector<TestFrame> frames = MakeFrames(64, 48, 1);
    CMediaType type = MakeVideoType(MEDIASUBTYPE_UYVY, 64, 48);
    FilterChain chain;
    ASSERT_HRESULT_SUCCEEDED(chain.Build(type, frames, {}, [&](IBaseFilter* fresh) {
        ComPtr<IPersistStream> freshPersist;
        fresh->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(freshPersist.GetAddressOf()));
        EXPECT_EQ(S_OK, freshPersist->Load(stream.Get()));
    }));
    // Compared before the run, so a field lost in Save or Load shows up by itself and not only as
    // a wrong picture.
    ExpectSameSettings(saved, *SettingsOf(chain.filter.Get()));
    ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
    const auto received = chain.sink->Frames();
    ASSERT_EQ(1u, received.size());
    EXPECT_TRUE(ExpectedOutput(PixelFormat::UYVY, saved, 64, 48, frames[0].bytes) == received[0]);
}

// A frame that does not fit is dropped without ending the stream: the run must still succeed, and
// the frames that do fit must arrive unchanged.
TEST_F(VideoFilterGraphTest, FramesLargerThanTheirBufferAreSkipped)
{
    constexpr int32_t kWidth = 64;
    constexpr int32_t kHeight = 48;
    const std::vector<uint8_t> good = MakeFrame(kWidth, kHeight, 7);
    // One input stream and what should be left of it. changeType edits the media type before the
    // chain is built, so it affects the connection; a changed sample length in frames affects a
    // single sample only.
    struct Case {
        const char* name;
        void (*changeType)(CMediaType& mt);
        // The optional second value of a TestFrame is the sample's length in bytes. A 64x48
        // picture at 2 bytes per pixel has 6144 bytes, so the short sample has 3072 and only its
        // two neighbours count in expectedFrames. In the other case the target asks for 192 rows
        // of a 48-row bitmap, and no frame passes.
        std::vector<TestFrame> frames;
        size_t expectedFrames;
    };
    // clang-format off
    const Case cases[] = {
        {"a sample with half a frame between two whole ones", [](CMediaType&) {},
         {{good}, {good, static_cast<long>(good.size() / 2)}, {good}}, 2},
        {"a target rectangle beyond the bitmap",
         [](CMediaType& mt) { SetRect(&reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->rcTarget, 0, 0, kWidth, kHeight * 4); },
         {{good}, {good}}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, kWidth, kHeight);
        c.changeType(type);
        FilterChain chain;
        ASSERT_HRESULT_SUCCEEDED(chain.Build(type, c.frames));
        ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
        const auto received = chain.sink->Frames();
        ASSERT_EQ(c.expectedFrames, received.size());
        const FilterSettings natural;
        // All inputs of a case hold the same picture, so one reference serves for each received
        // frame. Where none is expected, the loop does not run and the count above is the whole
        // check.
        for (const auto& frame : received)
            EXPECT_TRUE(ExpectedOutput(PixelFormat::YUY2, natural, kWidth, kHeight, good) == frame);
    }
}

TEST_F(VideoFilterGraphTest, OutputFollowsAFormatChangeThatComesWithASample)
{
    constexpr int32_t kWidth = 64;
    constexpr int32_t kHeight = 48;
    const std::vector<TestFrame> frames = MakeFrames(kWidth, kHeight, 3);
    // A type the sink attaches to the first sample, the number of frames that should still arrive,
    // and the format the output pin should report afterwards.
    struct Case {
        const char* name;
        // A function and not a stored type, so that every case makes its own. The lambdas use
        // kWidth and kHeight without a capture, which works because both are constexpr.
        std::shared_ptr<CMediaType> (*type)();
        // A type that is taken costs no frame if the picture fits: 3. A refused one costs the
        // sample it came with: 2. Rows of 128 pixels need 128 x 2 x 48 = 12288 bytes, twice the
        // 6144 of the picture, so no frame fits: 0.
        size_t expectedFrames;
        // Tells the two outcomes apart. The connection is negotiated as VIDEOINFOHEADER2 and the
        // attached types are VIDEOINFOHEADER, so FORMAT_VideoInfo means the attached type is in
        // force and FORMAT_VideoInfo2 that the negotiated one stayed.
        GUID expectedFormat;
    };
    const Case cases[] = {
        {"the same picture as VIDEOINFOHEADER: taken",
         [] { return std::make_shared<CMediaType>(MakeVideoType(MEDIASUBTYPE_YUY2, kWidth, kHeight)); }, 3,
         FORMAT_VideoInfo},
        {"another subtype: that frame skipped, the format kept",
         [] { return std::make_shared<CMediaType>(MakeVideoType(MEDIASUBTYPE_UYVY, kWidth, kHeight)); }, 2,
         FORMAT_VideoInfo2},
        {"rows wider than the buffers: taken, and no frame written past them",
         [] { return std::make_shared<CMediaType>(MakeVideoType(MEDIASUBTYPE_YUY2, kWidth * 2, kHeight)); }, 0,
         FORMAT_VideoInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, kWidth, kHeight);
        CTestVideoSink::Accept accept;
        accept.firstSampleType = c.type();
        FilterChain chain;
        ASSERT_HRESULT_SUCCEEDED(chain.Build(type, frames, accept));
        ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
        const auto received = chain.sink->Frames();
        ASSERT_EQ(c.expectedFrames, received.size());
        const FilterSettings natural;
        for (size_t i = 0; i < received.size(); ++i) {
            // A skipped frame is the first one, so the received frames are matched with the end of
            // the input. With 2 of 3 received, the offset is 1 and received[0] is compared with
            // frames[1]; with all 3 it is 0.
            const auto& input = frames[frames.size() - received.size() + i].bytes;
            EXPECT_TRUE(ExpectedOutput(PixelFormat::YUY2, natural, kWidth, kHeight, input) == received[i]);
        }
        // ConnectionMediaType fills this with a copy whose format block belongs to the caller,
        // hence the FreeMediaType after the check.
        AM_MEDIA_TYPE now{};
        ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_OUTPUT)->ConnectionMediaType(&now));
        EXPECT_EQ(c.expectedFormat, now.formattype);
        dshow::FreeMediaType(now);
    }
}

TEST_F(VideoFilterGraphTest, FilledRectanglesAndTopDownRowsGiveTheFramesOfTheUsualFormat)
{
    // The whole picture in rcSource and rcTarget, or rows described with a
    // negative height, place the pixels exactly as the usual format does,
    // so every turn must deliver the same bytes.
    constexpr int32_t kWidth = 720;
    constexpr int32_t kHeight = 576;
    constexpr RECT kWhole{0, 0, kWidth, kHeight};
    // Differs from the usual type only in how the same picture is described. The sign of height
    // goes into the media type alone; frames and reference pictures are made with the positive
    // kHeight.
    struct Input {
        const char* name;
        LONG height;
        // Used for both rcSource and rcTarget. An all-zero rectangle is the DirectShow way to say
        // that no part is singled out and the whole picture is meant.
        RECT rects;
        bool videoInfo2;
    };
    const Input inputs[] = {
        {"whole picture in both rectangles", kHeight, kWhole, false},
        {"top-down rows", -kHeight, {0, 0, 0, 0}, false},
        {"top-down rows, whole picture in both rectangles", -kHeight, kWhole, false},
        {"whole picture in both rectangles of a VIDEOINFOHEADER2", kHeight, kWhole, true},
    };
    // The mode that changes nothing and the one that sets most are enough here, as the subject is
    // where pixels go. With 4 inputs and 4 rotations that makes 32 runs.
    const Mode* modes[] = {&kModes[0], &kModes[3]};
    for (const Input& input : inputs) {
        for (const Mode* mode : modes) {
            for (uint8_t rotation = 0; rotation < 4; ++rotation) {
                SCOPED_TRACE(testing::Message() << input.name << ", " << mode->name << ", rotation " << int(rotation));
                FilterSettings settings;
                mode->apply(settings);
                settings.rotation = rotation;

                const std::vector<TestFrame> frames = MakeFrames(kWidth, kHeight, 2);
                CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, kWidth, input.height, input.videoInfo2);
                SetVideoRects(type, input.rects, input.rects);
                FilterChain chain;
                ASSERT_HRESULT_SUCCEEDED(chain.Build(type, frames, {}, [&](IBaseFilter* filter) {
                    *SettingsOf(filter) = settings;
                    ControlOf(filter)->ApplySettings();
                }));
                ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));

                const auto received = chain.sink->Frames();
                ASSERT_EQ(frames.size(), received.size());
                for (size_t i = 0; i < frames.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "frame " << i);
                    EXPECT_TRUE(ExpectedOutput(PixelFormat::YUY2, settings, kWidth, kHeight, frames[i].bytes) ==
                                received[i]);
                }
            }
        }
    }
}

TEST_F(VideoFilterGraphTest, AFormatChangeWithASampleIsTakenFromThatSampleOnlyWhenItsFrameHoldsThePicture)
{
    // The sink attaches a new format to the first sample of the run, as a
    // renderer does that changes its surfaces. One the filter takes holds
    // from that very sample on; one it refuses costs that sample, and the
    // frames after it are written in the format still in force.
    constexpr int32_t kWidth = 64;
    constexpr int32_t kHeight = 48;
    const std::vector<TestFrame> frames = MakeFrames(kWidth, kHeight, 3);
    // A rotation, the type attached to the first sample and whether the filter should take it. The
    // picture to be held is the turned one: 48x64 for rotations 1 and 3, which is why the upright
    // 64x48 frame is refused there.
    struct Case {
        const char* name;
        uint8_t rotation;
        // The bitmap's width sets the row length in memory and may exceed the picture's, provided
        // the target rectangle marks the picture inside it, as in the first case with 128-pixel
        // rows for a 64-pixel picture.
        LONG width, height;  // of the attached format's bitmap
        RECT target;         // of the attached format
        bool taken;
    };
    // clang-format off
    const Case cases[] = {
        {"upright, rows twice as long with the picture in the target", 0, kWidth * 2, kHeight, {0, 0, kWidth, kHeight}, true},
        {"upright, a frame smaller than the picture", 0, kWidth / 2, kHeight / 2, {0, 0, 0, 0}, false},
        {"upright, the picture's rows cut by the target", 0, kWidth, kHeight, {0, 0, kWidth, kHeight / 2}, false},
        {"quarter turn, the turned frame in filled rectangles", 1, kHeight, kWidth, {0, 0, kHeight, kWidth}, true},
        {"quarter turn, the upright frame", 1, kWidth, kHeight, {0, 0, 0, 0}, false},
        {"three-quarter turn, the upright frame", 3, kWidth, kHeight, {0, 0, 0, 0}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Input buffers large enough for the longest rows, so the output's
        // are too.
        CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, kWidth, kHeight);
        // 64 x 2 x 48 x 2 = 12288 bytes, exactly what the 128-pixel rows of the first case need.
        // The refused types all need less, so they are refused for their shape and not for lack of
        // space.
        type.lSampleSize = kWidth * 2 * kHeight * 2;
        auto attached = std::make_shared<CMediaType>(MakeVideoType(MEDIASUBTYPE_YUY2, c.width, c.height));
        SetVideoRects(*attached, c.target, c.target);
        CTestVideoSink::Accept accept;
        accept.firstSampleType = attached;
        // The reference's settings. They must carry the same rotation that the callback below
        // writes into the filter.
        FilterSettings settings;
        settings.rotation = c.rotation;
        FilterChain chain;
        ASSERT_HRESULT_SUCCEEDED(
            chain.Build(type, frames, accept, [&](IBaseFilter* f) { SettingsOf(f)->rotation = c.rotation; }));
        AM_MEDIA_TYPE before{};
        ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_OUTPUT)->ConnectionMediaType(&before));
        // Copied by value, because the header lies in the format block that FreeMediaType releases
        // on the next line. It is needed after the run, when the pin may report another type.
        const BITMAPINFOHEADER negotiated = *VideoBitmapHeader(before);
        dshow::FreeMediaType(before);
        ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));

        const auto received = chain.sink->Frames();
        EXPECT_EQ(c.taken ? frames.size() : frames.size() - 1, received.size());
        const bool turned = c.rotation == 1 || c.rotation == 3;
        const int32_t pictureWidth = turned ? kHeight : kWidth;
        const int32_t pictureHeight = turned ? kWidth : kHeight;
        // The row length that the received frames should have: that of the attached type once
        // taken, otherwise that of the type negotiated before the run.
        const LONG rowPixels = c.taken ? c.width : negotiated.biWidth;
        for (size_t i = 0; i < received.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            const auto& input = frames[frames.size() - received.size() + i].bytes;
            // The whole buffer counts here, with the unused end of each row. In the first case
            // that is 128 x 2 x 48 = 12288 bytes, although the picture has only 6144.
            EXPECT_EQ(size_t(rowPixels) * 2 * size_t(pictureHeight), received[i].size());
            // PictureRows cuts the picture out of the longer rows before the comparison. In the
            // first case the first 128 of every 256 bytes are compared, and what the rest of a row
            // holds does not matter.
            EXPECT_TRUE(ExpectedOutput(PixelFormat::YUY2, settings, kWidth, kHeight, input) ==
                        PictureRows(received[i], pictureWidth, pictureHeight, rowPixels * 2));
        }
        AM_MEDIA_TYPE now{};
        ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_OUTPUT)->ConnectionMediaType(&now));
        EXPECT_EQ(c.taken ? c.width : negotiated.biWidth, VideoBitmapHeader(now)->biWidth) << "the format in force";
        dshow::FreeMediaType(now);
    }
}

TEST_F(VideoFilterGraphTest, GraphStatesReachTheFilter)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48);
    FilterChain chain;
    ASSERT_HRESULT_SUCCEEDED(chain.Build(type, MakeFrames(64, 48, 1)));
    IMediaControl* control = chain.graph.Control();
    // One graph command and the state the filter must then be in. The steps build on each other:
    // the same graph goes through them in order, and the last one leaves it stopped.
    struct Step {
        const char* name;
        HRESULT (*op)(IMediaControl*);
        FILTER_STATE expected;
    };
    // clang-format off
    const Step steps[] = {
        {"Pause", [](IMediaControl* c) { return c->Pause(); }, State_Paused},
        {"Run", [](IMediaControl* c) { return c->Run(); }, State_Running},
        {"Stop", [](IMediaControl* c) { return c->Stop(); }, State_Stopped},
        {"Run from Stop", [](IMediaControl* c) { return c->Run(); }, State_Running},
        {"Stop", [](IMediaControl* c) { return c->Stop(); }, State_Stopped},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Any success code will do, since Pause and Run may return S_FALSE while the graph is
        // still changing state.
        EXPECT_TRUE(SUCCEEDED(step.op(control)));
        FILTER_STATE state;
        // A timeout of 0 asks without waiting. S_OK means that the filter's own change is
        // complete; a change in progress would give another success code.
        EXPECT_EQ(S_OK, chain.filter->GetState(0, &state));
        EXPECT_EQ(step.expected, state);
    }
    // Connections change only while stopped.
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    // The steps above ended in Stop, so the graph is paused again first to have a filter that is
    // not stopped. The pin must then refuse and keep its connection.
    EXPECT_EQ(VFW_E_NOT_STOPPED, FirstPin(chain.filter.Get(), PINDIR_OUTPUT)->Disconnect());
    ASSERT_TRUE(SUCCEEDED(control->Stop()));
}

// Wine's (and Windows') Null Renderer, from qedit.
// {C1F400A4-3F08-11D3-9F0B-006008039E37}
constexpr CLSID kNullRenderer = {0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};

TEST_F(VideoFilterGraphTest, NullRendererTakesTheFirstOfferedTypeAndCompletes)
{
    // Put together by hand, because FilterChain ends in the test sink. That leaves no received
    // frames to compare: this test checks the negotiated type and that the stream comes to its
    // end.
    TestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.Create());
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> filter;
    ComPtr<IBaseFilter> renderer;
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576);
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSource::Create(type, MakeFrames(720, 576, 3), source));
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                reinterpret_cast<void**>(renderer.GetAddressOf())));
    // Both are set before the pins are connected, since the checks below look for them in the type
    // that the connection settles on.
    SettingsOf(filter.Get())->rotation = 1;
    SettingsOf(filter.Get())->interlaced = 1;
    ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(filter.Get(), kOrvelVideoFilterName));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(renderer.Get(), L"Null Renderer"));
    ASSERT_HRESULT_SUCCEEDED(graph.Connect(source.Get(), filter.Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.Connect(filter.Get(), renderer.Get()));

    AM_MEDIA_TYPE connected{};
    ASSERT_EQ(S_OK, FirstPin(filter.Get(), PINDIR_OUTPUT)->ConnectionMediaType(&connected));
    // Guards the cast on the next line: read as a VIDEOINFOHEADER2, a format block of another kind
    // would give meaningless fields.
    ASSERT_EQ(FORMAT_VideoInfo2, connected.formattype);
    const auto* v2 = reinterpret_cast<const VIDEOINFOHEADER2*>(connected.pbFormat);
    // The quarter turn swaps the sides, 720x576 to 576x720, and the aspect ratio becomes 3:4. That
    // is the shape on screen and not the ratio of the pixel counts, which would be 4:5.
    EXPECT_EQ(576, v2->bmiHeader.biWidth);
    EXPECT_EQ(720, v2->bmiHeader.biHeight);
    EXPECT_EQ(3u, v2->dwPictAspectRatioX);
    EXPECT_EQ(4u, v2->dwPictAspectRatioY);
    EXPECT_EQ(DWORD{AMINTERLACE_IsInterlaced}, v2->dwInterlaceFlags);
    // v2 points into the block freed here, so every check on it has to come before this line.
    dshow::FreeMediaType(connected);

    ComPtr<IMediaEvent> events;
    ASSERT_HRESULT_SUCCEEDED(
        graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.GetAddressOf())));
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Run()));
    // Starts at 0, which is not EC_COMPLETE, so a wait that ends without an event cannot pass for
    // a completed run.
    long code = 0;
    // A bound only a hang reaches.
    EXPECT_EQ(S_OK, events->WaitForCompletion(30000, &code));
    // The wait also ends with success when the stream is aborted by an error or by the user. Only
    // this code says that the end of the stream reached the renderer.
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_TRUE(SUCCEEDED(graph.Control()->Stop()));
}

}  // namespace
}  // namespace orvel::test
