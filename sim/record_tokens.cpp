/*
 * Writes and reads the single tokens that make up a record line. A line is parsed by calling the
 * readers in the order of its fields and ending with AtLineEnd. A reader sets its result after the
 * whole token has passed, so a refused token leaves the caller's value as it was, though the
 * stream has moved past it.
 */
#include "sim/record_tokens.h"

#include <cstdio>

namespace orvel::sim {

std::string HexToken(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

bool ReadHexToken(std::istream& in, uint32_t& value)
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
        // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        // The limit of eight digits keeps this within 32 bits.
        result = result << 4 | static_cast<uint32_t>(digit);
    }
    value = result;
    return true;
}

bool ReadDecimalToken(std::istream& in, uint32_t& value)
{
    std::string token;
    // UINT32_MAX, 4294967295, has ten digits. Leading zeros count towards the limit.
    if (!(in >> token) || token.empty() || token.size() > 10)
        return false;
    uint64_t result = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits reach at most 9999999999, which the 64-bit sum holds, so one check after the loop
    // is enough.
    if (result > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(result);
    return true;
}

bool ReadEitherToken(std::istream& in, const char* yes, const char* no, bool& value)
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

bool AtLineEnd(std::istream& in)
{
    std::string rest;
    // Takes a token from the stream if one is left, so this belongs after the last field.
    return !(in >> rest);
}

}  // namespace orvel::sim
