// What the program sends to ZoomText through its command library and what
// it makes of the answers: the command table, the data blocks, the
// translation of the manager's transport results into statuses, and the
// checks made before a split request or a render announcement. Portable;
// the Windows side (zoomtext_client_win.h) sends.
#pragma once

#include <cstdint>
#include <functional>

#include "common/video_types.h"
#include "magnifier/split_screen_state.h"

//--------------------------------------------------------------------------
// Commands

// The program's command numbers; ZoomText's command library takes the API
// numbers of the table below.
namespace zoomtext_command {
constexpr int kStateQuery = 20;
constexpr int kSplitRequestV1 = 74;
constexpr int kRelease = 75;
constexpr int kBeginRender = 76;
constexpr int kEndRender = 77;
constexpr int kCameraFeatureQuery = 78;
constexpr int kSplitRequest = 81;
// Numbers outside this range are refused before anything is looked up.
constexpr int kFirst = 1;
constexpr int kLast = 81;
}  // namespace zoomtext_command

// ZoomText's state query: nonzero while it magnifies. Also sent on its own
// before the commands that need ZoomText to be magnifying.
constexpr uint32_t kZoomTextStateQueryApi = 214;

struct ZoomTextCommandInfo {
    int command;
    uint32_t apiNumber;
    // Sent only while the state query answers nonzero.
    bool needsMagnifying;
    // Lowest ZoomText version (major 9) that takes it: minor 3 or 4.
    int minimumMinor;
    // What a refusal (transport 204) becomes: 21 for the requests that
    // claim the screen, 22 for the others.
    uint32_t refusedStatus;
};

// The entry of a command number; nullptr for a number the program does
// not send.
const ZoomTextCommandInfo* FindZoomTextCommand(int command);

//--------------------------------------------------------------------------
// Data blocks (32-bit fields in this order)

// Written into the result field before a command is sent. ZoomText writes
// its own result over it (0 for success); still there afterwards, ZoomText
// never processed the command.
constexpr uint32_t kZoomTextResultUnset = 0xDEADBEEF;

struct ZoomTextFeatureQueryBlock {
    uint32_t result = kZoomTextResultUnset;
    int32_t value = 0;
};

struct ZoomTextReleaseBlock {
    uint32_t result = kZoomTextResultUnset;
    uint32_t zero = 0;
    uint32_t processId = 0;
};

struct ZoomTextBeginRenderBlock {
    uint32_t processId = 0;
    uint32_t threadId = 0;
    uint32_t result = kZoomTextResultUnset;
};

struct ZoomTextEndRenderBlock {
    uint32_t processId = 0;
    uint32_t zero = 0;
    uint32_t result = kZoomTextResultUnset;
};

// The split request of ZoomText 9.11 and earlier: the 40-byte request
// without its `reserved` field.
struct ZoomTextSplitRequestV1 {
    uint32_t size = 36;
    uint32_t processId = 0;
    int32_t position = 0;
    Rect cameraArea;
    int32_t gap = 8;
    uint32_t reserved2 = 0;
};

struct ZoomTextSplitBlock {
    uint32_t result = kZoomTextResultUnset;
    ZoomTextSplitRequest request;
};

struct ZoomTextSplitBlockV1 {
    uint32_t result = kZoomTextResultUnset;
    ZoomTextSplitRequestV1 request;
};

static_assert(sizeof(ZoomTextFeatureQueryBlock) == 8);
static_assert(sizeof(ZoomTextReleaseBlock) == 12);
static_assert(sizeof(ZoomTextBeginRenderBlock) == 12);
static_assert(sizeof(ZoomTextEndRenderBlock) == 12);
static_assert(sizeof(ZoomTextSplitRequestV1) == 36);
static_assert(sizeof(ZoomTextSplitBlock) == 44);
static_assert(sizeof(ZoomTextSplitBlockV1) == 40);

// The bytes of the data block of an API number (0 for the state query,
// which gets no block, and for numbers the program does not send).
uint32_t ZoomTextDataBlockSize(uint32_t apiNumber);

//--------------------------------------------------------------------------
// Transport results and statuses

// What the manager answers for one command; any other value is the
// command library's own return value.
namespace zoomtext_transport {
constexpr uint32_t kSent = 0;
constexpr uint32_t kNoInstallation = 200;  // nothing acceptable in the registry
constexpr uint32_t kNoRegistry = 201;      // Software\Ai Squared (or ZoomText Xtra) missing
constexpr uint32_t kTooOld = 202;          // older ZoomText, no sufficient answer, or no key
constexpr uint32_t kNotRunning = 203;
constexpr uint32_t kRefused = 204;    // number out of range, or ZoomText not magnifying
constexpr uint32_t kNoLibrary = 205;  // library or entry point missing, out of memory
}  // namespace zoomtext_transport

// Statuses the operations return themselves; any other nonzero status is
// ZoomText's own result or a translated transport result.
namespace zoomtext_status {
constexpr uint32_t kOk = 0;
constexpr uint32_t kFeatureUnavailable = 2;
constexpr uint32_t kBadRecord = 3;
constexpr uint32_t kNoProcessId = 4;
constexpr uint32_t kNoThreadId = 5;
constexpr uint32_t kNotDocked = 6;
constexpr uint32_t kPositionRefused = 7;
constexpr uint32_t kNotRunning = 16;
constexpr uint32_t kTooOld = 17;
constexpr uint32_t kNoInstallation = 18;
constexpr uint32_t kNoRegistry = 19;
constexpr uint32_t kNoLibrary = 20;
constexpr uint32_t kRefusedRequest = 21;
constexpr uint32_t kFailed = 22;
}  // namespace zoomtext_status

// The status of a transport result for `command` when ZoomText wrote no
// result of its own.
uint32_t ZoomTextStatusForTransport(uint32_t transport, int command);
// The status of a sent command: ZoomText's result when it wrote one, else
// the translated transport result.
uint32_t ZoomTextCommandStatus(uint32_t resultField, uint32_t transport, int command);

//--------------------------------------------------------------------------
// Checks before sending

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Not empty, overlapping the screen, and the overlap touches at least
// three of the screen's four edges.
bool IsDockedRectOn(const Rect& rect, ScreenSize screen);
bool IsWholeScreen(const Rect& rect, ScreenSize screen);

// 0 when the request can go to ZoomText; else 3 (null or wrong size),
// 4 (no process id), 7 (position 7) or 6 (position 1 not docked).
uint32_t CheckZoomTextSplitRequest(const ZoomTextSplitRequest* request, ScreenSize screen);
uint32_t CheckZoomTextSplitRequestV1(const ZoomTextSplitRequestV1& request, ScreenSize screen);
// The position as sent: a docked rectangle (1) over the whole screen goes
// as the whole screen (2).
int32_t ZoomTextPositionToSend(int32_t position, const Rect& cameraArea, ScreenSize screen);

// True when `version` takes the 36-byte request (9.11 and earlier, builds
// 9.11.2 and later excluded).
bool UsesZoomTextSplitRequestV1(int32_t version);
ZoomTextSplitRequestV1 ToZoomTextSplitRequestV1(const ZoomTextSplitRequest& request);
// Copies ZoomText's answer back; `size` and `reserved` stay the 40-byte
// request's own.
void CopyZoomTextSplitAnswer(const ZoomTextSplitRequestV1& answer, ZoomTextSplitRequest& request);

// Whether the camera feature of ZoomText `version` is there: before 9.12
// (9.11.2 and later count as after) only on Windows XP, later when the
// camera feature query answers nonzero. `queryFeature` runs that query
// (status, value) and is called only when needed. Returns 0 when
// available, 2 when not, or the query's failure status.
uint32_t CheckZoomTextCameraFeature(int32_t version, bool onWindowsXp,
                                    const std::function<uint32_t(int32_t*)>& queryFeature);

// The checks of the release and of the render announcements, in order:
// ZoomText running (16), the camera feature (2 or the query's status), a
// process id (4) and, for begin render (`threadId` given), a thread id (5).
// 0: send.
uint32_t CheckZoomTextRenderGate(int32_t version, bool onWindowsXp,
                                 const std::function<uint32_t(int32_t*)>& queryFeature, uint32_t processId,
                                 const uint32_t* threadId);
