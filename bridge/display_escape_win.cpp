/*
 * Hands the request block to the display driver through ExtEscape and drops both the call's result
 * and the driver's answer.
 */
#include "bridge/display_escape_win.h"

#include <cstdint>

namespace bridge {

void SendDisplayEscape(HDC displayDc, const EscapeInput& input)
{
    if (!displayDc)
        return;
    uint32_t output = 0;
    ::ExtEscape(displayDc, static_cast<int>(kZuruEscape), sizeof input, reinterpret_cast<LPCSTR>(&input), sizeof output,
                reinterpret_cast<LPSTR>(&output));
}

}  // namespace bridge
