// What the ZoomText stand-in (sim/zoomtext_stand_in_win.h) and its command
// library (zxcmdset.dll, sim/zxcmdset_stand_in_win.cpp) record, one text
// line per event, so that a test in another process sees which commands
// and data blocks reached ZoomText. This header is the portable part: the
// record types and the line format.
//
// Line format (numbers in hex):
//   C <api> [<word>...]   ZxCommandApi: the API number and the data block
//                         as the library received it, as 32-bit words
//                         (none for the state query, which gets no block)
//   V <answer>            ZoomTextVersionRunning and its answer
//   W <reply>             the main window's answer to "WM_GETVER_ZXP"
//   X <export>            any other entry point of the library
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct ZoomTextCommandRecord {
    uint32_t api = 0;
    std::vector<uint32_t> block;
    bool operator==(const ZoomTextCommandRecord&) const = default;
};

struct ZoomTextStandInRecords {
    std::vector<ZoomTextCommandRecord> commands;
    std::vector<uint32_t> runningChecks;
    std::vector<uint32_t> versionReplies;
    std::vector<std::string> otherExports;
    // Lines that could not be read.
    std::vector<std::string> unreadable;

    // The commands with this API number, in order.
    std::vector<ZoomTextCommandRecord> CommandsOf(uint32_t api) const;
};

std::string FormatZoomTextCommandRecord(const ZoomTextCommandRecord& record);
std::string FormatZoomTextRunningRecord(uint32_t answer);
std::string FormatZoomTextReplyRecord(uint32_t reply);
std::string FormatZoomTextExportRecord(const std::string& name);

// Adds the record of one line; false (and the line in `unreadable`) for a
// line it cannot read.
bool ParseZoomTextRecordLine(const std::string& line, ZoomTextStandInRecords& records);

std::ostream& operator<<(std::ostream& out, const ZoomTextCommandRecord& record);
