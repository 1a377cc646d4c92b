// The accessible object of a status-bar control. The control has no text
// of its own, so a screen reader would hear only its role: the object names
// it as the user knows it, by the bar's caption when it has one, else by
// the text of the menu command that shows and hides it (the command id is
// the control id), else by the system's name of the role. Its value is the
// text of the message pane.
//
// Each pane is a simple child (child id = pane index + 1) in the role of a
// text, named by the bar in the program's language (the standard object
// has no names for them), its value the pane's text.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/accessible_proxy_win.h"

class StatusBarAccessible : public AccessibleProxy {
public:
    // The name of pane `index`.
    using PaneName = std::function<std::wstring(int index)>;
    explicit StatusBarAccessible(PaneName paneName) : paneName_(std::move(paneName)) {}

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;

private:
    int PaneCount() const;
    // The pane a child id names: -1 for the object itself, -2 for none.
    int IndexOf(const VARIANT& child) const;
    std::wstring PaneText(int index) const;

    PaneName paneName_;
};

// Gives status-bar control `status` its accessible object, its panes named
// by `paneName`.
bool InstallStatusBarAccessible(HWND status, StatusBarAccessible::PaneName paneName);
