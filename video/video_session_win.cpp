// The view's video life cycle: opening and closing the video together with
// the camera, re-evaluating the wanted set-up, and the commands that change
// it (video acceleration, rotation) and the choice of video source.
#include "video/video_session_win.h"

#include "framework/message_box.h"
#include "framework/modal_loop.h"
#include "framework/resources.h"
#include "framework/windows_version.h"
#include "magnifier/zoomtext_client_win.h"
#include "resources/resource.h"
#include "video/allocator_presenter_win.h"
#include "video/video_source_dialog_win.h"

const CommandEntry<VideoSession> VideoSession::kCommands[] = {
    OnCommand(ID_VIDEO_ACCELERATION, &VideoSession::OnVideoAcceleration, &VideoSession::OnUpdateVideoAcceleration),
    OnCommand(ID_ROTATE, &VideoSession::OnRotate, &VideoSession::OnUpdateRotate),
    OnCommandRange(ID_ROTATION_NORMAL, ID_ROTATION_NORMAL, &VideoSession::OnRotation, &VideoSession::OnUpdateRotation),
    OnCommandRange(ID_ROTATION_LEFT, ID_ROTATION_RIGHT, &VideoSession::OnRotation, &VideoSession::OnUpdateRotation),
    OnCommand(ID_SETTINGS_VIDEO_SOURCE, &VideoSession::OnVideoSource, &VideoSession::OnUpdateVideoSource),
};

VideoSession::VideoSession(VideoGraph& video, SourceDevice& device) : video_(video), device_(device) {}

void VideoSession::Attach(VideoHost* host, SettingsRecord* settings)
{
    host_ = host;
    settings_ = settings;
}

bool VideoSession::HandleCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui);
}

OpResult VideoSession::Open(RebuildMode mode)
{
    if (mode == RebuildMode::None)
        return OpResult::Success();
    const SettingsRecord& settings = *settings_;
    SplitScreenState* split = host_->SplitState();
    HWND clipping = host_->ClippingWindow();
    HWND view = host_->VideoParent();

    // A graph that will not stop is torn down or rebuilt below anyway.
    IgnoreResult(video_.Stop());
    video_.options.noVideoFilter = settings.noVideoFilter != 0;
    video_.options.diag = settings.diag != 0;

    switch (mode) {
    case RebuildMode::Full: {
        device_.Close(false);
        // Whatever the old graph leaves behind, the new build starts empty.
        IgnoreResult(video_.TearDown());
        host_->ApplySplitLayout(true);
        RETURN_IF_NOT_OK(video_.Build(settings.inputFilter, clipping, split, view));
        // The view hears of the graph's events: a camera pulled out and
        // plugged in again. Without them the picture just stops.
        const HRESULT notified = PostGraphEventsTo(video_.MediaEvent(), view);
        (void)notified;
        RETURN_IF_NOT_OK(device_.Open(video_.SourceName(), video_.SourceClassId()));
        break;
    }
    case RebuildMode::Renderer:
        host_->ApplySplitLayout(true);
        RETURN_IF_NOT_OK(video_.RebuildRenderer(clipping, split, view));
        break;
    case RebuildMode::Reconnect:
        host_->ApplySplitLayout(true);
        RETURN_IF_NOT_OK(video_.Reconnect());
        break;
    default:
        break;
    }

    if (CAllocator* presenter = video_.Presenter())
        presenter->EndMagnifierRender();
    RETURN_IF_NOT_OK(device_.SetDeinterlace(video_.wanted.deinterlace == DeinterlaceMode::ByDevice));

    if (mode == RebuildMode::Full && device_.HasFullControl()) {
        RETURN_IF_NOT_OK(device_.StartViewing());
        // The new filter takes the view's picture values again; a value it
        // refuses leaves its default, which the sliders then show.
        IgnoreResult(video_.SetContrastCentre(video_.contrastCentre));
        IgnoreResult(video_.SetContrastWidth(video_.contrastWidth));
        IgnoreResult(video_.SetColourCombination(video_.colourCombination));
        IgnoreResult(video_.SetReadingMode(video_.readingMode));
        // The slider bars show the new camera's values.
        device_.ShowControls();
    }

    const OpResult result = video_.Run();
    if (result.IsOk())
        ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return result;
}

OpResult VideoSession::Close(bool parkCamera)
{
    // The last moment the picture's settings can be read.
    if (closeListener_)
        closeListener_->OnVideoClosing();
    // Closing is a clean-up: only the teardown's result is passed on.
    IgnoreResult(video_.Stop());
    device_.Close(parkCamera);
    return video_.TearDown();
}

RebuildMode VideoSession::ChooseWanted()
{
    SplitScreenState* split = host_ ? host_->SplitState() : nullptr;
    if (!split || !settings_)
        return RebuildMode::None;
    // ZoomText may have started, stopped or stopped magnifying since.
    DetectZoomText(&split->zoomText);
    ConfigurationInputs inputs;
    inputs.windowsMajorVersion = WindowsMajorVersion();
    inputs.acceleratedVideoRenderer = settings_->acceleratedVideoRenderer;
    inputs.noHardwareDeinterlacing = settings_->noHardwareDeinterlacing;
    video_.ChooseConfiguration(*split, video_.SourceIsHdCapture(), inputs);
    return video_.GetRebuildMode();
}

RebuildMode VideoSession::ReEvaluate()
{
    if (!host_ || !settings_)
        return RebuildMode::None;
    const RebuildMode mode = ChooseWanted();
    if (mode != RebuildMode::None) {
        const OpResult result = Open(mode);
        if (!result.IsOk())
            AfxReportFailure(result);
    }
    ShowPendingNotice();
    return mode;
}

void VideoSession::ShowPendingNotice()
{
    // Said once, in the status bar and not in a box: the picture is there,
    // only slower to draw, and nothing is the user's to fix right now.
    if (video_.TakeAccelerationNotice())
        host_->ShowStatus(LoadResString(IDS_ACCELERATION_UNAVAILABLE));
}

void VideoSession::OnGraphEvents()
{
    const DeviceChange change = TakeDeviceChange(video_.MediaEvent(), video_.Source());
    if (change != DeviceChange::None)
        pendingChange_ = change;
    HandleDeviceChange();
}

void VideoSession::OnDeviceChangeTimer()
{
    HandleDeviceChange();
}

void VideoSession::HandleDeviceChange()
{
    if (pendingChange_ == DeviceChange::None || !host_ || !settings_)
        return;
    HWND view = host_->VideoParent();
    // A dialog or box has a handler under it that may still use the graph
    // or the camera: the change waits until every such loop has ended.
    if (InModalLoop()) {
        ::SetTimer(view, kDeviceChangeTimer, kDeviceChangeRetryMs, nullptr);
        return;
    }
    ::KillTimer(view, kDeviceChangeTimer);
    if (std::exchange(pendingChange_, DeviceChange::None) == DeviceChange::Removed)
        OnDeviceRemoved();
    else
        OnDeviceBack();
}

void VideoSession::OnDeviceRemoved()
{
    // Nothing to report in a box: the user pulled the cable, or it came
    // loose, and the camera's return is enough to carry on. The graph stays
    // as it is, so that its source can tell when the device is back; the
    // camera is let go, which disables its commands meanwhile.
    deviceLost_ = true;
    IgnoreResult(video_.Stop());
    device_.Close(false);
    ClearStoppedPicture(video_.VideoWindow(), host_->VideoParent(), host_->ClippingWindow());
    host_->ShowStatus(LoadResString(IDS_CAMERA_DISCONNECTED));
}

void VideoSession::OnDeviceBack()
{
    // The filter's old state no longer holds for the device: the video is
    // built anew from the stored input filter, which finds the same device
    // by its name, with the picture values and set-up of this run.
    deviceLost_ = false;
    const OpResult result = Open(RebuildMode::Full);
    host_->ShowStatus(LoadResString(result.IsOk() ? IDS_CAMERA_RECONNECTED : IDS_CAMERA_NOT_REOPENED));
    if (!result.IsOk())
        deviceLost_ = true;
}

void VideoSession::SetRotation(uint8_t rotation)
{
    video_.wanted.rotation = rotation;
    ReEvaluate();
}

void VideoSession::OnVideoAcceleration()
{
    video_.wanted.accelerated = !video_.wanted.accelerated;
    ReEvaluate();
}

void VideoSession::OnUpdateVideoAcceleration(CCmdUI* ui)
{
    const SplitScreenState* split = host_ ? host_->SplitState() : nullptr;
    ui->Enable(split && IsAccelerationCommandEnabled(split->zoomText.enabled, split->bridgePresent));
    ui->SetCheck(video_.wanted.accelerated ? 1 : 0);
}

void VideoSession::OnRotate()
{
    SetRotation(NextRotation(video_.wanted.rotation));
}

void VideoSession::OnRotation(UINT id)
{
    switch (id) {
    case ID_ROTATION_NORMAL:
        SetRotation(0);
        break;
    case ID_ROTATION_LEFT:
        SetRotation(1);
        break;
    case ID_ROTATION_UPSIDE_DOWN:
        SetRotation(2);
        break;
    case ID_ROTATION_RIGHT:
        SetRotation(3);
        break;
    default:
        break;
    }
}

void VideoSession::OnUpdateRotate(CCmdUI* ui)
{
    ui->Enable(device_.HasFullControl());
}

void VideoSession::OnUpdateRotation(CCmdUI* ui)
{
    static constexpr UINT kIds[] = {ID_ROTATION_NORMAL, ID_ROTATION_LEFT, ID_ROTATION_UPSIDE_DOWN, ID_ROTATION_RIGHT};
    ui->Enable(device_.HasFullControl());
    ui->SetCheck(video_.wanted.rotation < 4 && kIds[video_.wanted.rotation] == ui->Id() ? 1 : 0);
}

void VideoSession::OnVideoSource()
{
    if (!host_ || !settings_)
        return;
    CSelectVideoSourceTarget dialog(settings_->inputFilter);
    if (dialog.DoModal() != IDOK)
        return;
    // The chosen text is the settings' at once (saved at exit); the video
    // is built anew with it. A failure leaves the video off until another
    // choice or rebuild succeeds.
    const OpResult result = Open(RebuildMode::Full);
    if (!result.IsOk())
        AfxReportFailure(result);
    ShowPendingNotice();
}

void VideoSession::OnUpdateVideoSource(CCmdUI* ui)
{
    ui->Enable(host_ && settings_);
}
