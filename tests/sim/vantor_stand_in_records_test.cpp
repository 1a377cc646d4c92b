// The record lines of the Vantor magnifier stand-in: what is written reads
// back the same, and a damaged line is kept apart instead of misread.
#include "sim/vantor_stand_in_records.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(VantorStandInRecords, LinesReadBackAsWritten)
{
    const MagnifierMessageRecord messages[] = {
        {1050, 0, 0}, {1051, 0, 8}, {1052, 0x01800000, 0x03000400}, {1052, 0xFFECFFF6, 0xFFFFFFFF}, {1053, 0, 0}};
    const ProgramNotificationRecord notifications[] = {{0x00010056, 0xC0DE, 1}, {0xABCDEF12, 0xFFFF, 0}};

    VantorStandInRecords records;
    for (const MagnifierMessageRecord& message : messages)
        EXPECT_TRUE(ParseVantorRecordLine(FormatMagnifierMessageRecord(message), records));
    for (const ProgramNotificationRecord& notification : notifications)
        EXPECT_TRUE(ParseVantorRecordLine(FormatProgramNotificationRecord(notification), records));

    EXPECT_EQ(std::vector<MagnifierMessageRecord>(std::begin(messages), std::end(messages)), records.messages);
    EXPECT_EQ(std::vector<ProgramNotificationRecord>(std::begin(notifications), std::end(notifications)),
              records.notifications);
    EXPECT_TRUE(records.unreadable.empty());
}

TEST(VantorStandInRecords, LinesAsTheyAreWritten)
{
    EXPECT_EQ("M 1052 01800000 03000400", FormatMagnifierMessageRecord({1052, 0x01800000, 0x03000400}));
    EXPECT_EQ("N 00010056 0000C0DE 1", FormatProgramNotificationRecord({0x00010056, 0xC0DE, 1}));
}

TEST(VantorStandInRecords, DamagedLinesAreKeptApart)
{
    const char* const lines[] = {
        "",
        "X 1 2 3",
        "M 1052 01800000",              // a word missing
        "M 1052 01800000 03000400 77",  // one too many
        "M 0x41C 0 0",                  // the number is decimal
        "M 1052 123456789 0",           // more than eight hex digits
        "M 99999999999 0 0",            // beyond 32 bits
        "N 00010056 0000C0DE one",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        VantorStandInRecords records;
        EXPECT_FALSE(ParseVantorRecordLine(line, records));
        EXPECT_TRUE(records.messages.empty());
        EXPECT_TRUE(records.notifications.empty());
        EXPECT_EQ(std::vector<std::string>{line}, records.unreadable);
    }
}

}  // namespace
