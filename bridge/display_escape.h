// The private display escape through which the magnifier's display driver
// learns that the program draws on the screen itself: the escape number
// and its 12-byte input block (code, argument, 0). The driver answers in a
// 32-bit word that nobody reads.
#pragma once

#include <cstdint>

namespace bridge {

constexpr uint32_t kZuruEscape = 0x842A95FB;

// The program starts drawing on the screen; the argument is the id of the
// thread that draws.
constexpr uint32_t kStartRenderCode = 34;
// The program stops drawing on the screen; no argument.
constexpr uint32_t kStopRenderCode = 35;

struct EscapeInput {
    uint32_t code = 0;
    uint32_t argument = 0;
    uint32_t reserved = 0;
    bool operator==(const EscapeInput&) const = default;
};
static_assert(sizeof(EscapeInput) == 12);

constexpr EscapeInput StartRenderInput(uint32_t threadId)
{
    return {kStartRenderCode, threadId, 0};
}

constexpr EscapeInput StopRenderInput()
{
    return {kStopRenderCode, 0, 0};
}

}  // namespace bridge
