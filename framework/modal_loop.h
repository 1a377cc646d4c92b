// Modal loops of the user-interface thread and the closes that arrive in
// them.
//
// A message box, a modal dialog, a pop-up menu or a file dialog runs a
// message loop of its own inside the handler that opened it. That loop
// dispatches the frame's messages too, among them a WM_CLOSE posted by
// another program. Closing there would destroy the frame and its view while
// the handler that opened the loop is still on the stack and returns into
// them afterwards. So a frame holds such a close, and the outermost loop
// posts it again once it has ended, when every handler has returned to the
// thread's own message loop.
#pragma once

#include <windows.h>

// Marks the lifetime of one modal loop of this thread; nests.
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

// True while this thread runs at least one modal loop.
bool InModalLoop();

// Inside a modal loop: remembers that `window` is to be closed, so that
// WM_CLOSE is posted to it when the outermost loop has ended, and answers
// true (the caller does not close now). Outside: false.
bool HoldCloseWhileModal(HWND window);
