// Split screen as the user and the magnifiers drive it: the frame's
// commands and notifications, and the view's two steps, putting the layout
// in place and changing the split with the video it needs.
#include "mainwindow/split_screen_commands_win.h"

#include "framework/message_box.h"
#include "magnifier/split_layout.h"
#include "magnifier/split_screen_win.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"
#include "resources/resource.h"

//---------------------------------------------------------------------------
// The view's steps

void CMyView::ApplySplitLayout(bool force)
{
    if (!frame_)
        return;
    const bool wasSplit = frame_->splitState.activeMagnifier != MagnifierKind::None;
    const bool split = frame_->SplitScreen().PlaceSplit(video_.wanted.magnifierKind, video_.wanted.rendererKind);
    if (split) {
        video_.PaintCameraArea(force);
        ++splitApplyCount_;
    }
    // Every window repaints around the new split. With no split before or
    // after (a preset load without one) nothing on the screen changed, and
    // repainting every window of the desktop would only cost time.
    if (split || wasSplit)
        ::InvalidateRect(nullptr, nullptr, TRUE);
}

OpResult CMyView::ChangeSplitScreen()
{
    if (!frame_)
        return OpResult::Success();
    SplitScreenState& split = frame_->splitState;
    const bool hdSource = video_.SourceIsHdCapture();
    const RebuildMode mode = videoSession_.ChooseWanted();

    RestartInputs restart;
    restart.hdSource = hdSource;
    restart.position = split.request.position;
    restart.splitApplyCount = splitApplyCount_;
    restart.magnifierKind = video_.wanted.magnifierKind;
    restart.rendererKind = video_.wanted.rendererKind;
    if (SplitChangeNeedsRestart(restart)) {
        // The frame is closed down and brought up again with the new position.
        frame_->restartPending = true;
        ::PostMessageW(frame_->Handle(), WM_CLOSE, 0, 0);
        return OpResult::Success();
    }

    OpResult result;
    if (mode != RebuildMode::None) {
        result = videoSession_.Open(mode);
    } else {
        ApplySplitLayout(false);
        result = video_.ApplyVideoGeometry(video_.aspectMode);
    }
    if (result.IsOk() && SplitFoundNoMagnifier(split.request.position, split.activeMagnifier))
        return OpResult(IDS_NO_SPLIT_MAGNIFIER);
    return result;
}

//---------------------------------------------------------------------------
// The frame's commands and messages

namespace {

int32_t PositionOfCommand(UINT id)
{
    switch (id) {
    case ID_SPLIT_TOP:
        return kSplitCameraTop;
    case ID_SPLIT_BOTTOM:
        return kSplitCameraBottom;
    case ID_SPLIT_LEFT:
        return kSplitCameraLeft;
    case ID_SPLIT_RIGHT:
        return kSplitCameraRight;
    default:
        return kSplitNone;
    }
}

}  // namespace

const CommandEntry<SplitScreenCommands> SplitScreenCommands::kCommands[] = {
    OnCommandRange(ID_SPLIT_RIGHT, ID_SPLIT_NONE, &SplitScreenCommands::OnPosition,
                   &SplitScreenCommands::OnUpdatePosition),
    OnCommand(ID_TOGGLEMAGNIFICATIONMODE, &SplitScreenCommands::OnToggle),
};

bool SplitScreenCommands::HandleCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui);
}

bool SplitScreenCommands::HasDevice() const
{
    CMyView* view = frame_.View();
    return view && view->Camera().GetState() != DeviceState::None;
}

void SplitScreenCommands::ChangeAndReport()
{
    CMyView* view = frame_.View();
    if (!view)
        return;
    const OpResult result = view->ChangeSplitScreen();
    if (!result.IsOk())
        AfxReportFailure(result);
}

void SplitScreenCommands::OnPosition(UINT id)
{
    frame_.splitState.request.position = PositionOfCommand(id);
    ChangeAndReport();
}

void SplitScreenCommands::OnUpdatePosition(CCmdUI* ui)
{
    ui->Enable(HasDevice());
    ui->SetCheck(frame_.splitState.request.position == PositionOfCommand(ui->Id()) ? 1 : 0);
}

void SplitScreenCommands::OnToggle()
{
    if (!HasDevice())
        return;
    frame_.splitState.request.position = NextSplitPosition(frame_.splitState.request.position);
    ChangeAndReport();
}

bool SplitScreenCommands::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Posted messages carry no sender: any program could send these two, and
    // what they make us do (look at the magnifiers again) is harmless.
    if (message == magnifier::ZoomTextStateChangeMessage() && message != 0) {
        if (CMyView* view = frame_.View())
            IgnoreResult(view->ChangeSplitScreen());
        *result = 0;
        return true;
    }
    if (message == magnifier::VantorNotifyMessage() && message != 0) {
        frame_.SplitScreen().OnVantorNotification(lParam);
        if (CMyView* view = frame_.View())
            IgnoreResult(view->ChangeSplitScreen());
        *result = 0;
        return true;
    }
    if (message == WM_ENDSESSION && wParam) {
        // The session ends without a close: the desktop is given back now,
        // the process may not live to do it later. The frame's own handling
        // follows.
        frame_.SplitScreen().Shutdown();
    }
    return false;
}
