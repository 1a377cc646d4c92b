// The frame's part of start-up and shutdown: InitFrame and the close
// handling, in the order the rest of the program relies on.
#include <windows.h>

#include <objbase.h>

#include "common/op_result.h"
#include "framework/message_box.h"
#include "framework/modal_loop.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"
#include "mainwindow/window_preset_values.h"
#include "resources/resource.h"

void COrvelViewerFrm::InitFrame()
{
    initializing_ = true;
    startupBuildTried_ = false;
    // 1. The view. On a restart the old one goes first: its video is closed,
    // and a second view beside it would take its place and its commands.
    if (view_) {
        CameraToolBar().SetZoomTarget(nullptr);
        SetActiveView(nullptr, false);
        CMyView* old = view_;
        view_ = nullptr;
        old->SetFrame(nullptr);
        // The view deletes itself with its window.
        ::DestroyWindow(old->Handle());
    }
    CCreateContext context;
    context.newViewClass = &CMyView::classCMyView;
    CMyView* view = static_cast<CMyView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
    view_ = view;
    if (view) {
        view->SetFrame(this);
        SetActiveView(view, true);
        ::ShowWindow(view->Handle(), SW_SHOW);
        CameraToolBar().SetZoomTarget(&view->CameraControls());
        RecalcLayout();
    }

    // 2. COM for this thread. A failure is reported, the program ends at the
    // next turn of the message loop, and start-up still runs to the end.
    const HRESULT hr = ::CoInitialize(nullptr);
    if (FAILED(hr)) {
        AfxReportFailure(OpResult(IDS_COM_INIT_FAILED, static_cast<uint32_t>(hr)));
        ::PostQuitMessage(1);
    }

    // 3. Icons.
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));

    // 4. Split screen: ZoomText found, the Vantor bridge opened, the
    // clipping window created.
    splitScreen_.Init(Handle());

    // 5. The built-in layout, then the last run's. Each load evaluates the
    // video; the first always builds everything (camera, graph, renderer,
    // geometry) and runs it, the second rebuilds what the last run's
    // settings change.
    LoadWindowPreset(kDefaultWindowPreset, true);
    LoadWindowPreset(kLastRunWindowPreset, true);

    // 6. The one-shot timer that restores the last run's image settings.
    ::SetTimer(Handle(), kStartupTimerId, kStartupTimerMs, nullptr);
    // With "Diag" set, the status bar's frame-rate pane.
    diagStatus_.Start(*this);

    initializing_ = false;
    if (closeAfterInit_) {
        closeAfterInit_ = false;
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    }
}

void COrvelViewerFrm::OnClose()
{
    if (initializing_) {
        closeAfterInit_ = true;
        return;
    }
    // Inside a message box, dialog or menu: the handler that opened it is
    // still running and returns into the frame and view afterwards.
    if (HoldCloseWhileModal(Handle()))
        return;

    // 1. The video, with the camera parked.
    // Closing is a clean-up: its steps ignore their own results.
    if (view_)
        IgnoreResult(view_->VideoControl().Close(true));

    // 2. The layout of this run, for the next start.
    SaveWindowPreset(kLastRunWindowPreset);

    // 3. The split given up with the magnifier, the bridge closed, the
    // clipping window removed.
    splitScreen_.Shutdown();

    // A restart keeps the window, and with it the hotkeys: the frame's
    // creation, which sets them up, does not run again.
    if (restartPending) {
        restartPending = false;
        InitFrame();
        return;
    }
    // The keyboard hook, the system hot keys and the global table.
    hotkeys_.TearDown();
    CFrameWnd::OnClose();
}
