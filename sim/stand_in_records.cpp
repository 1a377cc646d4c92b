#include "sim/stand_in_records.h"

#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

constexpr uint32_t kDataProperty = 0x1008;

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

bool ReadHex(std::istream& in, uint32_t& value)
{
    std::string token;
    if (!(in >> token) || token.empty() || token.size() > 8)
        return false;
    uint32_t result = 0;
    for (char c : token) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        result = result << 4 | static_cast<uint32_t>(digit);
    }
    value = result;
    return true;
}

bool ReadDirection(std::istream& in, const char* yes, const char* no, bool& value)
{
    std::string token;
    if (!(in >> token))
        return false;
    if (token == yes)
        value = true;
    else if (token == no)
        value = false;
    else
        return false;
    return true;
}

}  // namespace

//--------------------------------------------------------------------------
// Queries

std::optional<uint32_t> StandInRecords::LastValueSet(uint32_t propertyId) const
{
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
    return "P " + std::string(call.set ? "set " : "get ") + Hex(call.propertyId) + " " + Hex(call.value) + " " +
           Hex(static_cast<uint32_t>(call.status));
}

std::string FormatTransferRecord(const TransferRecord& transfer, int32_t status)
{
    std::string line = "T " + std::string(transfer.write ? "write " : "read ") + Hex(transfer.addressWord) + " " +
                       Hex(static_cast<uint32_t>(status));
    // A write that was not acknowledged still shows what was sent.
    if (transfer.acknowledged || transfer.write) {
        for (uint8_t byte : transfer.bytes) {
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
           Hex(static_cast<uint32_t>(r.status));
}

std::string FormatFormatRecord(const FormatRecord& r)
{
    return "F " + (r.fourcc.empty() ? std::string("-") : r.fourcc) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + " " + std::to_string(r.frameInterval) + " " +
           Hex(static_cast<uint32_t>(r.status));
}

std::string FormatRouteRecord(const CrossbarRouteRecord& r)
{
    return "R " + std::to_string(r.output) + " " + std::to_string(r.input) + " " + Hex(static_cast<uint32_t>(r.status));
}

std::string FormatHdCallRecord(const HdPrivateCallRecord& r)
{
    return "H " + Hex(r.a) + " " + Hex(r.b) + " " + Hex(r.c);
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
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind))
        return false;

    if (kind == "P") {
        PropertyCall call;
        uint32_t status = 0;
        if (!ReadDirection(in, "set", "get", call.set) || !ReadHex(in, call.propertyId) || !ReadHex(in, call.value) ||
            !ReadHex(in, status))
            return false;
        call.status = static_cast<BridgeStatus>(status);
        records.propertyCalls.push_back(call);
        return true;
    }
    if (kind == "T") {
        TransferRecord transfer;
        uint32_t status = 0;
        if (!ReadDirection(in, "write", "read", transfer.write) || !ReadHex(in, transfer.addressWord) ||
            !ReadHex(in, status))
            return false;
        uint32_t byte = 0;
        while (ReadHex(in, byte))
            transfer.bytes.push_back(static_cast<uint8_t>(byte));
        transfer.acknowledged = BridgeSucceeded(static_cast<BridgeStatus>(status));
        records.transfers.push_back(transfer);
        records.propertyCalls.push_back({kDataProperty, transfer.write, 0, static_cast<BridgeStatus>(status)});
        return true;
    }
    if (kind == "A") {
        ProcAmpSetRecord r;
        uint32_t status = 0;
        if (!(in >> r.property >> r.value >> r.flags) || !ReadHex(in, status))
            return false;
        r.status = static_cast<int32_t>(status);
        records.procAmpSets.push_back(r);
        return true;
    }
    if (kind == "F") {
        FormatRecord r;
        uint32_t status = 0;
        if (!(in >> r.fourcc >> r.width >> r.height >> r.frameInterval) || !ReadHex(in, status))
            return false;
        if (r.fourcc == "-")
            r.fourcc.clear();
        r.status = static_cast<int32_t>(status);
        records.formats.push_back(r);
        return true;
    }
    if (kind == "R") {
        CrossbarRouteRecord r;
        uint32_t status = 0;
        if (!(in >> r.output >> r.input) || !ReadHex(in, status))
            return false;
        r.status = static_cast<int32_t>(status);
        records.routes.push_back(r);
        return true;
    }
    if (kind == "H") {
        HdPrivateCallRecord r;
        if (!ReadHex(in, r.a) || !ReadHex(in, r.b) || !ReadHex(in, r.c))
            return false;
        records.hdCalls.push_back(r);
        return true;
    }
    if (kind == "U") {
        records.unexpected.push_back(line.size() > 2 ? line.substr(2) : std::string());
        return true;
    }
    return false;
}
