// The operations of the ZoomText client: detection, the camera feature
// query, the split request, its release and the render announcements. Each
// makes its own ZoomTextManager for each command it sends.
#include "magnifier/zoomtext_client_win.h"

#include <windows.h>

#include <cstring>

#include "magnifier/zoomtext_detection_win.h"
#include "magnifier/zoomtext_manager_win.h"
#include "magnifier/zoomtext_protocol.h"
#include "magnifier/zoomtext_versions.h"

namespace {

using namespace zoomtext_command;

ScreenSize PrimaryScreen()
{
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// ZoomText before 9.12 has its camera feature only on Windows XP. The
// check wants the real version, which GetVersionExA gives on XP.
bool RunsOnWindowsXp()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionExA(&info))
        return false;
    return IsWindowsXpVersion(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

// Sends `command` with its block at the command's minimum version and
// gives the command's status: ZoomText's own result when it wrote one into
// `resultField`, else the translated transport result.
uint32_t SendWithResult(int command, void* block, const uint32_t& resultField)
{
    const ZoomTextCommandInfo* info = FindZoomTextCommand(command);
    ZoomTextManager manager;
    if (info)
        manager.SetMinimum(9, info->minimumMinor);
    const uint32_t transport = manager.Send(command, block);
    return ZoomTextCommandStatus(resultField, transport, command);
}

uint32_t QueryFeature(int32_t* value)
{
    return QueryZoomTextZuru(value);
}

// Detection, then the gate of the release and the render announcements.
uint32_t RenderGate(uint32_t processId, const uint32_t* threadId)
{
    ZoomTextStatus status;
    if (const uint32_t detected = DetectZoomText(&status))
        return detected;
    return CheckZoomTextRenderGate(static_cast<int32_t>(status.version), RunsOnWindowsXp(), QueryFeature, processId,
                                   threadId);
}

uint32_t SendSplitRequest(ZoomTextSplitRequest& request, ScreenSize screen)
{
    int32_t value = 0;
    if (const uint32_t status = QueryZoomTextZuru(&value))
        return status;
    if (value == 0)
        return zoomtext_status::kFeatureUnavailable;
    ZoomTextSplitBlock block;
    block.request = request;
    block.request.position = ZoomTextPositionToSend(request.position, request.cameraArea, screen);
    const uint32_t status = SendWithResult(kSplitRequest, &block, block.result);
    if (block.result == 0)
        std::memcpy(&request, &block.request, sizeof request);
    return status;
}

uint32_t SendSplitRequestV1(ZoomTextSplitRequest& request, ScreenSize screen)
{
    if (!RunsOnWindowsXp())
        return zoomtext_status::kFeatureUnavailable;
    ZoomTextSplitRequestV1 v1 = ToZoomTextSplitRequestV1(request);
    if (const uint32_t status = CheckZoomTextSplitRequestV1(v1, screen))
        return status;
    ZoomTextSplitBlockV1 block;
    block.request = v1;
    block.request.position = ZoomTextPositionToSend(v1.position, v1.cameraArea, screen);
    const uint32_t status = SendWithResult(kSplitRequestV1, &block, block.result);
    if (block.result == 0) {
        v1 = block.request;
        CopyZoomTextSplitAnswer(v1, request);
    }
    return status;
}

}  // namespace

uint32_t DetectZoomText(ZoomTextStatus* status)
{
    if (!status || status->size != sizeof(ZoomTextStatus))
        return zoomtext_status::kBadRecord;
    const int generation = RunningZoomTextGeneration();
    if (generation < 9) {
        status->version = static_cast<uint32_t>(ZoomTextVersionOfGeneration(generation));
        return zoomtext_status::kOk;
    }
    status->enabled = 0;
    // A version 9 whose main window is missing, does not answer, or
    // answers nothing is reported as plain 9.
    const std::optional<uint32_t> reply = AskZoomTextVersion(FindZoomTextMainWindow(generation));
    status->version = static_cast<uint32_t>(reply && *reply != 0 ? ZoomTextVersionFromReply(*reply)
                                                                 : ZoomTextVersionOfGeneration(generation));
    // The state query at the default minimum; when it fails ZoomText
    // counts as not magnifying, which is no failure of the detection.
    ZoomTextManager manager;
    uint32_t enabled = 0;
    if (manager.Send(kStateQuery, nullptr, &enabled) == zoomtext_transport::kSent)
        status->enabled = enabled;
    return zoomtext_status::kOk;
}

uint32_t QueryZoomTextZuru(int32_t* value)
{
    if (!value)
        return zoomtext_status::kBadRecord;
    ZoomTextFeatureQueryBlock block;
    const uint32_t status = SendWithResult(kCameraFeatureQuery, &block, block.result);
    if (status == zoomtext_status::kOk)
        *value = block.value;
    return status;
}

uint32_t SetZoomTextSplit(ZoomTextSplitRequest* request)
{
    const ScreenSize screen = PrimaryScreen();
    if (const uint32_t status = CheckZoomTextSplitRequest(request, screen))
        return status;
    ZoomTextStatus detected;
    if (const uint32_t status = DetectZoomText(&detected))
        return status;
    const auto version = static_cast<int32_t>(detected.version);
    if (version == 0)
        return zoomtext_status::kNotRunning;
    return UsesZoomTextSplitRequestV1(version) ? SendSplitRequestV1(*request, screen)
                                               : SendSplitRequest(*request, screen);
}

uint32_t ReleaseZoomTextSplit(uint32_t processId)
{
    if (const uint32_t status = RenderGate(processId, nullptr))
        return status;
    ZoomTextReleaseBlock block;
    block.processId = processId;
    return SendWithResult(kRelease, &block, block.result);
}

uint32_t BeginZoomTextRender(uint32_t processId, uint32_t threadId)
{
    if (const uint32_t status = RenderGate(processId, &threadId))
        return status;
    ZoomTextBeginRenderBlock block;
    block.processId = processId;
    block.threadId = threadId;
    return SendWithResult(kBeginRender, &block, block.result);
}

uint32_t EndZoomTextRender(uint32_t processId)
{
    if (const uint32_t status = RenderGate(processId, nullptr))
        return status;
    ZoomTextEndRenderBlock block;
    block.processId = processId;
    return SendWithResult(kEndRender, &block, block.result);
}

bool IsDockedRect(const Rect& rect)
{
    return IsDockedRectOn(rect, PrimaryScreen());
}
