// COrvelViewerFrm: the program's only top-level window, holding the menu
// bar, the bars and the view that shows the picture.
#pragma once

#include <windows.h>

#include "camera/camera_bars_win.h"
#include "common/settings_record.h"
#include "framework/frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/toolbar.h"
#include "framework/unique_handle.h"
#include "hotkeys/frame_hotkeys_win.h"
#include "magnifier/split_screen_state.h"
#include "mainwindow/diag_status_win.h"
#include "magnifier/split_screen_win.h"
#include "mainwindow/split_screen_commands_win.h"

class CMyView;

class COrvelViewerFrm : public CFrameWnd {
public:
    // The one-shot timer that restores the last run's image settings.
    static constexpr UINT_PTR kStartupTimerId = 15;
    static constexpr UINT kStartupTimerMs = 5000;

    // The settings record the application loaded; the view's handlers read
    // it for every build.
    explicit COrvelViewerFrm(SettingsRecord& settings) : settings_(settings) {}

    SettingsRecord& Settings() { return settings_; }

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
    HWND ClippingWindow() const { return splitScreen_.ClippingWindow(); }

    // The screen-magnifier situation and the split screen.
    SplitScreenState splitState;
    // The magnifiers' side of it and the clipping window.
    magnifier::SplitScreen& SplitScreen() { return splitScreen_; }

    //--- Bars
    CMyToolBar& CameraToolBar() { return cameraBar_; }
    CToolBar& ImageModesToolBar() { return imageModesBar_; }
    CToolBar& AspectToolBar() { return aspectBar_; }
    CStatusBar& StatusBar() { return statusBar_; }
    CMyDialogBarVideoSliders& ImageSettingsBar() { return imageSettingsBar_; }
    CMyDialogBarVideoSliders& AdvancedSettingsBar() { return advancedSettingsBar_; }

    //--- Window modes, read back from the window each time
    bool HasTitleBar() const;
    bool HasMenuBar() const;
    bool IsWindowMaximized() const;
    bool IsTopmost() const;
    // No status bar, no menu, no caption, topmost and maximised, however
    // the window got there.
    bool IsFullScreen() const;

    // The message the global keyboard hook posts ("ORSTUDIO").
    static UINT HookMessage();

    //--- Window presets (window_presets_win.cpp)
    // Applies preset 1 (built in), 2 to 6 or -1 (the last run's); with
    // `applyVideo` also its acceleration, split position and aspect, and
    // the video is evaluated again. A preset never saved leaves the
    // placement and the bars as they are.
    void LoadWindowPreset(int preset, bool applyVideo);
    // Stores the window's look and the picture's set-up as preset 2 to 6
    // or -1; preset 1 is never written.
    void SaveWindowPreset(int preset);

protected:
    // The frame's class and styles.
    bool PreCreateWindow(CREATESTRUCTW& cs) override;
    // Esc leaves full screen, unless a hotkey of the frame uses it.
    bool PreTranslateMessage(MSG* msg) override;
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnClose() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleOwnCommand(UINT id, CCmdUI* ui) override;

private:
    static const CommandEntry<COrvelViewerFrm> kCommands[];

    void OnQuit();
    void OnStartupTimer();
    bool CreateBars();
    void OnPaint();
    LRESULT OnHookMessage(WPARAM command, LPARAM action);

    // Window modes.
    void OnTitleBar();
    void OnUpdateTitleBar(CCmdUI* ui);
    void OnMenuBar();
    void OnUpdateMenuBar(CCmdUI* ui);
    void OnMaximized();
    void OnUpdateMaximized(CCmdUI* ui);
    void OnAlwaysOnTop();
    void OnUpdateAlwaysOnTop(CCmdUI* ui);
    void OnFullScreen();
    void OnUpdateFullScreen(CCmdUI* ui);
    // Adds or removes the caption without moving or sizing the window.
    void SetCaption(bool on);

    // Bar toggles.
    void ToggleBar(CControlBar& bar);
    void OnBarToggle(UINT id);
    void OnUpdateBarToggle(CCmdUI* ui);
    CControlBar* BarOfCommand(UINT id);

    void OnAbout();

    // Window presets.
    void OnWindowPresetCommand(UINT id);
    void ApplyDefaultWindowLayout();
    void ApplyStoredWindowLayout(int preset);
    void ApplyPresetVideo(int preset);
    // A camera under full control is open (device state 2).
    bool HasNomadCamera() const;
    // Hotkeys (frame_hotkeys_win.cpp).
    void SetUpHotkeys();
    void OnHotkeys();
    void OnActivateApplication();
    void OnActivateAndShowApplication();
    void OnActivateAndMinimizeApplication();

    SettingsRecord& settings_;
    CMyView* view_ = nullptr;
    HICON icon_ = nullptr;
    // Menu 128; attached to the window while the menu bar is shown.
    UniqueMenu menu_;
    magnifier::SplitScreen splitScreen_{splitState};
    SplitScreenCommands splitCommands_{*this};
    CStatusBar statusBar_;
    CMyToolBar cameraBar_;
    CToolBar imageModesBar_;
    CToolBar aspectBar_;
    CMyDialogBarVideoSliders imageSettingsBar_;
    CMyDialogBarVideoSliders advancedSettingsBar_;
    // The in-program and global hotkeys, the hook and the system hot keys.
    hotkeys::FrameHotkeys hotkeys_;
    // The "Diag" pane of the status bar.
    DiagStatus diagStatus_;
    // A close that arrives while InitFrame runs (from the message loop of a
    // failure report it shows) waits until InitFrame is done.
    bool initializing_ = false;
    // Entering full screen asked for the topmost band and the system said
    // no; until full screen is left this stands in for WS_EX_TOPMOST.
    bool topmostRefused_ = false;
    bool closeAfterInit_ = false;
    // InitFrame's first preset load tried to build the video; when that
    // failed (and was reported) the second load does not try it again.
    bool startupBuildTried_ = false;
};
