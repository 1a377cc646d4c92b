// The picture inside the video area: which part of the frame is shown and
// where, handed to whichever renderer is in use, and the video window kept
// the size of the view.
#include "common/video_geometry.h"
#include "framework/unique_handle.h"
#include "magnifier/render_notice_win.h"
#include "resources/resource.h"
#include "video/allocator_presenter_win.h"
#include "video/video_graph_win.h"

// The snapshot is put together outside the lock, which is then held only for the assignment, so a
// reader never meets a half-written geometry. Without a split state the camera and magnifier
// fields keep their defaults.
void VideoGraph::PublishGeometry()
{
    PresenterGeometry geometry;
    geometry.sourceRect = sourceRect;
    geometry.destRect = destRect;
    if (splitState) {
        geometry.cameraWindow = splitState->cameraWindowRect;
        geometry.cameraArea = splitState->request.cameraArea;
        geometry.activeMagnifier = splitState->activeMagnifier;
        geometry.processId = splitState->request.processId;
    }
    std::lock_guard<std::mutex> lock(geometryLock_);
    published_ = geometry;
}

PresenterGeometry VideoGraph::PublishedGeometry() const
{
    // The returned copy is made before the lock is released.
    std::lock_guard<std::mutex> lock(geometryLock_);
    return published_;
}

// Collects the area and the video size from the renderer in use, computes both rectangles,
// publishes them and then hands them to that renderer. It can be called at any time: before the
// graph is built only the aspect is kept, which ResizeVideoWindow passes in again later.
OpResult VideoGraph::ApplyVideoGeometry(int32_t aspect)
{
    aspectMode = aspect;
    if (!built_)
        return OpResult::Success();

    const RendererKind kind = wanted.rendererKind;
    GeometryInputs inputs;
    inputs.aspect = static_cast<AspectMode>(aspect);
    inputs.rendererKind = kind;
    inputs.hdSource = SourceIsHdCapture();

    if (IsWindowedKind(kind)) {
        // A renderer whose input is not connected has no video to place
        // (and some renderers fail badly when asked for its size).
        if (!videoWindow_ || !basicVideo_ || !RendererConnected())
            return OpResult::Success();
        long left = 0, top = 0, width = 0, height = 0;
        const HRESULT hr = videoWindow_->GetWindowPosition(&left, &top, &width, &height);
        // Leaves early, so sourceRect, destRect and the published geometry keep their former
        // values.
        if (hr == VFW_E_IN_FULLSCREEN_MODE) {
            // The renderer shows its own full-screen picture.
            basicVideo_->SetDefaultDestinationPosition();
            basicVideo_->SetDefaultSourcePosition();
            return OpResult::Success();
        }
        // For a windowed renderer the area comes from the video window's present size, so a resize
        // has to move that window before it calls this.
        inputs.area = VideoAreaSize(kind, {static_cast<int32_t>(width), static_cast<int32_t>(height)}, Rect{});
        long videoWidth = 0, videoHeight = 0;
        basicVideo_->GetVideoSize(&videoWidth, &videoHeight);
        inputs.video = {static_cast<int32_t>(videoWidth), static_cast<int32_t>(videoHeight)};
    } else {
        // The other kinds have no window of their own to measure; their area comes from the split
        // state's camera window, or from an empty rectangle without one.
        inputs.area = VideoAreaSize(kind, Size{}, splitState ? splitState->cameraWindowRect : Rect{});
        if (kind == RendererKind::Vmr9Windowless && windowlessControl_) {
            LONG videoWidth = 0, videoHeight = 0;
            windowlessControl_->GetNativeVideoSize(&videoWidth, &videoHeight, nullptr, nullptr);
            inputs.video = {static_cast<int32_t>(videoWidth), static_cast<int32_t>(videoHeight)};
        } else if (presenter_) {
            DWORD videoWidth = 0, videoHeight = 0;
            presenter_->GetVideoSize(&videoWidth, &videoHeight);
            inputs.video = {static_cast<int32_t>(videoWidth), static_cast<int32_t>(videoHeight)};
        }
    }

    const VideoGeometry geometry = ComputeVideoGeometry(inputs);
    sourceRect = geometry.sourceRect;
    destRect = geometry.destRect;
    // Published before the presenter is asked to clear, so geometry fetched after that request is
    // already the new one.
    PublishGeometry();

    if (IsWindowedKind(kind)) {
        if (geometry.destCut) {
            // IBasicVideo takes a corner with width and height, whereas the windowless control
            // further down takes the four edges.
            const PositionAndSize d = ToPositionAndSize(destRect);
            basicVideo_->SetDestinationPosition(d.x, d.y, d.width, d.height);
        } else {
            // The renderer keeps a rectangle once set, so an earlier cut has to be undone
            // explicitly.
            basicVideo_->SetDefaultDestinationPosition();
        }
        if (geometry.sourceCut) {
            const PositionAndSize s = ToPositionAndSize(sourceRect);
            basicVideo_->SetSourcePosition(s.x, s.y, s.width, s.height);
        } else {
            basicVideo_->SetDefaultSourcePosition();
        }
    } else if (kind == RendererKind::Vmr9Windowless) {
        if (windowlessControl_) {
            const RECT source = {sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom};
            const RECT dest = {destRect.left, destRect.top, destRect.right, destRect.bottom};
            windowlessControl_->SetVideoPosition(&source, &dest);
            windowlessControl_->DisplayModeChanged();
        }
        PaintCameraArea(true);
    } else if (kind == RendererKind::Vmr9Renderless) {
        // With a presenter the clearing waits for its next frame; until there is one, the area is
        // painted here and now.
        if (presenter_)
            presenter_->RequestClear();
        else
            PaintCameraArea(true);
    }
    return OpResult::Success();
}

// Fits a windowed renderer's window to the view's client area, then works out the geometry from
// that new size. For the other kinds `view` is not used and only the geometry is applied again.
OpResult VideoGraph::ResizeVideoWindow(HWND view)
{
    if (IsWindowedKind(wanted.rendererKind)) {
        RETURN_OP_IF(!videoWindow_, IDS_RENDERER_PROPERTIES);
        RECT client{};
        ::GetClientRect(view, &client);
        RETURN_OP_IF_FAILED(videoWindow_->SetWindowPosition(client.left, client.top, client.right - client.left,
                                                            client.bottom - client.top),
                            IDS_RENDERER_PROPERTIES);
    }
    return ApplyVideoGeometry(aspectMode);
}

OpResult VideoGraph::AttachVideoWindow(HWND view)
{
    if (!IsWindowedKind(wanted.rendererKind) || !videoWindow_)
        return OpResult::Success();
    // The owner comes first: the resize at the end passes client coordinates of the view, which
    // fit only once the video window is its child.
    RETURN_OP_IF_FAILED(videoWindow_->put_Owner(reinterpret_cast<OAHWND>(view)), IDS_RENDERER_PROPERTIES);
    // Mouse and keyboard messages that reach the video window are passed on to the view.
    videoWindow_->put_MessageDrain(reinterpret_cast<OAHWND>(view));
    videoWindow_->put_WindowStyle(WS_CHILD);
    return ResizeVideoWindow(view);
}

// Blackens the camera's place on the screen between a begin and an end notice to the magnifier.
// Unless `force` is set, an existing presenter is left to do it with its next frame, and nothing
// is drawn on this thread.
void VideoGraph::PaintCameraArea(bool force)
{
    if (presenter_ && !force) {
        presenter_->RequestClear();
        return;
    }
    if (!splitState)
        return;
    const MagnifierKind magnifier = splitState->activeMagnifier;
    if (magnifier != MagnifierKind::ZoomText && magnifier != MagnifierKind::Vantor)
        return;
    const DWORD processId = splitState->request.processId;
    const bool accepted = BeginMagnifierRender(magnifier, processId, ::GetCurrentThreadId());
    // ZoomText has to accept the notice before anything is drawn; for Vantor the area is painted
    // whatever the answer. If ZoomText declines, only the fill is skipped: the end notice and the
    // repaint still follow.
    if (accepted || magnifier == MagnifierKind::Vantor) {
        // A null window gives the device context of the whole screen, so the camera area is taken
        // in screen coordinates.
        if (const WindowDc screen(nullptr); screen) {
            if (const UniqueBrush black(::CreateSolidBrush(RGB(0, 0, 0))); black) {
                const Rect& area = splitState->request.cameraArea;
                const RECT fill = {area.left, area.top, area.right, area.bottom};
                // Declared after the brush, so the old brush is selected back before the black one
                // is deleted.
                const SelectObjectRestorer selected(screen.Get(), black.Get());
                ::FillRect(screen.Get(), &fill, black.Get());
            }
        }
    }
    EndMagnifierRender(magnifier, processId);
    ::InvalidateRect(nullptr, nullptr, TRUE);
}
