// The tokens of the stand-ins' record lines: hexadecimal words, decimal
// numbers and two-way words, each read as a whole token.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace orvel::sim {

// Eight upper-case hex digits.
std::string HexToken(uint32_t value);

// A whole token of at most eight hex digits.
bool ReadHexToken(std::istream& in, uint32_t& value);

// A whole token of decimal digits that fits 32 bits.
bool ReadDecimalToken(std::istream& in, uint32_t& value);

// A token that is `yes` (true) or `no` (false).
bool ReadEitherToken(std::istream& in, const char* yes, const char* no, bool& value);

// True when nothing but white space is left.
bool AtLineEnd(std::istream& in);

}  // namespace orvel::sim
