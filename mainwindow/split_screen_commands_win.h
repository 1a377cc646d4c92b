// The frame's split-screen commands ("No splitscreen", the four camera
// positions, "Toggle splitscreen mode") and the messages that concern the
// split: the magnifiers' notifications and the end of the Windows session.
// The frame owns one and routes those commands and messages here.
#pragma once

#include <windows.h>

#include "framework/command.h"

class COrvelViewerFrm;

class SplitScreenCommands {
public:
    explicit SplitScreenCommands(COrvelViewerFrm& frame) : frame_(frame) {}

    // A command or update request for one of the split ids; false for any
    // other id.
    bool HandleCommand(UINT id, CCmdUI* ui);
    // True when `message` was one of the split's, with its answer.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    static const CommandEntry<SplitScreenCommands> kCommands[];

    void OnPosition(UINT id);
    void OnUpdatePosition(CCmdUI* ui);
    void OnToggle();
    // A capture device is known (device state not 0).
    bool HasDevice() const;
    // The new position put in place; a failure, or a position no magnifier
    // took, is reported.
    void ChangeAndReport();

    COrvelViewerFrm& frame_;
};
