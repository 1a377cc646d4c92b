// cctvbridge.dll: the six exports over the library's state, and its entry
// point, which does nothing.
#define CCTVBRIDGE_BUILD
#include "bridge/cctvbridge.h"

#include <atomic>

#include "bridge/display_escape_win.h"
#include "bridge/magnifier_link_win.h"
#include "bridge/magnifier_names.h"
#include "bridge/notify_registry_win.h"
#include "bridge/viewport_protocol.h"

namespace {

using bridge::ViewportOptions;

// Answers of VantorZURU_Init.
constexpr int kNoMagnifier = 0;
constexpr int kNoCameraThread = 1;
constexpr int kReady = 2;

// Answer of VantorZURU_SetViewport, whatever happened.
constexpr int kViewportPassed = 1;

// One set per process. Initialised data only (constinit): the library has
// no start-up code that could run a constructor.
struct BridgeState {
    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
    // Created by the first VantorZURU_Init that can create it and kept for
    // the life of the process: the magnifier may hold it open too.
    HANDLE processedEvent = nullptr;
    // Read by VantorZURU_StartRender on a renderer's thread while the
    // interface thread may close the display.
    std::atomic<HDC> displayDc = nullptr;
    // 0: no magnifier named a thread for the camera.
    DWORD magnifierThread = 0;
    ViewportOptions lastOptions = bridge::kNoOptionsSent;
};

constinit BridgeState g_state;

void CloseDisplay()
{
    if (const HDC dc = g_state.displayDc.exchange(nullptr))
        ::DeleteDC(dc);
}

// Posts a request and waits for the magnifier to process it; false when it
// could not be posted (no wait then).
bool Request(const bridge::ThreadMessage& message, DWORD& waitResult)
{
    bridge::ForgetEarlierSignal(g_state.processedEvent);
    if (!bridge::PostToThread(g_state.magnifierThread, message))
        return false;
    waitResult = bridge::WaitForMagnifier(g_state.processedEvent);
    return true;
}

}  // namespace

CCTVBRIDGE_API int WINAPI VantorZURU_Init(HWND window, UINT message)
{
    g_state.notifyWindow = window;
    g_state.notifyMessage = message;
    if (window)
        bridge::PublishNotifyValue(window, message);

    // Auto-reset and signalled: each request resets it before posting.
    if (!g_state.processedEvent)
        g_state.processedEvent = ::CreateEventA(nullptr, FALSE, TRUE, bridge::kProcessedEventName);

    g_state.lastOptions = bridge::kNoOptionsSent;
    // A display still open (an Init without a Close before) is replaced,
    // not leaked.
    if (const HDC old = g_state.displayDc.exchange(::CreateDCA("DISPLAY", nullptr, nullptr, nullptr)))
        ::DeleteDC(old);

    const HWND controlWindow = bridge::FindControlWindow();
    if (!controlWindow)
        return kNoMagnifier;
    if (g_state.magnifierThread != 0)
        return kReady;
    g_state.magnifierThread = bridge::AskCameraThread(controlWindow);
    return g_state.magnifierThread != 0 ? kReady : kNoCameraThread;
}

CCTVBRIDGE_API int WINAPI VantorZURU_SetViewport(int left, int top, int right, int bottom, int gap, int option)
{
    if (g_state.magnifierThread == 0)
        return kViewportPassed;
    bridge::ForgetEarlierSignal(g_state.processedEvent);
    const ViewportOptions wanted = {option, gap};
    // Remembered only once posted: options that did not reach the
    // magnifier go again with the next rectangle.
    if (const auto options = bridge::OptionsMessageFor(g_state.lastOptions, wanted)) {
        if (bridge::PostToThread(g_state.magnifierThread, *options))
            g_state.lastOptions = wanted;
    }
    if (bridge::PostToThread(g_state.magnifierThread, bridge::CameraRectangleMessage(left, top, right, bottom)))
        bridge::WaitForMagnifier(g_state.processedEvent);
    return kViewportPassed;
}

CCTVBRIDGE_API int WINAPI VantorZURU_ClearViewport()
{
    if (g_state.magnifierThread == 0)
        return WAIT_OBJECT_0;
    DWORD waitResult = WAIT_OBJECT_0;
    if (!Request(bridge::ClearCameraRectangleMessage(), waitResult))
        return WAIT_OBJECT_0;
    return static_cast<int>(waitResult);
}

CCTVBRIDGE_API void WINAPI VantorZURU_StartRender(DWORD threadId)
{
    bridge::SendDisplayEscape(g_state.displayDc.load(), bridge::StartRenderInput(threadId));
}

CCTVBRIDGE_API void WINAPI VantorZURU_StopRender()
{
    bridge::SendDisplayEscape(g_state.displayDc.load(), bridge::StopRenderInput());
}

CCTVBRIDGE_API int WINAPI VantorZURU_Close()
{
    VantorZURU_StopRender();
    if (g_state.magnifierThread != 0) {
        DWORD ignored = WAIT_OBJECT_0;
        Request(bridge::ClearCameraRectangleMessage(), ignored);
    }
    g_state.magnifierThread = 0;
    CloseDisplay();
    if (g_state.notifyWindow) {
        bridge::WithdrawNotifyValue(g_state.notifyWindow);
        g_state.notifyWindow = nullptr;
    }
    return 0;
}

// Loading and unloading the library does nothing.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
