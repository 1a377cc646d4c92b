// ImagePresets: the six image presets of the view and the hidden slot of
// the previous run, with the twelve commands that load and save them.
//
// A preset holds the source's five picture controls, the video filter's
// reading mode, colour pair, threshold band and rotation, the aspect mode,
// and the camera's zoom, lights, autofocus, aperture and video converter
// (camera/image_preset.h). Presets exist for a Nomad camera only; for any
// other device the commands do nothing.
//
// The view owns one and routes the preset commands here. The object
// borrows the view's camera, graph, video life cycle and camera commands,
// and is told before the video closes (VideoCloseListener) so that the
// settings of the run are kept for the next.
#pragma once

#include <windows.h>

#include "camera/camera_bars_win.h"
#include "camera/camera_commands_win.h"
#include "camera/camera_device_win.h"
#include "camera/image_preset.h"
#include "framework/command.h"
#include "video/video_graph_win.h"
#include "video/video_session_win.h"

class ImagePresets : public VideoCloseListener {
public:
    ImagePresets(CameraDevice& camera, VideoGraph& video, VideoSession& session, CameraCommands& controls);
    ImagePresets(const ImagePresets&) = delete;
    ImagePresets& operator=(const ImagePresets&) = delete;

    // The advanced-settings bar, whose visibility unlocks the default
    // preset (null until the host has it: preset 1 stays locked).
    void Attach(CMyDialogBarVideoSliders* advancedBar) { advancedBar_ = advancedBar; }

    // A command or update request for one of the preset ids; false for any
    // other id.
    bool HandleCommand(UINT id, CCmdUI* ui);

    // Presets 1..6 and -1; any other index does nothing. Without a built
    // graph or the source's picture controls the user is told (122).
    void SaveImagePreset(int index);
    void LoadImagePreset(int index);

    // Once, a few seconds after start-up: the settings of the previous run.
    void RestoreLastRun();

    // VideoCloseListener: keeps the settings of this run in slot -1, once
    // the previous run's settings were restored (until then the picture
    // shows the start-up defaults, which nobody chose) and only while a
    // Nomad camera is open on a built graph.
    void OnVideoClosing() override;

private:
    static const CommandEntry<ImagePresets> kCommands[];

    void OnLoad(UINT id);
    void OnSave(UINT id);
    bool AdvancedBarShown() const;
    // A Nomad camera on a built graph with picture controls.
    bool CanUsePresets() const;

    CameraDevice& camera_;
    VideoGraph& video_;
    VideoSession& session_;
    CameraCommands& controls_;
    CMyDialogBarVideoSliders* advancedBar_ = nullptr;
    bool lastRunPending_ = true;
};
