// The capture graph against the demo camera and our video filter, in a test
// window of its own: every renderer kind shows the picture, the rebuilds do
// what they promise, failures carry their messages, nothing leaks.
#include "video/video_graph_win.h"

#include <windows.h>

#include <winternl.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "framework/com_ptr_adopt.h"
#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "sim/nv12_converter_win.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "video/allocator_presenter_win.h"
#include "video/device_loss_win.h"

namespace {

using testing_support::Capture;
using testing_support::CaptureClient;
using testing_support::CaptureScreen;
using testing_support::kDemoCameraW;
using testing_support::LooksLikeCameraPicture;
using testing_support::WaitFor;

// The class of the test's frame, view and clipping windows.
constexpr wchar_t kTestWindowClass[] = L"VideoGraphTestWindow";

std::string Describe(const OpResult& result)
{
    char text[64];
    snprintf(text, sizeof(text), "message %u status 0x%08X", result.MessageId(), result.Code());
    return text;
}

// Something with structure was drawn (many colours), as opposed to an
// untouched grey or black area.
bool LooksDrawn(const Capture& capture)
{
    std::vector<uint32_t> colours;
    for (int y = 0; y < capture.height; y += 3)
        for (int x = 0; x < capture.width; x += 3)
            colours.push_back(capture.At(x, y));
    std::sort(colours.begin(), colours.end());
    return std::unique(colours.begin(), colours.end()) - colours.begin() > 64;
}

// Waits for the picture, looking a few times a second (reading the screen
// back is slow next to a renderer drawing through OpenGL).
template <class Capturer>
bool PictureAppears(Capturer capture, DWORD timeoutMs = 15000)
{
    return WaitFor(
        [&] {
            if (LooksLikeCameraPicture(capture()))
                return true;
            ::Sleep(250);
            return false;
        },
        timeoutMs);
}

// Counts the frames that leave our filter (its frame-copy event).
class FrameCounter {
public:
    explicit FrameCounter(IOrvelVideoFilter* filter)
        : filter_(filter), event_(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
        filter_->SetFrameEvent(TRUE, event_.Get());
    }
    ~FrameCounter() { filter_->SetFrameEvent(FALSE, nullptr); }
    // True when `count` frames pass within the time.
    bool Wait(int count, DWORD timeoutMs)
    {
        const DWORD start = ::GetTickCount();
        const HANDLE event = event_.Get();
        for (int seen = 0; seen < count;) {
            const DWORD elapsed = ::GetTickCount() - start;
            if (elapsed >= timeoutMs)
                return false;
            if (::MsgWaitForMultipleObjects(1, &event, FALSE, timeoutMs - elapsed, QS_ALLINPUT) == WAIT_OBJECT_0)
                ++seen;
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
        }
        return true;
    }

private:
    Microsoft::WRL::ComPtr<IOrvelVideoFilter> filter_;
    UniqueHandle event_;
};

// What this process holds. Wine reports neither private bytes nor a handle
// count through the process counters, so the committed private memory is
// summed over the address space and the handles are read from the system's
// handle table, which both systems fill.
struct Holdings {
    size_t privateBytes = 0;
    size_t handles = 0;
    size_t windows = 0;
};

size_t CommittedPrivateBytes()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; ::VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    }
    return total;
}

// The handles of this process, registry keys left out: Wine's filter
// mapper leaves the keys of every filter search open (tens of keys each
// time intelligent connect looks for a converter), which says nothing
// about the program.
size_t OpenHandlesOtherThanKeys()
{
    // SystemExtendedHandleInformation: every handle of every process.
    struct Entry {
        PVOID object;
        ULONG_PTR processId;
        ULONG_PTR handle;
        ULONG access;
        USHORT backTrace;
        USHORT type;
        ULONG attributes;
        ULONG reserved;
    };
    struct Table {
        ULONG_PTR count;
        ULONG_PTR reserved;
        Entry entries[1];
    };
    constexpr auto kExtendedHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(64);
    constexpr auto kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return 0;
    std::vector<char> buffer(1 << 20);
    NTSTATUS status;
    while ((status = ::NtQuerySystemInformation(kExtendedHandleInformation, buffer.data(),
                                                static_cast<ULONG>(buffer.size()), nullptr)) == kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    const ULONG_PTR processId = ::GetCurrentProcessId();
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    const Entry* end = status == 0 ? table->entries + table->count : table->entries;
    const Entry* keyEntry = std::find_if(table->entries, end, [&](const Entry& entry) {
        return entry.processId == processId && entry.handle == reinterpret_cast<ULONG_PTR>(key.Get());
    });
    key.Reset();
    if (keyEntry == end)
        return 0;
    return static_cast<size_t>(std::count_if(table->entries, end, [&](const Entry& entry) {
        return entry.processId == processId && entry.type != keyEntry->type;
    }));
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

BOOL CALLBACK CountOwnWindowTree(HWND window, LPARAM count)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == ::GetCurrentProcessId()) {
        CountWindow(window, count);
        ::EnumChildWindows(window, CountWindow, count);  // every descendant
    }
    return TRUE;
}

// Top-level and child windows alike.
size_t OwnWindows()
{
    size_t count = 0;
    ::EnumWindows(CountOwnWindowTree, reinterpret_cast<LPARAM>(&count));
    return count;
}

Holdings CurrentHoldings()
{
    Holdings holdings;
    holdings.privateBytes = CommittedPrivateBytes();
    holdings.handles = OpenHandlesOtherThanKeys();
    holdings.windows = OwnWindows();
    return holdings;
}

void PumpFor(DWORD ms)
{
    WaitFor([] { return false; }, ms);
}

class VideoGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = kTestWindowClass;
        ::RegisterClassW(&wc);
    }

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        frame = ::CreateWindowExW(0, kTestWindowClass, L"video graph test", WS_POPUP | WS_VISIBLE, 0, 0, 660, 500,
                                  nullptr, nullptr, nullptr, nullptr);
        view = ::CreateWindowExW(0, kTestWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 640, 480,
                                 frame, nullptr, nullptr, nullptr);
        clipping = ::CreateWindowExW(WS_EX_TOOLWINDOW, kTestWindowClass, L"clipping", WS_POPUP | WS_VISIBLE, 700, 100,
                                     400, 300, nullptr, nullptr, nullptr, nullptr);
        split.request.processId = ::GetCurrentProcessId();
        split.cameraWindowRect = {700, 100, 1100, 400};
        split.request.cameraArea = split.cameraWindowRect;
        graph = std::make_unique<VideoGraph>();
    }

    void TearDown() override
    {
        graph.reset();
        ::DestroyWindow(clipping);
        ::DestroyWindow(frame);
        ::CoUninitialize();
    }

    OpResult BuildWith(RendererKind kind)
    {
        graph->wanted.rendererKind = kind;
        graph->wanted.deinterlace = DeinterlaceMode::ByDevice;
        return graph->Build(kDemoCameraW, clipping, &split, view);
    }

    // The running camera pulled out and plugged in again, with the graph
    // told both times, as the program's view hears it.
    OpResult PullOutAndPlugIn()
    {
        RETURN_IF_NOT_OK(graph->Run());
        for (const bool removed : {true, false}) {
            if (FAILED(orvel::sim::SetStandInRemoved(testing_support::kDemoCamera, removed)))
                return OpResult(IDS_NOT_INITIALIZED);
            const DeviceChange wanted = removed ? DeviceChange::Removed : DeviceChange::Back;
            if (!WaitFor([&] { return TakeDeviceChange(graph->MediaEvent(), graph->Source()) == wanted; }, 10000))
                return OpResult(IDS_NOT_INITIALIZED);
            if (removed)
                RETURN_IF_NOT_OK(graph->Stop());
        }
        return OpResult::Success();
    }

    // Whether anything feeds our filter's input.
    bool FilterInputConnected() const
    {
        Microsoft::WRL::ComPtr<IBaseFilter> filter;
        if (!graph->FilterControl() || FAILED(graph->FilterControl()->QueryInterface(IID_PPV_ARGS(&filter))))
            return false;
        Microsoft::WRL::ComPtr<IPin> input = VideoGraph::FindPin(filter.Get(), true);
        Microsoft::WRL::ComPtr<IPin> peer;
        return input && SUCCEEDED(input->ConnectedTo(&peer)) && peer;
    }

    HWND frame = nullptr;
    HWND view = nullptr;
    HWND clipping = nullptr;
    SplitScreenState split;
    std::unique_ptr<VideoGraph> graph;
};

TEST_F(VideoGraphTest, EveryRendererKindShowsTheCameraPicture)
{
    // Frames reach every renderer; on the screen, the picture is read back
    // where a renderer draws with GDI or into a window of its own. Wine
    // draws the windowed renderers' OpenGL child windows only in some
    // set-ups, so their pixels are not read; and its renderless VMR-9 copies
    // the YUV samples into our RGB surfaces unconverted, so for our
    // presenter the test only sees that it drew at the camera window.
    const struct {
        const char* name;
        RendererKind kind;
        bool readPixels;
    } cases[] = {
        {"VMR-7 windowed", RendererKind::Vmr7Windowed, false},
        {"VMR-9 windowed", RendererKind::Vmr9Windowed, false},
        {"VMR-9 windowless", RendererKind::Vmr9Windowless, true},
        {"VMR-9 renderless", RendererKind::Vmr9Renderless, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult built = BuildWith(c.kind);
        ASSERT_TRUE(built.IsOk()) << Describe(built);
        ASSERT_TRUE(graph->IsBuilt());
        EXPECT_EQ(graph->InEffect().configuration.rendererKind, c.kind);
        FrameCounter frames(graph->FilterControl());
        ASSERT_TRUE(graph->Run().IsOk());
        EXPECT_TRUE(graph->IsRunning());
        EXPECT_TRUE(frames.Wait(10, 10000)) << "frames flow";
        if (c.readPixels) {
            const bool shown = c.kind == RendererKind::Vmr9Windowless
                                   ? PictureAppears([&] { return CaptureClient(clipping); })
                                   : WaitFor(
                                         [&] {
                                             return LooksDrawn(CaptureScreen({700, 100, 1100, 400}));
                                         },
                                         10000);
            EXPECT_TRUE(shown) << "the picture reaches the screen";
            if (!shown)
                CaptureScreen({0, 0, 1280, 1024}).SaveBmp(L"renderer_failed.bmp");
        }
        EXPECT_TRUE(graph->TearDown().IsOk());
        EXPECT_FALSE(graph->IsBuilt());
        EXPECT_FALSE(graph->IsRunning());
    }
}

TEST_F(VideoGraphTest, AMissingDeviceFailsWithItsMessageAndLeavesTheGraphEmpty)
{
    const OpResult result = graph->Build(L"No Such Camera", clipping, &split, view);
    EXPECT_EQ(result.MessageId(), static_cast<uint32_t>(IDS_NO_INPUT_FILTER));
    EXPECT_EQ(result.Code(), static_cast<uint32_t>(VFW_E_NOT_FOUND));
    EXPECT_FALSE(graph->IsBuilt());
    EXPECT_EQ(graph->SettingsBlock(), nullptr);
    EXPECT_EQ(graph->Run(), OpResult(IDS_GRAPH_NOT_STARTED));
    EXPECT_TRUE(graph->Stop().IsOk());
    EXPECT_EQ(graph->SetReadingMode(kPositiveReading), OpResult(IDS_NOT_INITIALIZED));
}

TEST_F(VideoGraphTest, TheCaptureFormatIsThe640WideOne)
{
    ASSERT_TRUE(BuildWith(RendererKind::Vmr9Windowed).IsOk());
    long width = 0, height = 0;
    ASSERT_TRUE(graph->VideoWindow());
    Microsoft::WRL::ComPtr<IBasicVideo> basicVideo;
    ASSERT_TRUE(SUCCEEDED(graph->VideoWindow()->QueryInterface(IID_PPV_ARGS(&basicVideo))));
    basicVideo->GetVideoSize(&width, &height);
    EXPECT_EQ(width, 640);
}

TEST_F(VideoGraphTest, AQuarterTurnReconnectsAndAHalfTurnIsWrittenInPlace)
{
    ASSERT_TRUE(BuildWith(RendererKind::Vmr9Windowed).IsOk());
    ASSERT_TRUE(graph->Run().IsOk());
    Microsoft::WRL::ComPtr<IBasicVideo> basicVideo;
    ASSERT_TRUE(SUCCEEDED(graph->VideoWindow()->QueryInterface(IID_PPV_ARGS(&basicVideo))));

    graph->wanted.rotation = 1;
    ASSERT_EQ(graph->GetRebuildMode(), RebuildMode::Reconnect);
    ASSERT_TRUE(graph->Stop().IsOk());
    ASSERT_TRUE(graph->Reconnect().IsOk());
    long width = 0, height = 0;
    basicVideo->GetVideoSize(&width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 640);
    long left = 0, top = 0;
    graph->VideoWindow()->GetWindowPosition(&left, &top, &width, &height);
    EXPECT_EQ(width, 640) << "the renderer's window keeps the view's size";
    EXPECT_EQ(height, 480);
    EXPECT_EQ(graph->SettingsBlock()->rotation, 1);
    FrameCounter frames(graph->FilterControl());
    ASSERT_TRUE(graph->Run().IsOk());
    EXPECT_TRUE(frames.Wait(5, 10000));

    graph->wanted.rotation = 3;
    EXPECT_EQ(graph->GetRebuildMode(), RebuildMode::None) << "1 to 3 is a half turn";
    EXPECT_EQ(graph->SettingsBlock()->rotation, 3) << "written straight into the running filter";
    EXPECT_EQ(graph->InEffect().configuration.rotation, 3);
}

TEST_F(VideoGraphTest, TheRendererCanBeReplacedAlone)
{
    ASSERT_TRUE(BuildWith(RendererKind::Vmr9Windowed).IsOk());
    FilterSettings* block = graph->SettingsBlock();
    graph->wanted.rendererKind = RendererKind::Vmr7Windowed;
    ASSERT_EQ(graph->GetRebuildMode(), RebuildMode::Renderer);
    const OpResult rebuilt = graph->RebuildRenderer(clipping, &split, view);
    ASSERT_TRUE(rebuilt.IsOk()) << Describe(rebuilt);
    EXPECT_EQ(graph->SettingsBlock(), block) << "the filter stays";
    EXPECT_EQ(graph->InEffect().configuration.rendererKind, RendererKind::Vmr7Windowed);
    FrameCounter frames(graph->FilterControl());
    ASSERT_TRUE(graph->Run().IsOk());
    EXPECT_TRUE(frames.Wait(5, 10000));
}

TEST_F(VideoGraphTest, WithoutTheVideoFilterAReconnectionKeepsThePicture)
{
    // "NoVideoFilter": the source feeds the renderer and our filter stands
    // unconnected in the graph. A quarter turn and a deinterlace change
    // reconnect the renderer, to the source's output as the build did. The
    // windowless VMR-9 takes the camera's YUV as it is (the classic
    // renderer would pull our filter in through intelligent connect) and
    // draws into the clipping window, where the picture can be read back.
    const struct {
        const char* name;
        DeinterlaceMode deinterlace;
        std::function<void()> change;
    } cases[] = {
        {"a quarter turn", DeinterlaceMode::ByDevice, [&] { graph->wanted.rotation = 1; }},
        {"a deinterlace change", DeinterlaceMode::ByRenderer,
         [&] { graph->wanted.deinterlace = DeinterlaceMode::ByDevice; }},
    };
    graph->options.noVideoFilter = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph->wanted.rendererKind = RendererKind::Vmr9Windowless;
        graph->wanted.deinterlace = c.deinterlace;
        graph->wanted.rotation = 0;
        const OpResult built = graph->Build(kDemoCameraW, clipping, &split, view);
        ASSERT_TRUE(built.IsOk()) << Describe(built);
        ASSERT_FALSE(FilterInputConnected()) << "the source feeds the renderer itself";
        ASSERT_TRUE(graph->Run().IsOk());
        ASSERT_TRUE(PictureAppears([&] { return CaptureClient(clipping); })) << "before the change";

        c.change();
        ASSERT_EQ(graph->GetRebuildMode(), RebuildMode::Reconnect);
        ASSERT_TRUE(graph->Stop().IsOk());
        const OpResult reconnected = graph->Reconnect();
        ASSERT_TRUE(reconnected.IsOk()) << Describe(reconnected);
        EXPECT_EQ(graph->InEffect().configuration, graph->wanted);
        EXPECT_FALSE(FilterInputConnected());
        // The last picture is wiped, so only new frames can show one.
        ::RedrawWindow(clipping, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ASSERT_FALSE(LooksLikeCameraPicture(CaptureClient(clipping)));
        ASSERT_TRUE(graph->Run().IsOk());
        EXPECT_TRUE(graph->IsRunning());
        EXPECT_TRUE(PictureAppears([&] { return CaptureClient(clipping); })) << "after the change";
        ASSERT_TRUE(graph->TearDown().IsOk());
    }
}

TEST_F(VideoGraphTest, WithoutTheVideoFilterNoRendererIsFedThroughIt)
{
    // Our filter stands unconnected in the graph, where intelligent connect
    // would take it as a free transform on the way to a renderer that
    // wants another format (the classic one takes only RGB).
    graph->options.noVideoFilter = true;
    const struct {
        const char* name;
        RendererKind kind;
        bool inClippingWindow;
    } cases[] = {
        {"the classic renderer", RendererKind::ClassicRenderer, false},
        {"the windowless VMR-9", RendererKind::Vmr9Windowless, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph->wanted.rendererKind = c.kind;
        graph->wanted.deinterlace = DeinterlaceMode::ByDevice;
        const OpResult built = graph->Build(kDemoCameraW, clipping, &split, view);
        ASSERT_TRUE(built.IsOk()) << Describe(built);
        EXPECT_FALSE(FilterInputConnected()) << "after the build";
        ASSERT_TRUE(graph->Run().IsOk());
        EXPECT_TRUE(PictureAppears([&] { return CaptureClient(c.inClippingWindow ? clipping : view); }));
        graph->wanted.rotation = 1;
        ASSERT_TRUE(graph->Stop().IsOk());
        ASSERT_TRUE(graph->Reconnect().IsOk());
        EXPECT_FALSE(FilterInputConnected()) << "after a reconnection";
        graph->wanted.rotation = 0;
        ASSERT_TRUE(graph->TearDown().IsOk());
    }
}

int g_probeCalls = 0;

HRESULT NoDirect3DDevice()
{
    ++g_probeCalls;
    return D3DERR_NOTAVAILABLE;
}

HRESULT WorkingDirect3DDevice()
{
    ++g_probeCalls;
    return S_OK;
}

TEST_F(VideoGraphTest, WithoutADirect3DDeviceTheClassicRendererShowsThePictureAndIsNoticedOnce)
{
    g_probeCalls = 0;
    graph->direct3dProbe = &NoDirect3DDevice;
    graph->ChooseConfiguration(split, false, ConfigurationInputs{});
    EXPECT_EQ(graph->wanted.rendererKind, RendererKind::ClassicRenderer);
    EXPECT_EQ(graph->wanted.deinterlace, DeinterlaceMode::ByDevice);
    EXPECT_TRUE(graph->wanted.accelerated) << "the user's choice stays";

    const OpResult built = graph->Build(kDemoCameraW, clipping, &split, view);
    ASSERT_TRUE(built.IsOk()) << Describe(built);
    EXPECT_EQ(graph->InEffect().configuration.rendererKind, RendererKind::ClassicRenderer);
    ASSERT_TRUE(graph->Run().IsOk());
    EXPECT_TRUE(PictureAppears([&] { return CaptureClient(view); }));

    EXPECT_TRUE(graph->TakeAccelerationNotice());
    EXPECT_FALSE(graph->TakeAccelerationNotice()) << "said once";
    graph->ChooseConfiguration(split, false, ConfigurationInputs{});
    EXPECT_EQ(graph->GetRebuildMode(), RebuildMode::None);
    EXPECT_FALSE(graph->TakeAccelerationNotice());
    EXPECT_EQ(g_probeCalls, 1) << "Direct3D is asked once a run";
}

TEST_F(VideoGraphTest, Direct3DIsNotAskedWhileTheUserRunsWithoutAcceleration)
{
    g_probeCalls = 0;
    graph->direct3dProbe = &WorkingDirect3DDevice;
    graph->wanted.accelerated = false;
    graph->ChooseConfiguration(split, false, ConfigurationInputs{});
    EXPECT_EQ(graph->wanted.rendererKind, RendererKind::ClassicRenderer);
    EXPECT_EQ(g_probeCalls, 0);
    graph->wanted.accelerated = true;
    graph->ChooseConfiguration(split, false, ConfigurationInputs{});
    EXPECT_EQ(graph->wanted.rendererKind, RendererKind::Vmr9Windowed);
    EXPECT_EQ(g_probeCalls, 1);
    EXPECT_FALSE(graph->TakeAccelerationNotice());
}

TEST_F(VideoGraphTest, AnAcceleratedRendererThatCannotBeSetUpGivesWayToTheClassicOne)
{
    // The windowless VMR-9 refuses a clipping window that is no window, as a
    // renderer refuses a mode its driver cannot do: the build goes on with
    // the classic renderer in the view instead of failing without a picture.
    HWND gone = ::CreateWindowExW(0, kTestWindowClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(gone);
    graph->wanted.rendererKind = RendererKind::Vmr9Windowless;
    graph->wanted.deinterlace = DeinterlaceMode::ByRenderer;
    const OpResult built = graph->Build(kDemoCameraW, gone, &split, view);
    ASSERT_TRUE(built.IsOk()) << Describe(built);
    EXPECT_EQ(graph->InEffect().configuration.rendererKind, RendererKind::ClassicRenderer);
    EXPECT_EQ(graph->InEffect().configuration.deinterlace, DeinterlaceMode::ByDevice);
    EXPECT_EQ(graph->SettingsBlock()->interlaced, 0) << "the classic renderer gets progressive frames";
    EXPECT_TRUE(graph->TakeAccelerationNotice());
    EXPECT_FALSE(graph->AccelerationAvailable()) << "for the rest of the run";
    ASSERT_TRUE(graph->Run().IsOk());
    EXPECT_TRUE(PictureAppears([&] { return CaptureClient(view); }));
}

TEST_F(VideoGraphTest, FilterSettingsFollowTheReadingModesAndTheBand)
{
    ASSERT_TRUE(BuildWith(RendererKind::Vmr9Windowed).IsOk());
    FilterSettings* block = graph->SettingsBlock();
    ASSERT_NE(block, nullptr);

    ASSERT_TRUE(graph->SetColourCombination(0).IsOk());
    ASSERT_TRUE(graph->SetReadingMode(kPositiveReading).IsOk());
    EXPECT_EQ(block->threshold, 1u);
    EXPECT_EQ(block->negative, 0u);
    EXPECT_EQ(block->twoColour, 0u) << "black and white comes out as grey levels";

    ASSERT_TRUE(graph->SetColourCombination(7).IsOk());
    EXPECT_EQ(block->twoColour, 1u);
    EXPECT_EQ(block->lowColour[0], 41);
    EXPECT_EQ(block->highColour[2], 146);
    ASSERT_TRUE(graph->SetReadingMode(kNegativeReading).IsOk());
    EXPECT_EQ(block->negative, 1u);

    const struct {
        uint8_t centre, width, low, high;
    } bands[] = {{100, 32, 84, 116}, {10, 32, 1, 26}, {250, 32, 234, 254}};
    for (const auto& band : bands) {
        SCOPED_TRACE(testing::Message() << int(band.centre) << "/" << int(band.width));
        ASSERT_TRUE(graph->SetContrastWidth(band.width).IsOk());
        ASSERT_TRUE(graph->SetContrastCentre(band.centre).IsOk());
        EXPECT_EQ(block->thresholdLow, band.low);
        EXPECT_EQ(block->thresholdHigh, band.high);
    }
}

// One kind of change repeated, on a graph that is built anew every
// `buildEvery` rounds.
struct LeakCase {
    const char* name;
    RendererKind kind;
    int rounds;
    int buildEvery;
    std::function<OpResult(int)> round;
};
constexpr int kOnlyOnce = 1 << 30;  // the graph of a case built once, at its start

class VideoGraphLeaks : public VideoGraphTest {
protected:
    void TearDown() override
    {
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::SetStandInRemoved(testing_support::kDemoCamera, false));
        VideoGraphTest::TearDown();
    }

    // Each case after a warm-up of five rounds (the first builds load
    // libraries and fill caches): what the process holds may not grow.
    void ExpectNoGrowth(const std::vector<LeakCase>& cases)
    {
        const Holdings first = CurrentHoldings();
        ASSERT_GT(first.privateBytes, 0u);
        ASSERT_GT(first.handles, 0u) << "the handle table is readable";
        for (const LeakCase& c : cases) {
            SCOPED_TRACE(c.name);
            auto repeat = [&](int rounds) {
                for (int i = 0; i < rounds; ++i) {
                    if (i % c.buildEvery == 0) {
                        ASSERT_TRUE(graph->TearDown().IsOk());
                        const OpResult built = BuildWith(c.kind);
                        ASSERT_TRUE(built.IsOk()) << i << ": " << Describe(built);
                    }
                    const OpResult changed = c.round(i);
                    ASSERT_TRUE(changed.IsOk()) << i << ": " << Describe(changed);
                    if (i % 50 == 0)
                        PumpFor(1);
                }
                ASSERT_TRUE(graph->TearDown().IsOk());
                graph->wanted.rotation = 0;
            };
            repeat(5);
            ASSERT_FALSE(HasFatalFailure());
            const Holdings before = CurrentHoldings();
            const DWORD start = ::GetTickCount();
            repeat(c.rounds);
            ASSERT_FALSE(HasFatalFailure());
            printf("%s: %d rounds in %lu ms\n", c.name, c.rounds, ::GetTickCount() - start);
            const Holdings after = CurrentHoldings();
            printf("  private %+ld KB, handles %+ld, windows %+ld\n",
                   static_cast<long>(after.privateBytes / 1024) - static_cast<long>(before.privateBytes / 1024),
                   static_cast<long>(after.handles) - static_cast<long>(before.handles),
                   static_cast<long>(after.windows) - static_cast<long>(before.windows));
            EXPECT_LT(after.privateBytes, before.privateBytes + 16u * 1024 * 1024) << "private bytes";
            EXPECT_LT(after.handles, before.handles + 100) << "handles";
            EXPECT_LT(after.windows, before.windows + 10) << "windows";
        }
    }

    // A full build of the kind, run until frames have reached the
    // renderer (which sets up its drawing then), as after a new choice of
    // source.
    OpResult BuildAndRun(RendererKind kind)
    {
        IgnoreResult(graph->TearDown());
        RETURN_IF_NOT_OK(BuildWith(kind));
        FrameCounter frames(graph->FilterControl());
        RETURN_IF_NOT_OK(graph->Run());
        if (!frames.Wait(3, 10000))
            return OpResult(IDS_GRAPH_NOT_STARTED);
        return OpResult::Success();
    }
};

TEST_F(VideoGraphLeaks, RepeatedRebuildsLeakNothing)
{
    // The changes a user's commands cause, each repeated on a graph that is
    // built anew every `buildEvery` rounds (Wine's filter graph manager
    // keeps one handle of every graph it made, so the builds stay few).
    // Replacing an accelerated
    // renderer creates the renderer's Direct3D device, which under Wine
    // takes most of a second a round and bounds that count; replacing or
    // reconnecting the classic renderer takes a few tens of milliseconds.
    // Quarter turns are reconnected on the classic renderer only: Wine's
    // VMR-7 and VMR-9 with their own presenter keep a Direct3D device, its
    // thread and some 11 MB of every connection after their first, even
    // once released (tools/vmr-reconnect-check shows it with plain
    // DirectShow calls); that a reconnected renderer is released by us is
    // checked by ATornDownGraphHoldsNothingOfWhatItMade.
    // The renderless renderer has a test of its own below.
    static constexpr RendererKind kKinds[] = {RendererKind::ClassicRenderer, RendererKind::Vmr7Windowed,
                                              RendererKind::Vmr9Windowed, RendererKind::Vmr9Windowless};
    ExpectNoGrowth({
        {"the accelerated renderers replaced", RendererKind::Vmr9Windowed, 100, 10,
         [&](int i) {
             graph->wanted.rendererKind = i % 2 ? RendererKind::Vmr9Windowed : RendererKind::Vmr7Windowed;
             return graph->RebuildRenderer(clipping, &split, view);
         }},
        {"the classic renderer replaced", RendererKind::ClassicRenderer, 1000, 100,
         [&](int) { return graph->RebuildRenderer(clipping, &split, view); }},
        {"quarter turns reconnecting the classic renderer", RendererKind::ClassicRenderer, 1000, 100,
         [&](int i) {
             graph->wanted.rotation = i % 2 ? 0 : 1;
             return graph->Reconnect();
         }},
        {"the accelerated renderers replaced on a graph that runs", RendererKind::Vmr9Windowed, 30, 10,
         [&](int i) {
             static constexpr RendererKind kAccelerated[] = {RendererKind::Vmr7Windowed, RendererKind::Vmr9Windowed,
                                                             RendererKind::Vmr9Windowless};
             RETURN_IF_NOT_OK(graph->Stop());
             graph->wanted.rendererKind = kAccelerated[i % 3];
             RETURN_IF_NOT_OK(graph->RebuildRenderer(clipping, &split, view));
             return graph->Run();
         }},
        {"the windowless renderer replaced", RendererKind::Vmr9Windowless, 20, 10,
         [&](int) { return graph->RebuildRenderer(clipping, &split, view); }},
        {"full builds of the classic, windowed and windowless kinds, run", RendererKind::ClassicRenderer, 24, kOnlyOnce,
         [&](int i) { return BuildAndRun(kKinds[i % 4]); }},
        {"the camera pulled out and plugged in again, then built anew", RendererKind::ClassicRenderer, 20, 1,
         [&](int) { return PullOutAndPlugIn(); }},
    });
}

TEST_F(VideoGraphLeaks, RenderlessRendererRebuildsLeakNothing)
{
    // Our presenter with the renderless VMR-9: replaced, and built anew.
    ExpectNoGrowth({
        {"the renderless renderer replaced", RendererKind::Vmr9Renderless, 20, 10,
         [&](int) { return graph->RebuildRenderer(clipping, &split, view); }},
        {"full builds of the renderless kind, run", RendererKind::Vmr9Renderless, 10, kOnlyOnce,
         [&](int) { return BuildAndRun(RendererKind::Vmr9Renderless); }},
    });
}

// What each graph made, from the graph manager to our presenter: once the
// graph is torn down, the test's own reference is the last one of each.
// Counts of memory and handles (above) show that something grows; this
// names what is left and who should have let it go.
class TheObjectsOfAGraph {
public:
    // The graph of `graph` and what it holds now; `Keep` again after a
    // rebuild adds the new renderer and presenter.
    void Keep(const VideoGraph& graph)
    {
        FILTER_INFO info{};
        if (!graph.Source() || FAILED(graph.Source()->QueryFilterInfo(&info)) || !info.pGraph)
            return;
        Microsoft::WRL::ComPtr<IFilterGraph> filterGraph;
        orvel::com::Adopt(filterGraph, info.pGraph);  // QueryFilterInfo's reference
        Add("the filter graph manager", filterGraph.Get());
        Add("the capture source", graph.Source());
        Microsoft::WRL::ComPtr<IBaseFilter> filter;
        if (graph.FilterControl() && SUCCEEDED(graph.FilterControl()->QueryInterface(IID_PPV_ARGS(&filter))))
            Add("our video filter", filter.Get());
        // The renderer: the one filter with no output pin.
        Microsoft::WRL::ComPtr<IEnumFilters> filters;
        Microsoft::WRL::ComPtr<IBaseFilter> each;
        if (SUCCEEDED(filterGraph->EnumFilters(&filters)))
            while (filters->Next(1, each.ReleaseAndGetAddressOf(), nullptr) == S_OK)
                if (!VideoGraph::FindPin(each.Get(), false))
                    Add("a renderer", each.Get());
        if (graph.Presenter())
            Add("our presenter", static_cast<IVMRSurfaceAllocator9*>(graph.Presenter()));
    }

    // Lets go of each, renderers before our presenter (the renderer holds
    // it until it goes itself), and expects each to go with it.
    void ExpectAllGone()
    {
        std::stable_partition(kept_.begin(), kept_.end(),
                              [](const Kept& kept) { return std::string(kept.what) != "our presenter"; });
        for (Kept& kept : kept_)
            EXPECT_EQ(kept.object.Reset(), 0u) << kept.what << " is held by something else";
        kept_.clear();
    }

private:
    struct Kept {
        const char* what;
        Microsoft::WRL::ComPtr<IUnknown> object;
    };
    void Add(const char* what, IUnknown* object)
    {
        Microsoft::WRL::ComPtr<IUnknown> identity;
        object->QueryInterface(IID_PPV_ARGS(&identity));
        for (const Kept& kept : kept_)
            if (kept.object.Get() == identity.Get())
                return;
        kept_.push_back({what, identity});
    }
    std::vector<Kept> kept_;
};

TEST_F(VideoGraphLeaks, ATornDownGraphHoldsNothingOfWhatItMade)
{
    // Each kind built and run, replaced by another kind and run, turned a
    // quarter (a reconnection) and run, then torn down.
    const struct {
        const char* name;
        RendererKind first;
        RendererKind replacement;
    } cases[] = {
        {"classic", RendererKind::ClassicRenderer, RendererKind::ClassicRenderer},
        {"VMR-7 windowed", RendererKind::Vmr7Windowed, RendererKind::Vmr9Windowed},
        {"VMR-9 windowed", RendererKind::Vmr9Windowed, RendererKind::Vmr9Windowless},
        {"VMR-9 windowless", RendererKind::Vmr9Windowless, RendererKind::Vmr7Windowed},
        {"VMR-9 renderless", RendererKind::Vmr9Renderless, RendererKind::Vmr9Renderless},
    };
    auto runAndStop = [&] {
        FrameCounter frames(graph->FilterControl());
        ASSERT_TRUE(graph->Run().IsOk());
        EXPECT_TRUE(frames.Wait(5, 10000)) << "frames flow";
        ASSERT_TRUE(graph->Stop().IsOk());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheObjectsOfAGraph made;
        const OpResult built = BuildWith(c.first);
        ASSERT_TRUE(built.IsOk()) << Describe(built);
        made.Keep(*graph);
        runAndStop();
        graph->wanted.rendererKind = c.replacement;
        const OpResult rebuilt = graph->RebuildRenderer(clipping, &split, view);
        ASSERT_TRUE(rebuilt.IsOk()) << Describe(rebuilt);
        made.Keep(*graph);
        runAndStop();
        graph->wanted.rotation = 1;
        const OpResult reconnected = graph->Reconnect();
        ASSERT_TRUE(reconnected.IsOk()) << Describe(reconnected);
        runAndStop();
        ASSERT_TRUE(graph->TearDown().IsOk());
        graph->wanted.rotation = 0;
        made.ExpectAllGone();
    }
}

//---------------------------------------------------------------------------
// A camera whose only format our filter does not take

// The camera delivers NV12; intelligent connect puts the stand-in NV12
// converter between it and our filter, which takes packed YUV only.
constexpr char kConvertingCamera[] = "Planar Demo Camera";
constexpr wchar_t kConvertingCameraW[] = L"Planar Demo Camera";

class VideoGraphWithAConvertingCamera : public VideoGraphTest {
protected:
    static void SetUpTestSuite()
    {
        VideoGraphTest::SetUpTestSuite();
        StandInConfig planar = DefaultDemoStandIn();
        planar.name = kConvertingCamera;
        planar.pixelFormat = StandInPixelFormat::Nv12;
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({DefaultDemoStandIn(), planar}));
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
    }
    static void TearDownTestSuite()
    {
        // Back to what a new user has: the demo camera alone.
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
    }

    // The class of the filter that feeds our filter's input; GUID_NULL
    // when the input is not connected.
    CLSID ClassInFrontOfTheFilter() const
    {
        Microsoft::WRL::ComPtr<IBaseFilter> filter;
        if (!graph->FilterControl() || FAILED(graph->FilterControl()->QueryInterface(IID_PPV_ARGS(&filter))))
            return GUID_NULL;
        Microsoft::WRL::ComPtr<IPin> input = VideoGraph::FindPin(filter.Get(), true);
        Microsoft::WRL::ComPtr<IPin> peer;
        PIN_INFO info{};
        if (!input || FAILED(input->ConnectedTo(&peer)) || !peer || FAILED(peer->QueryPinInfo(&info)) || !info.pFilter)
            return GUID_NULL;
        Microsoft::WRL::ComPtr<IBaseFilter> upstream;
        orvel::com::Adopt(upstream, info.pFilter);
        CLSID clsid = GUID_NULL;
        upstream->GetClassID(&clsid);
        return clsid;
    }
};

TEST_F(VideoGraphWithAConvertingCamera, RebuildsKeepTheConverterInFrontOfTheFilter)
{
    graph->wanted.rendererKind = RendererKind::Vmr9Windowed;
    graph->wanted.deinterlace = DeinterlaceMode::ByDevice;
    const OpResult built = graph->Build(kConvertingCameraW, clipping, &split, view);
    ASSERT_TRUE(built.IsOk()) << Describe(built);
    ASSERT_EQ(ClassInFrontOfTheFilter(), orvel::sim::CLSID_OrvelNv12Converter);
    {
        FrameCounter frames(graph->FilterControl());
        ASSERT_TRUE(graph->Run().IsOk());
        ASSERT_TRUE(frames.Wait(5, 10000)) << "frames flow after the build";
    }

    // Each step from a stopped graph, as the view does it. The classic
    // renderer takes no YUV, so a colour converter joins the graph behind
    // our filter as well: the renderer's side changes, the capture side
    // stays.
    const struct {
        const char* name;
        std::function<void()> change;
        RebuildMode mode;
        bool readPicture;  // the new classic renderer's picture can be read back
    } steps[] = {
        {"a renderer rebuild", [&] { graph->wanted.rendererKind = RendererKind::ClassicRenderer; },
         RebuildMode::Renderer, true},
        {"a quarter turn", [&] { graph->wanted.rotation = 1; }, RebuildMode::Reconnect, false},
        {"a renderer rebuild after the turn", [&] { graph->wanted.rendererKind = RendererKind::Vmr7Windowed; },
         RebuildMode::Renderer, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(graph->Stop().IsOk());
        step.change();
        ASSERT_EQ(graph->GetRebuildMode(), step.mode);
        const OpResult done =
            step.mode == RebuildMode::Renderer ? graph->RebuildRenderer(clipping, &split, view) : graph->Reconnect();
        ASSERT_TRUE(done.IsOk()) << Describe(done);
        EXPECT_EQ(ClassInFrontOfTheFilter(), orvel::sim::CLSID_OrvelNv12Converter) << "the converter stays";
        FrameCounter frames(graph->FilterControl());
        ASSERT_TRUE(graph->Run().IsOk());
        EXPECT_TRUE(frames.Wait(5, 10000)) << "frames flow";
        if (step.readPicture) {
            EXPECT_TRUE(PictureAppears([&] { return CaptureClient(view); }));
        }
    }
}

}  // namespace
