// The capture source of the stand-ins in a graph: its capabilities and
// format choice, its picture controls, and the live, time-stamped stream
// it delivers to a renderer.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "framework/dshow/base_filter.h"
#include "framework/dshow/device_monikers.h"
#include "framework/dshow/media_type.h"
#include "sim/demo_picture.h"
#include "sim/stand_in_interfaces_win.h"
#include "sim/stand_in_registry_win.h"

namespace {

using Microsoft::WRL::ComPtr;
using namespace orvel;

// Intervals count units of 100 ns and are whole-number quotients: 10,000,000 / 30 gives 333333 and
// 10,000,000 / 60 gives 166666. Because both are cut off, two 60 fps frames span 333332 units, one
// less than a 30 fps frame, so the tests compare against these exact constants.
constexpr REFERENCE_TIME k30fps = 333333;
constexpr REFERENCE_TIME k60fps = 166666;

//---------------------------------------------------------------------------
// A renderer that records what reaches it

struct ReceivedSample {
    // Both times are offsets in 100 ns units from the moment the graph began to run, not times of
    // day.
    REFERENCE_TIME start = 0, stop = 0;
    bool discontinuity = false;
    std::vector<uint8_t> bytes;
};

// The pin keeps a pointer to the renderer and the renderer holds the pin by value, so each type
// needs the other. The pin's constructor and OnReceive are therefore defined after the renderer,
// where its Add is known.
class CRecordingRenderer;

class CRecordingPin final : public dshow::CBaseInputPin {
public:
    explicit CRecordingPin(CRecordingRenderer* filter);
    // Limits the connection to packed 4:2:2 video described by a VIDEOINFOHEADER. The tests rely
    // on both halves: they cast the format block to that structure without looking at formattype,
    // and they count two bytes per pixel.
    HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override
    {
        return mt->majortype == MEDIATYPE_Video &&
                       (mt->subtype == MEDIASUBTYPE_YUY2 || mt->subtype == MEDIASUBTYPE_UYVY) &&
                       mt->formattype == FORMAT_VideoInfo
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT OnReceive(IMediaSample* sample) override;

private:
    // Not reference-counted: the pin is a member of the renderer it points to, so it cannot
    // outlive it, and a counted reference would keep the renderer alive for ever.
    CRecordingRenderer* renderer_;
};

class CRecordingRenderer final : public dshow::CBaseFilter {
public:
    // The pin receives the renderer's address while the renderer is still being built. The
    // recording pin's own constructor may store that pointer but must not call Add, since the lock
    // and the sample list are constructed after the pin.
    CRecordingRenderer() : CBaseFilter(nullptr, GUID_NULL), pin_(this) {}
    int GetPinCount() override { return 1; }
    dshow::CBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }
    IPin* Input() { return &pin_; }

    // Called through OnReceive during streaming while the test's thread waits or reads, so the
    // list is touched only under the lock. Each arrival wakes the waiters, which then look at the
    // count again.
    void Add(ReceivedSample sample)
    {
        std::lock_guard lock(lock_);
        samples_.push_back(std::move(sample));
        changed_.notify_all();
    }
    // Waits (up to a generous bound) until `count` samples have arrived.
    bool WaitFor(size_t count, DWORD timeoutMs = 20000)
    {
        // The count covers everything since the renderer was created, so samples that arrived
        // before the call satisfy it at once. To wait for new frames a caller adds to the present
        // count, as in WaitFor(before + 2). A timeout returns false.
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return samples_.size() >= count; });
    }
    // True when no sample arrives for `quietMs`, looked for up to `timeoutMs`.
    bool WaitForSilence(DWORD quietMs, DWORD timeoutMs)
    {
        // Each arriving sample starts a new quiet period. The time limit is only looked at between
        // periods, so with 1500 and 10000 the call can last close to 11.5 seconds. A renderer that
        // never received anything counts as silent after the first period.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::unique_lock lock(lock_);
        while (std::chrono::steady_clock::now() < end) {
            // Read under the lock, which wait_for gives up only while it sleeps, so a sample
            // cannot slip in between this count and the start of the wait.
            const size_t seen = samples_.size();
            if (!changed_.wait_for(lock, std::chrono::milliseconds(quietMs), [&] { return samples_.size() != seen; }))
                return true;
        }
        return false;
    }
    // Returns a copy, so a test can walk through it while the stream goes on adding. The copy
    // includes the bytes of every frame, 614400 for each one of 640 x 480, even when the caller
    // only wants the count.
    std::vector<ReceivedSample> Samples()
    {
        std::lock_guard lock(lock_);
        return samples_;
    }

private:
    CRecordingPin pin_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<ReceivedSample> samples_;
};

CRecordingPin::CRecordingPin(CRecordingRenderer* filter) : CBaseInputPin(filter, L"In"), renderer_(filter) {}

HRESULT CRecordingPin::OnReceive(IMediaSample* sample)
{
    // The bytes are copied because the sample's buffer goes back to its allocator and is filled
    // again once the pin has let go of it. If no pointer can be had, the sample is still recorded,
    // with no bytes, so it counts in WaitFor but fails a test's size check.
    ReceivedSample r;
    sample->GetTime(&r.start, &r.stop);
    // IsDiscontinuity answers no with S_FALSE, which is also a success code, so SUCCEEDED would
    // mark every sample as a discontinuity.
    r.discontinuity = sample->IsDiscontinuity() == S_OK;
    BYTE* data = nullptr;
    // The actual length is the valid data in the buffer, which may be less than the buffer's size;
    // the frame size checks need the former.
    if (SUCCEEDED(sample->GetPointer(&data)))
        r.bytes.assign(data, data + sample->GetActualDataLength());
    renderer_->Add(std::move(r));
    return S_OK;
}

//---------------------------------------------------------------------------
// Helpers

HRESULT Bind(const std::string& name, ComPtr<IBaseFilter>& filter)
{
    return dshow::BindDevice(CLSID_VideoInputDeviceCategory, sim::WidenUtf8(name), dshow::NameMatch::Whole, filter);
}

ComPtr<IAMStreamConfig> StreamConfigOf(IBaseFilter* filter)
{
    // Stays empty when the filter has no output pin or the pin lacks the interface; callers test
    // the pointer to notice that. The interface holds its own reference, so the pin pointer may go
    // at the end of the if.
    ComPtr<IAMStreamConfig> config;
    if (ComPtr<IPin> pin = dshow::FirstPin(filter, PINDIR_OUTPUT))
        pin->QueryInterface(IID_IAMStreamConfig, reinterpret_cast<void**>(config.GetAddressOf()));
    return config;
}

// One capability as the program reads it: the media type's format and the
// sizes and intervals of VIDEO_STREAM_CONFIG_CAPS.
struct Capability {
    // The defaulted comparison looks at every field, so a list of capabilities has to match in
    // content, order and length.
    std::string fourcc;
    LONG width, height;
    REFERENCE_TIME defaultInterval;
    LONG maxOutputWidth, maxOutputHeight;
    REFERENCE_TIME minInterval;
    bool operator==(const Capability&) const = default;
};

// Google Test prints mismatching capabilities through this operator; without it a failure would
// show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Capability& c)
{
    return out << c.fourcc << " " << c.width << "x" << c.height << " @" << c.defaultInterval << " max "
               << c.maxOutputWidth << "x" << c.maxOutputHeight << " min " << c.minInterval;
}

// A FOURCC keeps its first character in the lowest byte, and each cast to char drops the higher
// ones. 0x32595559 gives 0x59, 0x55, 0x59, 0x32, which reads "YUY2".
std::string Fourcc(DWORD code)
{
    return std::string{char(code), char(code >> 8), char(code >> 16), char(code >> 24)};
}

std::vector<Capability> Capabilities(IAMStreamConfig* config)
{
    std::vector<Capability> caps;
    int count = 0, size = 0;
    // GetStreamCaps writes its structure through a plain byte pointer, so the size the source
    // reports has to equal the one set aside here. Otherwise the list comes back empty and the
    // caller's comparison fails.
    if (FAILED(config->GetNumberOfCapabilities(&count, &size)) || size != sizeof(VIDEO_STREAM_CONFIG_CAPS))
        return caps;
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* mt = nullptr;
        VIDEO_STREAM_CONFIG_CAPS scc{};
        // An index past the end is answered with S_FALSE, a success code that comes without a
        // media type, so only S_OK may go on to the format block. A skipped entry makes the list
        // shorter, which the comparison shows.
        if (config->GetStreamCaps(i, &mt, reinterpret_cast<BYTE*>(&scc)) != S_OK)
            continue;
        const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt->pbFormat);
        caps.push_back({Fourcc(vih->bmiHeader.biCompression), vih->bmiHeader.biWidth, vih->bmiHeader.biHeight,
                        vih->AvgTimePerFrame, scc.MaxOutputSize.cx, scc.MaxOutputSize.cy, scc.MinFrameInterval});
        // GetStreamCaps hands over a media type that the caller must free, both the structure and
        // its format block. The fields used above have already been copied out.
        dshow::DeleteMediaType(mt);
    }
    return caps;
}

// The capability's media type with another frame interval.
HRESULT SetFormatOf(IAMStreamConfig* config, int index, REFERENCE_TIME interval = 0, LONG width = 0)
{
    // A zero interval or width means the capability's own value is kept, so with both left out the
    // source gets back exactly the type it offered.
    AM_MEDIA_TYPE* mt = nullptr;
    VIDEO_STREAM_CONFIG_CAPS scc{};
    HRESULT hr = config->GetStreamCaps(index, &mt, reinterpret_cast<BYTE*>(&scc));
    // Turned into a plain failure because a success code such as S_FALSE would otherwise reach the
    // caller as if a format had been set.
    if (hr != S_OK)
        return E_FAIL;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat);
    if (interval)
        vih->AvgTimePerFrame = interval;
    if (width) {
        vih->bmiHeader.biWidth = width;
        // The image size follows the new width at two bytes per pixel, 800 * 2 * 480 = 768000, so
        // the width is the only thing about the format that can be refused.
        vih->bmiHeader.biSizeImage = width * 2 * vih->bmiHeader.biHeight;
    }
    hr = config->SetFormat(mt);
    dshow::DeleteMediaType(mt);
    return hr;
}

class DemoCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        // The configurations come first, because registration takes no arguments and works from
        // what has been written. The tests that add devices of their own keep the same order.
        ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs(
            {StandInFromPreset(DevicePreset::Nomad), HdStandIn(), StandInFromPreset(DevicePreset::DazzleGrabber)}));
        ASSERT_HRESULT_SUCCEEDED(sim::RegisterStandInDevices());
        // Several tests compare the complete list of recorded calls, so entries left by an earlier
        // test would make them fail.
        ASSERT_HRESULT_SUCCEEDED(sim::ResetStandInRecords());
    }
    // Also runs after a failed assertion, when some pointers may still be null. The graph stops
    // before anything is released, so no frame is on its way to the renderer. The members are
    // reset here and not left to the fixture's destructor, which runs after CoUninitialize.
    void TearDown() override
    {
        if (control_)
            control_->Stop();
        control_.Reset();
        graph_.Reset();
        sinkFilter_.Reset();
        source_.Reset();
        EXPECT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs({}));
        EXPECT_HRESULT_SUCCEEDED(sim::RegisterStandInDevices());
        EXPECT_HRESULT_SUCCEEDED(sim::ResetStandInRecords());
        ::CoUninitialize();
    }

    // The device in a graph, connected to a recording renderer; the
    // renderer is owned by the graph and the test.
    void BuildGraph(const std::string& device, int capability, CRecordingRenderer*& renderer)
    {
        ASSERT_HRESULT_SUCCEEDED(Bind(device, source_));
        ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                                    reinterpret_cast<void**>(graph_.GetAddressOf())));
        ASSERT_HRESULT_SUCCEEDED(graph_->AddFilter(source_.Get(), sim::WidenUtf8(device).c_str()));
        ComPtr<IAMStreamConfig> config = StreamConfigOf(source_.Get());
        ASSERT_TRUE(config);
        // The format is chosen before the pins are connected, since the connection settles on the
        // type the source then proposes. The index is the position in the source's capability
        // list.
        ASSERT_EQ(SetFormatOf(config.Get(), capability), S_OK);
        auto* sink = new (std::nothrow) CRecordingRenderer;
        ASSERT_HRESULT_SUCCEEDED(dshow::HandOutCreated(sink, IID_IBaseFilter,
                                                       reinterpret_cast<void**>(sinkFilter_.ReleaseAndGetAddressOf())));
        ASSERT_HRESULT_SUCCEEDED(graph_->AddFilter(sinkFilter_.Get(), L"Recorder"));
        // ConnectDirect puts no other filter between the two pins, so the recorder sees the
        // source's own bytes and time stamps. The null type leaves the choice to the source and to
        // the recorder's CheckMediaType.
        ASSERT_HRESULT_SUCCEEDED(
            graph_->ConnectDirect(dshow::FirstPin(source_.Get(), PINDIR_OUTPUT).Get(), sink->Input(), nullptr));
        ASSERT_HRESULT_SUCCEEDED(
            graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control_.GetAddressOf())));
        // Set last: a failed assertion above leaves only this helper, not the test that called it,
        // so a renderer that is still null tells the caller that the graph was not finished.
        renderer = sink;
    }

    ComPtr<IBaseFilter> source_;
    ComPtr<IBaseFilter> sinkFilter_;
    // Filled through GetAddressOf, which does not release an earlier pointer. A test that builds
    // several graphs must therefore reset this and the media control before each new one, or the
    // old graph is never released.
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
};

//---------------------------------------------------------------------------
// Formats

using DemoCameraFormats = DemoCameraTest;

TEST_F(DemoCameraFormats, CapabilitiesOfferWhatTheProgramLooksFor)
{
    // clang-format off
    const struct {
        const char* device;
        // The order matters, as other tests choose formats by index. On the first device 1 is YUY2
        // 640 x 480 and 4 is UYVY 640 x 480; on the second, 1 is 1280 x 720 at 60 fps. The 720 x
        // 576 entries default to 400000, or 25 fps, yet allow intervals down to 30 fps.
        std::vector<Capability> expected;
    } cases[] = {
        {"Orvel Nomad",
         {{"YUY2", 720, 576, 400000, 720, 576, k30fps},
          {"YUY2", 640, 480, k30fps, 640, 480, k30fps},
          {"YUY2", 1280, 720, k30fps, 1280, 720, k30fps},
          {"UYVY", 720, 576, 400000, 720, 576, k30fps},
          {"UYVY", 640, 480, k30fps, 640, 480, k30fps},
          {"UYVY", 1280, 720, k30fps, 1280, 720, k30fps}}},
        {"HD Capture Source",
         {{"YUY2", 1280, 720, k30fps, 1280, 720, k30fps},
          {"YUY2", 1280, 720, k60fps, 1280, 720, k60fps},
          {"YUY2", 640, 480, k30fps, 640, 480, k30fps},
          {"UYVY", 1280, 720, k30fps, 1280, 720, k30fps},
          {"UYVY", 1280, 720, k60fps, 1280, 720, k60fps},
          {"UYVY", 640, 480, k30fps, 640, 480, k30fps}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_HRESULT_SUCCEEDED(Bind(c.device, source_));
        ComPtr<IAMStreamConfig> config = StreamConfigOf(source_.Get());
        ASSERT_TRUE(config);
        EXPECT_EQ(Capabilities(config.Get()), c.expected);
    }
}

TEST_F(DemoCameraFormats, SetFormatDecidesTheConnectionAndIsRecorded)
{
    CRecordingRenderer* renderer = nullptr;
    BuildGraph("Orvel Nomad", 4, renderer);  // UYVY 640 x 480
    ComPtr<IPin> pin = dshow::FirstPin(source_.Get(), PINDIR_OUTPUT);
    AM_MEDIA_TYPE mt{};
    // Fills a structure on the stack but allocates the format block, so only that block is freed
    // afterwards; DeleteMediaType would try to free the structure as well.
    ASSERT_EQ(pin->ConnectionMediaType(&mt), S_OK);
    const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
    EXPECT_TRUE(mt.subtype == MEDIASUBTYPE_UYVY);
    EXPECT_EQ(vih->bmiHeader.biWidth, 640);
    EXPECT_EQ(vih->bmiHeader.biHeight, 480);
    ::CoTaskMemFree(mt.pbFormat);

    const StandInRecords records = sim::ReadStandInRecords("Orvel Nomad");
    // Exactly one entry is expected: the SetFormat call made by BuildGraph. Connecting the pins
    // must not add another.
    EXPECT_EQ(records.formats, (std::vector<FormatRecord>{{"UYVY", 640, 480, k30fps, S_OK}}));
}

TEST_F(DemoCameraFormats, FormatsOutsideTheCapabilitiesAreRefused)
{
    ASSERT_HRESULT_SUCCEEDED(Bind("Orvel Nomad", source_));
    ComPtr<IAMStreamConfig> config = StreamConfigOf(source_.Get());
    ASSERT_TRUE(config);
    const struct {
        const char* name;
        int capability;
        // Zero keeps the capability's 333333, which is also its shortest interval. 666666 is
        // longer, about 15 fps, and is accepted; 100000 would be 100 fps and is refused.
        REFERENCE_TIME interval;
        LONG width;
        bool accepted;
    } cases[] = {
        {"640 at 30", 1, 0, 0, true},
        {"640 at 15", 1, 666666, 0, true},
        {"640 at 100", 1, 100000, 0, false},
        {"800 wide", 1, 0, 800, false},
    };
    std::vector<FormatRecord> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HRESULT hr = SetFormatOf(config.Get(), c.capability, c.interval, c.width);
        EXPECT_EQ(SUCCEEDED(hr), c.accepted);
        // Refused formats are recorded too, with the values asked for and the error returned. "800
        // wide" gives YUY2, 800 x 480, 333333 and VFW_E_INVALIDMEDIATYPE.
        expected.push_back({"YUY2", c.width ? c.width : 640, 480, c.interval ? c.interval : k30fps,
                            c.accepted ? S_OK : VFW_E_INVALIDMEDIATYPE});
    }
    EXPECT_EQ(sim::ReadStandInRecords("Orvel Nomad").formats, expected);
}

TEST_F(DemoCameraFormats, DriverStyleFormatsFillTheRectanglesOrGiveANegativeHeight)
{
    // Instances that describe their frames as some drivers do; the frames
    // themselves are the same.
    const struct {
        const char* name;
        bool filledRectangles;
        bool topDownRows;
    } cases[] = {
        {"Nomad with filled rectangles", true, false},
        {"Nomad with top-down rows", false, true},
        {"Nomad with both", true, true},
    };
    std::vector<StandInConfig> configs;
    for (const auto& c : cases) {
        StandInConfig config = StandInFromPreset(DevicePreset::Nomad);
        config.name = c.name;
        config.filledRectangles = c.filledRectangles;
        config.topDownRows = c.topDownRows;
        configs.push_back(config);
    }
    ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfigs(configs));
    ASSERT_HRESULT_SUCCEEDED(sim::RegisterStandInDevices());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_HRESULT_SUCCEEDED(Bind(c.name, source_));
        ComPtr<IAMStreamConfig> config = StreamConfigOf(source_.Get());
        ASSERT_TRUE(config);
        int count = 0, size = 0;
        ASSERT_HRESULT_SUCCEEDED(config->GetNumberOfCapabilities(&count, &size));
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            AM_MEDIA_TYPE* mt = nullptr;
            VIDEO_STREAM_CONFIG_CAPS scc{};
            ASSERT_EQ(config->GetStreamCaps(i, &mt, reinterpret_cast<BYTE*>(&scc)), S_OK);
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt->pbFormat);
            const RECT whole{0, 0, scc.MaxOutputSize.cx, scc.MaxOutputSize.cy};
            // An empty source or target rectangle stands for the whole picture in a
            // VIDEOINFOHEADER, so both styles describe the same frame.
            const RECT expected = c.filledRectangles ? whole : RECT{};
            // RECT has no comparison operator of its own, so the four edges are compared one by
            // one.
            const auto same = [](const RECT& a, const RECT& b) {
                return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
            };
            EXPECT_TRUE(same(vih->rcSource, expected));
            EXPECT_TRUE(same(vih->rcTarget, expected));
            EXPECT_EQ(vih->bmiHeader.biWidth, scc.MaxOutputSize.cx);
            // Only the bitmap header changes sign; the size in the capability structure stays
            // positive. For 640 x 480 with top-down rows the header says -480 and the structure
            // 480.
            EXPECT_EQ(vih->bmiHeader.biHeight, c.topDownRows ? -scc.MaxOutputSize.cy : scc.MaxOutputSize.cy);
            dshow::DeleteMediaType(mt);
        }

        // Such a format is taken and streamed like the usual one.
        source_.Reset();
        CRecordingRenderer* renderer = nullptr;
        // SetFormatOf passes the offered type back unchanged, so the source has to accept its own
        // filled rectangles and negative height, and the recorder has to connect with them.
        BuildGraph(c.name, 1, renderer);  // YUY2 640 x 480
        ASSERT_TRUE(renderer);
        ASSERT_HRESULT_SUCCEEDED(control_->Run());
        ASSERT_TRUE(renderer->WaitFor(3));
        ASSERT_HRESULT_SUCCEEDED(control_->Stop());
        for (const ReceivedSample& sample : renderer->Samples())
            EXPECT_EQ(sample.bytes.size(), 640u * 480u * 2u);
        // BuildGraph needs these empty on the next pass. The samples have been checked by now,
        // because the renderer goes away with the graph and the sink pointer.
        control_.Reset();
        graph_.Reset();
        sinkFilter_.Reset();
        source_.Reset();
    }
}

//---------------------------------------------------------------------------
// Picture controls

using DemoCameraProcAmp = DemoCameraTest;

TEST_F(DemoCameraProcAmp, RangesStepsAndDefaultsAreTheDriversOwn)
{
    // A second camera whose driver centres brightness and hue on zero.
    StandInConfig centred = StandInFromPreset(DevicePreset::Nomad);
    centred.name = "Centred Nomad";
    centred.signedProcAmpRanges = true;
    // Adds one device to those from SetUp; the test binds "Orvel Nomad" as well, so the earlier
    // ones have to stay registered.
    ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfig(centred));
    ASSERT_HRESULT_SUCCEEDED(sim::RegisterStandInDevices());
    struct Range {
        const char* name;
        LONG property, minimum, maximum, step, defaultValue;
    };
    // clang-format off
    const struct {
        const char* device;
        std::vector<Range> ranges;
    } devices[] = {
        {"Orvel Nomad", {
            {"brightness", VideoProcAmp_Brightness, 0, 255, 1, 128}, {"contrast", VideoProcAmp_Contrast, 0, 200, 2, 100},
            {"hue", VideoProcAmp_Hue, 0, 360, 4, 180},               {"saturation", VideoProcAmp_Saturation, 0, 300, 5, 150},
            {"sharpness", VideoProcAmp_Sharpness, 0, 15, 1, 3}}},
        {"Centred Nomad", {
            {"brightness", VideoProcAmp_Brightness, -64, 64, 1, 0},  {"contrast", VideoProcAmp_Contrast, 0, 200, 2, 100},
            {"hue", VideoProcAmp_Hue, -180, 180, 4, 0},              {"saturation", VideoProcAmp_Saturation, 0, 300, 5, 150},
            {"sharpness", VideoProcAmp_Sharpness, 0, 15, 1, 3}}},
    };
    // clang-format on
    for (const auto& d : devices) {
        SCOPED_TRACE(d.device);
        ASSERT_HRESULT_SUCCEEDED(Bind(d.device, source_));
        ComPtr<IAMVideoProcAmp> procAmp;
        ASSERT_HRESULT_SUCCEEDED(
            source_->QueryInterface(IID_IAMVideoProcAmp, reinterpret_cast<void**>(procAmp.GetAddressOf())));
        for (const Range& c : d.ranges) {
            SCOPED_TRACE(c.name);
            // The outputs start at -1, a value that none of the expectations contain, so one that
            // the driver leaves unwritten is noticed.
            LONG minimum = -1, maximum = -1, step = -1, defaultValue = -1, caps = -1, value = -1, flags = -1;
            ASSERT_EQ(procAmp->GetRange(c.property, &minimum, &maximum, &step, &defaultValue, &caps), S_OK);
            EXPECT_EQ(minimum, c.minimum);
            EXPECT_EQ(maximum, c.maximum);
            EXPECT_EQ(step, c.step);
            EXPECT_EQ(defaultValue, c.defaultValue);
            EXPECT_EQ(caps, VideoProcAmp_Flags_Manual);
            // Nothing has been set on this device yet, so the current value has to be the default.
            ASSERT_EQ(procAmp->Get(c.property, &value, &flags), S_OK);
            EXPECT_EQ(value, c.defaultValue);
            EXPECT_EQ(flags, VideoProcAmp_Flags_Manual);
        }
        LONG a, b, c, e, f;
        // Gamma is a valid property of the interface but not one of the five this device has, so
        // it is refused as unsupported and not as a bad argument.
        EXPECT_EQ(procAmp->GetRange(VideoProcAmp_Gamma, &a, &b, &c, &e, &f), E_PROP_ID_UNSUPPORTED);
    }
}

TEST_F(DemoCameraProcAmp, SetTakesManualValuesInsideTheRange)
{
    ASSERT_HRESULT_SUCCEEDED(Bind("Orvel Nomad", source_));
    ComPtr<IAMVideoProcAmp> procAmp;
    ASSERT_HRESULT_SUCCEEDED(
        source_->QueryInterface(IID_IAMVideoProcAmp, reinterpret_cast<void**>(procAmp.GetAddressOf())));
    const struct {
        const char* name;
        LONG property, value, flags;
        HRESULT expected;
        // The value read back after the call. The rows build on one another: 201 is refused, so
        // contrast keeps the 151 set in the row before. That 151 lies between steps of 2 and is
        // stored as given, not rounded.
        LONG after;
    } cases[] = {
        {"in range", VideoProcAmp_Contrast, 150, VideoProcAmp_Flags_Manual, S_OK, 150},
        {"between steps", VideoProcAmp_Contrast, 151, VideoProcAmp_Flags_Manual, S_OK, 151},
        {"above the maximum", VideoProcAmp_Contrast, 201, VideoProcAmp_Flags_Manual, E_INVALIDARG, 151},
        {"a 16-bit negative", VideoProcAmp_Brightness, 0xFFF6, VideoProcAmp_Flags_Manual, E_INVALIDARG, 128},
        {"automatic", VideoProcAmp_Hue, 180, VideoProcAmp_Flags_Auto, E_INVALIDARG, 180},
        {"the maximum", VideoProcAmp_Sharpness, 15, VideoProcAmp_Flags_Manual, S_OK, 15},
    };
    std::vector<ProcAmpSetRecord> expectedRecords;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(procAmp->Set(c.property, c.value, c.flags), c.expected);
        LONG value = -1, flags = 0;
        ASSERT_EQ(procAmp->Get(c.property, &value, &flags), S_OK);
        EXPECT_EQ(value, c.after);
        // Each call is expected in the records with its arguments and result, refused ones
        // included, in the order made. The unsupported gamma call below is recorded in the same
        // way.
        expectedRecords.push_back({c.property, c.value, c.flags, c.expected});
    }
    EXPECT_EQ(procAmp->Set(VideoProcAmp_Gamma, 1, VideoProcAmp_Flags_Manual), E_PROP_ID_UNSUPPORTED);
    expectedRecords.push_back({VideoProcAmp_Gamma, 1, VideoProcAmp_Flags_Manual, E_PROP_ID_UNSUPPORTED});
    EXPECT_EQ(sim::ReadStandInRecords("Orvel Nomad").procAmpSets, expectedRecords);
}

//---------------------------------------------------------------------------
// Streaming

using DemoCameraStreaming = DemoCameraTest;

TEST_F(DemoCameraStreaming, DeliversLiveFramesStampedWithTheStreamTime)
{
    // A camera on a slow stream: a frame every 100 ms whatever the format.
    StandInConfig slow = StandInFromPreset(DevicePreset::Nomad);
    slow.name = "Slow Nomad";
    slow.frameIntervalMs = 100;
    ASSERT_HRESULT_SUCCEEDED(sim::WriteStandInConfig(slow));
    ASSERT_HRESULT_SUCCEEDED(sim::RegisterStandInDevices());
    const struct {
        const char* device;
        int capability;
        // The expected time from one frame to the next in 100 ns units. For the slow device it is
        // 100 ms, or 1000000, although its format still says 333333: the configured interval wins
        // over the format.
        REFERENCE_TIME period;
        size_t frameBytes;
    } cases[] = {
        {"Orvel Nomad", 1, k30fps, 640 * 480 * 2},
        {"HD Capture Source", 1, k60fps, 1280 * 720 * 2},
        {"Slow Nomad", 1, 1000000, 640 * 480 * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        CRecordingRenderer* renderer = nullptr;
        BuildGraph(c.device, c.capability, renderer);
        ASSERT_TRUE(renderer);
        // A live source: paused, it cannot cue a frame.
        ASSERT_HRESULT_SUCCEEDED(control_->Pause());
        OAFilterState state;
        // VFW_S_CANT_CUE is a success code, so the exact value is compared. A source that did
        // deliver a frame while paused would give S_OK here.
        EXPECT_EQ(control_->GetState(1000, &state), VFW_S_CANT_CUE);
        ASSERT_HRESULT_SUCCEEDED(control_->Run());
        ASSERT_TRUE(renderer->WaitFor(12));
        // Stopped before the samples are read, so the list no longer grows and its last element is
        // the last frame delivered.
        ASSERT_HRESULT_SUCCEEDED(control_->Stop());

        const std::vector<ReceivedSample> samples = renderer->Samples();
        EXPECT_TRUE(samples.front().discontinuity);
        for (size_t i = 0; i < samples.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(samples[i].bytes.size(), c.frameBytes);
            // Frames start on whole multiples of the period in stream time. With the check below
            // that each start is later than the one before, this permits a skipped frame but not a
            // repeated or shifted one.
            EXPECT_EQ(samples[i].start % c.period, 0);
            EXPECT_EQ(samples[i].stop - samples[i].start, c.period);
            if (i > 0) {
                EXPECT_GT(samples[i].start, samples[i - 1].start);
            }
        }
        // The clock and the ball move: the picture is live.
        EXPECT_NE(samples.front().bytes, samples.back().bytes);
        control_.Reset();
        graph_.Reset();
        sinkFilter_.Reset();
        source_.Reset();
    }
}

TEST_F(DemoCameraStreaming, UnpluggedSourceStopsDeliveringUntilPluggedIn)
{
    CRecordingRenderer* renderer = nullptr;
    BuildGraph("Orvel Nomad", 1, renderer);
    ASSERT_HRESULT_SUCCEEDED(control_->Run());
    ASSERT_TRUE(renderer->WaitFor(3));

    ASSERT_HRESULT_SUCCEEDED(sim::SetStandInUnplugged("Orvel Nomad", true));
    // Frames may still arrive for a moment after the switch is set, so the test waits for 1.5
    // seconds without one and does not expect an immediate stop.
    EXPECT_TRUE(renderer->WaitForSilence(1500, 10000));
    // Counted only after the silence. A count taken earlier could let late frames from before the
    // pause pass for the stream coming back.
    const size_t delivered = renderer->Samples().size();

    ASSERT_HRESULT_SUCCEEDED(sim::SetStandInUnplugged("Orvel Nomad", false));
    EXPECT_TRUE(renderer->WaitFor(delivered + 3));
}

TEST_F(DemoCameraStreaming, ASourcePulledOutTellsItsGraphAndAgainWhenItIsBack)
{
    // As a capture driver's filter does: EC_DEVICE_LOST with the filter and
    // 0 when the device goes, 1 when it is back, whether or not the graph
    // runs meanwhile; a source outside any graph tells nobody.
    struct PlugBackIn {
        // A destructor, so the device is put back even when a failed assertion leaves the test
        // early; otherwise it would still be marked as removed for the tests that follow.
        ~PlugBackIn() { EXPECT_HRESULT_SUCCEEDED(sim::SetStandInRemoved("Orvel Nomad", false)); }
    } plugBackIn;
    CRecordingRenderer* renderer = nullptr;
    BuildGraph("Orvel Nomad", 1, renderer);
    ComPtr<IMediaEvent> events;
    ASSERT_HRESULT_SUCCEEDED(graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.GetAddressOf())));
    ComPtr<IUnknown> sourceIdentity;
    // COM promises the same pointer for one object only when IUnknown itself is asked for, so this
    // is the pointer that the event's first parameter is compared with.
    ASSERT_HRESULT_SUCCEEDED(source_.As(&sourceIdentity));
    ASSERT_HRESULT_SUCCEEDED(control_->Run());
    ASSERT_TRUE(renderer->WaitFor(3));

    const struct {
        const char* name;
        bool removed;
        bool running;  // the graph, while the change happens
        // The second parameter expected with the event: 0 for a device that went, 1 for one that
        // came back. Each step starts from the state the one before left, so removal and return
        // alternate while both graph states are covered.
        LONG_PTR told;
    } steps[] = {
        {"pulled out while running", true, true, 0},
        {"back while stopped", false, false, 1},
        {"pulled out while stopped", true, false, 0},
        {"back while running", false, true, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The graph is brought into the step's state first, so the change of the switch happens
        // entirely while it runs or is stopped.
        ASSERT_HRESULT_SUCCEEDED(step.running ? control_->Run() : control_->Stop());
        ASSERT_HRESULT_SUCCEEDED(sim::SetStandInRemoved("Orvel Nomad", step.removed));
        long code = 0;
        LONG_PTR param1 = 0, param2 = 0;
        bool told = false;
        // The switch is looked at four times a second.
        for (int wait = 0; wait < 50 && !told; ++wait) {
            // Each try waits up to 100 ms, so 50 tries give the event about five seconds. Other
            // events use up a try too, but are passed over.
            if (events->GetEvent(&code, &param1, &param2, 100) != S_OK)
                continue;
            told = code == EC_DEVICE_LOST;
            if (told) {
                EXPECT_EQ(reinterpret_cast<IUnknown*>(param1), sourceIdentity.Get()) << "the device's filter";
                EXPECT_EQ(param2, step.told);
            }
            // Each event that was fetched has to be freed, whatever its code, because its
            // parameters may hold references. The filter pointer is compared before this, while
            // the event still keeps it valid.
            events->FreeEventParams(code, param1, param2);
        }
        EXPECT_TRUE(told) << "EC_DEVICE_LOST came";
    }
    ASSERT_HRESULT_SUCCEEDED(control_->Run());
    EXPECT_TRUE(renderer->WaitFor(renderer->Samples().size() + 3)) << "frames flow again";
}

TEST_F(DemoCameraStreaming, GrabberShowsNoSignalUntilItsCrossbarIsRouted)
{
    CRecordingRenderer* renderer = nullptr;
    BuildGraph("Dazzle DVC100 Video", 1, renderer);
    ASSERT_HRESULT_SUCCEEDED(control_->Run());
    ASSERT_TRUE(renderer->WaitFor(1));
    // Nothing on the tuner input: a blue screen (YUY2 41, 240, 41, 110).
    const std::vector<uint8_t> blue = renderer->Samples().back().bytes;
    // The first four bytes of a YUY2 frame are Y, U, Y, V, which cover the two leftmost pixels of
    // the top row.
    EXPECT_EQ(std::vector<uint8_t>(blue.begin(), blue.begin() + 4), (std::vector<uint8_t>{41, 240, 41, 110}));

    ComPtr<ICreateDevEnum> enumerator;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_ICreateDevEnum,
                                                reinterpret_cast<void**>(enumerator.GetAddressOf())));
    ComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and no enumerator, so S_OK is required before Next is
    // called.
    ASSERT_EQ(enumerator->CreateClassEnumerator(AM_KSCATEGORY_CROSSBAR, &monikers, 0), S_OK);
    ComPtr<IMoniker> moniker;
    ASSERT_EQ(monikers->Next(1, &moniker, nullptr), S_OK);
    ComPtr<IAMCrossbar> crossbar;
    ASSERT_HRESULT_SUCCEEDED(
        moniker->BindToObject(nullptr, nullptr, IID_IAMCrossbar, reinterpret_cast<void**>(crossbar.GetAddressOf())));
    // The output pin comes first, then the input: output 0 now takes input 3. The crossbar was
    // bound on its own and is not in the test's graph, yet the running video source has to follow
    // it.
    ASSERT_EQ(crossbar->Route(0, 3), S_OK);

    const size_t before = renderer->Samples().size();
    // The next frame may have been drawn before the route changed, so the test waits for a second
    // one.
    ASSERT_TRUE(renderer->WaitFor(before + 2));
    const std::vector<uint8_t> picture = renderer->Samples().back().bytes;
    EXPECT_NE(std::vector<uint8_t>(picture.begin(), picture.begin() + 4), (std::vector<uint8_t>{41, 240, 41, 110}));
}

TEST_F(DemoCameraStreaming, PictureFollowsTheCameraZoom)
{
    CRecordingRenderer* renderer = nullptr;
    BuildGraph("Orvel Nomad", 1, renderer);
    ASSERT_HRESULT_SUCCEEDED(control_->Run());
    ASSERT_TRUE(renderer->WaitFor(1));
    // The middle of the photograph: colourful before the zoom.
    const DemoRect photo{480, 100, 560, 220};
    // Gives the average distance of U and V from 128, where grey is 0. Two pixels share four
    // bytes, so x moves by 2: at x 480, y 100 the pair starts at 100 * 1280 + 240 * 4 = 128960,
    // with U at 128961 and V at 128963.
    auto chroma = [&](const std::vector<uint8_t>& frame) {
        double total = 0, n = 0;
        for (int32_t y = photo.top; y < photo.bottom; ++y)
            for (int32_t x = photo.left; x < photo.right; x += 2, ++n) {
                const size_t pair = size_t(y) * 640 * 2 + size_t(x / 2) * 4;
                total += std::abs(frame[pair + 1] - 128) + std::abs(frame[pair + 3] - 128);
            }
        return total / n;
    };
    EXPECT_GT(chroma(renderer->Samples().back().bytes), 40);

    // What the program does through its own binding: the target positions,
    // then the go-to bit, then waiting while the camera is busy.
    ComPtr<IBaseFilter> second;
    // A second instance of the same device, outside the graph. What it is told to do has to show
    // in the frames of the first one, so the two must share the camera's state.
    ASSERT_HRESULT_SUCCEEDED(Bind("Orvel Nomad", second));
    ComPtr<sim::IBridgeControl> bridge;
    ASSERT_HRESULT_SUCCEEDED(
        second->QueryInterface(sim::IID_IBridgeControl, reinterpret_cast<void**>(bridge.GetAddressOf())));
    // One register access takes two steps: the address word goes to 0x1007, then the data passes
    // through 0x1008. The address has to come first, because the second step does not name the
    // register. The buffer limits a transfer to four bytes.
    auto transfer = [&](uint8_t reg, std::vector<uint8_t>& bytes, bool write) {
        uint32_t word = MakeI2cAddressWord(0x60, reg, static_cast<uint8_t>(bytes.size()));
        uint8_t buffer[4] = {};
        std::copy(bytes.begin(), bytes.end(), buffer);
        HRESULT hr = bridge->SetValue(0x1007, &word);
        if (SUCCEEDED(hr))
            hr = write ? bridge->SetValue(0x1008, buffer) : bridge->GetValue(0x1008, buffer);
        std::copy(buffer, buffer + bytes.size(), bytes.begin());
        return hr;
    };
    std::vector<uint8_t> target = {0x80, 0x00}, digital = {0x00}, go = {0x80, 0x00, 0x00, 0x40};
    ASSERT_EQ(transfer(0x88, target, true), S_OK);
    ASSERT_EQ(transfer(0x8C, digital, true), S_OK);
    ASSERT_EQ(transfer(0x80, go, true), S_OK);
    std::vector<uint8_t> status(4);
    // At most 100 polls of 100 ms, about ten seconds. Should the busy bit still be set then, the
    // loop simply ends, and the position check below decides.
    for (int poll = 0; poll < 100; ++poll) {
        ::Sleep(100);
        ASSERT_EQ(transfer(0x80, status, false), S_OK);
        if (!(status[1] & 0x40))
            break;
    }
    std::vector<uint8_t> position(2);
    ASSERT_EQ(transfer(0x25, position, false), S_OK);
    EXPECT_EQ(position, (std::vector<uint8_t>{0x80, 0x00}));

    // At the far end of the optical zoom the frame shows only the page.
    const size_t seen = renderer->Samples().size();
    ASSERT_TRUE(renderer->WaitFor(seen + 2));
    // The same area measured above 40 before the zoom; a page that is nearly grey leaves hardly
    // any colour in it.
    EXPECT_LT(chroma(renderer->Samples().back().bytes), 6);
}

// The real thing: the demo camera bound through the enumerator, connected
// to the VMR-9 and run, as the program's default renderer shows it; the
// picture is read back from the screen.
TEST_F(DemoCameraStreaming, ShowsItsPictureInTheVideoMixingRenderer9)
{
    ASSERT_HRESULT_SUCCEEDED(Bind("Orvel Nomad", source_));
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                                reinterpret_cast<void**>(graph_.GetAddressOf())));
    ASSERT_HRESULT_SUCCEEDED(graph_->AddFilter(source_.Get(), L"Orvel Nomad"));
    ASSERT_EQ(SetFormatOf(StreamConfigOf(source_.Get()).Get(), 1), S_OK);
    ComPtr<IBaseFilter> vmr;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IBaseFilter, reinterpret_cast<void**>(vmr.GetAddressOf())));
    ASSERT_HRESULT_SUCCEEDED(graph_->AddFilter(vmr.Get(), L"VMR9"));
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> input;
    ASSERT_HRESULT_SUCCEEDED(vmr->EnumPins(&pins));
    ASSERT_EQ(pins->Next(1, &input, nullptr), S_OK);
    // Unlike ConnectDirect in BuildGraph, Connect may insert filters between the two pins if the
    // renderer does not take the source's format itself.
    ASSERT_HRESULT_SUCCEEDED(graph_->Connect(dshow::FirstPin(source_.Get(), PINDIR_OUTPUT).Get(), input.Get()));
    ASSERT_HRESULT_SUCCEEDED(
        graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control_.GetAddressOf())));

    // The video window in the screen's top left corner, on top.
    ComPtr<IVideoWindow> window;
    ASSERT_HRESULT_SUCCEEDED(graph_->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(window.GetAddressOf())));
    // A popup without border or caption: the picture fills the whole 640 x 480 window, so screen
    // coordinates are also picture coordinates. It has to be topmost because the test reads the
    // screen itself, including any window that covers the video.
    window->put_WindowStyle(WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    window->put_WindowStyleEx(WS_EX_TOPMOST);
    window->SetWindowPosition(0, 0, 640, 480);
    window->put_Visible(OATRUE);
    ASSERT_HRESULT_SUCCEEDED(control_->Run());

    // Paper on the left, a colourful photograph on the right, once the
    // first frames are on the screen.
    BITMAPINFO info{};
    // The negative height makes row 0 the top one, like the screen. At 32 bits a pixel the rows
    // need no padding, so a pixel lies at (y * 640 + x) * 4, with its bytes in the order blue,
    // green, red.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, -480, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap && bits);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const auto* pixels = static_cast<const uint8_t*>(bits);
    // Measures either brightness, from 0 to 255, or colourfulness, the sum of the differences
    // between the three channels. Grey gives 0 for the latter, and pure red 255 + 0 + 255 = 510.
    auto average = [&](const DemoRect& r, bool colour) {
        double total = 0, n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x, ++n) {
                const uint8_t* p = pixels + (size_t(y) * 640 + size_t(x)) * 4;
                total += colour ? std::abs(p[2] - p[1]) + std::abs(p[1] - p[0]) + std::abs(p[0] - p[2])
                                : (p[0] + p[1] + p[2]) / 3.0;
            }
        return total / n;
    };
    double paper = 0, colour = 0;
    // Up to 50 captures 200 ms apart, about ten seconds, for the window to show its first frames.
    // When the limits are not met, the last measurements go to the expectations below.
    for (int attempt = 0; attempt < 50; ++attempt) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(200);
        ::BitBlt(memory, 0, 0, 640, 480, screen, 0, 0, SRCCOPY);
        ::GdiFlush();
        // GDI may hold calls back in a batch, so the flush has to come before the bitmap's memory
        // is read directly.
        paper = average(DemoRect{60, 100, 360, 400}, false);
        colour = average(DemoRect{460, 80, 580, 240}, true);
        if (paper > 170 && colour > 80)
            break;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // The window is hidden and the GDI objects are released before the results are judged, so a
    // failed expectation leaves nothing on the screen.
    window->put_Visible(OAFALSE);
    EXPECT_GT(paper, 170);
    EXPECT_GT(colour, 80);
}

}  // namespace
