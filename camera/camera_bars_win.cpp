#include "camera/camera_bars_win.h"

#include <commctrl.h>

#include "camera/camera_commands_win.h"

//---------------------------------------------------------------------------
// Slider bars

void CMyDialogBarVideoSliders::InitSlider(int id, int position, int minimum, int maximum, int lineSize) const
{
    HWND slider = GetDlgItem(id);
    if (!slider)
        return;
    ::SendMessageW(slider, TBM_SETRANGEMIN, FALSE, minimum);
    ::SendMessageW(slider, TBM_SETRANGEMAX, FALSE, maximum);
    ::SendMessageW(slider, TBM_SETPAGESIZE, 0, 5 * lineSize);
    ::SendMessageW(slider, TBM_SETLINESIZE, 0, lineSize);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

int CMyDialogBarVideoSliders::GetSliderPos(int id) const
{
    HWND slider = GetDlgItem(id);
    return slider ? static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0)) : 0;
}

void CMyDialogBarVideoSliders::OnHScroll(UINT /*code*/, UINT /*position*/, HWND control)
{
    if (control)
        NotifyFrame(control, kSliderMovedCode);
}

//---------------------------------------------------------------------------
// Camera toolbar

void CMyToolBar::OnButtonPressed(UINT id)
{
    heldCommand_ = id;
    if (zoomTarget_)
        zoomTarget_->ZoomMotion(id, false);
}

void CMyToolBar::OnButtonReleased(UINT /*id*/)
{
    if (zoomTarget_ && heldCommand_)
        zoomTarget_->ZoomMotion(heldCommand_, true);
    heldCommand_ = 0;
}
