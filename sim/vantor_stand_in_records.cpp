#include "sim/vantor_stand_in_records.h"

#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// A whole token of at most eight hex digits.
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

// A whole token of decimal digits that fits 32 bits.
bool ReadDecimal(std::istream& in, uint32_t& value)
{
    std::string token;
    if (!(in >> token) || token.empty() || token.size() > 10)
        return false;
    uint64_t result = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(result);
    return true;
}

bool AtEnd(std::istream& in)
{
    std::string rest;
    return !(in >> rest);
}

}  // namespace

std::string FormatMagnifierMessageRecord(const MagnifierMessageRecord& r)
{
    return "M " + std::to_string(r.message) + " " + Hex(r.wParam) + " " + Hex(r.lParam);
}

std::string FormatProgramNotificationRecord(const ProgramNotificationRecord& r)
{
    return "N " + Hex(r.window) + " " + Hex(r.message) + " " + std::to_string(r.lParam);
}

bool ParseVantorRecordLine(const std::string& line, VantorStandInRecords& records)
{
    std::istringstream in(line);
    std::string kind;
    bool read = false;
    if (in >> kind) {
        if (kind == "M") {
            MagnifierMessageRecord r;
            read = ReadDecimal(in, r.message) && ReadHex(in, r.wParam) && ReadHex(in, r.lParam) && AtEnd(in);
            if (read)
                records.messages.push_back(r);
        } else if (kind == "N") {
            ProgramNotificationRecord r;
            read = ReadHex(in, r.window) && ReadHex(in, r.message) && ReadDecimal(in, r.lParam) && AtEnd(in);
            if (read)
                records.notifications.push_back(r);
        }
    }
    if (!read)
        records.unreadable.push_back(line);
    return read;
}

std::ostream& operator<<(std::ostream& out, const MagnifierMessageRecord& record)
{
    return out << FormatMagnifierMessageRecord(record);
}

std::ostream& operator<<(std::ostream& out, const ProgramNotificationRecord& record)
{
    return out << FormatProgramNotificationRecord(record);
}
