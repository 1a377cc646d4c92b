// CAllocator: our allocator-presenter for the renderless VMR-9. The
// renderer decodes into surfaces of the format it asks for, which we
// allocate through it; every finished frame is stretched with GDI straight
// onto the screen, into the camera window's place, so that a screen
// magnifier sharing the screen sees the camera picture as part of the
// desktop. A frame GDI cannot read as it is (packed YUV from the camera or
// our filter, or a render target of the mixer) is first turned into RGB by
// Direct3D.
#pragma once

#include <windows.h>

#include <d3d9.h>
#include <wrl/client.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "framework/com_object.h"
#include "video/dshow_interfaces.h"
#include "common/video_types.h"

class VideoGraph;

// Created with `new`, which gives the creator its one reference; IUnknown
// is the IVMRSurfaceAllocator9.
class CAllocator : public orvel::com::ComObject<IVMRSurfaceAllocator9, IVMRImagePresenter9> {
public:
    // `status` receives E_INVALIDARG for a window handle that is no window,
    // E_FAIL without Direct3D, else the result of creating the device.
    CAllocator(HRESULT* status, HWND window, VideoGraph* owner);
    ~CAllocator() override;

    // IVMRSurfaceAllocator9
    HRESULT STDMETHODCALLTYPE InitializeDevice(DWORD_PTR userId, VMR9AllocationInfo* info, DWORD* buffers) override;
    HRESULT STDMETHODCALLTYPE TerminateDevice(DWORD_PTR userId) override;
    HRESULT STDMETHODCALLTYPE GetSurface(DWORD_PTR userId, DWORD index, DWORD flags,
                                         IDirect3DSurface9** surface) override;
    HRESULT STDMETHODCALLTYPE AdviseNotify(IVMRSurfaceAllocatorNotify9* notify) override;

    // IVMRImagePresenter9
    HRESULT STDMETHODCALLTYPE StartPresenting(DWORD_PTR userId) override;
    HRESULT STDMETHODCALLTYPE StopPresenting(DWORD_PTR userId) override;
    HRESULT STDMETHODCALLTYPE PresentImage(DWORD_PTR userId, VMR9PresentationInfo* info) override;

    // The surface size of the renderer's last allocation.
    HRESULT GetVideoSize(DWORD* width, DWORD* height) const;
    // Rendering to the magnifier has ended; the next frame announces the
    // drawing thread again.
    void EndMagnifierRender();
    // Paint the camera area black before the next frame.
    void RequestClear() { clearPending_.store(true); }
    bool ClearPending() const { return clearPending_.load(); }
    // The graph lets go of the renderer (stopped): its surfaces and its
    // notify interface are given back, so that nothing of ours keeps the
    // renderer, which holds this object until it goes itself.
    void ReleaseRenderer();

private:
    HRESULT CreateDevice();
    HRESULT CreateConversionSurfaces(UINT width, UINT height);
    // The surface to take GDI's device context from for `frame`: the frame
    // itself when GDI reads it, else its copy turned into RGB.
    HRESULT ReadableFrame(IDirect3DSurface9* frame, Microsoft::WRL::ComPtr<IDirect3DSurface9>* readable);
    HRESULT DrawFrame(VMR9PresentationInfo* info);
    void ReleaseSurfaces();

    std::atomic<bool> renderStarted_{false};
    std::atomic<bool> clearPending_{false};
    std::atomic<DWORD> videoWidth_{0};
    std::atomic<DWORD> videoHeight_{0};
    VideoGraph* owner_;
    HWND window_;
    Microsoft::WRL::ComPtr<IDirect3D9> d3d_;
    Microsoft::WRL::ComPtr<IDirect3DDevice9> device_;
    Microsoft::WRL::ComPtr<IVMRSurfaceAllocatorNotify9> notify_;
    // The renderer allocates on the graph's thread and fetches on its
    // streaming thread.
    std::mutex surfacesLock_;
    std::vector<Microsoft::WRL::ComPtr<IDirect3DSurface9>> surfaces_;  // entries may be empty
    // For frames GDI cannot read: an X8R8G8B8 render target that
    // StretchRect converts each frame into, and its copy in system memory,
    // which hands out the device context. Both of the allocation's size,
    // made with it and released with the surfaces.
    Microsoft::WRL::ComPtr<IDirect3DSurface9> rgbTarget_;
    Microsoft::WRL::ComPtr<IDirect3DSurface9> rgbCopy_;
    Microsoft::WRL::ComPtr<IDirect3DSurface9> renderTarget_;
    // The magnifier that was told about the drawing thread.
    MagnifierKind announcedTo_ = MagnifierKind::None;
    DWORD announcedProcess_ = 0;
};
