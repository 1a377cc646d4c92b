// The display escape to the magnifier's display driver
// (bridge/display_escape.h).
#pragma once

#include <windows.h>

#include "bridge/display_escape.h"

namespace bridge {

// Sends the escape on `displayDc`; nothing without a DC. A display driver
// that does not know the escape refuses it, which is not an error here.
void SendDisplayEscape(HDC displayDc, const EscapeInput& input);

}  // namespace bridge
