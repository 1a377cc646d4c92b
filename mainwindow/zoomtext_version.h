// How the About box writes the screen magnifier's version number.
#pragma once

#include <string>

// The magnifier reports its version as one number: below 904 the hundreds
// are the major version (800 is "v8"); from 904 to 999 the last two digits
// are the minor version (904 is "v9.04"); from 1000 on the number carries a
// third part in its last digit (9113 is "v9.11.03"). 0 means no version is
// known and gives an empty text, so that the box keeps its "No info".
std::wstring FormatZoomTextVersion(unsigned version);
