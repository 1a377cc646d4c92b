// CMyView: the child window of the frame that shows the camera picture. It
// owns the capture graph and the camera and hosts the subsystems' handlers:
// the video life cycle with the video configuration commands (VideoSession),
// the camera and image commands (CameraCommands), the image presets
// (ImagePresets) and the device information and service commands
// (DeviceServiceCommands), to which it routes their command ids and the
// slider bars' notifications. Its own commands are the aspect modes.
#pragma once

#include <windows.h>

#include "camera/camera_commands_win.h"
#include "camera/camera_device_win.h"
#include "camera/device_service_commands_win.h"
#include "camera/image_presets_win.h"
#include "common/op_result.h"
#include "framework/frame_wnd.h"
#include "framework/unique_handle.h"
#include "video/video_graph_win.h"
#include "video/video_session_win.h"

class COrvelViewerFrm;

class CMyView : public CView, private VideoHost {
public:
    static const CRuntimeClass classCMyView;

    CMyView();
    ~CMyView() override;

    COrvelViewerFrm* Frame() const { return frame_; }
    // Sets the frame and hands its bars and settings to the handlers.
    void SetFrame(COrvelViewerFrm* frame);

    VideoGraph& Video() { return video_; }
    CameraDevice& Camera() { return camera_; }
    CameraCommands& CameraControls() { return cameraCommands_; }
    VideoSession& VideoControl() { return videoSession_; }
    ImagePresets& ImagePresetControl() { return imagePresets_; }

    // True while a renderer paints the view's area itself, so the view must
    // not erase it.
    bool VideoPaintsItself() const;

    bool OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result) override;

    //--- Split screen (split_screen_commands_win.cpp)
    // Puts the split position in place for the magnifier the video is
    // arranged for and, while one holds the split, paints the camera area.
    void ApplySplitLayout(bool force) override;
    // After a new position or a magnifier's notification: the video set-up
    // for it, rebuilt or only laid out anew, or a restart of the frame when
    // the renderer cannot follow. Message 159 when a position is chosen and
    // no magnifier took it.
    OpResult ChangeSplitScreen();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleOwnCommand(UINT id, CCmdUI* ui) override;

private:
    static const CommandEntry<CMyView> kCommands[];

    bool OnEraseBackground(HDC dc);

    // VideoHost: the windows and the split-screen record of the frame.
    HWND VideoParent() const override { return Handle(); }
    SplitScreenState* SplitState() override;
    HWND ClippingWindow() const override;
    void ShowStatus(const std::wstring& text) override;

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
    // The handlers borrow the members above them, so they come after them.
    CameraCommands cameraCommands_{camera_, video_};
    VideoSession videoSession_{video_, cameraCommands_};
    ImagePresets imagePresets_{camera_, video_, videoSession_, cameraCommands_};
    DeviceServiceCommands deviceService_{camera_};
    // How many times a split was put in place with this view.
    int splitApplyCount_ = 0;
};
