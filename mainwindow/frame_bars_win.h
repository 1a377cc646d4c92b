// The frame's own bar kinds: the camera toolbar, whose zoom buttons act
// while they are held, and the slider bars, whose trackbars report to the
// view through the frame's notification route.
#pragma once

#include <windows.h>

#include "framework/dialog_bar.h"
#include "framework/toolbar.h"

class CMyView;

// The notification code a slider bar sends for any movement of a slider.
inline constexpr UINT kSliderMovedCode = 8;

class CMyToolBar : public CToolBar {
public:
    // The view whose continuous zoom the held buttons drive.
    void SetView(CMyView* view) { view_ = view; }
    CMyView* View() const { return view_; }
    // The button being held down, 0 when none.
    UINT HeldButton() const { return heldCommand_; }

protected:
    void OnButtonPressed(UINT id) override;
    void OnButtonReleased(UINT id) override;

private:
    CMyView* view_ = nullptr;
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
