#include "sim/vantor_stand_in_records.h"

#include "sim/record_tokens.h"

#include <ostream>
#include <sstream>

using orvel::sim::AtLineEnd;
using orvel::sim::HexToken;
using orvel::sim::ReadDecimalToken;
using orvel::sim::ReadHexToken;

std::string FormatMagnifierMessageRecord(const MagnifierMessageRecord& r)
{
    return "M " + std::to_string(r.message) + " " + HexToken(r.wParam) + " " + HexToken(r.lParam);
}

std::string FormatProgramNotificationRecord(const ProgramNotificationRecord& r)
{
    return "N " + HexToken(r.window) + " " + HexToken(r.message) + " " + std::to_string(r.lParam);
}

bool ParseVantorRecordLine(const std::string& line, VantorStandInRecords& records)
{
    std::istringstream in(line);
    std::string kind;
    bool read = false;
    if (in >> kind) {
        if (kind == "M") {
            MagnifierMessageRecord r;
            // Reading stops at the first bad token, and AtLineEnd refuses anything left over, so a
            // half-read record is never stored.
            read = ReadDecimalToken(in, r.message) && ReadHexToken(in, r.wParam) && ReadHexToken(in, r.lParam) &&
                   AtLineEnd(in);
            if (read)
                records.messages.push_back(r);
        } else if (kind == "N") {
            ProgramNotificationRecord r;
            read = ReadHexToken(in, r.window) && ReadHexToken(in, r.message) && ReadDecimalToken(in, r.lParam) &&
                   AtLineEnd(in);
            if (read)
                records.notifications.push_back(r);
        }
    }
    // Empty lines and unknown kinds end up here too, and the whole line is kept.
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
