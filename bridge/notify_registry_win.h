// The notification value in the registry (bridge/notify_value.h), below
// the root that suits the running Windows. Registry failures are ignored:
// without the value the magnifier cannot notify the program, and nothing
// else depends on it.
#pragma once

#include <windows.h>

namespace bridge {

// Creates the key when it is missing (volatile) and writes the value named
// after `window`.
void PublishNotifyValue(HWND window, UINT message);
// Deletes the value named after `window`.
void WithdrawNotifyValue(HWND window);

}  // namespace bridge
