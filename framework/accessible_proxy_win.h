// Accessible objects of our own for controls whose standard accessible
// object says too little to a screen reader (a toolbar whose buttons have
// no text, a slider that does not know its label).
//
// An AccessibleProxy is the IAccessible a control answers for OBJID_CLIENT.
// It starts from the system's standard object of the control
// (CreateStdAccessibleObject) and forwards every call to it; a subclass
// overrides only what it improves. InstallAccessible makes the control
// answer WM_GETOBJECT with the object until the control is destroyed; then
// the object lets go of the control and every call answers
// RPC_E_DISCONNECTED, as the documented contract asks of an object whose
// window is gone.
#pragma once

#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <string>

#include "framework/com_object.h"

class AccessibleProxy : public orvel::com::ComObject<orvel::com::Chain<IAccessible, IDispatch>, IOleWindow> {
public:
    // The control this object speaks for, null once it is destroyed.
    HWND Window() const { return window_; }

    // Takes the standard object of `window`'s client area.
    HRESULT Connect(HWND window);
    // The control is gone: the standard object is let go and every call
    // fails from now on.
    void Disconnect();

    // IDispatch: a screen reader calls IAccessible directly; there is no
    // type information to dispatch through.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IOleWindow: the control, so that WindowFromAccessibleObject works.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override;

    // IAccessible, forwarded to the standard object.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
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
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // The standard object, null once disconnected.
    IAccessible* Standard() const { return standard_.Get(); }
    // Whether `child` names the object itself (CHILDID_SELF).
    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    // A new BSTR of `text` in `*out`; S_FALSE (and null) for an empty text,
    // as for an object without that property.
    static HRESULT ReturnText(const std::wstring& text, BSTR* out);

private:
    HWND window_ = nullptr;
    Microsoft::WRL::ComPtr<IAccessible> standard_;
};

// Makes `window` answer WM_GETOBJECT for OBJID_CLIENT with `object`
// (connected to it here) until the window is destroyed. A second install on
// the same window replaces the first object. False when the standard
// object or the subclass could not be made.
bool InstallAccessible(HWND window, AccessibleProxy* object);

// The text of a label as a screen reader speaks it: the access-key marks
// (a single '&') are dropped, "&&" stands for '&'.
std::wstring LabelTextToName(const std::wstring& label);
