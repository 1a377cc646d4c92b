// What the stand-in devices record of the calls made on them.
//
// The program under test runs in a process of its own, so each instance
// writes its records where a test in another process can read them: one
// text line per call, in call order (the Windows side keeps the lines in
// the registry, sim/stand_in_registry_win.h). This header is the portable
// part: the record types and the line format.
//
// Line format (numbers in hex unless said otherwise):
//   P set|get <property> <value> <status>     an IBridgeControl call other
//                                             than the data property 0x1008
//   T read|write <address word> <status> [bytes...]
//                                             a 0x1008 call: the bytes sent,
//                                             or received (none when the
//                                             transfer was not acknowledged)
//   A <property> <value> <flags> <status>     IAMVideoProcAmp::Set (decimal
//                                             property and value)
//   F <fourcc> <width> <height> <interval> <status>
//                                             IAMStreamConfig::SetFormat
//                                             (decimal sizes and 100-ns
//                                             frame interval)
//   R <output> <input> <status>               IAMCrossbar::Route (decimal)
//   H <a> <b> <c>                             the HD filter's private method
//   U <text>                                  a call no program should make
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "sim/bridge_model.h"

struct ProcAmpSetRecord {
    int32_t property = 0;
    int32_t value = 0;
    int32_t flags = 0;
    int32_t status = 0;
    bool operator==(const ProcAmpSetRecord&) const = default;
};

struct FormatRecord {
    std::string fourcc;  // "YUY2", "UYVY"
    int32_t width = 0;
    int32_t height = 0;
    int64_t frameInterval = 0;  // 100-ns units
    int32_t status = 0;
    bool operator==(const FormatRecord&) const = default;
};

struct CrossbarRouteRecord {
    int32_t output = 0;
    int32_t input = 0;
    int32_t status = 0;
    bool operator==(const CrossbarRouteRecord&) const = default;
};

struct HdPrivateCallRecord {
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    bool operator==(const HdPrivateCallRecord&) const = default;
};

// Everything one instance recorded since its records were last reset.
struct StandInRecords {
    // Every IBridgeControl call, 0x1008 included (its value is 0; its bytes
    // are in `transfers`).
    std::vector<PropertyCall> propertyCalls;
    // Every 0x1008 call: the I2C trace.
    std::vector<TransferRecord> transfers;
    std::vector<ProcAmpSetRecord> procAmpSets;
    std::vector<FormatRecord> formats;
    std::vector<CrossbarRouteRecord> routes;
    std::vector<HdPrivateCallRecord> hdCalls;
    std::vector<std::string> unexpected;

    // The last value successfully set for a bridge property, if any.
    std::optional<uint32_t> LastValueSet(uint32_t propertyId) const;
    // Property calls (0x1008 excluded) with this id, in order.
    std::vector<PropertyCall> CallsOf(uint32_t propertyId) const;
};

// Formatting of one record line.
std::string FormatPropertyRecord(const PropertyCall& call);
std::string FormatTransferRecord(const TransferRecord& transfer, int32_t status);
std::string FormatProcAmpRecord(const ProcAmpSetRecord& record);
std::string FormatFormatRecord(const FormatRecord& record);
std::string FormatRouteRecord(const CrossbarRouteRecord& record);
std::string FormatHdCallRecord(const HdPrivateCallRecord& record);
std::string FormatUnexpectedRecord(const std::string& text);

// Test failure messages: the record as its line.
std::ostream& operator<<(std::ostream& out, const ProcAmpSetRecord& record);
std::ostream& operator<<(std::ostream& out, const FormatRecord& record);
std::ostream& operator<<(std::ostream& out, const CrossbarRouteRecord& record);
std::ostream& operator<<(std::ostream& out, const HdPrivateCallRecord& record);

// Adds the record of one line to `records`; false for a line it cannot read.
bool ParseRecordLine(const std::string& line, StandInRecords& records);
