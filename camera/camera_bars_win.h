// The camera's bars: the camera toolbar, whose zoom buttons act while they
// are held, and the slider bars of the picture and camera settings, whose
// trackbars report through the frame's notification route. The frame owns
// the bar objects; the camera commands drive them.
#pragma once

#include <windows.h>

#include "framework/dialog_bar.h"
#include "framework/toolbar.h"

class CameraCommands;

// The notification code a slider bar sends for any movement of a slider.
inline constexpr UINT kSliderMovedCode = 8;

class CMyToolBar : public CToolBar {
public:
    // The commands whose continuous zoom the held buttons drive.
    void SetZoomTarget(CameraCommands* commands) { zoomTarget_ = commands; }
    // The button being held down, 0 when none.
    UINT HeldButton() const { return heldCommand_; }

protected:
    void OnButtonPressed(UINT id) override;
    void OnButtonReleased(UINT id) override;

private:
    CameraCommands* zoomTarget_ = nullptr;
    UINT heldCommand_ = 0;
};

class CMyDialogBarVideoSliders : public CDialogBar {
public:
    // Sets range, page (5 lines), line size and position of a trackbar.
    void InitSlider(int id, int position, int minimum, int maximum, int lineSize) const;
    int GetSliderPos(int id) const;

protected:
    // Every movement of a trackbar becomes one notification to the frame,
    // whatever its scroll code; the frame routes it to the view.
    void OnHScroll(UINT code, UINT position, HWND control) override;
};
