// The camera's bars: the camera toolbar, whose zoom buttons act while they
// are held, and the slider bars of the picture and camera settings, whose
// trackbars report through the frame's notification route. The frame owns
// the bar objects; the camera commands drive them.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/dialog_bar.h"
#include "framework/toolbar.h"

class CameraCommands;

// The notification code a slider bar sends for any movement of a slider.
inline constexpr UINT kSliderMovedCode = 8;
// The notification code for a double-click on a slider or its label: the
// slider goes back to its default.
inline constexpr UINT kSliderResetCode = 9;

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

// A bar of labelled sliders. Each slider shows its value at the right end
// of its label's line, and a double-click on the slider or its label asks
// for the slider's default (kSliderResetCode).
class CMyDialogBarVideoSliders : public CDialogBar {
public:
    ~CMyDialogBarVideoSliders() override;

    // Creates the bar (as CDialogBar::Create) and the sliders' value texts.
    bool Create(CFrameWnd* frame, UINT templateId, DWORD style, UINT id);

    // Sets range, page (5 lines), line size and position of a trackbar.
    void InitSlider(int id, int position, int minimum, int maximum, int lineSize) const;
    // Moves a trackbar within its range.
    void SetSliderPos(int id, int position) const;
    int GetSliderPos(int id) const;
    // The text that shows a slider's value, or null.
    HWND ValueDisplay(int sliderId) const;

    void OnUpdateCmdUI(CFrameWnd* target) override;

protected:
    // Every movement of a trackbar becomes one notification to the frame,
    // whatever its scroll code; the frame routes it to the view.
    void OnHScroll(UINT code, UINT position, HWND control) override;
    // A double-click on a slider's label.
    void OnControlCommand(UINT id, UINT code, HWND control) override;

private:
    struct SliderParts {
        HWND slider = nullptr;
        HWND label = nullptr;
        HWND value = nullptr;
        WNDPROC sliderProc = nullptr;
        // The last press on the slider, to tell a double-click.
        DWORD lastPressTime = 0;
        POINT lastPressPoint{};
        bool pressPending = false;
    };
    static LRESULT CALLBACK SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam);
    void AddValueDisplays();
    void ShowValue(HWND slider) const;
    const SliderParts* PartsOf(HWND slider) const;

    std::vector<SliderParts> parts_;
};
