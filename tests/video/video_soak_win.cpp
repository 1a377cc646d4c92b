// video-soak: a long run of what a user's session does to the video, with
// what the process holds at the start and at the end.
//
// Part 1, in this process: 1000 rounds over the capture graph, through
// every kind of rebuild (full, renderer, reconnect, none) and every
// renderer kind (classic, VMR-7 and VMR-9 windowed, VMR-9 windowless and
// renderless), with the graph run after each and the demo camera pulled
// out and plugged in again every tenth round. Quarter turns reconnect the
// classic and the renderless renderer only (see ReconnectsKeepNothing).
// Part 2, the real program: image-preset saves and loads, acceleration
// switched on and off, quarter turns (without acceleration), and the camera
// pulled out and plugged in again, with the program's own figures.
//
// Figures: private bytes (GetProcessMemoryInfo), GDI and USER objects
// (GetGuiResources; "n/a" where the system does not count them), kernel
// handles other than registry keys (the system's handle table, else
// GetProcessHandleCount with keys) and windows. The exit code is 1 when a
// figure grew past its tolerance after the warm-up.
//
// Usage: video-soak.exe [rounds] [program rounds] [no-renderless]
#include <windows.h>

#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <functional>
#include <memory>
#include <string>

#include "resources/resource.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/demo_camera_trace.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "video/device_loss_win.h"
#include "video/video_graph_win.h"

namespace {

using namespace testing_support;

constexpr wchar_t kWindowClass[] = L"VideoSoakWindow";

struct Figures {
    size_t privateBytes = 0;
    long gdiObjects = -1;  // -1: not counted by this system
    long userObjects = -1;
    long handles = 0;
    long windows = 0;
};

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

struct WindowCount {
    DWORD processId;
    long count;
};

BOOL CALLBACK CountWindowTree(HWND window, LPARAM state)
{
    auto* counted = reinterpret_cast<WindowCount*>(state);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == counted->processId) {
        ++counted->count;
        ::EnumChildWindows(window, CountWindow, reinterpret_cast<LPARAM>(&counted->count));
    }
    return TRUE;
}

long GuiObjects(HANDLE process, DWORD which)
{
    ::SetLastError(ERROR_SUCCESS);
    const DWORD count = ::GetGuiResources(process, which);
    return count == 0 && ::GetLastError() != ERROR_SUCCESS ? -1 : static_cast<long>(count);
}

// Committed private memory, region by region (for systems whose process
// counters answer nothing).
size_t CommittedPrivateBytes(HANDLE process)
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; ::VirtualQueryEx(process, address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    }
    return total;
}

// The process's handles in the system's handle table (for systems whose
// GetProcessHandleCount answers nothing), registry keys left out: Wine's
// filter mapper leaves the keys of every filter search open (tens of keys
// each time intelligent connect looks for a converter), which says nothing
// about the program. The type of a key is read from a key of our own.
long HandlesInTheSystemTable(DWORD processId)
{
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
    constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    std::vector<char> buffer(1 << 20);
    NTSTATUS status;
    while ((status = ::NtQuerySystemInformation(kExtendedHandleInformation, buffer.data(),
                                                static_cast<ULONG>(buffer.size()), nullptr)) == kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    const Entry* end = status == 0 ? table->entries + table->count : table->entries;
    const Entry* keyEntry = std::find_if(table->entries, end, [&](const Entry& entry) {
        return entry.processId == ::GetCurrentProcessId() && entry.handle == reinterpret_cast<ULONG_PTR>(key);
    });
    ::RegCloseKey(key);
    if (keyEntry == end)
        return 0;
    return static_cast<long>(std::count_if(table->entries, end, [&](const Entry& entry) {
        return entry.processId == processId && entry.type != keyEntry->type;
    }));
}

Figures Measure(HANDLE process, DWORD processId)
{
    Figures figures;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory)))
        figures.privateBytes = memory.PrivateUsage;
    if (figures.privateBytes == 0)
        figures.privateBytes = CommittedPrivateBytes(process);
    figures.gdiObjects = GuiObjects(process, GR_GDIOBJECTS);
    figures.userObjects = GuiObjects(process, GR_USEROBJECTS);
    figures.handles = HandlesInTheSystemTable(processId);
    DWORD handles = 0;
    if (figures.handles == 0 && ::GetProcessHandleCount(process, &handles))
        figures.handles = static_cast<long>(handles);
    WindowCount windows{processId, 0};
    ::EnumWindows(CountWindowTree, reinterpret_cast<LPARAM>(&windows));
    figures.windows = windows.count;
    return figures;
}

std::string Gui(long count)
{
    return count < 0 ? "n/a" : std::to_string(count);
}

void Print(const char* when, const Figures& f)
{
    printf("  %-6s private %8zu KB  GDI %5s  USER %5s  handles (no keys) %5ld  windows %4ld\n", when,
           f.privateBytes / 1024, Gui(f.gdiObjects).c_str(), Gui(f.userObjects).c_str(), f.handles, f.windows);
}

// Prints both and answers whether the growth stays within the tolerance.
bool Compare(const Figures& start, const Figures& end, size_t privateTolerance, long handleTolerance)
{
    Print("start", start);
    Print("end", end);
    bool flat = true;
    auto check = [&](const char* what, long grown, long tolerance) {
        printf("  %-15s %+ld (tolerance %ld)\n", what, grown, tolerance);
        if (grown > tolerance)
            flat = false;
    };
    check("private KB", static_cast<long>(end.privateBytes / 1024) - static_cast<long>(start.privateBytes / 1024),
          static_cast<long>(privateTolerance / 1024));
    if (start.gdiObjects >= 0 && end.gdiObjects >= 0)
        check("GDI objects", end.gdiObjects - start.gdiObjects, 20);
    if (start.userObjects >= 0 && end.userObjects >= 0)
        check("USER objects", end.userObjects - start.userObjects, 20);
    check("kernel handles", end.handles - start.handles, handleTolerance);
    check("windows", end.windows - start.windows, 5);
    return flat;
}

void Pump(DWORD ms)
{
    WaitFor([] { return false; }, ms);
}

const char* KindName(RendererKind kind)
{
    switch (kind) {
    case RendererKind::ClassicRenderer:
        return "classic";
    case RendererKind::Vmr7Windowed:
        return "VMR-7 windowed";
    case RendererKind::Vmr9Windowed:
        return "VMR-9 windowed";
    case RendererKind::Vmr9Windowless:
        return "VMR-9 windowless";
    case RendererKind::Vmr9Renderless:
        return "VMR-9 renderless";
    }
    return "?";
}

//---------------------------------------------------------------------------
// Part 1: the graph in this process

// Wine's VMR-7 and VMR-9 with their own presenter keep a Direct3D device,
// its worker thread and some 11 MB of every connection after a renderer's
// first, even after the renderer is released: tools/vmr-reconnect-check.exe
// shows it with plain DirectShow calls. Quarter turns reconnect only the
// renderers that draw without it; the other rounds of those kinds turn by
// half turns, and the graph tests check that a reconnected renderer goes
// with the graph.
bool ReconnectsKeepNothing(RendererKind kind)
{
    return kind == RendererKind::ClassicRenderer || kind == RendererKind::Vmr9Renderless;
}

class GraphSoak {
public:
    explicit GraphSoak(bool renderless) : kindCount_(renderless ? 5 : 4)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = kWindowClass;
        ::RegisterClassW(&wc);
        frame_ = ::CreateWindowExW(0, kWindowClass, L"video soak", WS_POPUP | WS_VISIBLE, 0, 0, 660, 500, nullptr,
                                   nullptr, nullptr, nullptr);
        view_ = ::CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 640, 480,
                                  frame_, nullptr, nullptr, nullptr);
        clipping_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"clipping", WS_POPUP | WS_VISIBLE, 700, 100, 400,
                                      300, nullptr, nullptr, nullptr, nullptr);
        split_.request.processId = ::GetCurrentProcessId();
        split_.cameraWindowRect = {700, 100, 1100, 400};
        split_.request.cameraArea = split_.cameraWindowRect;
    }
    ~GraphSoak()
    {
        IgnoreResult(graph_.TearDown());
        ::DestroyWindow(clipping_);
        ::DestroyWindow(frame_);
    }

    // One round; false with a message on a failure.
    bool Round(int i)
    {
        static constexpr RendererKind kKinds[] = {RendererKind::ClassicRenderer, RendererKind::Vmr7Windowed,
                                                  RendererKind::Vmr9Windowed, RendererKind::Vmr9Windowless,
                                                  RendererKind::Vmr9Renderless};
        const int kKindCount = kindCount_;
        constexpr int kBlock = 10;
        const RendererKind kind = kKinds[(i / kBlock) % kKindCount];
        const RendererKind other = kKinds[(i / kBlock + 1) % kKindCount];
        const int step = i % kBlock;
        IgnoreResult(graph_.Stop());
        OpResult result = OpResult::Success();
        const char* what = "";
        if (step == 0) {
            // Every tenth round the camera is pulled out and plugged in
            // again first; its return builds the graph anew anyway.
            if (graph_.IsBuilt() && !UnplugAndReplug())
                return false;
            what = "full";
            IgnoreResult(graph_.TearDown());
            graph_.wanted.rendererKind = kind;
            graph_.wanted.deinterlace = DeinterlaceMode::ByDevice;
            graph_.wanted.rotation = 0;
            result = graph_.Build(kDemoCameraW, clipping_, &split_, view_);
            if (result.IsOk() && FAILED(PostGraphEventsTo(graph_.MediaEvent(), view_))) {
                printf("round %d: the graph does not post its events\n", i);
                return false;
            }
        } else if (step % 3 == 0) {
            what = "renderer";
            graph_.wanted.rendererKind = graph_.InEffect().configuration.rendererKind == kind ? other : kind;
            result = graph_.RebuildRenderer(clipping_, &split_, view_);
        } else if (step % 3 == 1 && ReconnectsKeepNothing(graph_.InEffect().configuration.rendererKind)) {
            what = "reconnect";
            graph_.wanted.rotation = graph_.wanted.rotation % 2 ? 0 : 1;
            result = graph_.Reconnect();
        } else {
            // A half turn needs no rebuild: the filter takes it at once.
            what = "none";
            graph_.wanted.rotation = static_cast<uint8_t>((graph_.wanted.rotation + 2) % 4);
            if (graph_.GetRebuildMode() != RebuildMode::None) {
                printf("round %d: a half turn asked for a rebuild\n", i);
                return false;
            }
        }
        if (result.IsOk())
            result = graph_.Run();
        if (!result.IsOk()) {
            printf("round %d (%s, %s): message %u status 0x%08lX\n", i, what, KindName(graph_.wanted.rendererKind),
                   result.MessageId(), static_cast<unsigned long>(result.Code()));
            return false;
        }
        Pump(i % 25 == 0 ? 50 : 1);
        return true;
    }

private:
    bool WaitForChange(DeviceChange wanted)
    {
        DeviceChange seen = DeviceChange::None;
        const bool came = WaitFor(
            [&] {
                const DeviceChange change = TakeDeviceChange(graph_.MediaEvent(), graph_.Source());
                if (change != DeviceChange::None)
                    seen = change;
                return seen == wanted;
            },
            10000);
        if (!came)
            printf("the graph did not hear that the camera was %s\n",
                   wanted == DeviceChange::Removed ? "pulled out" : "back");
        return came;
    }

    bool UnplugAndReplug()
    {
        // The graph runs while the camera goes, as in the program.
        if (!graph_.Run().IsOk())
            return false;
        if (FAILED(orvel::sim::SetStandInRemoved(kDemoCamera, true)) || !WaitForChange(DeviceChange::Removed))
            return false;
        IgnoreResult(graph_.Stop());
        return SUCCEEDED(orvel::sim::SetStandInRemoved(kDemoCamera, false)) && WaitForChange(DeviceChange::Back);
    }

    const int kindCount_;
    HWND frame_ = nullptr;
    HWND view_ = nullptr;
    HWND clipping_ = nullptr;
    SplitScreenState split_;
    VideoGraph graph_;
};

bool SoakGraph(int rounds, bool renderless)
{
    printf("Part 1: %d rounds over the capture graph in this process%s\n", rounds,
           renderless ? "" : ", the renderless kind left out");
    GraphSoak soak(renderless);
    // Warm-up: the first builds of each kind load libraries and fill caches.
    constexpr int kWarmUp = 50;
    for (int i = 0; i < kWarmUp; ++i)
        if (!soak.Round(i))
            return false;
    const Figures start = Measure(::GetCurrentProcess(), ::GetCurrentProcessId());
    const DWORD began = ::GetTickCount();
    for (int i = 0; i < rounds; ++i) {
        if (!soak.Round(kWarmUp + i))
            return false;
        if ((i + 1) % 100 == 0) {
            const Figures now = Measure(::GetCurrentProcess(), ::GetCurrentProcessId());
            printf("  after %4d rounds: private %zu KB, kernel handles %ld\n", i + 1, now.privateBytes / 1024,
                   now.handles);
            fflush(stdout);
        }
    }
    const Figures end = Measure(::GetCurrentProcess(), ::GetCurrentProcessId());
    printf("  %d rounds in %lu s\n", rounds, (::GetTickCount() - began) / 1000);
    // Wine keeps one handle (an event) of every filter graph manager made,
    // even once released: a full build, every tenth round, adds one.
    const long graphsMade = rounds / 10;
    return Compare(start, end, 16u * 1024 * 1024, 100 + graphsMade);
}

//---------------------------------------------------------------------------
// Part 2: the real program

bool SoakProgram(int rounds)
{
    printf("Part 2: %d rounds of commands in the program\n", rounds);
    DeleteSettings();
    if (!WriteDword(L"", L"Version", kThisVersion) || FAILED(orvel::sim::SetStandInRemoved(kDemoCamera, false)) ||
        FAILED(orvel::sim::ResetStandInRecords(kDemoCamera)))
        return false;
    ProgramUnderTest program;
    if (!program.Start() || !program.WaitForMainWindow()) {
        printf("the program did not start\n");
        return false;
    }
    if (!WaitFor(LastRunImageRestored, 20000)) {
        printf("the program did not restore the last run's image settings\n");
        return false;
    }
    const UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.ProcessId()));
    if (!process) {
        printf("cannot look at the program's process\n");
        return false;
    }
    // Preset 1 holds the defaults and takes no save.
    for (int preset = 1; preset < 6; ++preset)
        program.SendCommand(ID_VIDEOSETTINGS_SAVE_1 + preset);

    auto round = [&](int i) {
        // Acceleration switched (a renderer rebuild) every round; while it
        // is off (it starts on, so after even rounds' switch), presets and
        // quarter turns (a reconnect of the classic renderer: Wine keeps
        // what the accelerated renderers had of every reconnection, see
        // ReconnectsKeepNothing); every twentieth round, the camera pulled
        // out and plugged in again (a full rebuild).
        program.SendCommand(ID_VIDEO_ACCELERATION);
        if (i % 2 == 0) {
            program.SendCommand(ID_VIDEOSETTINGS_LOAD_1 + (i / 2) % 6);
            program.SendCommand((i / 2) % 2 ? ID_ROTATION_NORMAL : ID_ROTATION_LEFT);
        }
        if (i % 20 == 19) {
            orvel::sim::SetStandInRemoved(kDemoCamera, true);
            Pump(800);
            orvel::sim::SetStandInRemoved(kDemoCamera, false);
            Pump(1500);
        }
        const std::vector<MessageBoxInfo> boxes = program.MessageBoxes();
        for (const MessageBoxInfo& box : boxes)
            printf("  message box \"%ls\": %ls\n", box.caption.c_str(), box.text.c_str());
        return boxes.empty();
    };
    constexpr int kWarmUp = 20;
    for (int i = 0; i < kWarmUp; ++i)
        if (!round(i)) {
            printf("a message box came up in warm-up round %d\n", i);
            return false;
        }
    Pump(2000);
    const Figures start = Measure(process.Get(), program.ProcessId());
    for (int i = 0; i < rounds; ++i) {
        if (!round(kWarmUp + i)) {
            printf("a message box came up in round %d\n", i);
            return false;
        }
    }
    Pump(2000);
    const Figures end = Measure(process.Get(), program.ProcessId());
    const bool flat = Compare(start, end, 16u * 1024 * 1024, 100);
    program.Close();
    DeleteSettings();
    return flat;
}

}  // namespace

int main(int argc, char** argv)
{
    const int graphRounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int programRounds = argc > 2 ? std::atoi(argv[2]) : 200;
    // "no-renderless" leaves the renderless renderer out of part 1.
    const bool renderless = !(argc > 3 && std::strcmp(argv[3], "no-renderless") == 0);
    if (FAILED(::CoInitialize(nullptr)))
        return 2;
    bool flat = SoakGraph(graphRounds, renderless);
    fflush(stdout);
    flat = SoakProgram(programRounds) && flat;
    orvel::sim::SetStandInRemoved(kDemoCamera, false);
    ::CoUninitialize();
    printf(flat ? "flat\n" : "GREW (or failed)\n");
    return flat ? 0 : 1;
}
