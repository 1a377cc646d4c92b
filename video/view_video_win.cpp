// The view's video life cycle: opening and closing the video together with
// the camera, re-evaluating the wanted set-up, and the commands that change
// it (video acceleration, rotation).
#include "app/orvel_app.h"
#include "app/report.h"
#include "framework/resources.h"
#include "framework/windows_version.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"
#include "resources/resource.h"
#include "video/allocator_presenter_win.h"

// Stops the video, does as much rebuilding as the mode asks for, then runs the steps common to the
// modes and starts the video again. A failing step returns its result at once, so Run is not
// reached and the video stays stopped.
OpResult CMyView::OpenVideo(RebuildMode mode)
{
    if (mode == RebuildMode::None)
        return OpResult::Success();
    const AppSettings& settings = TheApp().settings;
    SplitScreenState* split = frame_ ? &frame_->splitState : nullptr;
    HWND clipping = frame_ ? frame_->ClippingWindow() : nullptr;

    video_.Stop();
    // The options are copied before the switch, so that a build or rebuild below already works
    // with the current settings.
    video_.options.noVideoFilter = settings.noVideoFilter != 0;
    video_.options.diag = settings.diag != 0;

    OpResult result;
    switch (mode) {
    case RebuildMode::Full:
        // The camera is closed before the video it was opened from is torn down, the same order as
        // in CloseVideo.
        camera_.Close();
        video_.TearDown();
        result = video_.Build(settings.inputFilter, clipping, split, Handle());
        if (!result.IsOk())
            return result;
        // Build has to come first, because the camera is opened by the name and class id of the
        // source that video_ holds.
        result = camera_.Open(video_.SourceName(), video_.SourceClassId(), settings.suppressedVideoLines);
        if (!result.IsOk())
            return result;
        break;
    case RebuildMode::Renderer:
        result = video_.RebuildRenderer(clipping, split, Handle());
        if (!result.IsOk())
            return result;
        break;
    case RebuildMode::Reconnect:
        result = video_.Reconnect();
        if (!result.IsOk())
            return result;
        break;
    default:
        break;
    }

    if (CAllocator* presenter = video_.Presenter())
        presenter->EndMagnifierRender();
    // Done for Renderer and Reconnect too, as the wanted deinterlacing can change while the camera
    // stays open.
    result = camera_.SetDeinterlace(video_.wanted.deinterlace == DeinterlaceMode::ByDevice);
    if (!result.IsOk())
        return result;

    // Only a full rebuild reopens the camera, so only then are its registers written again.
    if (mode == RebuildMode::Full && camera_.GetState() == DeviceState::Nomad) {
        RegisterTransport& camera = camera_.Registers();
        result = camera.SetControlFlags(kCtlViewerActive, true);
        if (!result.IsOk())
            return result;
        result = camera.SetZoomLimits(settings.zoomLowerLimit, settings.zoomUpperLimit, settings.dZoomLowerLimit,
                                      settings.dZoomUpperLimit, settings.iqZoomSwitch, settings.iqZoomSwitch2);
        if (!result.IsOk())
            return result;
        // The new filter takes the view's picture values again.
        video_.SetContrastCentre(video_.contrastCentre);
        video_.SetContrastWidth(video_.contrastWidth);
        video_.SetColourCombination(video_.colourCombination);
        video_.SetReadingMode(video_.readingMode);
        // The slider bars show the new camera's values.
        RefreshSliders();
    }

    result = video_.Run();
    if (result.IsOk())
        ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return result;
}

// Returns the result of the teardown alone; a failure to clear the camera's flags does not keep
// the video from closing.
OpResult CMyView::CloseVideo(bool parkCamera)
{
    video_.Stop();
    // The flags must be cleared while the camera is still open, hence before Close.
    if (parkCamera && camera_.GetState() == DeviceState::Nomad)
        camera_.Registers().SetControlFlags(kCtlViewerActive | kCtlLights, false);
    camera_.Close();
    return video_.TearDown();
}

// Returns the mode that was found necessary, even when OpenVideo failed; the failure is reported
// here, so callers need not do it. None means that there is no frame or nothing to rebuild.
RebuildMode CMyView::ReEvaluateVideo()
{
    if (!frame_)
        return RebuildMode::None;
    const AppSettings& settings = TheApp().settings;
    ConfigurationInputs inputs;
    inputs.windowsMajorVersion = WindowsMajorVersion();
    inputs.acceleratedVideoRenderer = settings.acceleratedVideoRenderer;
    inputs.noHardwareDeinterlacing = settings.noHardwareDeinterlacing;
    // The configuration is chosen first, and the rebuild mode is asked for afterwards, so that it
    // reflects this choice.
    video_.ChooseConfiguration(frame_->splitState, video_.SourceIsHdCapture(), inputs);
    const RebuildMode mode = video_.GetRebuildMode();
    if (mode != RebuildMode::None) {
        const OpResult result = OpenVideo(mode);
        if (!result.IsOk())
            Report(result);
    }
    // Said once, in the status bar and not in a box: the picture is there,
    // only slower to draw, and nothing is the user's to fix right now.
    if (video_.TakeAccelerationNotice())
        frame_->SetMessageText(LoadResString(IDS_ACCELERATION_UNAVAILABLE));
    return mode;
}

// Records the wish only; ReEvaluateVideo works out whether anything must be rebuilt for it.
void CMyView::SetRotation(uint8_t rotation)
{
    video_.wanted.rotation = rotation;
    ReEvaluateVideo();
}

void CMyView::OnVideoAcceleration()
{
    video_.wanted.accelerated = !video_.wanted.accelerated;
    ReEvaluateVideo();
}

// Without a frame there is no split state to ask, and the command is disabled. The check mark
// shows the wanted setting that OnVideoAcceleration flips.
void CMyView::OnUpdateVideoAcceleration(CCmdUI* ui)
{
    const SplitScreenState* split = frame_ ? &frame_->splitState : nullptr;
    ui->Enable(split && IsAccelerationCommandEnabled(split->zoomText.enabled, split->bridgePresent));
    ui->SetCheck(video_.wanted.accelerated ? 1 : 0);
}

void CMyView::OnRotate()
{
    SetRotation(NextRotation(video_.wanted.rotation));
}

// Maps the menu ids to rotation values 0 to 3, which must agree with the order of kIds in
// OnUpdateRotation. Other ids change nothing.
void CMyView::OnRotation(UINT id)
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

void CMyView::OnUpdateRotate(CCmdUI* ui)
{
    ui->Enable(camera_.GetState() == DeviceState::Nomad);
}

void CMyView::OnUpdateRotation(CCmdUI* ui)
{
    // The position in the table is the rotation value: with a wanted rotation of 2, kIds[2] is
    // ID_ROTATION_UPSIDE_DOWN, and only that item is checked.
    static constexpr UINT kIds[] = {ID_ROTATION_NORMAL, ID_ROTATION_LEFT, ID_ROTATION_UPSIDE_DOWN, ID_ROTATION_RIGHT};
    ui->Enable(camera_.GetState() == DeviceState::Nomad);
    // The range test comes first and keeps the index inside the table; a value of 4 or more leaves
    // all four items unchecked.
    ui->SetCheck(video_.wanted.rotation < 4 && kIds[video_.wanted.rotation] == ui->Id() ? 1 : 0);
}
