// The ZoomText commands as the program sends them: the command table, the
// result-field rule, the translation of transport results and the checks
// made before a split request or a render announcement.
#include "magnifier/zoomtext_protocol.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using namespace zoomtext_command;

// Pins down, without a running ZoomText, the rules a command passes on its way out and back. The
// command table gives its API number, state rule and minimum, and the checks decide whether a
// request may be sent at all. A split request may be turned into its older form, whose answer is
// copied back into the newer one. The result field, or else the transport's result, then becomes
// the status. Every rectangle is judged against this one screen.
constexpr ScreenSize kScreen{1024, 768};

TEST(ZoomTextProtocol, EachCommandHasItsApiNumberStateRuleAndMinimum)
{
    const struct {
        int command;
        uint32_t api;
        bool needsMagnifying;
        int minimumMinor;
        // Bytes of the whole block, result field included: 44 is 4 plus the 40-byte request, and
        // 40 is 4 plus the 36-byte older one.
        uint32_t block;
    } cases[] = {
        {kStateQuery, 214, false, 3, 0},    {kCameraFeatureQuery, 1030, false, 3, 8},
        {kSplitRequest, 1033, true, 4, 44}, {kSplitRequestV1, 1023, true, 4, 40},
        {kRelease, 1024, false, 4, 12},     {kBeginRender, 1025, true, 4, 12},
        {kEndRender, 1026, false, 4, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ZoomTextCommandInfo* info = FindZoomTextCommand(c.command);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->apiNumber, c.api);
        EXPECT_EQ(info->needsMagnifying, c.needsMagnifying);
        EXPECT_EQ(info->minimumMinor, c.minimumMinor);
        // The block size is looked up by API number, not by command number as the table entry is.
        EXPECT_EQ(ZoomTextDataBlockSize(c.api), c.block);
    }
    // An unknown number gives a null pointer, so a caller has to test it before reading an entry.
    for (int unknown : {0, 1, 21, 79, 82, -1})
        EXPECT_EQ(FindZoomTextCommand(unknown), nullptr) << unknown;
}

TEST(ZoomTextProtocol, TheResultFieldSitsWhereZoomTextWritesIt)
{
    EXPECT_EQ(offsetof(ZoomTextFeatureQueryBlock, result), 0u);
    EXPECT_EQ(offsetof(ZoomTextReleaseBlock, result), 0u);
    EXPECT_EQ(offsetof(ZoomTextReleaseBlock, processId), 8u);
    // The render blocks carry the result last, after two 32-bit fields. Read at offset 0, as in
    // the release block, it would be the wrong field.
    EXPECT_EQ(offsetof(ZoomTextBeginRenderBlock, result), 8u);
    EXPECT_EQ(offsetof(ZoomTextEndRenderBlock, result), 8u);
    EXPECT_EQ(offsetof(ZoomTextSplitBlock, request), 4u);
    EXPECT_EQ(offsetof(ZoomTextSplitRequest, position), 12u);
    // Four bytes earlier than in the newer request, because the older one lacks the reserved field
    // before the position.
    EXPECT_EQ(offsetof(ZoomTextSplitRequestV1, position), 8u);
    EXPECT_EQ(offsetof(ZoomTextSplitRequestV1, gap), 28u);
    // Every block starts with its result field unset.
    EXPECT_EQ(ZoomTextFeatureQueryBlock{}.result, kZoomTextResultUnset);
    // The mark is neither 0 nor a status used here, so a block that still holds it shows that
    // ZoomText wrote no result.
    EXPECT_EQ(ZoomTextBeginRenderBlock{}.result, 0xDEADBEEFu);
    EXPECT_EQ(ZoomTextSplitBlockV1{}.result, 0xDEADBEEFu);
}

TEST(ZoomTextProtocol, TransportResultsBecomeStatusesWhenZoomTextWroteNoResult)
{
    // Only 204 depends on the command: those that need magnifying (begin render and both split
    // requests) give 21, the others and the unknown command 50 give 22. Transport results without
    // a meaning of their own, 0 included, also give 22: a delivery without a written result is no
    // success.
    const struct {
        uint32_t transport;
        int command;
        uint32_t status;
    } cases[] = {
        {200, kRelease, 18},
        {201, kRelease, 19},
        {202, kRelease, 17},
        {203, kRelease, 16},
        {204, kRelease, 22},
        {204, kEndRender, 22},
        {204, kCameraFeatureQuery, 22},
        {204, kBeginRender, 21},
        {204, kSplitRequest, 21},
        {204, kSplitRequestV1, 21},
        {205, kBeginRender, 20},
        {0, kRelease, 22},
        {1, kRelease, 22},
        {206, kSplitRequest, 22},
        {204, 50, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transport << " for " << c.command);
        EXPECT_EQ(ZoomTextStatusForTransport(c.transport, c.command), c.status);
        // With the result unset, the combined function has to agree with the plain translation for
        // each row.
        EXPECT_EQ(ZoomTextCommandStatus(kZoomTextResultUnset, c.transport, c.command), c.status);
    }
}

TEST(ZoomTextProtocol, AResultZoomTextWroteIsTheStatusWhateverTheTransportSays)
{
    EXPECT_EQ(ZoomTextCommandStatus(0, 0, kRelease), 0u);
    EXPECT_EQ(ZoomTextCommandStatus(0, 204, kBeginRender), 0u);
    EXPECT_EQ(ZoomTextCommandStatus(9, 0, kSplitRequest), 9u);
    // A written 203 stays 203, though the same number from the transport would become 16.
    EXPECT_EQ(ZoomTextCommandStatus(203, 0, kRelease), 203u);
}

TEST(ZoomTextProtocol, DockedRectanglesTouchThreeEdgesOfTheScreen)
{
    // The rectangle is first cut to the screen: {-50, -50, 300, 900} becomes {0, 0, 300, 768},
    // which touches left, top and bottom. Touching all four edges counts too. An empty overlap
    // never does: {0, 0, 0, 768} has coordinates on three edges and is still refused.
    const struct {
        Rect rect;
        bool docked;
    } cases[] = {
        {{0, 0, 512, 768}, true},       // left half
        {{512, 0, 1024, 768}, true},    // right half
        {{0, 0, 1024, 384}, true},      // top half
        {{0, 384, 1024, 768}, true},    // bottom half
        {{0, 0, 1024, 768}, true},      // the whole screen
        {{-50, -50, 300, 900}, true},   // beyond the edges: the overlap counts
        {{0, 0, 512, 384}, false},      // a corner: two edges
        {{100, 100, 300, 300}, false},  // inside
        {{0, 100, 1024, 300}, false},   // a band across: two edges
        {{0, 0, 0, 768}, false},        // empty
        {{512, 0, 100, 768}, false},    // turned over
        {{1024, 0, 1200, 768}, false},  // beside the screen
        {{0, 768, 1024, 900}, false},   // below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom);
        EXPECT_EQ(IsDockedRectOn(c.rect, kScreen), c.docked);
    }
}

// Leaves size, gap and the reserved fields at their defaults, so a case differs only in what it
// sets.
ZoomTextSplitRequest Request(uint32_t processId, int32_t position, Rect area = {})
{
    ZoomTextSplitRequest request;
    request.processId = processId;
    request.position = position;
    request.cameraArea = area;
    return request;
}

TEST(ZoomTextProtocol, SplitRequestsAreCheckedBeforeZoomTextIsAsked)
{
    ZoomTextSplitRequest wrongSize = Request(7, 3);
    // The older request's size is not accepted in the newer structure, although it is valid in its
    // own.
    wrongSize.size = 36;
    // The rows also fix the order of the checks: the size comes first, then the process, then the
    // position, so process 0 with position 7 gives 4 and not 7. The area matters only for position
    // 1; the camera positions pass with an empty one.
    const struct {
        const char* name;
        ZoomTextSplitRequest request;
        uint32_t status;
    } cases[] = {
        {"camera left", Request(7, 3), 0},
        {"wrong size", wrongSize, 3},
        {"no process", Request(0, 3), 4},
        {"no process and refused position", Request(0, 7), 4},
        {"refused position", Request(7, 7), 7},
        {"docked", Request(7, 1, {0, 0, 512, 768}), 0},
        {"not docked", Request(7, 1, {0, 0, 512, 384}), 6},
        {"whole screen", Request(7, 2), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckZoomTextSplitRequest(&c.request, kScreen), c.status);
        ZoomTextSplitRequestV1 v1 = ToZoomTextSplitRequestV1(c.request);
        // The conversion writes the older form's own size, so a wrong size in the source (status
        // 3) is gone afterwards and the request passes. The other refusals survive the conversion.
        EXPECT_EQ(CheckZoomTextSplitRequestV1(v1, kScreen), c.status == 3 ? 0u : c.status);
    }
    EXPECT_EQ(CheckZoomTextSplitRequest(nullptr, kScreen), 3u);
    ZoomTextSplitRequestV1 v1;
    v1.processId = 7;
    v1.size = 40;
    EXPECT_EQ(CheckZoomTextSplitRequestV1(v1, kScreen), 3u);
}

TEST(ZoomTextProtocol, ADockedRectangleOverTheWholeScreenIsSentAsTheWholeScreen)
{
    EXPECT_EQ(ZoomTextPositionToSend(1, {0, 0, 1024, 768}, kScreen), 2);
    EXPECT_EQ(ZoomTextPositionToSend(1, {0, 0, 512, 768}, kScreen), 1);
    // Only position 1 is rewritten; a camera position keeps its value even when its area covers
    // the screen.
    EXPECT_EQ(ZoomTextPositionToSend(3, {0, 0, 1024, 768}, kScreen), 3);
}

TEST(ZoomTextProtocol, TheOlderRequestDropsReservedAndGivesBackOnlyItsOwnFields)
{
    ZoomTextSplitRequest request = Request(77, 4, {1, 2, 3, 4});
    // Each field gets a different value, so a field copied to the wrong place would show.
    request.reserved = 0x11111111;
    request.gap = 12;
    request.reserved2 = 0x22222222;
    const ZoomTextSplitRequestV1 v1 = ToZoomTextSplitRequestV1(request);
    EXPECT_EQ(v1.size, 36u);
    EXPECT_EQ(v1.processId, 77u);
    EXPECT_EQ(v1.position, 4);
    EXPECT_EQ(v1.cameraArea, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(v1.gap, 12);
    EXPECT_EQ(v1.reserved2, 0x22222222u);

    // Starts as a copy and changes only area and gap, the two fields the caller is to get back.
    ZoomTextSplitRequestV1 answer = v1;
    answer.cameraArea = {0, 0, 1024, 380};
    answer.gap = 5;
    CopyZoomTextSplitAnswer(answer, request);
    EXPECT_EQ(request.size, 40u);  // still a 40-byte request for the next call
    EXPECT_EQ(request.reserved, 0x11111111u);
    EXPECT_EQ(request.cameraArea, (Rect{0, 0, 1024, 380}));
    EXPECT_EQ(request.gap, 5);
}

// A camera feature query that answers `value` with `status` and notes
// whether it was asked.
struct FeatureQuery {
    uint32_t status = 0;
    int32_t value = 1;
    bool asked = false;
    // The function keeps a pointer to this object, so the object has to outlive it, and `asked` is
    // noted in this very object, not in a copy.
    std::function<uint32_t(int32_t*)> Function()
    {
        return [this](int32_t* out) {
            asked = true;
            *out = value;
            return status;
        };
    }
};

TEST(ZoomTextProtocol, TheRenderGateNeedsXpBefore912AndZoomTextsFeatureAfter)
{
    const uint32_t thread = 9;
    const uint32_t noThread = 0;
    // The gate decides in this order: version 0 gives 16; below 912 the system alone decides, with
    // 2 anywhere but on XP; from 912 on the query is asked. A failed query passes its own status
    // on, and a value of 0 gives 2. Process and thread are looked at last, which is why 9.10 on
    // Windows 7 with process 0 gives 2 and not 4.
    const struct {
        const char* name;
        int32_t version;
        bool onXp;
        uint32_t queryStatus;
        int32_t queryValue;
        uint32_t processId;
        // A null pointer means that no thread was given and skips the check; a pointer to 0 is
        // refused with 5.
        const uint32_t* threadId;
        uint32_t status;
        bool asks;
    } cases[] = {
        {"not running", 0, true, 0, 1, 5, &thread, 16, false},
        {"9.10 on Windows 7", 910, false, 0, 1, 5, &thread, 2, false},
        {"9.10 on XP", 910, true, 0, 1, 5, &thread, 0, false},
        {"9.11.1 on Windows 7", 911, false, 0, 1, 5, &thread, 2, false},
        {"9.11.3 asks ZoomText", 9113, false, 0, 1, 5, &thread, 0, true},
        {"9.12 asks ZoomText", 912, false, 0, 1, 5, nullptr, 0, true},
        {"9.12 without the feature", 912, true, 0, 0, 5, &thread, 2, true},
        {"the query fails", 912, false, 16, 1, 5, &thread, 16, true},
        {"no process", 912, false, 0, 1, 0, &thread, 4, true},
        {"no thread", 912, false, 0, 1, 5, &noThread, 5, true},
        {"no thread asked for", 912, false, 0, 1, 5, nullptr, 0, true},
        {"no process before XP is known", 910, false, 0, 1, 0, &thread, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh query for each row, so `asked` cannot carry over from the row before.
        FeatureQuery query{c.queryStatus, c.queryValue};
        EXPECT_EQ(CheckZoomTextRenderGate(c.version, c.onXp, query.Function(), c.processId, c.threadId), c.status);
        EXPECT_EQ(query.asked, c.asks);
    }
}

TEST(ZoomTextProtocol, VersionsUpTo911TakeTheOlderRequest)
{
    EXPECT_TRUE(UsesZoomTextSplitRequestV1(904));
    EXPECT_TRUE(UsesZoomTextSplitRequestV1(911));
    EXPECT_FALSE(UsesZoomTextSplitRequestV1(912));
    // Late 9.11 builds have four digits, so 9112 compares as higher than 912 and takes the newer
    // request.
    EXPECT_FALSE(UsesZoomTextSplitRequestV1(9112));
}

}  // namespace
