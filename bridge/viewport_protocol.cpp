/*
 * Builds the requests to the magnifier as plain values; posting them is left to the caller.
 */
#include "bridge/viewport_protocol.h"

namespace bridge {

ThreadMessage CameraRectangleMessage(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // For example, left 100 and top 50 pack to 0x00320064.
    return {kCameraRectangle, PackCoordinatePair(left, top), PackCoordinatePair(right, bottom)};
}

ThreadMessage ClearCameraRectangleMessage()
{
    return {kClearCameraRectangle, 0, 0};
}

std::optional<ThreadMessage> OptionsMessageFor(const ViewportOptions& lastSent, const ViewportOptions& wanted)
{
    // While lastSent is still kNoOptionsSent, wanted options of -1 and -1 compare equal and
    // produce no message.
    if (wanted == lastSent)
        return std::nullopt;
    return ThreadMessage{kViewportOptions, static_cast<uint32_t>(wanted.option), static_cast<uint32_t>(wanted.gap)};
}

}  // namespace bridge
