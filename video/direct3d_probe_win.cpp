/*
 * Goes through the steps to a Direct3D 9 device once, on a throwaway window with a 16 by 16 back
 * buffer, and returns the status of the first step that fails.
 */
#include "video/direct3d_probe_win.h"

#include <d3d9.h>
#include <wrl/client.h>

#include "framework/com_ptr_adopt.h"

using Microsoft::WRL::ComPtr;

namespace {

// A device changes the window it is created for (the system keeps a pixel
// format on it for good), so the probe brings its own.
class HiddenWindow {
public:
    HiddenWindow()
        : window_(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr))
    {}
    ~HiddenWindow()
    {
        if (window_)
            ::DestroyWindow(window_);
    }
    // A copy would hold the same handle, and the window would be destroyed twice.
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    HWND Get() const { return window_; }

private:
    HWND window_;
};

}  // namespace

HRESULT ProbeDirect3DDevice()
{
    ComPtr<IDirect3D9> direct3d;
    // Direct3DCreate9 reports failure only by a null pointer, so the status returned below is a
    // fixed one.
    orvel::com::Adopt(direct3d, ::Direct3DCreate9(D3D_SDK_VERSION));
    if (!direct3d)
        return D3DERR_NOTAVAILABLE;

    HiddenWindow window;
    if (!window.Get())
        return HRESULT_FROM_WIN32(::GetLastError());

    D3DPRESENT_PARAMETERS parameters{};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.BackBufferWidth = 16;
    parameters.BackBufferHeight = 16;
    parameters.hDeviceWindow = window.Get();
    // Declared last and so released first: the device is gone before its window is destroyed.
    ComPtr<IDirect3DDevice9> device;
    return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.Get(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &parameters, &device);
}
