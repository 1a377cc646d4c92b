// The frame's part of the hotkeys: their set-up while the frame is created,
// the shortcut editor's command and the activation commands. The tables
// themselves live in hotkeys::FrameHotkeys.
#include <windows.h>

#include "framework/app_base.h"
#include "hotkeys/shortcut_dialogs_win.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"

void COrvelViewerFrm::SetUpHotkeys()
{
    static const RegistryProfile noProfile;
    CWinApp* app = AfxGetApp();
    hotkeys_.SetUp(*this, HookMessage(), app ? app->Profile() : noProfile, [this](UINT command, bool released) {
        if (view_)
            view_->CameraControls().ZoomMotion(command, released);
    });
    // The menu shows the hotkeys from the start, also on the items the
    // menu bar shows without opening a pop-up.
    hotkeys_.DecorateMenu(menu_.Get());
}

void COrvelViewerFrm::OnHotkeys()
{
    hotkeys::CDialogShortcuts dialog(hotkeys_, this);
    if (dialog.DoModal() != IDOK)
        return;
    hotkeys_.Adopt(dialog.localCopy, dialog.globalCopy);
    hotkeys_.DecorateMenu(menu_.Get());
}

void COrvelViewerFrm::OnActivateApplication()
{
    hotkeys_.ActivateApplication();
}

void COrvelViewerFrm::OnActivateAndShowApplication()
{
    hotkeys_.ActivateApplication();
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
}

void COrvelViewerFrm::OnActivateAndMinimizeApplication()
{
    hotkeys_.ActivateApplication();
    ::ShowWindow(Handle(), SW_MINIMIZE);
}
