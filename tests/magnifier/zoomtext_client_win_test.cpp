// The ZoomText client against a running ZoomText stand-in: detection of
// the version and state, the commands with their data blocks as ZoomText
// receives them, the result-field rule, and what happens when ZoomText's
// installation or library is missing or broken.
#include "magnifier/zoomtext_client_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "magnifier/zoomtext_protocol.h"
#include "sim/zoomtext_stand_in_registry_win.h"
#include "tests/magnifier/zoomtext_client_fixture_win.h"

namespace {

using magnifier_test::DefaultZoomTextStandInDirectory;
using magnifier_test::kProcessId;
using magnifier_test::kRecentZoomText;
using magnifier_test::kThreadId;
using magnifier_test::kUnset;
using orvel::sim::ReadZoomTextStandInRecords;
using ZoomTextClient = magnifier_test::ZoomTextClientTest;

//--------------------------------------------------------------------------
// Detection

TEST_F(ZoomTextClient, WithoutZoomTextNothingRunsAndNoSplitIsGiven)
{
    ZoomTextStatus status;
    // A value that detection could not produce by leaving the field alone: the 0 expected below
    // proves that the version is cleared when nothing runs.
    status.version = 77;
    EXPECT_EQ(DetectZoomText(&status), 0u);
    EXPECT_EQ(status.version, 0u);
    ZoomTextSplitRequest request = Request(kSplitCameraLeft);
    EXPECT_EQ(SetZoomTextSplit(&request), 16u);
    EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 16u);
    int32_t value = 5;
    EXPECT_EQ(QueryZoomTextZuru(&value), 19u);  // and nothing installed either
}

TEST_F(ZoomTextClient, DetectionRefusesARecordOfTheWrongSize)
{
    ZoomTextStatus status;
    status.size = 16;
    EXPECT_EQ(DetectZoomText(&status), 3u);
    EXPECT_EQ(DetectZoomText(nullptr), 3u);
}

// The version option is a hexadecimal number read byte by byte: 090B is major 9 and minor 11,
// giving 9 * 100 + 11 = 911. A third byte of 01 leaves it at 911, while 03 is appended as a
// further digit and gives 9113. Rows without a version option expect 900.
TEST_F(ZoomTextClient, DetectionReadsTheVersionFromTheRunningZoomText)
{
    const struct {
        const wchar_t* options;
        uint32_t version;
        uint32_t enabled;  // 77: left alone
    } cases[] = {
        {L"--version 09040000", 904, 1},
        {L"--version 090B0100", 911, 1},
        {L"--version 090B0300", 9113, 1},
        {L"--version 09040000 --not-magnifying", 904, 0},
        {L"--generation 8 --version 08000000", 800, 77},
        // Without its main window the state query finds no sufficient
        // ZoomText either.
        {L"--no-main-window", 900, 0},
        // A main window that never answers costs a bounded wait; the state
        // query then finds no sufficient ZoomText and reports it idle.
        {L"--never-answer", 900, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.options)));
        ASSERT_NO_FATAL_FAILURE(StartStandIn(c.options));
        ZoomTextStatus status;
        // Preset so that a state written as 0 or 1 can be told from a field that was not touched,
        // as the generation 8 row expects.
        status.enabled = 77;
        EXPECT_EQ(DetectZoomText(&status), 0u);
        EXPECT_EQ(status.version, c.version);
        EXPECT_EQ(status.enabled, c.enabled);
        standIn_->Kill();
    }
}

//--------------------------------------------------------------------------
// Commands and their data blocks

TEST_F(ZoomTextClient, RenderAnnouncementsAndReleaseReachZoomTextWithTheirBlocks)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(kRecentZoomText));
    EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 0u);
    EXPECT_EQ(EndZoomTextRender(kProcessId), 0u);
    EXPECT_EQ(ReleaseZoomTextSplit(kProcessId), 0u);

    const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
    EXPECT_TRUE(records.unreadable.empty());
    // The place of the result field differs between the commands: 1025 and 1026 carry it last,
    // after the process id, while 1024 carries it first and the process id last. It still reads
    // kUnset because the record holds the block as it arrived, before an answer.
    EXPECT_EQ(records.CommandsOf(1025), (std::vector<ZoomTextCommandRecord>{{1025, {kProcessId, kThreadId, kUnset}}}));
    EXPECT_EQ(records.CommandsOf(1026), (std::vector<ZoomTextCommandRecord>{{1026, {kProcessId, 0, kUnset}}}));
    EXPECT_EQ(records.CommandsOf(1024), (std::vector<ZoomTextCommandRecord>{{1024, {kUnset, 0, kProcessId}}}));
    // Before 9.12 the camera feature depends on Windows; from 9.12 on
    // ZoomText is asked, with its result field unset.
    ASSERT_FALSE(records.CommandsOf(1030).empty());
    // Only the first query is compared, because three calls were made above and the number of
    // queries they cause is not fixed here. The check for an empty list must come first, since
    // front() on an empty vector is undefined.
    EXPECT_EQ(records.CommandsOf(1030).front(), (ZoomTextCommandRecord{1030, {kUnset, 0}}));
    EXPECT_TRUE(records.otherExports.empty());
}

// ZoomText is running here, so the refusal is 21 and not the 16 given when nothing runs. Command
// 1025 must not arrive at all, while 1026 still does.
TEST_F(ZoomTextClient, BeginRenderIsSentOnlyWhileZoomTextMagnifies)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" --not-magnifying"));
    EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 21u);
    EXPECT_EQ(EndZoomTextRender(kProcessId), 0u);  // needs no magnifying
    const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
    EXPECT_TRUE(records.CommandsOf(1025).empty());
    EXPECT_FALSE(records.CommandsOf(1026).empty());
}

// A result field that ZoomText has written is returned as it is, even beside a failing return
// value: result 0 with return 204 stays 0. Only when the field still holds kUnset does the return
// value decide, and 204 then means 21 for command 1025 but 22 for command 1024.
TEST_F(ZoomTextClient, ZoomTextsResultWinsAndOnlyAnUnsetResultFieldTranslatesTheTransport)
{
    // What ZoomText does with the one command under test; the camera
    // feature query before it succeeds.
    const struct {
        const wchar_t* answer;
        uint32_t begin;
        uint32_t release;
    } cases[] = {
        {L"--result 9", 9, 9},
        {L"--result 0 --return 204", 0, 0},
        {L"--leave-result --return 204", 21, 22},
        {L"--leave-result --return 205", 20, 20},
        {L"--leave-result --return 203", 16, 16},
        {L"--leave-result", 22, 22},  // success claimed, but nothing processed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.answer)));
        // The option limits the prepared answer to the one command whose number is appended below.
        // Without it the camera feature query, 1030, would get the same answer and the command
        // under test would not be reached.
        const std::wstring options = std::wstring(kRecentZoomText) + L" " + c.answer + L" --answer-api ";
        ASSERT_NO_FATAL_FAILURE(StartStandIn(options + L"1025"));
        EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), c.begin);
        ASSERT_NO_FATAL_FAILURE(StartStandIn(options + L"1024"));
        EXPECT_EQ(ReleaseZoomTextSplit(kProcessId), c.release);
        standIn_->Kill();
    }
}

// Without --answer-api the prepared answer applies to the feature query too. The status tells
// which of the two failed: an untouched result with return 204 gives 22 for the query, whereas
// command 1025 itself would have given 21.
TEST_F(ZoomTextClient, AFailingCameraFeatureQueryStopsTheCommandBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" --leave-result --return 204"));
    EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 22u);  // the query's status
    ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" --no-camera-feature"));
    EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 2u);
    // StartStandIn clears the records, so this covers the second start, where the missing feature
    // is reported as 2.
    EXPECT_TRUE(ReadZoomTextStandInRecords().CommandsOf(1025).empty());
}

TEST_F(ZoomTextClient, TheGateRefusesMissingIdsBeforeSending)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(kRecentZoomText));
    EXPECT_EQ(BeginZoomTextRender(0, kThreadId), 4u);
    EXPECT_EQ(BeginZoomTextRender(kProcessId, 0), 5u);
    EXPECT_EQ(EndZoomTextRender(0), 4u);
    EXPECT_EQ(ReleaseZoomTextSplit(0), 4u);
    const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
    EXPECT_TRUE(records.CommandsOf(1024).empty());
    EXPECT_TRUE(records.CommandsOf(1025).empty());
    EXPECT_TRUE(records.CommandsOf(1026).empty());
}

TEST_F(ZoomTextClient, Before912TheCameraFeatureNeedsWindowsXp)
{
    OSVERSIONINFOA os = {};
    // GetVersionExA fails unless the size of the structure is filled in beforehand.
    os.dwOSVersionInfoSize = sizeof os;
    ASSERT_TRUE(::GetVersionExA(&os));
    if (os.dwMajorVersion == 5 && os.dwMinorVersion == 1)
        GTEST_SKIP() << "this system is Windows XP";
    // Both versions lie below 9.12: 090A is 9.10 and 090B is 9.11.
    for (const wchar_t* options : {L"--version 090A0000", L"--version 090B0100"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(options)));
        ASSERT_NO_FATAL_FAILURE(StartStandIn(options));
        EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 2u);
        ZoomTextSplitRequest request = Request(kSplitCameraLeft);
        EXPECT_EQ(SetZoomTextSplit(&request), 2u);
        const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
        EXPECT_TRUE(records.CommandsOf(1025).empty());
        EXPECT_TRUE(records.CommandsOf(1023).empty());
        // No feature query either: for these versions the client decides from the Windows version
        // by itself, without asking ZoomText.
        EXPECT_TRUE(records.CommandsOf(1030).empty());
        standIn_->Kill();
    }
}

//--------------------------------------------------------------------------
// Split requests

TEST_F(ZoomTextClient, ASplitRequestIsAnsweredWithZoomTextsCameraAreaAndGap)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" --area 0,0,500,700 --gap 14"));
    ZoomTextSplitRequest request = Request(kSplitCameraLeft);
    ASSERT_EQ(SetZoomTextSplit(&request), 0u);
    EXPECT_EQ(request.cameraArea, (Rect{0, 0, 500, 700}));
    // The gap in the answer replaces the 8 that the request started with; the size and position
    // checked next must come back unchanged.
    EXPECT_EQ(request.gap, 14);
    EXPECT_EQ(request.size, 40u);
    EXPECT_EQ(request.position, kSplitCameraLeft);
    const std::vector<ZoomTextCommandRecord> sent = ReadZoomTextStandInRecords().CommandsOf(1033);
    ASSERT_EQ(sent.size(), 1u);
    // The block is eleven 32-bit values: the unset result field, then the 40 bytes of the request.
    // These are its size 40, the process id, a 0, position 3 for the camera on the left, the four
    // zero edges of the empty area, the gap 8 and a last 0. The gap is 8 and not 14 because this
    // is the block as sent.
    EXPECT_EQ(sent[0].block, (std::vector<uint32_t>{kUnset, 40, kProcessId, 0, 3, 0, 0, 0, 0, 8, 0}));
}

TEST_F(ZoomTextClient, AFailedSplitRequestLeavesTheRequestAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" --result 9 --area 0,0,500,700"));
    ZoomTextSplitRequest request = Request(kSplitCameraTop);
    EXPECT_EQ(SetZoomTextSplit(&request), 9u);
    EXPECT_EQ(request.cameraArea, Rect{});
    EXPECT_EQ(request.gap, 8);
}

TEST_F(ZoomTextClient, ADockedRectangleOverTheWholeScreenIsSentAsTheWholeScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(kRecentZoomText));
    // The real screen size is used because the client compares the area with it; fixed numbers
    // would fit one resolution only.
    const Rect screen = Screen();
    const Rect leftHalf{0, 0, screen.right / 2, screen.bottom};
    const struct {
        const char* name;
        Rect area;
        uint32_t status;
        // Empty when the request is refused and nothing may be sent. Otherwise it is the position
        // in the block, which is 2 for the whole screen although the request says 1.
        std::optional<uint32_t> sentPosition;
    } cases[] = {
        {"whole screen", screen, 0, 2},
        {"left half", leftHalf, 0, 1},
        {"a corner", {0, 0, screen.right / 2, screen.bottom / 2}, 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvel::sim::ResetZoomTextStandInRecords();
        ZoomTextSplitRequest request = Request(1, c.area);
        EXPECT_EQ(SetZoomTextSplit(&request), c.status);
        const std::vector<ZoomTextCommandRecord> sent = ReadZoomTextStandInRecords().CommandsOf(1033);
        if (!c.sentPosition) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // Checked before element 4, the position, is read from the block.
        ASSERT_EQ(sent[0].block.size(), 11u);
        EXPECT_EQ(sent[0].block[4], *c.sentPosition);
    }
}

TEST_F(ZoomTextClient, SplitRequestsAreCheckedBeforeZoomTextIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(kRecentZoomText));
    ZoomTextSplitRequest wrongSize = Request(kSplitCameraLeft);
    // Four bytes short of the 40 that a valid request has.
    wrongSize.size = 36;
    ZoomTextSplitRequest noProcess = Request(kSplitCameraLeft);
    noProcess.processId = 0;
    ZoomTextSplitRequest refused = Request(7);
    EXPECT_EQ(SetZoomTextSplit(nullptr), 3u);
    EXPECT_EQ(SetZoomTextSplit(&wrongSize), 3u);
    EXPECT_EQ(SetZoomTextSplit(&noProcess), 4u);
    EXPECT_EQ(SetZoomTextSplit(&refused), 7u);
    // The whole list must be empty, not just the split commands: even the feature query may not go
    // out for a request that fails these checks.
    EXPECT_TRUE(ReadZoomTextStandInRecords().commands.empty());
}

//--------------------------------------------------------------------------
// Installation and library

TEST_F(ZoomTextClient, AProgramDirectoryWithATrailingBackslashStillFindsTheLibrary)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" --trailing-backslash"));
    char directory[MAX_PATH] = "";
    DWORD size = sizeof directory;
    ASSERT_EQ(::RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Ai Squared\\ZoomText Xtra\\9.1\\Settings\\Reader",
                             "Program Directory", RRF_RT_REG_SZ, nullptr, directory, &size),
              ERROR_SUCCESS);
    // Makes sure that the registry entry really ends in a backslash. Otherwise the test could pass
    // without having tried the case it is meant for.
    ASSERT_EQ(std::string(directory).back(), '\\');
    EXPECT_EQ(ReleaseZoomTextSplit(kProcessId), 0u);
    EXPECT_FALSE(ReadZoomTextStandInRecords().CommandsOf(1024).empty());
}

// Whether the library is absent or incomplete, the commands answer 20. Detection still succeeds
// with version 912, so the version does not depend on the library, but the state is reported as 0.
TEST_F(ZoomTextClient, AMissingOrIncompleteLibraryFailsEveryCommand)
{
    for (const wchar_t* options : {L"--no-library", L"--incomplete-library"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(options)));
        ASSERT_NO_FATAL_FAILURE(StartStandIn(std::wstring(kRecentZoomText) + L" " + options));
        int32_t value = 0;
        EXPECT_EQ(QueryZoomTextZuru(&value), 20u);
        EXPECT_EQ(ReleaseZoomTextSplit(kProcessId), 20u);
        ZoomTextSplitRequest request = Request(kSplitCameraLeft);
        EXPECT_EQ(SetZoomTextSplit(&request), 20u);
        ZoomTextStatus status;
        EXPECT_EQ(DetectZoomText(&status), 0u);
        EXPECT_EQ(status.version, 912u);
        EXPECT_EQ(status.enabled, 0u);
        // An incomplete library is not used at all.
        const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
        EXPECT_TRUE(records.commands.empty());
        EXPECT_TRUE(records.runningChecks.empty());
        standIn_->Kill();
    }
}

TEST_F(ZoomTextClient, WithZoomTextStoppedTheRegistryLeadsToItsInstallation)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(kRecentZoomText));
    // Stopping the process leaves its installation in the registry, which the first two rows below
    // depend on.
    ASSERT_NO_FATAL_FAILURE(StopStandIn());
    const std::string directory = [] {
        // The string is kept in a variable because begin and end must belong to the same object.
        // Copying it character by character is right for a directory name in plain ASCII.
        const std::wstring wide = DefaultZoomTextStandInDirectory();
        return std::string(wide.begin(), wide.end());
    }();

    const struct {
        const char* name;
        std::vector<orvel::sim::ZoomTextInstallation> extra;
        std::optional<uint32_t> lastRun;
        bool removeAll;
        uint32_t status;
        bool libraryLoaded;
    } cases[] = {
        // The stand-in's own installation, named by LastRun ("9.1").
        {"last run", {}, std::nullopt, false, 16, true},
        // LastRun names no installation: the keys are searched.
        {"last run missing", {}, 0x00090300, false, 16, true},
        // Only installations that are too old or unreadable.
        {"nothing acceptable",
         {{"9.1", "9.02", directory}, {"9.2", "nine", directory}, {"9.3", "9.20", "C:\\no\\such\\directory"}},
         0x00090100,
         false,
         18,
         false},
        {"no registry", {}, std::nullopt, true, 19, false},
    };
    // The registry is not restored between the rows, so their order matters. The third row
    // replaces the entry \"9.1\" that the first two rely on, and the last row removes everything.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& installation : c.extra) {
            ASSERT_TRUE(SUCCEEDED(orvel::sim::WriteZoomTextInstallation(installation)));
        }
        if (c.lastRun) {
            ASSERT_TRUE(SUCCEEDED(orvel::sim::WriteZoomTextLastRun(*c.lastRun)));
        }
        if (c.removeAll) {
            ASSERT_TRUE(SUCCEEDED(orvel::sim::RemoveZoomTextInstallations()));
        }
        // Cleared after the registry is prepared, so that the records below belong to this one
        // query.
        orvel::sim::ResetZoomTextStandInRecords();
        int32_t value = 0;
        EXPECT_EQ(QueryZoomTextZuru(&value), c.status);
        // The library found says ZoomText does not run.
        const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
        // Status 16 goes with exactly one running check, answered 0. For 18 and 19 no library was
        // found that could be asked, so no check may be recorded.
        EXPECT_EQ(records.runningChecks, c.libraryLoaded ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
        EXPECT_TRUE(records.commands.empty());
    }
}

}  // namespace
