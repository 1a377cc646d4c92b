// The aspect commands of the view: stretch, clip, zoom and the toggle.
#include "framework/message_box.h"
#include "common/video_geometry.h"
#include "mainwindow/view.h"
#include "resources/resource.h"

// The mode is the id's offset from ID_ASPECT_STRETCH: that id gives 0, the one two above it gives
// 2. The ids must therefore stay consecutive and in mode order.
void CMyView::OnAspect(UINT id)
{
    const OpResult result = video_.ApplyVideoGeometry(static_cast<int32_t>(id - ID_ASPECT_STRETCH));
    if (!result.IsOk())
        AfxReportFailure(result);
}

void CMyView::OnUpdateAspect(CCmdUI* ui)
{
    ui->Enable(camera_.GetState() != DeviceState::None);
    ui->SetCheck(video_.aspectMode == static_cast<int32_t>(ui->Id() - ID_ASPECT_STRETCH) ? 1 : 0);
}

void CMyView::OnToggleAspect()
{
    const int32_t mode = video_.aspectMode;
    // The mode is a plain integer, so it is checked before the cast; outside 0 to 2 the toggle
    // does nothing.
    if (mode < 0 || mode > 2)
        return;
    const OpResult result =
        video_.ApplyVideoGeometry(static_cast<int32_t>(NextAspectMode(static_cast<AspectMode>(mode))));
    if (!result.IsOk())
        AfxReportFailure(result);
}
