#include "mainwindow/main_frame.h"

#include "framework/resources.h"
#include "resources/resource.h"

const CommandEntry<COrvelViewerFrm> COrvelViewerFrm::kCommands[] = {
    OnCommand(ID_APP_EXIT_FILE, &COrvelViewerFrm::OnQuit),
    OnCommand(ID_APP_EXIT_POPUP, &COrvelViewerFrm::OnQuit),
};

int COrvelViewerFrm::OnCreate(CREATESTRUCTW* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;

    icon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAINFRAME));
    menu_.Reset(LoadResMenu(IDR_MAINFRAME));
    if (!icon_ || !menu_)
        return -1;
    ::SetMenu(Handle(), menu_.Get());
    return 0;
}

bool COrvelViewerFrm::HandleOwnCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui);
}

void COrvelViewerFrm::OnQuit()
{
    // Quitting from a menu is closing the window.
    OnClose();
}

void COrvelViewerFrm::OnStartupTimer()
{
    ::KillTimer(Handle(), kStartupTimerId);
}

LRESULT COrvelViewerFrm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kStartupTimerId) {
            OnStartupTimer();
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(icon_);
    case WM_DESTROY:
        // The menu object goes with the frame; the window must not destroy
        // it a second time.
        ::SetMenu(Handle(), nullptr);
        break;
    default:
        break;
    }
    return CFrameWnd::HandleMessage(message, wParam, lParam);
}
