/*
 * Finds the control window, asks it by a sent message for the camera thread's id, and then talks
 * to that thread by posted messages. A post brings back no answer, so completion comes through the
 * event: reset it, post, then wait.
 */
#include "bridge/magnifier_link_win.h"

#include "bridge/magnifier_names.h"

namespace bridge {

HWND FindControlWindow()
{
    for (const char* windowClass : kControlWindowClasses) {
        if (const HWND window = ::FindWindowA(windowClass, nullptr))
            return window;
    }
    return nullptr;
}

DWORD AskCameraThread(HWND controlWindow)
{
    DWORD_PTR threadId = 0;
    if (!::SendMessageTimeoutA(controlWindow, kAskCameraThread, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kMagnifierWaitMs,
                               &threadId))
        return 0;
    return static_cast<DWORD>(threadId);
}

bool PostToThread(DWORD threadId, const ThreadMessage& message)
{
    return ::PostThreadMessageA(threadId, message.message, message.wParam, message.lParam) != FALSE;
}

DWORD WaitForMagnifier(HANDLE processedEvent)
{
    if (!processedEvent)
        return WAIT_OBJECT_0;
    return ::WaitForSingleObject(processedEvent, kMagnifierWaitMs);
}

// Must come before the post: a reset after it could erase a quick answer and leave the wait to run
// its full 5 seconds.
void ForgetEarlierSignal(HANDLE processedEvent)
{
    if (processedEvent)
        ::ResetEvent(processedEvent);
}

}  // namespace bridge
