/*
 * Settles what may be sent to ZoomText and how its answer is read, without calling Windows itself.
 * A table keyed by program command number supplies each command's needs and API number, and that
 * API number in turn selects the data block size. Split requests are checked against the screen,
 * and their position and layout can then be adapted before they are sent. Afterwards the block's
 * result field outranks the transport result, which is translated through the same table. No
 * function here keeps state, so the caller carries the version, request and answers from step to
 * step.
 */
#include "magnifier/zoomtext_protocol.h"

#include <algorithm>

namespace {

using namespace zoomtext_command;
using zoomtext_status::kFailed;
using zoomtext_status::kRefusedRequest;

// The values follow the field order of ZoomTextCommandInfo. Release and end render do not need
// magnification, so a client can still give up its claim after ZoomText has stopped magnifying.
const ZoomTextCommandInfo kCommands[] = {
    {kStateQuery, kZoomTextStateQueryApi, false, 3, kFailed},
    {kCameraFeatureQuery, 1030, false, 3, kFailed},
    {kSplitRequest, 1033, true, 4, kRefusedRequest},
    {kSplitRequestV1, 1023, true, 4, kRefusedRequest},
    {kRelease, 1024, false, 4, kFailed},
    {kBeginRender, 1025, true, 4, kRefusedRequest},
    {kEndRender, 1026, false, 4, kFailed},
};

// The first version whose camera feature does not depend on Windows XP.
constexpr int32_t kFeatureWithoutXp = 912;

}  // namespace

const ZoomTextCommandInfo* FindZoomTextCommand(int command)
{
    for (const ZoomTextCommandInfo& info : kCommands) {
        if (info.command == command)
            return &info;
    }
    return nullptr;
}

uint32_t ZoomTextDataBlockSize(uint32_t apiNumber)
{
    // These are API numbers, not program command numbers: 1033 gives 44 bytes, whereas its command
    // number 81 would fall through to 0.
    switch (apiNumber) {
    case 1030:
        return sizeof(ZoomTextFeatureQueryBlock);
    case 1033:
        return sizeof(ZoomTextSplitBlock);
    case 1023:
        return sizeof(ZoomTextSplitBlockV1);
    case 1024:
        return sizeof(ZoomTextReleaseBlock);
    case 1025:
        return sizeof(ZoomTextBeginRenderBlock);
    case 1026:
        return sizeof(ZoomTextEndRenderBlock);
    default:
        return 0;
    }
}

uint32_t ZoomTextStatusForTransport(uint32_t transport, int command)
{
    using namespace zoomtext_transport;
    switch (transport) {
    case kNoInstallation:
        return zoomtext_status::kNoInstallation;
    case kNoRegistry:
        return zoomtext_status::kNoRegistry;
    case kTooOld:
        return zoomtext_status::kTooOld;
    case kNotRunning:
        return zoomtext_status::kNotRunning;
    case kRefused: {
        // The same refusal reads differently by command: 204 becomes 21 for a split request (81)
        // but 22 for a release (75). A number without a table entry also gets 22.
        const ZoomTextCommandInfo* info = FindZoomTextCommand(command);
        return info ? info->refusedStatus : kFailed;
    }
    case kNoLibrary:
        return zoomtext_status::kNoLibrary;
    default:
        // Including a library that answered success without writing a
        // result: the command was not processed.
        return kFailed;
    }
}

uint32_t ZoomTextCommandStatus(uint32_t resultField, uint32_t transport, int command)
{
    // A zero written by ZoomText counts as an answer, so it wins even over a nonzero transport
    // result. If the marker is still there and the transport says 0, the translation yields 22,
    // not success.
    if (resultField != kZoomTextResultUnset)
        return resultField;
    return ZoomTextStatusForTransport(transport, command);
}

bool IsDockedRectOn(const Rect& rect, ScreenSize screen)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    const Rect overlap{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, screen.width),
                       std::min(rect.bottom, screen.height)};
    if (overlap.right <= overlap.left || overlap.bottom <= overlap.top)
        return false;
    // Edges are counted on the clipped rectangle, so one that runs past the screen still touches
    // that edge. On a 1920 by 1080 screen, {0, 0, 1920, 300} touches left, top and right and
    // passes; {0, 0, 960, 300} touches two and fails.
    const int edges = (overlap.left == 0 ? 1 : 0) + (overlap.top == 0 ? 1 : 0) +
                      (overlap.right == screen.width ? 1 : 0) + (overlap.bottom == screen.height ? 1 : 0);
    return edges >= 3;
}

bool IsWholeScreen(const Rect& rect, ScreenSize screen)
{
    return rect == Rect{0, 0, screen.width, screen.height};
}

namespace {

uint32_t CheckRequestFields(uint32_t processId, int32_t position, const Rect& cameraArea, ScreenSize screen)
{
    // The order decides which status is reported when several fields are bad. The rectangle
    // matters for position 1 alone; other positions pass with whatever area they carry.
    if (processId == 0)
        return zoomtext_status::kNoProcessId;
    if (position == 7)
        return zoomtext_status::kPositionRefused;
    if (position == 1 && !IsDockedRectOn(cameraArea, screen))
        return zoomtext_status::kNotDocked;
    return zoomtext_status::kOk;
}

}  // namespace

uint32_t CheckZoomTextSplitRequest(const ZoomTextSplitRequest* request, ScreenSize screen)
{
    // The null test must come first because the size is read through the pointer. The size has to
    // match exactly, so a 36-byte request is rejected here.
    if (!request || request->size != sizeof(ZoomTextSplitRequest))
        return zoomtext_status::kBadRecord;
    return CheckRequestFields(request->processId, request->position, request->cameraArea, screen);
}

uint32_t CheckZoomTextSplitRequestV1(const ZoomTextSplitRequestV1& request, ScreenSize screen)
{
    if (request.size != sizeof(ZoomTextSplitRequestV1))
        return zoomtext_status::kBadRecord;
    return CheckRequestFields(request.processId, request.position, request.cameraArea, screen);
}

int32_t ZoomTextPositionToSend(int32_t position, const Rect& cameraArea, ScreenSize screen)
{
    // A rectangle over the whole screen touches four edges and so passes the docked check as
    // position 1; it is turned into 2 only here.
    return position == 1 && IsWholeScreen(cameraArea, screen) ? 2 : position;
}

bool UsesZoomTextSplitRequestV1(int32_t version)
{
    // 9.11 is 911 and takes the old layout, while 9.11.2 is 9112 and so compares above 912.
    return version < kFeatureWithoutXp;
}

ZoomTextSplitRequestV1 ToZoomTextSplitRequestV1(const ZoomTextSplitRequest& request)
{
    // `size` keeps its default of 36; copying the 40 of the longer request would make the size
    // check of the short form fail.
    ZoomTextSplitRequestV1 v1;
    v1.processId = request.processId;
    v1.position = request.position;
    v1.cameraArea = request.cameraArea;
    v1.gap = request.gap;
    v1.reserved2 = request.reserved2;
    return v1;
}

void CopyZoomTextSplitAnswer(const ZoomTextSplitRequestV1& answer, ZoomTextSplitRequest& request)
{
    request.processId = answer.processId;
    request.position = answer.position;
    request.cameraArea = answer.cameraArea;
    request.gap = answer.gap;
    request.reserved2 = answer.reserved2;
}

uint32_t CheckZoomTextCameraFeature(int32_t version, bool onWindowsXp,
                                    const std::function<uint32_t(int32_t*)>& queryFeature)
{
    if (version < kFeatureWithoutXp)
        return onWindowsXp ? zoomtext_status::kOk : zoomtext_status::kFeatureUnavailable;
    int32_t value = 0;
    // A nonzero status ends the check and is passed on unchanged; the value is looked at only
    // after a successful query.
    if (const uint32_t status = queryFeature(&value))
        return status;
    return value != 0 ? zoomtext_status::kOk : zoomtext_status::kFeatureUnavailable;
}

uint32_t CheckZoomTextRenderGate(int32_t version, bool onWindowsXp,
                                 const std::function<uint32_t(int32_t*)>& queryFeature, uint32_t processId,
                                 const uint32_t* threadId)
{
    // Zero has to be caught first: it is also below 912, so the feature check would take it for an
    // old version and report success on Windows XP.
    if (version == 0)
        return zoomtext_status::kNotRunning;
    if (const uint32_t status = CheckZoomTextCameraFeature(version, onWindowsXp, queryFeature))
        return status;
    if (processId == 0)
        return zoomtext_status::kNoProcessId;
    if (threadId && *threadId == 0)
        return zoomtext_status::kNoThreadId;
    return zoomtext_status::kOk;
}
