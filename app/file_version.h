// The program's file version packed into 32 bits: the four parts (major,
// minor, build, revision), each cut to its low 8 bits, from the most
// significant byte down. 2.5.9.0 packs to 0x02050900.
#pragma once

#include <cstdint>

constexpr uint32_t PackFileVersion(uint32_t major, uint32_t minor, uint32_t build, uint32_t revision)
{
    return ((major & 0xFFu) << 24) | ((minor & 0xFFu) << 16) | ((build & 0xFFu) << 8) | (revision & 0xFFu);
}
