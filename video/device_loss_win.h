// The capture device going away and coming back, as the graph reports it.
//
// A capture filter whose device is pulled out sends EC_DEVICE_LOST to its
// graph with 0, and again with 1 when the device is plugged in again. The
// graph queues the event and posts a message to the window it was given;
// the view passes that message to its video session, which takes the
// events here and keeps the last change of its own source.
#pragma once

#include <windows.h>

#include <dshow.h>

// Posted by the graph to the view for every event it queues.
inline constexpr UINT kGraphEventMessage = WM_APP + 0x150;
// The view's timer that hands a device change on once no modal loop runs.
inline constexpr UINT_PTR kDeviceChangeTimer = 0x0D15;
inline constexpr UINT kDeviceChangeRetryMs = 250;

enum class DeviceChange {
    None,
    Removed,  // the device was pulled out
    Back,     // it is there again; its filter has to be built anew
};

// Asks the graph to post kGraphEventMessage to `window` for its events.
HRESULT PostGraphEventsTo(IMediaEvent* events, HWND window);
// Takes every event the graph holds and answers the last change of
// `source`'s device among them (None without one, or without a graph).
DeviceChange TakeDeviceChange(IMediaEvent* events, IBaseFilter* source);
// Stops showing the last picture: a renderer's own window is hidden and
// the view and clipping window are painted again (grey, as without video).
void ClearStoppedPicture(IVideoWindow* videoWindow, HWND view, HWND clipping);
