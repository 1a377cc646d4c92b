// The accessible object of a status-bar control. The control has no text
// of its own, so a screen reader would hear only its role: the object names
// it as the user knows it, by the bar's caption when it has one, else by
// the text of the menu command that shows and hides it (the command id is
// the control id), else by the system's name of the role. Its value is the
// text of the message pane.
#pragma once

#include <windows.h>

#include "framework/accessible_proxy_win.h"

class StatusBarAccessible : public AccessibleProxy {
public:
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
};

// Gives status-bar control `status` its accessible object.
bool InstallStatusBarAccessible(HWND status);
