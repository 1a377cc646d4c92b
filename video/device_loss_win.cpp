#include "video/device_loss_win.h"

#include <wrl/client.h>

#include <initializer_list>

using Microsoft::WRL::ComPtr;

namespace {

// The object identity of a COM object: its IUnknown.
ComPtr<IUnknown> Identity(IUnknown* object)
{
    ComPtr<IUnknown> identity;
    if (object)
        object->QueryInterface(IID_PPV_ARGS(&identity));
    return identity;
}

}  // namespace

HRESULT PostGraphEventsTo(IMediaEvent* events, HWND window)
{
    if (!events)
        return E_POINTER;
    ComPtr<IMediaEventEx> notifying;
    HRESULT hr = events->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(notifying.GetAddressOf()));
    if (SUCCEEDED(hr))
        hr = notifying->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kGraphEventMessage, 0);
    return hr;
}

DeviceChange TakeDeviceChange(IMediaEvent* events, IBaseFilter* source)
{
    if (!events)
        return DeviceChange::None;
    const ComPtr<IUnknown> sourceIdentity = Identity(source);
    DeviceChange change = DeviceChange::None;
    long code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    while (events->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        // Parameter 1 is the device's filter, by its IUnknown and not
        // counted for us (so only compared); another filter's device is
        // not ours to follow.
        if (code == EC_DEVICE_LOST && sourceIdentity && reinterpret_cast<IUnknown*>(param1) == sourceIdentity.Get())
            change = param2 == 0 ? DeviceChange::Removed : DeviceChange::Back;
        events->FreeEventParams(code, param1, param2);
    }
    return change;
}

void ClearStoppedPicture(IVideoWindow* videoWindow, HWND view, HWND clipping)
{
    if (videoWindow)
        videoWindow->put_Visible(OAFALSE);
    for (HWND window : {view, clipping})
        if (window)
            ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
