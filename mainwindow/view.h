// CMyView: the child window of the frame that shows the camera picture. It
// owns the capture graph and the camera, opens and closes the video, and
// handles the picture and camera commands.
#pragma once

#include <windows.h>

#include "common/op_result.h"
#include "camera/camera_device_win.h"
#include "framework/frame_wnd.h"
#include "framework/unique_handle.h"
#include "video/video_graph_win.h"

class COrvelViewerFrm;

class CMyView : public CView {
public:
    static const CRuntimeClass classCMyView;

    CMyView();
    ~CMyView() override;

    COrvelViewerFrm* Frame() const { return frame_; }
    void SetFrame(COrvelViewerFrm* frame) { frame_ = frame; }

    VideoGraph& Video() { return video_; }
    CameraDevice& Camera() { return camera_; }

    // True while a renderer paints the view's area itself, so the view must
    // not erase it.
    bool VideoPaintsItself() const;

    //--- Video life cycle

    // Carries a rebuild out, together with the camera, and runs the graph.
    OpResult OpenVideo(RebuildMode mode);
    // Stops the video and closes the camera; with `parkCamera` the camera
    // is told the viewer has gone (viewer-active and lights off).
    OpResult CloseVideo(bool parkCamera);
    // Decides the wanted set-up for the current situation and rebuilds what
    // it needs; a failure is reported. Returns what was rebuilt.
    RebuildMode ReEvaluateVideo();
    // Stores the rotation and re-evaluates.
    void SetRotation(uint8_t rotation);

    //--- Camera and image controls

    // Starts (pressed) or stops (released) the continuous zoom of one of
    // the four zoom commands; other ids do nothing.
    void ZoomMotion(UINT id, bool released);
    // Loads every slider from the source, the camera and the graph.
    void RefreshSliders();
    void InitProcAmpSlider(int slider, long property);
    void ApplyProcAmpSlider(int slider, long property);
    void StepProcAmp(int slider, long property, bool up);
    void ApplyConverterSlider(int slider);

    bool OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result) override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleOwnCommand(UINT id, CCmdUI* ui) override;

private:
    static const CommandEntry<CMyView> kCommands[];

    bool OnEraseBackground(HDC dc);

    // Video configuration commands.
    void OnVideoAcceleration();
    void OnUpdateVideoAcceleration(CCmdUI* ui);
    void OnRotate();
    void OnRotation(UINT id);
    void OnUpdateRotate(CCmdUI* ui);
    void OnUpdateRotation(CCmdUI* ui);

    // Aspect commands.
    void OnAspect(UINT id);
    void OnUpdateAspect(CCmdUI* ui);
    void OnToggleAspect();

    // Camera and image commands (view_camera_commands_win.cpp).
    static const CommandEntry<CMyView> kCameraCommands[];
    bool HandleCameraCommand(UINT id, CCmdUI* ui);
    bool CameraReady() const;
    void OnUpdateNeedsCamera(CCmdUI* ui);
    void OnZoomCommand(UINT id);
    void OnAutofocus();
    void OnUpdateAutofocus(CCmdUI* ui);
    void OnLights();
    void OnUpdateLights(CCmdUI* ui);
    void OnReadingMode(UINT id);
    void OnUpdateReadingMode(CCmdUI* ui);
    void OnColourCombination(UINT id);
    void OnUpdateColourCombination(CCmdUI* ui);
    void OnToggleMode();
    void OnToggleColours();
    void OnProcAmpStep(UINT id);
    void OnBackgroundStep(UINT id);
    void OnSnapshotToFile();
    void OnSnapshotToClipboard();
    void OnUpdateSnapshot(CCmdUI* ui);
    void OnSliderMoved(UINT id);
    void OnUpdateSlider(CCmdUI* ui);
    // Mouse gestures acting on the frame.
    bool HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);

    COrvelViewerFrm* frame_ = nullptr;
    // The context menu (first sub-menu of menu 153).
    UniqueMenu popupMenu_;
    VideoGraph video_;
    CameraDevice camera_;
    int splitApplyCount_ = 0;
    // The save dialog's file name, kept so it offers the last name again.
    wchar_t snapshotPath_[MAX_PATH] = L"";
    DWORD snapshotFilterIndex_ = 1;
};
