// The stand-in colour converter in the prefix: intelligent connect puts it
// between our video filter and the classic Video Renderer, which takes RGB
// only, and the picture then reaches the renderer's window.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filter/orvel_video_filter_win.h"
#include "framework/com_ptr_adopt.h"
#include "framework/dshow/device_monikers.h"
#include "framework/dshow/media_type.h"
#include "sim/colour_converter_win.h"
#include "sim/stand_in_interfaces_win.h"

namespace {

using Microsoft::WRL::ComPtr;

template <class T>
HRESULT Create(REFCLSID clsid, REFIID iid, ComPtr<T>& object)
{
    return ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                              reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
}

// Releases whatever the target held before asking for the new interface, so a failed query leaves
// it empty and not with a stale pointer.
template <class T>
HRESULT Query(IUnknown* from, REFIID iid, ComPtr<T>& object)
{
    return from->QueryInterface(iid, reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
}

using orvel::dshow::FirstPin;
using orvel::dshow::FreeMediaType;

// A packed YUV type of `width` x `height` in either video-info header.
std::vector<BYTE> YuvFormat(bool videoInfo2, DWORD fourcc, LONG width, LONG height, AM_MEDIA_TYPE& mt)
{
    // The format block lives in this vector and mt.pbFormat points into it. Returning the vector
    // keeps its heap buffer, so the pointer stays valid, but only while the caller holds the
    // result; such a type must not be passed to FreeMediaType.
    std::vector<BYTE> block(videoInfo2 ? sizeof(VIDEOINFOHEADER2) : sizeof(VIDEOINFOHEADER));
    // The bitmap header sits at a different offset in the two video-info structures, so it is
    // located once and filled the same way for both.
    BITMAPINFOHEADER* bmi = videoInfo2 ? &reinterpret_cast<VIDEOINFOHEADER2*>(block.data())->bmiHeader
                                       : &reinterpret_cast<VIDEOINFOHEADER*>(block.data())->bmiHeader;
    bmi->biSize = sizeof(BITMAPINFOHEADER);
    bmi->biWidth = width;
    bmi->biHeight = height;
    bmi->biPlanes = 1;
    bmi->biBitCount = 16;
    bmi->biCompression = fourcc;
    // Packed YUV takes two bytes per pixel: 640 x 480 gives 614400 bytes.
    bmi->biSizeImage = static_cast<DWORD>(width * 2 * height);
    mt = AM_MEDIA_TYPE{};
    mt.majortype = MEDIATYPE_Video;
    // Any code other than UYVY is labelled YUY2, so a caller that wants another subtype has to
    // overwrite it afterwards.
    mt.subtype = fourcc == MAKEFOURCC('U', 'Y', 'V', 'Y') ? MEDIASUBTYPE_UYVY : MEDIASUBTYPE_YUY2;
    mt.formattype = videoInfo2 ? FORMAT_VideoInfo2 : FORMAT_VideoInfo;
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = bmi->biSizeImage;
    mt.cbFormat = static_cast<ULONG>(block.size());
    mt.pbFormat = block.data();
    return block;
}

// The pixels of a screen area, 0x00RRGGBB.
std::vector<uint32_t> ReadScreen(const RECT& area)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<uint32_t> pixels;
    // An empty area, such as that of a minimised window, gives no pixels, which the picture check
    // then rejects.
    if (width <= 0 || height <= 0)
        return pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the rows lie in memory in screen order.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The device context of the whole screen is read, so what counts is what is visible there,
    // including anything that covers the window.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The previous object is kept so that it can be selected back before the bitmap is deleted; a
    // bitmap should not be deleted while selected into a device context.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    // The memory belongs to the bitmap, so it is copied before the clean-up. Rows of 32-bit pixels
    // need no padding, which allows one copy of width x height values.
    const auto* source = static_cast<const uint32_t*>(bits);
    pixels.assign(source, source + static_cast<size_t>(width) * height);
    // The fourth byte of a 32-bit BI_RGB pixel carries no colour and its content is not defined.
    for (uint32_t& p : pixels)
        p &= 0x00FFFFFF;
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// The demo picture: a white page of text beside a colour photo, so much
// near-white, some dark (the text) and some clearly coloured pixels.
bool LooksLikeThePicture(const std::vector<uint32_t>& pixels)
{
    // With very few pixels the integer divisions below round down to 0 and a single matching
    // sample would do.
    if (pixels.size() < 64)
        return false;
    size_t bright = 0, dark = 0, coloured = 0, samples = 0;
    // Every seventh pixel is enough for proportions: a 640 x 480 area gives 43886 samples.
    for (size_t i = 0; i < pixels.size(); i += 7) {
        const int r = (pixels[i] >> 16) & 0xFF, g = (pixels[i] >> 8) & 0xFF, b = pixels[i] & 0xFF;
        // Approximate brightness with weights of 3, 6 and 1 tenths: white gives 255, pure red 76,
        // which is neither bright nor dark.
        const int luma = (r * 3 + g * 6 + b) / 10;
        const int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
        bright += luma > 180;
        dark += luma < 70;
        // The spread between the strongest and the weakest channel is 0 for any grey, so text and
        // paper do not count as coloured.
        coloured += high - low > 60;
        ++samples;
    }
    // All three shares are required, so a blank or single-coloured window fails. For 43886 samples
    // the counts must exceed 2194, 877 and 438.
    return bright > samples / 20 && dark > samples / 50 && coloured > samples / 100;
}

// Waits while dispatching this thread's messages. A single-threaded apartment receives calls from
// other threads as messages, so a plain sleep could hold up whoever is waiting for it.
void Pump(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms.
    while (::GetTickCount() - start < ms) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(20);
    }
}

// Registers the stand-in DLL beside this executable: other tests change the
// stand-ins' registration, and the converter is part of it.
void RegisterStandIns()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll = path;
    // Cuts the path after its last separator, which is kept, leaving the folder to which the DLL
    // name is appended.
    dll.resize(dll.find_last_of(L"\\/") + 1);
    dll += L"OrvelDemoDevices.dll";
    // A DLL that cannot be loaded is not reported here; a converter that is not registered shows
    // up in the tests' own assertions.
    if (HMODULE module = ::LoadLibraryW(dll.c_str())) {
        using Register = HRESULT(STDAPICALLTYPE*)();
        if (auto registerServer =
                reinterpret_cast<Register>(reinterpret_cast<void*>(::GetProcAddress(module, "DllRegisterServer"))))
            registerServer();
        ::FreeLibrary(module);
    }
}

// Gives each test its own apartment. The tests hold their interfaces in local variables, which are
// released before TearDown closes COM.
class ColourConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        RegisterStandIns();
    }
    void TearDown() override { ::CoUninitialize(); }
};

TEST_F(ColourConverterTest, TakesPackedYuvInEitherHeaderAndNothingElse)
{
    ComPtr<IBaseFilter> converter;
    ASSERT_HRESULT_SUCCEEDED(Create(orvel::sim::CLSID_OrvelColourConverter, IID_IBaseFilter, converter));
    ComPtr<IPin> input = FirstPin(converter.Get(), PINDIR_INPUT);
    ASSERT_TRUE(input);
    for (bool videoInfo2 : {false, true}) {
        for (DWORD fourcc : {MAKEFOURCC('Y', 'U', 'Y', '2'), MAKEFOURCC('U', 'Y', 'V', 'Y')}) {
            // Declared next to its block inside the loop, so both live until QueryAccept has
            // returned.
            AM_MEDIA_TYPE mt;
            auto block = YuvFormat(videoInfo2, fourcc, 640, 480, mt);
            EXPECT_EQ(S_OK, input->QueryAccept(&mt)) << "VIDEOINFOHEADER2 " << videoInfo2 << " fourcc " << fourcc;
        }
    }
    AM_MEDIA_TYPE rgb;
    // The type differs from an accepted YUY2 one only in its compression and subtype, so the
    // refusal must come from the colour format and not from size or header.
    auto block = YuvFormat(false, BI_RGB, 640, 480, rgb);
    rgb.subtype = MEDIASUBTYPE_RGB32;
    EXPECT_NE(S_OK, input->QueryAccept(&rgb));
}

TEST_F(ColourConverterTest, ListedForIntelligentConnectWithNormalMerit)
{
    ComPtr<IFilterMapper2> mapper;
    ASSERT_HRESULT_SUCCEEDED(Create(CLSID_FilterMapper2, IID_IFilterMapper2, mapper));
    // The mapper takes pairs of major type and subtype, which is why the call passes a count of 1
    // for each array of two GUIDs.
    const GUID inTypes[] = {MEDIATYPE_Video, MEDIASUBTYPE_YUY2};
    const GUID outTypes[] = {MEDIATYPE_Video, MEDIASUBTYPE_RGB32};
    ComPtr<IEnumMoniker> found;
    // MERIT_NORMAL is the lowest merit to be listed, so a converter registered below it would be
    // missing from the result.
    ASSERT_HRESULT_SUCCEEDED(mapper->EnumMatchingFilters(&found, 0, TRUE, MERIT_NORMAL, TRUE, 1, inTypes, nullptr,
                                                         nullptr, FALSE, TRUE, 1, outTypes, nullptr, nullptr));
    bool listed = false;
    for (const orvel::dshow::DeviceEntry& entry : orvel::dshow::ReadDeviceEntries(found.Get()))
        listed = listed || entry.clsid == orvel::sim::CLSID_OrvelColourConverter;
    EXPECT_TRUE(listed);
}

TEST_F(ColourConverterTest, ClassicRendererShowsTheDemoCameraThroughOurFilter)
{
    ComPtr<IGraphBuilder> graph;
    ASSERT_HRESULT_SUCCEEDED(Create(CLSID_FilterGraph, IID_IGraphBuilder, graph));
    ComPtr<IBaseFilter> camera, filter, renderer;
    ASSERT_HRESULT_SUCCEEDED(Create(orvel::sim::CLSID_OrvelDemoCamera, IID_IBaseFilter, camera));
    ASSERT_HRESULT_SUCCEEDED(Create(CLSID_OrvelVideoFilter, IID_IBaseFilter, filter));
    ASSERT_HRESULT_SUCCEEDED(Create(CLSID_VideoRenderer, IID_IBaseFilter, renderer));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(camera.Get(), L"Demo Camera"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(filter.Get(), kOrvelVideoFilterName));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(renderer.Get(), L"Video Renderer"));

    ComPtr<IPin> cameraOut = FirstPin(camera.Get(), PINDIR_OUTPUT);
    ComPtr<IPin> filterIn = FirstPin(filter.Get(), PINDIR_INPUT);
    ComPtr<IPin> filterOut = FirstPin(filter.Get(), PINDIR_OUTPUT);
    ComPtr<IPin> rendererIn = FirstPin(renderer.Get(), PINDIR_INPUT);
    ASSERT_TRUE(cameraOut && filterIn && filterOut && rendererIn);
    // ConnectDirect never inserts a filter, so the camera feeds our filter itself. The next call
    // uses Connect, which may add filters in between, and that is where the converter has to
    // appear.
    ASSERT_EQ(S_OK, graph->ConnectDirect(cameraOut.Get(), filterIn.Get(), nullptr));
    ASSERT_EQ(S_OK, graph->Connect(filterOut.Get(), rendererIn.Get()));

    // The renderer takes RGB from the converter, which takes our YUV.
    ComPtr<IPin> rendererPeer;
    // Walks back from the renderer: the filter that owns the connected pin is the one that was
    // inserted.
    ASSERT_HRESULT_SUCCEEDED(rendererIn->ConnectedTo(&rendererPeer));
    PIN_INFO peerInfo{};
    ASSERT_HRESULT_SUCCEEDED(rendererPeer->QueryPinInfo(&peerInfo));
    ComPtr<IBaseFilter> inserted;
    // QueryPinInfo hands out the filter with a reference that the caller must release, so it goes
    // straight into a smart pointer.
    orvel::com::Adopt(inserted, peerInfo.pFilter);
    CLSID insertedClass{};
    ASSERT_HRESULT_SUCCEEDED(inserted->GetClassID(&insertedClass));
    EXPECT_TRUE(insertedClass == orvel::sim::CLSID_OrvelColourConverter);
    AM_MEDIA_TYPE rendererType{};
    ASSERT_HRESULT_SUCCEEDED(rendererIn->ConnectionMediaType(&rendererType));
    EXPECT_TRUE(rendererType.subtype == MEDIASUBTYPE_RGB32 || rendererType.subtype == MEDIASUBTYPE_RGB24);
    EXPECT_TRUE(rendererType.formattype == FORMAT_VideoInfo);
    // ConnectionMediaType allocates the format block for the caller, unlike YuvFormat, so it has
    // to be freed.
    FreeMediaType(rendererType);
    ComPtr<IPin> filterPeer;
    ASSERT_HRESULT_SUCCEEDED(filterOut->ConnectedTo(&filterPeer));
    AM_MEDIA_TYPE filterType{};
    ASSERT_HRESULT_SUCCEEDED(filterOut->ConnectionMediaType(&filterType));
    EXPECT_TRUE(filterType.subtype == MEDIASUBTYPE_YUY2 || filterType.subtype == MEDIASUBTYPE_UYVY);
    FreeMediaType(filterType);

    // Frames leave our filter and reach the renderer's window.
    ComPtr<IOrvelVideoFilter> control;
    ASSERT_HRESULT_SUCCEEDED(Query(filter.Get(), IID_IOrvelVideoFilter, control));
    // Auto-reset, so each successful wait uses up the signal and the next one needs a new frame.
    HANDLE frame = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_HRESULT_SUCCEEDED(control->SetFrameEvent(TRUE, frame));
    ComPtr<IVideoWindow> window;
    ASSERT_HRESULT_SUCCEEDED(Query(graph.Get(), IID_IVideoWindow, window));
    window->SetWindowPosition(0, 0, 640, 480);
    ComPtr<IMediaControl> media;
    ASSERT_HRESULT_SUCCEEDED(Query(graph.Get(), IID_IMediaControl, media));
    ASSERT_HRESULT_SUCCEEDED(media->Run());

    int frames = 0;
    const DWORD start = ::GetTickCount();
    while (frames < 5 && ::GetTickCount() - start < 15000) {
        // The wait also ends on a message or after 500 ms; only the event counts as a frame.
        // Signals that arrive while the event is still set merge, so the count can be too low but
        // not too high.
        if (::MsgWaitForMultipleObjects(1, &frame, FALSE, 500, QS_ALLINPUT) == WAIT_OBJECT_0)
            ++frames;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    EXPECT_GE(frames, 5);

    HWND video = nullptr;
    ComPtr<IOleWindow> ole;
    if (SUCCEEDED(Query(renderer.Get(), IID_IOleWindow, ole)))
        ole->GetWindow(&video);
    bool shown = false;
    // Up to 40 tries of 250 ms, about ten seconds, because the first frames may be delivered
    // before the window has been painted.
    for (int attempt = 0; attempt < 40 && !shown; ++attempt) {
        Pump(250);
        // Used when the renderer gives no window handle: the same place that SetWindowPosition
        // asked for.
        RECT area{0, 0, 640, 480};
        if (video) {
            POINT origin{0, 0};
            ::ClientToScreen(video, &origin);
            RECT client;
            ::GetClientRect(video, &client);
            // A client rectangle starts at 0,0, so its right and bottom are the width and height:
            // an origin of 8,31 and a client size of 624 x 441 give 8,31 to 632,472.
            area = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        }
        shown = LooksLikeThePicture(ReadScreen(area));
    }
    EXPECT_TRUE(shown) << "the renderer's window does not show the demo picture";

    // The graph stops and the filter lets go of the event before the handle is closed, so that no
    // frame signals a closed handle.
    media->Stop();
    control->SetFrameEvent(FALSE, nullptr);
    ::CloseHandle(frame);
    window->put_Visible(OAFALSE);
}

}  // namespace
