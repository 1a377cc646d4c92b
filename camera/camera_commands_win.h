// CameraCommands: the camera and image commands of the view, with their
// update handlers: reading modes, colour pairs, camera controls, the
// continuous zoom, the two slider bars and snapshots.
//
// The view owns one and routes its command ids, its slider notifications
// and the held zoom keys here. The object borrows the view's camera and
// capture graph and the slider bars the host hands it, and keeps its own
// state (the snapshot dialog's last file, the slider positions waiting for
// the controller) to itself. It is also the camera
// side of the video life cycle (SourceDevice): the video code opens, parks
// and closes the camera through it.
#pragma once

#include <windows.h>

#include <vector>

#include "camera/camera_bars_win.h"
#include "camera/camera_device_win.h"
#include "common/settings_record.h"
#include "framework/command.h"
#include "video/video_graph_win.h"
#include "video/video_session_win.h"

class CameraCommands : public SourceDevice {
public:
    CameraCommands(CameraDevice& camera, VideoGraph& video);
    ~CameraCommands();
    CameraCommands(const CameraCommands&) = delete;
    CameraCommands& operator=(const CameraCommands&) = delete;

    // The window that owns the snapshot dialog and the clipboard, the bars
    // of the image and the advanced settings (null until the host has them;
    // the slider commands do nothing then), and the settings the camera is
    // opened with.
    void Attach(HWND owner, CMyDialogBarVideoSliders* imageBar, CMyDialogBarVideoSliders* advancedBar,
                const SettingsRecord* settings);

    // A command or update request for one of the camera and image ids;
    // false for any other id. The view routes every command here before
    // the image presets and the device service, so slider positions still
    // queued for the controller go out before any of them runs.
    bool HandleCommand(UINT id, CCmdUI* ui);
    // A slider bar's notification (kSliderMovedCode); false for others.
    bool HandleNotify(UINT id, NMHDR* header, LRESULT* result);

    // Starts (pressed) or stops (released) the continuous zoom of one of
    // the four zoom commands; other ids do nothing.
    void ZoomMotion(UINT id, bool released);
    // Loads every slider from the source, the camera and the graph, once
    // the positions still waiting for the controller have been sent.
    void RefreshSliders();

    // The sliders whose values go to the camera controller (aperture and
    // converter) send only the latest position of a drag, once the
    // controller has finished the previous one. SendQueuedSliders sends
    // the positions still waiting, now (before the camera's settings are
    // read back); ForgetQueuedSliders drops them (before settings of
    // another origin replace them).
    void SendQueuedSliders();
    void ForgetQueuedSliders();

    // SourceDevice: the camera's part of opening and closing the video.
    OpResult Open(const std::wstring& sourceName, const CLSID& sourceClassId) override;
    void Close(bool park) override;
    OpResult SetDeinterlace(bool byDevice) override;
    bool HasFullControl() const override { return camera_.GetState() == DeviceState::Nomad; }
    OpResult StartViewing() override;
    void ShowControls() override { RefreshSliders(); }

private:
    static const CommandEntry<CameraCommands> kCommands[];

    bool CameraReady() const;
    bool AdvancedBarShown() const;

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
    // Fills snapshotPath_ with the dated name of a snapshot taken now.
    void ProposeSnapshotName();
    void OnSliderMoved(UINT id);
    void OnUpdateSlider(CCmdUI* ui);

    // Switches the reading mode; the colour picture takes the source's
    // contrast and brightness again.
    void SetReadingMode(uint32_t mode);
    void InitProcAmpSlider(int slider, long property);
    void ApplyProcAmpSlider(int slider, long property);
    void StepProcAmp(int slider, long property, bool up);
    void ApplyConverterSlider(int slider);
    // A controller slider's position to the camera: one mailbox exchange.
    void ApplyControllerSlider(UINT id);
    // Marks a controller slider as moved; the queue timer sends it.
    void QueueControllerSlider(UINT id);
    // The queue timer: sends the first marked slider, one per tick.
    static void CALLBACK OnQueueTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    void SendFirstQueuedSlider();
    void ArmQueueTimer();
    void DisarmQueueTimer();
    // Puts a slider back to its default and applies it.
    void ResetSlider(UINT id);

    CameraDevice& camera_;
    VideoGraph& video_;
    HWND owner_ = nullptr;
    CMyDialogBarVideoSliders* imageBar_ = nullptr;
    CMyDialogBarVideoSliders* advancedBar_ = nullptr;
    const SettingsRecord* settings_ = nullptr;
    // The save dialog's file name: a new dated name for each snapshot, and
    // what the user typed while a failed save brings the dialog back.
    wchar_t snapshotPath_[MAX_PATH] = L"";
    DWORD snapshotFilterIndex_ = 1;
    // Where the next save dialog opens: the user's Pictures folder at
    // first, then the folder of the last snapshot saved in this run.
    std::wstring snapshotFolder_;

    // Controller sliders moved since their last exchange, in the order
    // they were first moved. The timer that works them off fires only once
    // the message queue holds nothing else, so the positions of a drag
    // pile up meanwhile and only the latest one is sent.
    std::vector<UINT> queuedSliders_;
    bool queueTimerArmed_ = false;
    // An exchange of the queue is under way (a failure report's message
    // loop may run the timer again meanwhile).
    bool sendingQueued_ = false;
};
