// The ZoomText client on Windows XP, where ZoomText before 9.12 has its
// camera feature: the older 36-byte split request and the render
// announcements without the camera feature query. Wine reports Windows XP
// to this test program (its application defaults, set up by ctest).
#include "magnifier/zoomtext_client_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/magnifier/zoomtext_client_fixture_win.h"

namespace {

using magnifier_test::kProcessId;
using magnifier_test::kThreadId;
using magnifier_test::kUnset;
using orvel::sim::ReadZoomTextStandInRecords;

class ZoomTextClientOnXp : public magnifier_test::ZoomTextClientTest {
protected:
    void SetUp() override
    {
        ZoomTextClientTest::SetUp();
        OSVERSIONINFOA os = {};
        os.dwOSVersionInfoSize = sizeof os;
        ASSERT_TRUE(::GetVersionExA(&os));
        // Ends the test here when the reported version is another one; otherwise the failures
        // below would look like errors of the client.
        ASSERT_TRUE(os.dwPlatformId == VER_PLATFORM_WIN32_NT && os.dwMajorVersion == 5 && os.dwMinorVersion == 1)
            << "the system does not say it is Windows XP but " << os.dwMajorVersion << "." << os.dwMinorVersion;
    }
};

TEST_F(ZoomTextClientOnXp, ZoomText911GetsTheOlderRequestAndItsAnswerComesBack)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(L"--version 090B0100 --area 0,0,500,700 --gap 14"));
    ZoomTextSplitRequest request = Request(kSplitCameraLeft);
    // The older request has no such field, so this mark shows that copying the answer back leaves
    // it alone.
    request.reserved = 0x1111;
    ASSERT_EQ(SetZoomTextSplit(&request), 0u);
    EXPECT_EQ(request.size, 40u);
    EXPECT_EQ(request.reserved, 0x1111u);
    EXPECT_EQ(request.cameraArea, (Rect{0, 0, 500, 700}));
    EXPECT_EQ(request.gap, 14);

    const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
    EXPECT_TRUE(records.CommandsOf(1033).empty());
    EXPECT_TRUE(records.CommandsOf(1030).empty());  // XP alone decides
    ASSERT_EQ(records.CommandsOf(1023).size(), 1u);
    // In order: result, size, process, position, four edges, gap and the second reserved field.
    // The edges and the gap of 8 are still the caller's; the 500 by 700 area and 14 came with the
    // answer.
    EXPECT_EQ(records.CommandsOf(1023).front().block,
              (std::vector<uint32_t>{kUnset, 36, kProcessId, 3, 0, 0, 0, 0, 8, 0}));
}

TEST_F(ZoomTextClientOnXp, TheOlderRequestSendsADockedWholeScreenAsTheWholeScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(L"--version 09040000"));
    ZoomTextSplitRequest request = Request(1, Screen());
    ASSERT_EQ(SetZoomTextSplit(&request), 0u);
    const std::vector<ZoomTextCommandRecord> sent = ReadZoomTextStandInRecords().CommandsOf(1023);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].block.size(), 10u);
    // Index 3 is the position, after result, size and process: 1 went in, 2 was sent.
    EXPECT_EQ(sent[0].block[3], 2u);
}

TEST_F(ZoomTextClientOnXp, AFailedOlderRequestLeavesTheRequestAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(L"--version 090B0100 --result 9 --area 0,0,500,700"));
    ZoomTextSplitRequest request = Request(kSplitCameraBottom);
    EXPECT_EQ(SetZoomTextSplit(&request), 9u);
    EXPECT_EQ(request.cameraArea, Rect{});
    EXPECT_EQ(request.gap, 8);
}

TEST_F(ZoomTextClientOnXp, ZoomText910AnnouncesRenderingWithoutAskingForTheFeature)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn(L"--version 090A0000"));
    EXPECT_EQ(BeginZoomTextRender(kProcessId, kThreadId), 0u);
    const ZoomTextStandInRecords records = ReadZoomTextStandInRecords();
    EXPECT_EQ(records.CommandsOf(1025), (std::vector<ZoomTextCommandRecord>{{1025, {kProcessId, kThreadId, kUnset}}}));
    EXPECT_TRUE(records.CommandsOf(1030).empty());
}

}  // namespace
