// COrvelViewerFrm: the program's only top-level window, holding the menu
// bar, the bars and the view that shows the picture.
#pragma once

#include <windows.h>

#include "framework/frame_wnd.h"
#include "framework/unique_handle.h"
#include "magnifier/split_screen_state.h"

class CMyView;

class COrvelViewerFrm : public CFrameWnd {
public:
    // The one-shot timer that restores the last run's image settings.
    static constexpr UINT_PTR kStartupTimerId = 15;
    static constexpr UINT kStartupTimerMs = 5000;

    COrvelViewerFrm() = default;

    // Brings the frame up after its window exists: view, COM, icons, split
    // screen, the window presets (which build the video) and the timer. Run
    // again, in place of closing, when a restart is pending.
    void InitFrame();

    CMyView* View() const { return view_; }
    void SetView(CMyView* view) { view_ = view; }
    HICON Icon() const { return icon_; }

    // When set, the next close initialises the frame again instead.
    bool restartPending = false;

    // The window the renderers without a window of their own draw into.
    HWND ClippingWindow() const { return clippingWindow_; }

    // The screen-magnifier situation and the split screen.
    SplitScreenState splitState;

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnClose() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleOwnCommand(UINT id, CCmdUI* ui) override;

private:
    static const CommandEntry<COrvelViewerFrm> kCommands[];

    void OnQuit();
    void OnStartupTimer();

    CMyView* view_ = nullptr;
    HICON icon_ = nullptr;
    // Menu 128; attached to the window while the menu bar is shown.
    UniqueMenu menu_;
    HWND clippingWindow_ = nullptr;
    // A close that arrives while InitFrame runs (from the message loop of a
    // failure report it shows) waits until InitFrame is done.
    bool initializing_ = false;
    bool closeAfterInit_ = false;
};
