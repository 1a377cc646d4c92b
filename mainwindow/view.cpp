/*
 * Connects the camera view to its frame and to the handlers that do the actual work. SetFrame
 * lends those handlers the frame's bars and settings, or withdraws them when given null. A command
 * id goes to the view's own aspect table first, then to each handler in turn until one takes it.
 * Window messages pass through HandleMouseMessage, then the switch in HandleMessage, and what is
 * left reaches CView. Without a frame, mouse gestures are not handled, status text is dropped and
 * the split state is null.
 */
#include "mainwindow/view.h"

#include <windowsx.h>

#include "framework/modal_loop.h"
#include "framework/resources.h"
#include "mainwindow/main_frame.h"
#include "resources/resource.h"

namespace {
CView* CreateMyView()
{
    return new CMyView;
}
}  // namespace

const CRuntimeClass CMyView::classCMyView = {L"CMyView", &CreateMyView};

const CommandEntry<CMyView> CMyView::kCommands[] = {
    OnCommandRange(ID_ASPECT_STRETCH, ID_ASPECT_ZOOM, &CMyView::OnAspect, &CMyView::OnUpdateAspect),
    OnCommand(ID_ASPECT_TOGGLE, &CMyView::OnToggleAspect),
};

CMyView::CMyView() : popupMenu_(LoadResMenu(IDR_VIEW_POPUP))
{
    videoSession_.SetCloseListener(&imagePresets_);
}

CMyView::~CMyView() = default;

void CMyView::SetFrame(COrvelViewerFrm* frame)
{
    frame_ = frame;
    if (frame) {
        cameraCommands_.Attach(Handle(), &frame->ImageSettingsBar(), &frame->AdvancedSettingsBar(), &frame->Settings());
        videoSession_.Attach(this, &frame->Settings());
        imagePresets_.Attach(&frame->AdvancedSettingsBar());
        deviceService_.Attach(frame, &frame->AdvancedSettingsBar(), &frame->Settings());
    } else {
        // The camera commands keep the view's window handle even when detached; only the borrowed
        // bars and settings are cleared.
        cameraCommands_.Attach(Handle(), nullptr, nullptr, nullptr);
        videoSession_.Attach(nullptr, nullptr);
        imagePresets_.Attach(nullptr);
        deviceService_.Attach(nullptr, nullptr, nullptr);
    }
}

bool CMyView::HandleOwnCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui) || videoSession_.HandleCommand(id, ui) ||
           cameraCommands_.HandleCommand(id, ui) || imagePresets_.HandleCommand(id, ui) ||
           deviceService_.HandleCommand(id, ui);
}

SplitScreenState* CMyView::SplitState()
{
    return frame_ ? &frame_->splitState : nullptr;
}

HWND CMyView::ClippingWindow() const
{
    return frame_ ? frame_->ClippingWindow() : nullptr;
}

void CMyView::ShowStatus(const std::wstring& text)
{
    if (frame_)
        frame_->SetMessageText(text);
}

bool CMyView::OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result)
{
    return cameraCommands_.HandleNotify(id, header, result);
}

// All four conditions must hold, so the grey background returns as soon as the device is lost,
// even while the graph is still built.
bool CMyView::VideoPaintsItself() const
{
    return video_.IsBuilt() && camera_.GetState() != DeviceState::None && IsWindowedKind(video_.wanted.rendererKind) &&
           !videoSession_.DeviceLost();
}

bool CMyView::OnEraseBackground(HDC dc)
{
    if (!VideoPaintsItself()) {
        RECT client;
        ::GetClientRect(Handle(), &client);
        // The wrapper owns the brush and deletes it after the fill; without that, every erase
        // would leak a GDI object.
        UniqueGdiObj grey(::CreateSolidBrush(RGB(127, 127, 127)));
        ::FillRect(dc, &client, static_cast<HBRUSH>(grey.Get()));
    }
    // Reported as not erased in both cases.
    return false;
}

LRESULT CMyView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandleMouseMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case kGraphEventMessage:
        videoSession_.OnGraphEvents();
        return 0;
    case WM_TIMER:
        // Timers with another id leave the switch and reach CView.
        if (wParam != kDeviceChangeTimer)
            break;
        videoSession_.OnDeviceChangeTimer();
        return 0;
    case WM_SIZE:
    case WM_SIZING: {
        // The base class handles the size first and its result is kept, since WM_SIZE returns it
        // after the video window has been fitted.
        const LRESULT result = CView::HandleMessage(message, wParam, lParam);
        // A video window that cannot follow keeps its old place until the
        // next size; a report on every step of a drag would help nobody.
        IgnoreResult(video_.ResizeVideoWindow(Handle()));
        return message == WM_SIZING ? TRUE : result;
    }
    default:
        break;
    }
    return CView::HandleMessage(message, wParam, lParam);
}

bool CMyView::HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!frame_)
        return false;
    switch (message) {
    case WM_CONTEXTMENU: {
        HMENU popup = popupMenu_ ? ::GetSubMenu(popupMenu_.Get(), 0) : nullptr;
        if (popup) {
            // The frame is the menu's owner window, so the chosen command arrives there as
            // WM_COMMAND.
            ModalLoopScope modal;
            ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, frame_->Handle(),
                             nullptr);
        }
        return true;
    }
    case WM_LBUTTONDBLCLK:
        ::SendMessageW(frame_->Handle(), WM_COMMAND, MAKEWPARAM(ID_VIEW_MAXIMIZED, 0), 0);
        Default(message, wParam, lParam);
        return true;
    case WM_MOUSEMOVE:
        // Dragging the picture moves the frame: once the capture is released, the system takes the
        // message as a press on the title bar and runs its own move loop.
        if (wParam & MK_LBUTTON) {
            ::ReleaseCapture();
            ::SendMessageW(frame_->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
            Default(message, wParam, lParam);
            return true;
        }
        return false;
    default:
        return false;
    }
}
