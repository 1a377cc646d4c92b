#include "sim/zoomtext_stand_in_records.h"

#include "sim/record_tokens.h"

#include <ostream>
#include <sstream>

using orvel::sim::HexToken;
using orvel::sim::ReadHexToken;

namespace {

std::vector<std::string> Tokens(std::istream& in)
{
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

}  // namespace

// Returns copies in recorded order, and an empty list when the API was never called.
std::vector<ZoomTextCommandRecord> ZoomTextStandInRecords::CommandsOf(uint32_t api) const
{
    std::vector<ZoomTextCommandRecord> found;
    for (const ZoomTextCommandRecord& command : commands) {
        if (command.api == api)
            found.push_back(command);
    }
    return found;
}

// An empty block leaves just the letter and the API number.
std::string FormatZoomTextCommandRecord(const ZoomTextCommandRecord& record)
{
    std::string line = "C " + HexToken(record.api);
    for (uint32_t word : record.block)
        line += " " + HexToken(word);
    return line;
}

std::string FormatZoomTextRunningRecord(uint32_t answer)
{
    return "V " + HexToken(answer);
}

std::string FormatZoomTextReplyRecord(uint32_t reply)
{
    return "W " + HexToken(reply);
}

std::string FormatZoomTextExportRecord(const std::string& name)
{
    return "X " + name;
}

bool ParseZoomTextRecordLine(const std::string& line, ZoomTextStandInRecords& records)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    const std::vector<std::string> tokens = Tokens(in);
    std::vector<uint32_t> words;
    bool allHex = true;
    // Each token is tried as hex before the kind is looked at. After the first failure the rest
    // are stored as 0 unread, which does no harm: the kinds that use words require allHex.
    for (const std::string& token : tokens) {
        uint32_t word = 0;
        std::istringstream one(token);
        allHex = allHex && ReadHexToken(one, word);
        words.push_back(word);
    }
    bool read = false;
    if (kind == "C" && !words.empty() && allHex) {
        // The first word is the API number and the rest the block: three words give a block of
        // two, a single word an empty block.
        records.commands.push_back({words.front(), std::vector<uint32_t>(words.begin() + 1, words.end())});
        read = true;
    } else if ((kind == "V" || kind == "W") && words.size() == 1 && allHex) {
        (kind == "V" ? records.runningChecks : records.versionReplies).push_back(words.front());
        read = true;
    } else if (kind == "X" && tokens.size() == 1) {
        // The name is taken as text, hex or not, but must be a single token; a name with a space
        // in it would make the line unreadable.
        records.otherExports.push_back(tokens.front());
        read = true;
    }
    if (!read)
        records.unreadable.push_back(line);
    return read;
}

std::ostream& operator<<(std::ostream& out, const ZoomTextCommandRecord& record)
{
    return out << FormatZoomTextCommandRecord(record);
}
