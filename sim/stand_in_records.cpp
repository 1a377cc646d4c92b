/*
 * Turns recorded device calls into single text lines and turns such lines back into typed records,
 * so a log can travel between processes as plain strings. Each formatter puts a one-letter kind
 * first and space-separated fields after it; ParseRecordLine picks a branch by that letter and
 * appends to the matching vector of StandInRecords. The two sides must agree on field order and
 * number base, so a change to a formatter needs the same change in its parsing branch. The queries
 * scan propertyCalls, which holds the calls in the order their lines were parsed.
 */
#include "sim/stand_in_records.h"

#include "sim/record_tokens.h"

#include <ostream>
#include <sstream>

using orvel::sim::HexToken;
using orvel::sim::ReadEitherToken;
using orvel::sim::ReadHexToken;

namespace {

constexpr uint32_t kDataProperty = 0x1008;

}  // namespace

//--------------------------------------------------------------------------
// Queries

std::optional<uint32_t> StandInRecords::LastValueSet(uint32_t propertyId) const
{
    // Walks from the newest call back, so the first match is the latest one. Gets and failed sets
    // are passed over: after a set of 5 that succeeded and a set of 7 that failed, the result is
    // 5.
    for (auto it = propertyCalls.rbegin(); it != propertyCalls.rend(); ++it) {
        if (it->propertyId == propertyId && it->set && BridgeSucceeded(it->status))
            return it->value;
    }
    return std::nullopt;
}

std::vector<PropertyCall> StandInRecords::CallsOf(uint32_t propertyId) const
{
    std::vector<PropertyCall> calls;
    for (const PropertyCall& call : propertyCalls) {
        if (call.propertyId == propertyId)
            calls.push_back(call);
    }
    return calls;
}

//--------------------------------------------------------------------------
// Formatting

std::string FormatPropertyRecord(const PropertyCall& call)
{
    // The status goes out as its unsigned bit pattern and the parser casts it back, so a negative
    // status survives the round trip: -1 travels as the 32-bit value 0xFFFFFFFF.
    return "P " + std::string(call.set ? "set " : "get ") + HexToken(call.propertyId) + " " + HexToken(call.value) +
           " " + HexToken(static_cast<uint32_t>(call.status));
}

std::string FormatTransferRecord(const TransferRecord& transfer, int32_t status)
{
    std::string line = "T " + std::string(transfer.write ? "write " : "read ") + HexToken(transfer.addressWord) + " " +
                       HexToken(static_cast<uint32_t>(status));
    // A write that was not acknowledged still shows what was sent.
    if (transfer.acknowledged || transfer.write) {
        for (uint8_t byte : transfer.bytes) {
            // A space, two hex digits and the terminating null fill the four characters exactly:
            // 0x0A becomes " 0A".
            char text[4];
            std::snprintf(text, sizeof text, " %02X", byte);
            line += text;
        }
    }
    return line;
}

std::string FormatProcAmpRecord(const ProcAmpSetRecord& r)
{
    return "A " + std::to_string(r.property) + " " + std::to_string(r.value) + " " + std::to_string(r.flags) + " " +
           HexToken(static_cast<uint32_t>(r.status));
}

std::string FormatFormatRecord(const FormatRecord& r)
{
    // An empty fourcc is written as a dash because the parser splits at whitespace. With nothing
    // in its place the width would be read as the fourcc and the later fields would shift by one.
    return "F " + (r.fourcc.empty() ? std::string("-") : r.fourcc) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + " " + std::to_string(r.frameInterval) + " " +
           HexToken(static_cast<uint32_t>(r.status));
}

std::string FormatRouteRecord(const CrossbarRouteRecord& r)
{
    return "R " + std::to_string(r.output) + " " + std::to_string(r.input) + " " +
           HexToken(static_cast<uint32_t>(r.status));
}

std::string FormatHdCallRecord(const HdPrivateCallRecord& r)
{
    return "H " + HexToken(r.a) + " " + HexToken(r.b) + " " + HexToken(r.c);
}

std::string FormatUnexpectedRecord(const std::string& text)
{
    return "U " + text;
}

std::ostream& operator<<(std::ostream& out, const ProcAmpSetRecord& r)
{
    return out << FormatProcAmpRecord(r);
}
std::ostream& operator<<(std::ostream& out, const FormatRecord& r)
{
    return out << FormatFormatRecord(r);
}
std::ostream& operator<<(std::ostream& out, const CrossbarRouteRecord& r)
{
    return out << FormatRouteRecord(r);
}
std::ostream& operator<<(std::ostream& out, const HdPrivateCallRecord& r)
{
    return out << FormatHdCallRecord(r);
}

//--------------------------------------------------------------------------
// Parsing

bool ParseRecordLine(const std::string& line, StandInRecords& records)
{
    // Each branch fills a local record and appends it only once its required fields have been
    // read, so a false result leaves `records` unchanged. A blank line and an unknown kind also
    // give false.
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind))
        return false;

    if (kind == "P") {
        PropertyCall call;
        uint32_t status = 0;
        if (!ReadEitherToken(in, "set", "get", call.set) || !ReadHexToken(in, call.propertyId) ||
            !ReadHexToken(in, call.value) || !ReadHexToken(in, status))
            return false;
        call.status = static_cast<BridgeStatus>(status);
        records.propertyCalls.push_back(call);
        return true;
    }
    if (kind == "T") {
        TransferRecord transfer;
        uint32_t status = 0;
        if (!ReadEitherToken(in, "write", "read", transfer.write) || !ReadHexToken(in, transfer.addressWord) ||
            !ReadHexToken(in, status))
            return false;
        uint32_t byte = 0;
        // The line carries no byte count: the list runs until a token does not read as hex,
        // normally at the end of the line. No bytes at all is valid, as for a failed read.
        while (ReadHexToken(in, byte))
            transfer.bytes.push_back(static_cast<uint8_t>(byte));
        transfer.acknowledged = BridgeSucceeded(static_cast<BridgeStatus>(status));
        records.transfers.push_back(transfer);
        // The same line also enters propertyCalls, which keeps the transfer's place among the
        // other bridge calls: lines P, T, P give three property calls and one transfer.
        records.propertyCalls.push_back({kDataProperty, transfer.write, 0, static_cast<BridgeStatus>(status)});
        return true;
    }
    if (kind == "A") {
        ProcAmpSetRecord r;
        uint32_t status = 0;
        if (!(in >> r.property >> r.value >> r.flags) || !ReadHexToken(in, status))
            return false;
        r.status = static_cast<int32_t>(status);
        records.procAmpSets.push_back(r);
        return true;
    }
    if (kind == "F") {
        FormatRecord r;
        uint32_t status = 0;
        if (!(in >> r.fourcc >> r.width >> r.height >> r.frameInterval) || !ReadHexToken(in, status))
            return false;
        // Undoes the placeholder of FormatFormatRecord, so the parsed record compares equal to the
        // one that was written.
        if (r.fourcc == "-")
            r.fourcc.clear();
        r.status = static_cast<int32_t>(status);
        records.formats.push_back(r);
        return true;
    }
    if (kind == "R") {
        CrossbarRouteRecord r;
        uint32_t status = 0;
        if (!(in >> r.output >> r.input) || !ReadHexToken(in, status))
            return false;
        r.status = static_cast<int32_t>(status);
        records.routes.push_back(r);
        return true;
    }
    if (kind == "H") {
        HdPrivateCallRecord r;
        if (!ReadHexToken(in, r.a) || !ReadHexToken(in, r.b) || !ReadHexToken(in, r.c))
            return false;
        records.hdCalls.push_back(r);
        return true;
    }
    if (kind == "U") {
        // The text is cut from the line itself and not from the stream, so spaces inside it
        // survive: "U a  b" gives "a  b". A bare "U" gives an empty text.
        records.unexpected.push_back(line.size() > 2 ? line.substr(2) : std::string());
        return true;
    }
    return false;
}
