// The accessible object of a toolbar control whose buttons show only
// images: each button is a child named from its command's tooltip,
// described by its status-bar prompt, with the role of a push button and
// the states checked, pressed and unavailable as the button is. The child
// ids are the control's own, button index + 1 with the separators counted
// (children without a name, in the role of a separator): the control
// reports its state changes under these ids, so a screen reader that hears
// of a change asks about the right button.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "framework/accessible_proxy_win.h"

class ToolbarAccessible : public AccessibleProxy {
public:
    // The texts of a command: its name (the tooltip) and its description.
    using CommandText = std::function<std::wstring(UINT id)>;
    ToolbarAccessible(CommandText name, CommandText description);

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    // The control's number of buttons, separators included.
    int ButtonCount() const;
    // The control's index of child `child`: -1 for the toolbar itself, -2
    // for an id that names no child (or a disconnected object).
    int IndexOf(const VARIANT& child) const;
    // The command and state of the button at control index `index`.
    bool ButtonAt(int index, TBBUTTON* button) const;

    CommandText name_;
    CommandText description_;
};
