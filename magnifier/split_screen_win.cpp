#include "magnifier/split_screen_win.h"

#include "common/video_geometry.h"
#include "magnifier/split_bridge_win.h"
#include "magnifier/split_layout.h"
#include "magnifier/zoomtext_client_win.h"

static_assert(kClippingShown == (SWP_SHOWWINDOW | SWP_NOACTIVATE), "shown: the system's flags");
static_assert(kClippingHidden == (SWP_HIDEWINDOW | SWP_NOACTIVATE), "hidden: the system's flags");

namespace magnifier {

namespace {

Size ScreenSize()
{
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

RECT ToRect(const Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

UINT ZoomTextStateChangeMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"ZoomTextStateChangeMsg");
    return message;
}

UINT VantorNotifyMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"ORSTUDIOHERON");
    return message;
}

void SplitScreen::Init(HWND frame)
{
    frame_ = frame;
    open_ = true;
    ZoomTextStateChangeMessage();
    DetectZoomText(&state_.zoomText);
    state_.request.processId = ::GetCurrentProcessId();
    // Without the library there is no Vantor split screen, and nothing else
    // is lost.
    LoadVantorBridge();
    state_.bridgePresent = VantorInit(frame, VantorNotifyMessage()) == kVantorReady;
    CreateClippingWindow();
}

void SplitScreen::CreateClippingWindow()
{
    // The framework's plain class under the name the magnifiers know; after
    // a restart the class exists already, which is fine.
    WNDCLASSEXW info{};
    if (GetFrameworkClassInfo(kPlainWndClass, &info)) {
        info.lpszClassName = kClippingWindowClass;
        ::RegisterClassExW(&info);
    }
    clipping_ = std::make_unique<CZoomTextHiddenClippingWindow>();
    if (!clipping_->CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, kClippingWindowClass, L"", WS_POPUP,
                             0, 0, 200, 200, nullptr, nullptr)) {
        clipping_.reset();
        return;
    }
    // Black is see-through, and the mouse goes through the whole window.
    ::SetLayeredWindowAttributes(clipping_->Handle(), RGB(0, 0, 0), 255, LWA_COLORKEY);
}

void SplitScreen::Shutdown()
{
    if (!open_)
        return;
    open_ = false;
    if (state_.activeMagnifier == MagnifierKind::ZoomText)
        ReleaseZoomTextSplit(state_.request.processId);
    // The bridge clears the Vantor magnifier's camera rectangle itself.
    VantorClose();
    state_.activeMagnifier = MagnifierKind::None;
    if (clipping_) {
        clipping_->DestroyWindow();
        clipping_.reset();
    }
}

bool SplitScreen::PlaceSplit(MagnifierKind magnifierKind, RendererKind rendererKind)
{
    ZoomTextSplitRequest& request = state_.request;
    const Size screen = ScreenSize();

    // ZoomText divides the screen itself and answers with the camera area.
    if (magnifierKind == MagnifierKind::ZoomText) {
        SetZoomTextSplit(&request);
        const SplitRects rects = ZoomTextSplitRects(request.cameraArea, screen, request.position, request.gap);
        request.cameraArea = rects.cameraArea;
        state_.cameraWindowRect = rects.cameraWindowRect;
        state_.activeMagnifier = MagnifierKind::ZoomText;
    } else if (state_.activeMagnifier == MagnifierKind::ZoomText) {
        ReleaseZoomTextSplit(request.processId);
        state_.activeMagnifier = MagnifierKind::None;
    }

    // The Vantor family is told which half is the camera's.
    if (magnifierKind == MagnifierKind::Vantor) {
        const SplitRects rects = ComputeVantorSplit(screen, request.position, request.gap);
        request.cameraArea = rects.cameraArea;
        state_.cameraWindowRect = rects.cameraWindowRect;
        VantorSetViewport(ToRect(request.cameraArea), request.gap, 0);
        state_.activeMagnifier = MagnifierKind::Vantor;
    } else if (state_.activeMagnifier == MagnifierKind::Vantor) {
        // A magnifier that has gone is not asked anything.
        if (state_.bridgePresent) {
            VantorClearViewport();
            state_.activeMagnifier = MagnifierKind::None;
            VantorStopRender();
        } else {
            state_.activeMagnifier = MagnifierKind::None;
        }
    }

    if (HWND clipping = ClippingWindow()) {
        const Rect& w = state_.cameraWindowRect;
        ::SetWindowPos(clipping, HWND_TOPMOST, w.left, w.top, w.Width(), w.Height(),
                       ClippingWindowFlags(state_.activeMagnifier, rendererKind));
    }
    return state_.activeMagnifier != MagnifierKind::None;
}

void SplitScreen::OnVantorNotification(LPARAM lParam)
{
    if (lParam == 1) {
        // The magnifier started again: the bridge learns its new thread.
        VantorClose();
        VantorInit(frame_, VantorNotifyMessage());
    }
    state_.bridgePresent = lParam != 0;
}

}  // namespace magnifier
