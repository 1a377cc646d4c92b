/*
 * Passes the start and end of drawing to the given magnifier kind's own functions, turning their
 * different answers into one bool.
 */
#include "magnifier/render_notice_win.h"

#include "magnifier/split_bridge_win.h"
#include "magnifier/zoomtext_client_win.h"

bool BeginMagnifierRender(MagnifierKind kind, DWORD processId, DWORD threadId)
{
    switch (kind) {
    case MagnifierKind::ZoomText:
        // ZoomText may refuse (0 is its yes).
        return BeginZoomTextRender(processId, threadId) == 0;
    case MagnifierKind::Vantor:
        // The display driver gives no answer: the announcement stands.
        magnifier::VantorStartRender(threadId);
        // True even when the bridge is not loaded, since the call above then does nothing.
        return true;
    default:
        return false;
    }
}

// Pass the kind given to BeginMagnifierRender; nothing here remembers it.
void EndMagnifierRender(MagnifierKind kind, DWORD processId)
{
    switch (kind) {
    case MagnifierKind::ZoomText:
        EndZoomTextRender(processId);
        break;
    case MagnifierKind::Vantor:
        magnifier::VantorStopRender();
        break;
    default:
        break;
    }
}
