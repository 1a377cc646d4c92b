#include "framework/modal_loop.h"

namespace {

// Per thread: a loop of another thread does not dispatch this thread's
// messages.
thread_local int modalDepth = 0;
thread_local HWND heldClose = nullptr;

}  // namespace

ModalLoopScope::ModalLoopScope()
{
    ++modalDepth;
}

ModalLoopScope::~ModalLoopScope()
{
    if (--modalDepth > 0 || !heldClose)
        return;
    // Posted, not sent: the handler that opened the loop returns first.
    const HWND window = heldClose;
    heldClose = nullptr;
    if (::IsWindow(window))
        ::PostMessageW(window, WM_CLOSE, 0, 0);
}

bool InModalLoop()
{
    return modalDepth > 0;
}

bool HoldCloseWhileModal(HWND window)
{
    if (modalDepth == 0)
        return false;
    heldClose = window;
    return true;
}
