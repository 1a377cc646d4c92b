// What the Vantor magnifier stand-in (vantor-stand-in.exe,
// sim/vantor_stand_in_win.h) records, one text line per event, so that a
// test in another process can see what the magnifier was asked and what
// it told the program. This header is the portable part: the record types
// and the line format.
//
// Line format:
//   M <number> <wParam> <lParam>      a message that reached the control
//                                     window (1050) or the control thread
//                                     (1051 and up): decimal number, the
//                                     two words in hex
//   N <window> <message> <lParam>     a notification posted to the
//                                     program: window and message in hex,
//                                     decimal lParam
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct MagnifierMessageRecord {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    bool operator==(const MagnifierMessageRecord&) const = default;
};

struct ProgramNotificationRecord {
    uint32_t window = 0;
    uint32_t message = 0;
    uint32_t lParam = 0;
    bool operator==(const ProgramNotificationRecord&) const = default;
};

// Everything one stand-in recorded since its records were last reset, in
// the order it happened.
struct VantorStandInRecords {
    std::vector<MagnifierMessageRecord> messages;
    std::vector<ProgramNotificationRecord> notifications;
    // Lines that could not be read.
    std::vector<std::string> unreadable;
};

std::string FormatMagnifierMessageRecord(const MagnifierMessageRecord& record);
std::string FormatProgramNotificationRecord(const ProgramNotificationRecord& record);

// Adds the record of one line to `records`; false (and the line in
// `unreadable`) for a line it cannot read.
bool ParseVantorRecordLine(const std::string& line, VantorStandInRecords& records);

// Test failure messages: the record as its line.
std::ostream& operator<<(std::ostream& out, const MagnifierMessageRecord& record);
std::ostream& operator<<(std::ostream& out, const ProgramNotificationRecord& record);
