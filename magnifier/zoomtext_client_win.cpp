#include "magnifier/zoomtext_client_win.h"

// ZoomText is not looked for yet: it is reported as not running (16), and
// nothing is sent.
namespace {
constexpr uint32_t kNotRunning = 16;
}

uint32_t DetectZoomText(ZoomTextStatus* status)
{
    if (!status || status->size != 12)
        return 3;
    status->version = 0;
    return 0;
}

uint32_t QueryZoomTextZuru(int32_t* /*value*/)
{
    return kNotRunning;
}

uint32_t SetZoomTextSplit(ZoomTextSplitRequest* /*request*/)
{
    return kNotRunning;
}

uint32_t ReleaseZoomTextSplit(uint32_t /*processId*/)
{
    return kNotRunning;
}

uint32_t BeginZoomTextRender(uint32_t /*processId*/, uint32_t /*threadId*/)
{
    return kNotRunning;
}

uint32_t EndZoomTextRender(uint32_t /*processId*/)
{
    return kNotRunning;
}

bool IsDockedRect(const Rect& /*rect*/)
{
    return false;
}
