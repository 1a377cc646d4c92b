#include "video/allocator_presenter_win.h"

#include <algorithm>
#include <utility>

#include "framework/com_ptr_adopt.h"
#include "framework/unique_handle.h"
#include "magnifier/render_notice_win.h"
#include "video/video_graph_win.h"

namespace {

// The monitor of the primary adapter, for the renderer's device hand-over.
HMONITOR PrimaryMonitor(IDirect3D9* d3d)
{
    return d3d ? d3d->GetAdapterMonitor(D3DADAPTER_DEFAULT) : nullptr;
}

// The surface formats whose device context GDI can read.
bool GdiReadsFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

// Frames of the request are read by GDI straight from their surfaces: an
// RGB format GDI knows, in surfaces the renderer only writes through locks
// (a render target of the mixer is drawn by Direct3D and cannot be in
// system memory).
bool GdiReadsFramesOf(const VMR9AllocationInfo& info)
{
    return GdiReadsFormat(info.Format) && !(info.dwFlags & VMR9AllocFlag_3DRenderTarget);
}

}  // namespace

CAllocator::CAllocator(HRESULT* status, HWND window, VideoGraph* owner) : owner_(owner), window_(window)
{
    HRESULT result = E_FAIL;
    if (!::IsWindow(window)) {
        result = E_INVALIDARG;
    } else {
        orvel::com::Adopt(d3d_, ::Direct3DCreate9(D3D_SDK_VERSION));
        result = d3d_ ? CreateDevice() : E_FAIL;
    }
    if (status)
        *status = result;
}

CAllocator::~CAllocator()
{
    ReleaseSurfaces();
    renderTarget_.Reset();
    notify_.Reset();
    device_.Reset();
    d3d_.Reset();
}

HRESULT CAllocator::CreateDevice()
{
    device_.Reset();
    D3DDISPLAYMODE mode{};
    HRESULT hr = d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    if (FAILED(hr))
        return hr;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = mode.Format;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = TRUE;
    hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &parameters,
                            device_.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        return hr;
    renderTarget_.Reset();
    return device_->GetRenderTarget(0, renderTarget_.ReleaseAndGetAddressOf());
}

void CAllocator::ReleaseSurfaces()
{
    std::lock_guard<std::mutex> lock(surfacesLock_);
    for (auto& surface : surfaces_)
        surface.Reset();
    rgbTarget_.Reset();
    rgbCopy_.Reset();
}

// Called with surfacesLock_ held.
HRESULT CAllocator::CreateConversionSurfaces(UINT width, UINT height)
{
    // StretchRect converts YUV into RGB only into a render target in the
    // default pool; GetRenderTargetData then copies it into a system-memory
    // surface of the same size and format, which gives a device context.
    HRESULT hr = device_->CreateRenderTarget(width, height, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                             rgbTarget_.ReleaseAndGetAddressOf(), nullptr);
    if (SUCCEEDED(hr))
        hr = device_->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  rgbCopy_.ReleaseAndGetAddressOf(), nullptr);
    if (FAILED(hr)) {
        rgbTarget_.Reset();
        rgbCopy_.Reset();
    }
    return hr;
}

//---------------------------------------------------------------------------
// IVMRSurfaceAllocator9

HRESULT CAllocator::AdviseNotify(IVMRSurfaceAllocatorNotify9* notify)
{
    // The renderer may announce itself more than once; the same device is
    // handed over each time.
    notify_ = notify;
    if (!notify_)
        return E_POINTER;
    return notify_->SetD3DDevice(device_.Get(), PrimaryMonitor(d3d_.Get()));
}

HRESULT CAllocator::InitializeDevice(DWORD_PTR /*userId*/, VMR9AllocationInfo* info, DWORD* buffers)
{
    if (!buffers || !info)
        return E_POINTER;
    if (!notify_)
        return E_FAIL;
    ReleaseSurfaces();
    std::lock_guard<std::mutex> lock(surfacesLock_);
    surfaces_.assign(*buffers, nullptr);
    videoWidth_ = info->dwWidth;
    videoHeight_ = info->dwHeight;
    if (surfaces_.empty())
        return E_INVALIDARG;
    // The format stays the renderer's: it copies the upstream filter's
    // bytes into the surfaces as they come, so a surface of another format
    // would hold a garbled picture.
    const bool direct = GdiReadsFramesOf(*info);
    if (direct) {
        // System memory: GetDC works there for every format GDI reads.
        info->Pool = D3DPOOL_SYSTEMMEM;
    } else {
        // Turned into RGB by StretchRect, which reads only the default pool
        // and converts only what the device can convert.
        info->Pool = D3DPOOL_DEFAULT;
        if (const HRESULT convertible =
                d3d_->CheckDeviceFormatConversion(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, info->Format, D3DFMT_X8R8G8B8);
            FAILED(convertible))
            return convertible;
    }
    // The renderer fills an array of plain pointers, each with one
    // reference, which the entries then own.
    std::vector<IDirect3DSurface9*> allocated(surfaces_.size(), nullptr);
    HRESULT hr = notify_->AllocateSurfaceHelper(info, buffers, allocated.data());
    for (size_t i = 0; i < allocated.size(); ++i)
        orvel::com::Adopt(surfaces_[i], allocated[i]);
    if (SUCCEEDED(hr) && !direct)
        hr = CreateConversionSurfaces(info->dwWidth, info->dwHeight);
    return hr;
}

void CAllocator::ReleaseRenderer()
{
    ReleaseSurfaces();
    notify_.Reset();
}

HRESULT CAllocator::TerminateDevice(DWORD_PTR /*userId*/)
{
    ReleaseSurfaces();
    return S_OK;
}

HRESULT CAllocator::GetSurface(DWORD_PTR /*userId*/, DWORD index, DWORD /*flags*/, IDirect3DSurface9** surface)
{
    if (!surface)
        return E_POINTER;
    *surface = nullptr;
    std::lock_guard<std::mutex> lock(surfacesLock_);
    // An entry emptied by TerminateDevice and not refilled has nothing to give.
    if (index >= surfaces_.size() || !surfaces_[index])
        return E_FAIL;
    return surfaces_[index].CopyTo(surface);
}

//---------------------------------------------------------------------------
// IVMRImagePresenter9

HRESULT CAllocator::StartPresenting(DWORD_PTR /*userId*/)
{
    return device_ ? S_OK : E_FAIL;
}

HRESULT CAllocator::StopPresenting(DWORD_PTR /*userId*/)
{
    return S_OK;
}

HRESULT CAllocator::PresentImage(DWORD_PTR /*userId*/, VMR9PresentationInfo* info)
{
    const HRESULT drawn = DrawFrame(info);
    if (drawn != D3DERR_DEVICELOST)
        return drawn;
    if (!device_ || device_->TestCooperativeLevel() != D3DERR_DEVICENOTRESET)
        return S_OK;  // not ready yet: drop the frame, the renderer carries on
    ReleaseSurfaces();
    HRESULT hr = CreateDevice();
    if (FAILED(hr))
        return hr;
    hr = notify_ ? notify_->ChangeD3DDevice(device_.Get(), PrimaryMonitor(d3d_.Get())) : E_FAIL;
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CAllocator::DrawFrame(VMR9PresentationInfo* info)
{
    if (!info || !info->lpSurf)
        return E_POINTER;
    PresenterGeometry geometry = owner_ ? owner_->PublishedGeometry() : PresenterGeometry{};
    // Until the geometry has been computed with the surfaces' size (it is
    // first computed when the graph is built, before the renderer has
    // allocated), the whole frame goes over the whole camera window.
    if (geometry.sourceRect.Width() <= 0 || geometry.sourceRect.Height() <= 0)
        geometry.sourceRect = {0, 0, static_cast<int32_t>(videoWidth_.load()),
                               static_cast<int32_t>(videoHeight_.load())};
    if (geometry.destRect.Width() <= 0 || geometry.destRect.Height() <= 0)
        geometry.destRect = {0, 0, geometry.cameraWindow.Width(), geometry.cameraWindow.Height()};

    if (!renderStarted_.load()) {
        // The magnifier learns which thread draws the video.
        BeginMagnifierRender(geometry.activeMagnifier, geometry.processId, ::GetCurrentThreadId());
        announcedTo_ = geometry.activeMagnifier;
        announcedProcess_ = geometry.processId;
        renderStarted_ = true;
    }

    Microsoft::WRL::ComPtr<IDirect3DSurface9> readable;
    HRESULT hr = ReadableFrame(info->lpSurf, &readable);
    if (FAILED(hr))
        return hr;
    HDC surfaceDc = nullptr;
    hr = readable->GetDC(&surfaceDc);
    if (FAILED(hr))
        return hr;
    if (const WindowDc screen(nullptr); screen) {
        // Taken in one step: a request made while this frame clears is
        // kept for the next one.
        if (clearPending_.exchange(false)) {
            if (const UniqueBrush black(::CreateSolidBrush(RGB(0, 0, 0))); black) {
                const RECT area = {geometry.cameraArea.left, geometry.cameraArea.top, geometry.cameraArea.right,
                                   geometry.cameraArea.bottom};
                ::FillRect(screen.Get(), &area, black.Get());
            } else {
                clearPending_ = true;
            }
        }
        ::SetStretchBltMode(screen.Get(), COLORONCOLOR);
        ::StretchBlt(screen.Get(), geometry.cameraWindow.left + geometry.destRect.left,
                     geometry.cameraWindow.top + geometry.destRect.top, geometry.destRect.Width(),
                     geometry.destRect.Height(), surfaceDc, geometry.sourceRect.left, geometry.sourceRect.top,
                     geometry.sourceRect.Width(), geometry.sourceRect.Height(), SRCCOPY);
    }
    readable->ReleaseDC(surfaceDc);
    return S_OK;
}

HRESULT CAllocator::ReadableFrame(IDirect3DSurface9* frame, Microsoft::WRL::ComPtr<IDirect3DSurface9>* readable)
{
    D3DSURFACE_DESC description{};
    HRESULT hr = frame->GetDesc(&description);
    if (FAILED(hr))
        return hr;
    if (description.Pool == D3DPOOL_SYSTEMMEM && GdiReadsFormat(description.Format)) {
        *readable = frame;
        return S_OK;
    }
    Microsoft::WRL::ComPtr<IDirect3DSurface9> target, copy;
    {
        std::lock_guard<std::mutex> lock(surfacesLock_);
        target = rgbTarget_;
        copy = rgbCopy_;
    }
    if (!target || !copy || !device_)
        return E_FAIL;
    // Only the allocation's size: a surface may be larger than the picture.
    D3DSURFACE_DESC targetDescription{};
    hr = target->GetDesc(&targetDescription);
    if (FAILED(hr))
        return hr;
    const RECT picture = {0, 0, static_cast<LONG>(std::min(description.Width, targetDescription.Width)),
                          static_cast<LONG>(std::min(description.Height, targetDescription.Height))};
    hr = device_->StretchRect(frame, &picture, target.Get(), &picture, D3DTEXF_NONE);
    if (SUCCEEDED(hr))
        hr = device_->GetRenderTargetData(target.Get(), copy.Get());
    if (FAILED(hr))
        return hr;
    *readable = std::move(copy);
    return S_OK;
}

HRESULT CAllocator::GetVideoSize(DWORD* width, DWORD* height) const
{
    if (width)
        *width = videoWidth_;
    if (height)
        *height = videoHeight_;
    return S_OK;
}

void CAllocator::EndMagnifierRender()
{
    if (renderStarted_.exchange(false))
        ::EndMagnifierRender(announcedTo_, announcedProcess_);
}
