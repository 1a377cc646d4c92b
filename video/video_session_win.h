// VideoSession: the video life cycle of the view, the commands that change
// the wanted set-up (video acceleration, rotation) and the choice of video
// source.
//
// It decides the wanted set-up for the current situation, carries a
// rebuild out together with the camera behind the source, runs the graph,
// and closes it all again. The view owns one and routes the video
// configuration commands here; the session borrows the view's graph, asks
// its host for the windows and the split-screen record, and reaches the
// camera only through SourceDevice, which camera/ implements.
#pragma once

#include <windows.h>

#include <string>

#include "common/op_result.h"
#include "common/settings_record.h"
#include "framework/command.h"
#include "magnifier/split_screen_state.h"
#include "video/device_loss_win.h"
#include "video/video_graph_win.h"

// The camera behind the capture source, as the video life cycle drives it.
class SourceDevice {
public:
    // Identifies and prepares the device behind the source now in the graph.
    virtual OpResult Open(const std::wstring& sourceName, const CLSID& sourceClassId) = 0;
    // Lets the device go; with `park` a camera under full control is first
    // told that the viewer has gone (viewer-active and lights off).
    virtual void Close(bool park) = 0;
    virtual OpResult SetDeinterlace(bool byDevice) = 0;
    // A camera under full control (its commands and controls take part).
    virtual bool HasFullControl() const = 0;
    // After a full build with such a camera: viewer active, zoom limits.
    virtual OpResult StartViewing() = 0;
    // After the new filter has the picture values again: the controls show
    // the new camera's values.
    virtual void ShowControls() = 0;

protected:
    ~SourceDevice() = default;
};

// Told first when the video closes (program end, restart), while the
// picture's settings can still be read from the graph and the camera.
class VideoCloseListener {
public:
    virtual void OnVideoClosing() = 0;

protected:
    ~VideoCloseListener() = default;
};

// What the session needs of the window that hosts it.
class VideoHost {
public:
    // The window the video window sits in, redrawn after a build.
    virtual HWND VideoParent() const = 0;
    // The frame's split-screen record and clipping window; null while the
    // host has no frame.
    virtual SplitScreenState* SplitState() = 0;
    virtual HWND ClippingWindow() const = 0;
    // Puts the split position in place for the magnifier the wanted set-up
    // is arranged for, before the graph is built or changed; `force` paints
    // the camera area at once.
    virtual void ApplySplitLayout(bool force) = 0;
    // A one-line note for the user in the status bar.
    virtual void ShowStatus(const std::wstring& text) = 0;

protected:
    ~VideoHost() = default;
};

class VideoSession {
public:
    VideoSession(VideoGraph& video, SourceDevice& device);
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    // The host and the settings the builds read (and the choice of video
    // source writes); nothing is evaluated before both are there.
    void Attach(VideoHost* host, SettingsRecord* settings);
    // Who hears of a close before anything is stopped; null for nobody.
    void SetCloseListener(VideoCloseListener* listener) { closeListener_ = listener; }

    // Decides the wanted set-up for the current situation and rebuilds what
    // it needs; a failure is reported. Returns what was rebuilt.
    RebuildMode ReEvaluate();
    // Puts the split position in place through the host; for a change whose
    // re-evaluation rebuilt nothing (a build puts it in place itself).
    void ApplySplitLayout(bool force)
    {
        if (host_)
            host_->ApplySplitLayout(force);
    }
    // ZoomText found anew, then the wanted set-up for the situation: how
    // much has to be rebuilt for it (nothing is rebuilt here).
    RebuildMode ChooseWanted();
    // Carries a rebuild out, together with the camera, and runs the graph.
    OpResult Open(RebuildMode mode);
    // Tells the close listener, stops the video and closes the camera; with
    // `parkCamera` the camera is told the viewer has gone.
    OpResult Close(bool parkCamera);

    // A command or update request for one of the video configuration ids;
    // false for any other id.
    bool HandleCommand(UINT id, CCmdUI* ui);

    // The graph's events have come (kGraphEventMessage): a camera pulled
    // out stops its picture and is said to be disconnected in the status
    // bar; the same camera plugged in again is opened anew with the run's
    // settings. Held while a modal loop runs, and handed on by the view's
    // kDeviceChangeTimer afterwards (OnDeviceChangeTimer).
    void OnGraphEvents();
    void OnDeviceChangeTimer();
    // True from the camera's removal until it is back.
    bool DeviceLost() const { return deviceLost_; }

private:
    static const CommandEntry<VideoSession> kCommands[];

    // Stores the rotation and re-evaluates.
    void SetRotation(uint8_t rotation);

    void OnVideoAcceleration();
    void OnUpdateVideoAcceleration(CCmdUI* ui);
    void OnRotate();
    void OnRotation(UINT id);
    void OnUpdateRotate(CCmdUI* ui);
    void OnUpdateRotation(CCmdUI* ui);
    // "Video source ...": the user picks the device; a choice rebuilds the
    // whole video with it, even the device already shown.
    void OnVideoSource();
    void OnUpdateVideoSource(CCmdUI* ui);
    // The status-bar note a build may leave.
    void ShowPendingNotice();
    // Acts on the device change that came last, unless a modal loop runs.
    void HandleDeviceChange();
    void OnDeviceRemoved();
    void OnDeviceBack();

    VideoGraph& video_;
    SourceDevice& device_;
    VideoHost* host_ = nullptr;
    SettingsRecord* settings_ = nullptr;
    VideoCloseListener* closeListener_ = nullptr;
    DeviceChange pendingChange_ = DeviceChange::None;
    bool deviceLost_ = false;
};
