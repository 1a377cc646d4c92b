// The split screen's part that talks to the magnifiers and owns the
// clipping window: set up and shut down with the frame, the camera half
// put in place for the magnifier the video is arranged for, and the Vantor
// magnifier's notifications. The frame owns one, over its SplitScreenState;
// the view puts the layout in place through it and paints the camera area.
#pragma once

#include <windows.h>

#include <memory>

#include "common/video_types.h"
#include "framework/wnd.h"
#include "magnifier/split_screen_state.h"

// The window the windowless VMR-9 draws into and the presenter's device
// window: a hidden, layered, click-through pop-up whose black is
// see-through. It has no handlers of its own.
class CZoomTextHiddenClippingWindow : public CWnd {};

namespace magnifier {

// The class name the magnifiers know the clipping window by.
inline constexpr wchar_t kClippingWindowClass[] = L"HRNCCTVDXWin_OrvelStudio";

// The registered messages of the magnifiers' notifications.
UINT ZoomTextStateChangeMessage();  // "ZoomTextStateChangeMsg"
UINT VantorNotifyMessage();         // "ORSTUDIOHERON", published through the bridge

class SplitScreen {
public:
    explicit SplitScreen(SplitScreenState& state) : state_(state) {}
    // Whatever the program's end, the desktop is not left split.
    ~SplitScreen() { Shutdown(); }
    SplitScreen(const SplitScreen&) = delete;
    SplitScreen& operator=(const SplitScreen&) = delete;

    // ZoomText detection, the process id, the Vantor bridge (with `frame` as
    // the window it notifies) and the clipping window.
    void Init(HWND frame);
    // Gives the split up with the magnifier that holds it, closes the
    // bridge and removes the clipping window. Does nothing a second time.
    void Shutdown();

    HWND ClippingWindow() const { return clipping_ ? clipping_->Handle() : nullptr; }

    // Puts the current position in place for `magnifierKind` (the one the
    // video is arranged for): asks ZoomText for its camera area or divides
    // the screen for the Vantor family, gives the split up with a magnifier
    // that no longer has it, and places or hides the clipping window. True
    // when a magnifier holds the split afterwards (the caller paints the
    // camera area).
    bool PlaceSplit(MagnifierKind magnifierKind, RendererKind rendererKind);

    // The Vantor magnifier's notification: 1 it started again (the bridge
    // is opened anew), 0 it ended, anything else it is there.
    void OnVantorNotification(LPARAM lParam);

private:
    void CreateClippingWindow();

    SplitScreenState& state_;
    HWND frame_ = nullptr;
    std::unique_ptr<CZoomTextHiddenClippingWindow> clipping_;
    // Between Init and Shutdown.
    bool open_ = false;
};

}  // namespace magnifier
