// CMyView: the child window of the frame that shows the camera picture. It
// owns the capture graph and the camera, opens and closes the video, and
// hosts the camera and image commands (CameraCommands), to which it routes
// their command ids and the slider bars' notifications.
#pragma once

#include <windows.h>

#include "camera/camera_commands_win.h"
#include "camera/camera_device_win.h"
#include "common/op_result.h"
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
    // Sets the frame and hands its slider bars to the camera commands.
    void SetFrame(COrvelViewerFrm* frame);

    VideoGraph& Video() { return video_; }
    CameraDevice& Camera() { return camera_; }
    CameraCommands& CameraControls() { return cameraCommands_; }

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

    // Loads every slider from the source, the camera and the graph.
    void RefreshSliders() { cameraCommands_.RefreshSliders(); }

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

    // Mouse gestures acting on the frame.
    bool HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);

    COrvelViewerFrm* frame_ = nullptr;
    // The context menu (first sub-menu of menu 153).
    UniqueMenu popupMenu_;
    VideoGraph video_;
    CameraDevice camera_;
    // Borrows the two above, so it is declared after them.
    CameraCommands cameraCommands_{camera_, video_};
    int splitApplyCount_ = 0;
};
