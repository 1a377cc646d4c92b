// orvel-stand-in-viewer: shows one capture device in a renderer window,
// the shortest way to look at a stand-in's picture without the program.
//
//   orvel-stand-in-viewer.exe [name] [--vmr9] [--seconds N]
//
// `name` is a FriendlyName prefix (default: the first video capture
// device). The source is set to its 640-wide format (the HD filter to
// 1280 x 720 at 60 frames per second), connected to the Video Renderer (or
// VMR-9) and run until the window is closed or N seconds have passed.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "framework/dshow/device_monikers.h"
#include "framework/dshow/media_type.h"
#include "video/hd_capture_source_win.h"

#include <cstdio>
#include <cwchar>
#include <string>

using Microsoft::WRL::ComPtr;
namespace dshow = orvel::dshow;

namespace {

// Prints the failed step and its HRESULT as eight hex digits, and nothing more: the exit code is
// the caller's affair.
void Fail(const wchar_t* what, HRESULT hr)
{
    std::fwprintf(stderr, L"orvel-stand-in-viewer: %ls failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
}

// The format the program would choose.
void ChooseFormat(IPin* pin, bool hd)
{
    // A pin without IAMStreamConfig keeps the format it has, and the caller connects it all the
    // same.
    ComPtr<IAMStreamConfig> config;
    if (FAILED(pin->QueryInterface(IID_PPV_ARGS(&config))))
        return;
    int count = 0, size = 0;
    // GetStreamCaps fills a buffer of the size reported here. Any size other than that of the
    // structure passed below would mean a different layout, or a write past its end.
    if (FAILED(config->GetNumberOfCapabilities(&count, &size)) || size != sizeof(VIDEO_STREAM_CONFIG_CAPS))
        return;
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* mt = nullptr;
        VIDEO_STREAM_CONFIG_CAPS caps{};
        // Only S_OK promises a filled entry; S_FALSE is a success code too, but means the index is
        // out of range, so SUCCEEDED would not do here.
        if (config->GetStreamCaps(i, &mt, reinterpret_cast<BYTE*>(&caps)) != S_OK)
            continue;
        // Frame intervals count units of 100 ns: 10,000,000 / 60 = 166,666.67, cut to 166666 for
        // 60 frames per second. Without hd the width alone decides, so the first 640-wide entry
        // wins whatever its height or rate.
        const bool wanted =
            hd ? caps.MaxOutputSize.cx == 1280 && caps.MaxOutputSize.cy == 720 && caps.MinFrameInterval == 166666
               : caps.MaxOutputSize.cx == 640;
        if (wanted)
            config->SetFormat(mt);
        // The caller owns the media type GetStreamCaps returns, so it is freed for wanted and
        // unwanted entries alike, and only after SetFormat has used it.
        dshow::DeleteMediaType(mt);
        if (wanted)
            return;
    }
}

}  // namespace

// Exits with 2 when COM cannot start, 1 when a step of building or running the graph fails, and 0
// once the graph has run.
int wmain(int argc, wchar_t** argv)
{
    std::wstring prefix;
    bool vmr9 = false;
    // 0 means no time limit, which is also what _wtoi gives for text that is not a number.
    DWORD seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (wcscmp(argv[i], L"--vmr9") == 0)
            vmr9 = true;
        else if (wcscmp(argv[i], L"--seconds") == 0 && i + 1 < argc)
            seconds = static_cast<DWORD>(_wtoi(argv[++i]));
        else
            prefix = argv[i];
    }
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 2;
    // Stays 1 until Run succeeds. The inner block makes each ComPtr release its interface before
    // CoUninitialize, since a release after that could call into a library already unloaded.
    int status = 1;
    {
        ComPtr<IBaseFilter> source;
        std::wstring name;
        ComPtr<IGraphBuilder> graph;
        ComPtr<IBaseFilter> renderer;
        // The chain below stops at the first step that fails and reports it under its own name.
        // The name found here later serves as the filter's name in the graph and as part of the
        // window caption.
        HRESULT hr = dshow::BindDevice(CLSID_VideoInputDeviceCategory, prefix, dshow::NameMatch::Prefix, source, &name);
        if (FAILED(hr)) {
            Fail(L"finding the device", hr);
        } else if (FAILED(hr = ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                                  reinterpret_cast<void**>(graph.GetAddressOf())))) {
            Fail(L"creating the graph", hr);
        } else if (FAILED(hr = graph->AddFilter(source.Get(), name.c_str()))) {
            Fail(L"adding the source", hr);
        } else if (FAILED(hr = ::CoCreateInstance(vmr9 ? CLSID_VideoMixingRenderer9 : CLSID_VideoRenderer, nullptr,
                                                  CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                  reinterpret_cast<void**>(renderer.GetAddressOf())))) {
            Fail(L"creating the renderer", hr);
        } else if (FAILED(hr = graph->AddFilter(renderer.Get(), L"Renderer"))) {
            Fail(L"adding the renderer", hr);
        } else {
            CLSID clsid{};
            // The class ID tells the HD filter from other sources and so picks the rule
            // ChooseFormat applies.
            source->GetClassID(&clsid);
            ComPtr<IPin> out = dshow::FirstPin(source.Get(), PINDIR_OUTPUT);
            ComPtr<IPin> in = dshow::FirstPin(renderer.Get(), PINDIR_INPUT);
            if (out && in) {
                // The format has to be set before Connect, because connecting is what settles the
                // media type between the pins.
                ChooseFormat(out.Get(), clsid == CLSID_HdCaptureSource);
                // Connect may put further filters, such as a decoder or colour converter, between
                // the two pins when they share no media type.
                hr = graph->Connect(out.Get(), in.Get());
            } else {
                // Makes a missing pin take the same error path as a failed connection.
                hr = VFW_E_NOT_FOUND;
            }
            ComPtr<IMediaControl> control;
            ComPtr<IVideoWindow> window;
            ComPtr<IMediaEvent> events;
            if (FAILED(hr)) {
                Fail(L"connecting", hr);
            } else if (FAILED(hr = graph->QueryInterface(IID_IMediaControl,
                                                         reinterpret_cast<void**>(control.GetAddressOf()))) ||
                       FAILED(hr = graph->QueryInterface(IID_IMediaEvent,
                                                         reinterpret_cast<void**>(events.GetAddressOf())))) {
                Fail(L"querying the graph", hr);
            } else {
                // mingw-w64 10 declares no uuid for the control.h interfaces,
                // so they are queried by their IID_ symbols.
                if (SUCCEEDED(
                        graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(window.GetAddressOf())))) {
                    // The video window is optional: without IVideoWindow the graph still runs,
                    // only with no caption or position set. The caption has to be a BSTR, which
                    // stays the caller's to free.
                    const std::wstring caption = L"Orvel stand-in: " + name;
                    BSTR text = ::SysAllocString(caption.c_str());
                    window->put_Caption(text);
                    ::SysFreeString(text);
                    window->put_Left(0);
                    window->put_Top(0);
                }
                hr = control->Run();
                if (FAILED(hr)) {
                    Fail(L"running", hr);
                } else {
                    // From here on the exit code is 0, whether the window is closed, the stream
                    // ends or the time runs out.
                    status = 0;
                    // With 5 seconds, end lies 5000 ms ahead. The product is taken in 64 bits, as
                    // 5,000,000 seconds would already overflow 32 bits of milliseconds.
                    const ULONGLONG end = ::GetTickCount64() + ULONGLONG{seconds} * 1000;
                    for (;;) {
                        MSG msg;
                        // Empties the message queue without blocking, so that the loop always gets
                        // on to the two end conditions below.
                        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                            ::TranslateMessage(&msg);
                            ::DispatchMessageW(&msg);
                        }
                        long code = 0;
                        // Waits at most 50 ms, which paces the loop and keeps window messages from
                        // waiting longer. A timeout returns a failure code and the loop goes round
                        // again, so the time limit can be passed by about that much.
                        if (events->WaitForCompletion(50, &code) == S_OK)
                            break;  // the user closed the window (EC_USERABORT) or the stream ended
                        if (seconds != 0 && ::GetTickCount64() >= end)
                            break;
                    }
                    control->Stop();
                }
                if (window) {
                    // Done while the graph still holds the renderer, and outside the Run branch so
                    // that a graph that failed to start gets its window hidden as well.
                    window->put_Visible(OAFALSE);
                    window->put_Owner(0);
                }
            }
        }
    }
    ::CoUninitialize();
    return status;
}
