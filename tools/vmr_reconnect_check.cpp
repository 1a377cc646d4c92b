// vmr-reconnect-check: what Wine's Video Mixing Renderers keep of their
// reconnections, with nothing of the program involved. Each round builds a
// graph of the first video capture device and a VMR-9 (or VMR-7) in its
// own windowed mode (or a VMR-9 in windowless mode), runs it, connects the same renderer again `n` times
// (disconnected, taken out of the graph and put back, connected, run), and
// releases everything; the renderer's and the graph's last releases are
// printed for the first round. Every fifth round prints the process's
// threads and committed private memory: they stay flat with no
// reconnections and grow by one thread and about 11 MB a reconnection under
// Wine 8, though every object is released.
//
// Usage: vmr-reconnect-check.exe [rounds (20)] [vmr9|vmr7|windowless] [reconnections (3)]
#include <windows.h>

#include <tlhelp32.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/com_ptr_adopt.h"
#include "framework/unique_handle.h"
#include "video/dshow_interfaces.h"

using Microsoft::WRL::ComPtr;

namespace {

size_t Threads()
{
    size_t count = 0;
    const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            ++count;
    return count;
}

size_t CommittedPrivateKb()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; ::VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    return total / 1024;
}

void Pump(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(5);
    }
}

ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION wanted)
{
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> pin;
    if (SUCCEEDED(filter->EnumPins(&pins)))
        while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            PIN_DIRECTION direction;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted)
                return pin;
        }
    return nullptr;
}

ComPtr<IBaseFilter> FirstCaptureDevice()
{
    ComPtr<ICreateDevEnum> devices;
    ComPtr<IEnumMoniker> monikers;
    ComPtr<IMoniker> moniker;
    ComPtr<IBaseFilter> filter;
    if (SUCCEEDED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))) &&
        devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) == S_OK &&
        monikers->Next(1, &moniker, nullptr) == S_OK)
        moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter));
    return filter;
}

void RunFor(IMediaControl* control, DWORD ms)
{
    control->Run();
    Pump(ms);
    control->Stop();
}

enum class Renderer { Vmr9, Vmr7, Vmr9Windowless };

// The windowless VMR-9 draws into `window`.
HRESULT MakeWindowless(IBaseFilter* renderer, HWND window)
{
    ComPtr<IVMRFilterConfig9> config;
    ComPtr<IVMRWindowlessControl9> control;
    HRESULT hr = renderer->QueryInterface(IID_PPV_ARGS(&config));
    if (SUCCEEDED(hr))
        hr = config->SetRenderingMode(VMR9Mode_Windowless);
    if (SUCCEEDED(hr))
        hr = renderer->QueryInterface(IID_PPV_ARGS(&control));
    if (SUCCEEDED(hr))
        hr = control->SetVideoClippingWindow(window);
    RECT client{};
    ::GetClientRect(window, &client);
    if (SUCCEEDED(hr))
        hr = control->SetVideoPosition(nullptr, &client);
    return hr;
}

// One graph; false when a step failed.
bool Round(Renderer kind, HWND window, int reconnections, bool report)
{
    const bool vmr7 = kind == Renderer::Vmr7;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> renderer;
    ComPtr<IBaseFilter> source = FirstCaptureDevice();
    if (FAILED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph))) ||
        FAILED(::CoCreateInstance(vmr7 ? CLSID_VideoMixingRenderer : CLSID_VideoMixingRenderer9, nullptr,
                                  CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&renderer))) ||
        !source) {
        printf("could not create the graph, the renderer or the capture device\n");
        return false;
    }
    if (kind == Renderer::Vmr9Windowless && FAILED(MakeWindowless(renderer.Get(), window))) {
        printf("the VMR-9 refused the windowless mode\n");
        return false;
    }
    graph->AddFilter(source.Get(), L"source");
    graph->AddFilter(renderer.Get(), L"renderer");
    ComPtr<IMediaControl> control;
    if (FAILED(graph.As(&control)))
        return false;
    for (int connection = 0; connection <= reconnections; ++connection) {
        ComPtr<IPin> output = FirstPin(source.Get(), PINDIR_OUTPUT);
        ComPtr<IPin> input = FirstPin(renderer.Get(), PINDIR_INPUT);
        if (!output || !input)
            return false;
        if (connection > 0) {
            graph->Disconnect(output.Get());
            graph->Disconnect(input.Get());
            graph->RemoveFilter(renderer.Get());
            graph->AddFilter(renderer.Get(), L"");
        }
        const HRESULT hr = graph->Connect(output.Get(), input.Get());
        if (FAILED(hr)) {
            printf("connection %d refused: 0x%08lX\n", connection, static_cast<unsigned long>(hr));
            return false;
        }
        RunFor(control.Get(), 300);
    }
    control.Reset();
    graph->RemoveFilter(renderer.Get());
    graph->RemoveFilter(source.Get());
    const ULONG rendererLeft = renderer.Reset();
    source.Reset();
    const ULONG graphLeft = graph.Reset();
    if (report)
        printf("last releases: renderer %lu, graph %lu\n", rendererLeft, graphLeft);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const char* name = argc > 2 ? argv[2] : "vmr9";
    const Renderer kind = std::strcmp(name, "vmr7") == 0         ? Renderer::Vmr7
                          : std::strcmp(name, "windowless") == 0 ? Renderer::Vmr9Windowless
                                                                 : Renderer::Vmr9;
    const int reconnections = argc > 3 ? std::atoi(argv[3]) : 3;
    if (FAILED(::CoInitialize(nullptr)))
        return 2;
    HWND window = ::CreateWindowExW(0, L"STATIC", L"vmr-reconnect-check", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                                    nullptr, nullptr, nullptr, nullptr);
    printf("%d rounds of %s, %d reconnections each\n", rounds, name, reconnections);
    int status = 0;
    for (int i = 0; i <= rounds; ++i) {
        if (i % 5 == 0)
            printf("round %3d: threads %zu, private %zu KB\n", i, Threads(), CommittedPrivateKb());
        fflush(stdout);
        if (i < rounds && !Round(kind, window, reconnections, i == 0)) {
            status = 1;
            break;
        }
    }
    ::DestroyWindow(window);
    ::CoUninitialize();
    return status;
}
