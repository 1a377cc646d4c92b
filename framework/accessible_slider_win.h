// The accessible object of a trackbar: named from the label that goes with
// it (the label's text read at each call, without its access-key mark),
// with the role of a slider and the position as its value. Setting the
// value moves the slider as the keyboard would, so that the owner hears
// of it.
#pragma once

#include <windows.h>

#include "framework/accessible_proxy_win.h"

class SliderAccessible : public AccessibleProxy {
public:
    // `label` is the static control that names the slider.
    explicit SliderAccessible(HWND label) : label_(label) {}

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    HWND label_;
};

// Gives trackbar `slider` the accessible object named by `label`.
bool InstallSliderAccessible(HWND slider, HWND label);
