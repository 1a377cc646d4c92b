// What the bridge asks of the magnifier's control window and control
// thread: the message numbers, the camera rectangle packed into the two
// words of a message, and whether the viewport options have to go again.
#pragma once

#include <cstdint>
#include <optional>

namespace bridge {

// Sent to the control window; the answer is the id of the thread that
// handles the camera, 0 when none does.
constexpr uint32_t kAskCameraThread = 1050;
// Posted to that thread. Options: wParam the option, lParam the gap.
constexpr uint32_t kViewportOptions = 1051;
// The camera rectangle in screen pixels: wParam left and top, lParam right
// and bottom, each pair packed by PackCoordinatePair.
constexpr uint32_t kCameraRectangle = 1052;
// No camera rectangle any more.
constexpr uint32_t kClearCameraRectangle = 1053;

struct ThreadMessage {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    bool operator==(const ThreadMessage&) const = default;
};

// `low` in the low 16 bits, `high` in the high 16 bits. Each keeps only its
// own low 16 bits, so a negative coordinate arrives in two's complement
// (-1 as 0xFFFF) and never spills into the other half.
constexpr uint32_t PackCoordinatePair(int32_t low, int32_t high)
{
    return (static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) & 0xFFFFu) << 16;
}

ThreadMessage CameraRectangleMessage(int32_t left, int32_t top, int32_t right, int32_t bottom);
ThreadMessage ClearCameraRectangleMessage();

struct ViewportOptions {
    int32_t option = 0;
    int32_t gap = 0;
    bool operator==(const ViewportOptions&) const = default;
};

// What the magnifier is taken to have before any options went to it.
constexpr ViewportOptions kNoOptionsSent = {-1, -1};

// The options message that goes before a camera rectangle: none when the
// options last sent are the wanted ones.
std::optional<ThreadMessage> OptionsMessageFor(const ViewportOptions& lastSent, const ViewportOptions& wanted);

}  // namespace bridge
