// The major version of Windows the program runs on (5 for XP, 6 for Vista
// and 7, and so on), as the system reports it to a program without a
// compatibility section for newer versions in its manifest.
#pragma once

#include <cstdint>

uint32_t WindowsMajorVersion();
