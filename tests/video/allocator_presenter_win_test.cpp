// Our VMR-9 allocator-presenter on its own, with a recording stand-in for
// the renderer's notification interface.
#include "video/allocator_presenter_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "video/video_graph_win.h"

namespace {

using Microsoft::WRL::ComPtr;

// Plays the renderer's side: allocates the surfaces the presenter asks for
// and records what it was asked.
class RecordingNotify : public IVMRSurfaceAllocatorNotify9 {
public:
    // Keeps the COM contract: a supported interface comes with a reference added, anything else
    // sets the pointer to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IVMRSurfaceAllocatorNotify9)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts only and never deletes, because the tests keep this object on the stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }

    HRESULT STDMETHODCALLTYPE AdviseSurfaceAllocator(DWORD_PTR, IVMRSurfaceAllocator9*) override { return S_OK; }
    // Keeps the device for AllocateSurfaceHelper and counts the calls, so a test can tell how
    // often the presenter announced its device.
    HRESULT STDMETHODCALLTYPE SetD3DDevice(IDirect3DDevice9* d, HMONITOR) override
    {
        device = d;
        ++deviceHandOvers;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ChangeD3DDevice(IDirect3DDevice9* d, HMONITOR) override
    {
        device = d;
        return S_OK;
    }
    // Needs the device from SetD3DDevice, so the presenter must be advised before it is asked to
    // allocate.
    HRESULT STDMETHODCALLTYPE AllocateSurfaceHelper(VMR9AllocationInfo* info, DWORD* count,
                                                    IDirect3DSurface9** surfaces) override
    {
        // Recorded before anything is created, so the request can be checked whatever becomes of
        // the surfaces.
        requested = *info;
        for (DWORD i = 0; i < *count; ++i) {
            HRESULT hr = device->CreateOffscreenPlainSurface(info->dwWidth, info->dwHeight, info->Format, info->Pool,
                                                             &surfaces[i], nullptr);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NotifyEvent(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }

    // Starts at 1 for the test that owns the object.
    ULONG refs = 1;
    int deviceHandOvers = 0;
    // Holds its own reference, so the device lives at least as long as this object or until
    // another replaces it.
    ComPtr<IDirect3DDevice9> device;
    VMR9AllocationInfo requested{};
};

// Gives each test a visible window of its own and a VideoGraph to pass as the presenter's owner.
// The tests release their presenter at the end of the body, while both still exist. The system
// class STATIC spares registering a window class.
class AllocatorPresenter : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = ::CreateWindowExW(0, L"STATIC", L"presenter test", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                   nullptr, nullptr, nullptr);
        // A fatal failure here keeps the test body from running without a window.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { ::DestroyWindow(window); }

    HWND window = nullptr;
    VideoGraph owner;
};

// Creates a window and destroys it at once to get a handle that no longer names a window. The
// constructor reports through `status`, yet the object exists even after a failure, so it still
// has to be released.
TEST_F(AllocatorPresenter, AClosedWindowGivesInvalidArgumentAndNoDevice)
{
    HWND closed = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(closed);
    // Starts as success, so the error can only come from the constructor.
    HRESULT status = S_OK;
    CAllocator* presenter = new CAllocator(&status, closed, &owner);
    EXPECT_EQ(status, E_INVALIDARG);
    EXPECT_EQ(presenter->StartPresenting(0), E_FAIL) << "no device";
    // A count of 0 shows that the failed construction left just the creator's reference.
    EXPECT_EQ(presenter->Release(), 0u);
}

TEST_F(AllocatorPresenter, KeepsTheRenderersFormatInThePoolItsFramesAreReadFrom)
{
    // The renderer copies its input's bytes into the surfaces as they
    // come, so the format stays. GDI reads RGB straight from system memory;
    // anything else (packed YUV, the mixer's render targets) is turned into
    // RGB with StretchRect, which reads the default pool only.
    constexpr auto kYuy2 = static_cast<D3DFORMAT>(MAKEFOURCC('Y', 'U', 'Y', '2'));
    constexpr auto kUyvy = static_cast<D3DFORMAT>(MAKEFOURCC('U', 'Y', 'V', 'Y'));
    constexpr DWORD kMixerTarget = VMR9AllocFlag_3DRenderTarget | VMR9AllocFlag_TextureSurface;
    // Each row gives the format, pool and flags asked for, then the pool the request must arrive
    // with. The RGB32 row and the mixer row differ only in their flags, so the flags decide
    // between system memory and the default pool there. The UYVY row asks for system memory and
    // must get the default pool, so the pool asked for is not simply passed on.
    const struct {
        const char* name;
        D3DFORMAT format;
        D3DPOOL pool;
        DWORD flags;
        D3DPOOL allocatedPool;
    } cases[] = {
        {"YUY2 offscreen", kYuy2, D3DPOOL_DEFAULT, VMR9AllocFlag_OffscreenSurface, D3DPOOL_DEFAULT},
        {"UYVY asked in system memory", kUyvy, D3DPOOL_SYSTEMMEM, VMR9AllocFlag_OffscreenSurface, D3DPOOL_DEFAULT},
        {"RGB32 offscreen", D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, VMR9AllocFlag_OffscreenSurface, D3DPOOL_SYSTEMMEM},
        {"RGB565 offscreen", D3DFMT_R5G6B5, D3DPOOL_DEFAULT, VMR9AllocFlag_OffscreenSurface, D3DPOOL_SYSTEMMEM},
        {"the mixer's render target", D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, kMixerTarget, D3DPOOL_DEFAULT},
    };
    // Starts as a failure, so S_OK has to come from the constructor.
    HRESULT status = E_FAIL;
    CAllocator* presenter = new CAllocator(&status, window, &owner);
    ASSERT_EQ(status, S_OK);
    RecordingNotify notify;
    // Must precede InitializeDevice: this hands the notify object the device it creates the
    // surfaces with.
    ASSERT_EQ(presenter->AdviseNotify(&notify), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VMR9AllocationInfo info{};
        info.dwWidth = 320;
        info.dwHeight = 240;
        info.Format = c.format;
        info.Pool = c.pool;
        info.dwFlags = c.flags;
        // Two surfaces, so index 1 below is the last valid one.
        DWORD count = 2;
        // The recording renderer makes plain surfaces whatever the flags;
        // the request is what is checked.
        ASSERT_EQ(presenter->InitializeDevice(0, &info, &count), S_OK);
        EXPECT_EQ(notify.requested.Format, c.format) << "the renderer's format";
        EXPECT_EQ(notify.requested.Pool, c.allocatedPool);
        IDirect3DSurface9* surface = nullptr;
        ASSERT_EQ(presenter->GetSurface(0, 1, 0, &surface), S_OK);
        // Only the system memory cases have their frames read by GDI, so only they must hand out a
        // device context.
        if (c.allocatedPool == D3DPOOL_SYSTEMMEM) {
            HDC dc = nullptr;
            EXPECT_EQ(surface->GetDC(&dc), S_OK) << "GDI reads the frames from the surfaces themselves";
            if (dc)
                surface->ReleaseDC(dc);
        }
        // GetSurface gave out a reference; it goes back before the presenter is told to drop its
        // surfaces.
        surface->Release();
        // Ends each case without surfaces, so the next one starts afresh on the same presenter and
        // device.
        EXPECT_EQ(presenter->TerminateDevice(0), S_OK);
    }
    // `notify` is still in scope here, so the presenter can let go of it while it exists.
    EXPECT_EQ(presenter->Release(), 0u);
}

// Follows one presenter through its life in the order a renderer uses it: advise, initialise,
// fetch surfaces, terminate. Calls made too early, too late or with null pointers are checked at
// the point where they would occur.
TEST_F(AllocatorPresenter, AllocatesThroughTheRendererAndHandsOutItsSurfacesByIndex)
{
    HRESULT status = E_FAIL;
    CAllocator* presenter = new CAllocator(&status, window, &owner);
    ASSERT_EQ(status, S_OK);
    EXPECT_EQ(presenter->StartPresenting(0), S_OK);

    VMR9AllocationInfo info{};
    info.dwWidth = 640;
    info.dwHeight = 480;
    info.Format = D3DFMT_X8R8G8B8;
    info.Pool = D3DPOOL_DEFAULT;
    DWORD count = 3;
    EXPECT_EQ(presenter->InitializeDevice(0, &info, &count), E_FAIL) << "nobody to allocate through yet";
    // No notify interface is set here either, so E_POINTER rather than E_FAIL shows that the null
    // count is checked first.
    EXPECT_EQ(presenter->InitializeDevice(0, &info, nullptr), E_POINTER);

    RecordingNotify notify;
    ASSERT_EQ(presenter->AdviseNotify(&notify), S_OK);
    ASSERT_EQ(presenter->AdviseNotify(&notify), S_OK) << "a second announcement is harmless";
    // Each announcement hands the device over again, so two calls count 2.
    EXPECT_EQ(notify.deviceHandOvers, 2);
    ASSERT_EQ(presenter->InitializeDevice(0, &info, &count), S_OK);
    // The default pool was asked for with no flags set; plain RGB goes to system memory.
    EXPECT_EQ(notify.requested.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(notify.requested.Format, D3DFMT_X8R8G8B8);
    // Start at zero, so 640 and 480 must come from the presenter, which takes them from the
    // allocation request.
    DWORD width = 0, height = 0;
    presenter->GetVideoSize(&width, &height);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);

    // Surfaces by index; the index equal to the count is out of range.
    const struct {
        DWORD index;
        HRESULT result;
    } surfaces[] = {{0, S_OK}, {2, S_OK}, {3, E_FAIL}, {100, E_FAIL}};
    // With three surfaces, 0 and 2 are the first and last valid indexes, 3 is one past the end and
    // 100 is far beyond it.
    for (const auto& s : surfaces) {
        SCOPED_TRACE(s.index);
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(presenter->GetSurface(0, s.index, 0, &surface), s.result);
        // The pointer starts null, so this also checks that a failed call hands nothing out.
        EXPECT_EQ(surface != nullptr, s.result == S_OK);
        if (surface) {
            HDC dc = nullptr;
            EXPECT_EQ(surface->GetDC(&dc), S_OK) << "every surface hands out a GDI context";
            if (dc)
                surface->ReleaseDC(dc);
            surface->Release();
        }
    }
    EXPECT_EQ(presenter->GetSurface(0, 0, 0, nullptr), E_POINTER);

    // After the renderer lets the surfaces go, none can be fetched.
    EXPECT_EQ(presenter->TerminateDevice(0), S_OK);
    // Index 0 worked before TerminateDevice, so E_FAIL now means the surfaces are gone and not
    // that the index is wrong.
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(presenter->GetSurface(0, 0, 0, &surface), E_FAIL);
    EXPECT_EQ(presenter->Release(), 0u);
}

// Asks for each interface by its id and gives back every reference received, so the count at the
// end also checks the reference counting of QueryInterface.
TEST_F(AllocatorPresenter, AnswersItsTwoInterfacesAndNothingElse)
{
    HRESULT status = E_FAIL;
    CAllocator* presenter = new CAllocator(&status, window, &owner);
    ASSERT_EQ(status, S_OK);
    const struct {
        const char* name;
        IID iid;
        bool supported;
    } interfaces[] = {
        {"IUnknown", IID_IUnknown, true},
        {"IVMRSurfaceAllocator9", IID_IVMRSurfaceAllocator9, true},
        {"IVMRImagePresenter9", IID_IVMRImagePresenter9, true},
        {"IBaseFilter", IID_IBaseFilter, false},
    };
    for (const auto& i : interfaces) {
        SCOPED_TRACE(i.name);
        void* object = nullptr;
        // An unsupported interface may fail with any code; only S_OK counts as support.
        EXPECT_EQ(presenter->QueryInterface(i.iid, &object) == S_OK, i.supported);
        // Every COM interface begins with IUnknown's methods, so Release can be called through
        // IUnknown whichever interface was returned.
        if (object)
            static_cast<IUnknown*>(object)->Release();
    }
    EXPECT_EQ(presenter->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // Reaches 0 only if each successful query added exactly one reference.
    EXPECT_EQ(presenter->Release(), 0u);
}

}  // namespace
