/*
 * Answers a screen reader about a trackbar from live window state: the name and shortcut come from
 * the label's text, the value from the trackbar's position. Each override hands child ids other
 * than CHILDID_SELF to AccessibleProxy, clears its text result where it has one, and takes a null
 * Window() to mean that the control is gone. Writing the value runs the other way: the text is
 * parsed, checked against the range, applied to the trackbar and then reported to its parent with
 * scroll messages.
 */
#include "framework/accessible_slider_win.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

#include "framework/com_object.h"
#include "framework/wnd.h"

namespace {

// The access key of a label ("&Brightness" gives 'B'), 0 when it has none.
wchar_t AccessKeyOf(const std::wstring& label)
{
    // Comparing i + 1 with the size keeps an empty label out of the loop and means that an '&' at
    // the very end marks no key.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != L'&')
            continue;
        if (label[i + 1] != L'&')
            return label[i + 1];
        // Steps over the second '&' of a pair so that it is not taken for a mark of its own: "R&&D
        // &Mode" gives 'M', not 'D'.
        ++i;
    }
    return 0;
}

}  // namespace

HRESULT SliderAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accName(child, name);
    if (!name)
        return E_POINTER;
    *name = nullptr;
    if (!Window())
        return RPC_E_DISCONNECTED;
    return ReturnText(LabelTextToName(WindowText(label_)), name);
}

HRESULT SliderAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accValue(child, value);
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (!Window())
        return RPC_E_DISCONNECTED;
    // The position is given as a plain decimal number, the form put_accValue parses, so a value
    // read here can be written back.
    const LRESULT position = ::SendMessageW(Window(), TBM_GETPOS, 0, 0);
    return ReturnText(std::to_wstring(position), value);
}

HRESULT SliderAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accRole(child, role);
    if (!role)
        return E_POINTER;
    if (!Window())
        return RPC_E_DISCONNECTED;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_SLIDER;
    return S_OK;
}

HRESULT SliderAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accKeyboardShortcut(child, shortcut);
    if (!shortcut)
        return E_POINTER;
    *shortcut = nullptr;
    if (!Window())
        return RPC_E_DISCONNECTED;
    // The label's access key reaches the slider (the dialog manager moves
    // the focus from a label to the control after it). The modifier's
    // name is the keyboard's own, from the system.
    const wchar_t key = AccessKeyOf(WindowText(label_));
    if (!key)
        return S_FALSE;
    wchar_t alt[32] = L"";
    // GetKeyNameTextW expects the scan code in bits 16 to 23 of its argument, where a key message
    // carries it, hence the shift.
    const LONG altScan = static_cast<LONG>(::MapVirtualKeyW(VK_MENU, MAPVK_VK_TO_VSC)) << 16;
    if (::GetKeyNameTextW(altScan, alt, ARRAYSIZE(alt)) <= 0)
        return S_FALSE;
    std::wstring text = alt;
    text += L'+';
    // CharUpperW gets a pointer to a string here, so the single character needs a terminator. With
    // a key named "Alt", the label "&brightness" gives "Alt+B".
    wchar_t upper[2] = {key, L'\0'};
    ::CharUpperW(upper);
    text += upper[0];
    return ReturnText(text, shortcut);
}

HRESULT SliderAccessible::put_accValue(VARIANT child, BSTR value)
{
    if (!IsSelf(child))
        return AccessibleProxy::put_accValue(child, value);
    HWND slider = Window();
    if (!slider)
        return RPC_E_DISCONNECTED;
    if (!value)
        return E_INVALIDARG;
    wchar_t* end = nullptr;
    const long position = std::wcstol(value, &end, 10);
    // The whole text must be a number: an empty text leaves end at its start, and "12px" leaves it
    // at the 'p'. Both are refused.
    if (end == value || *end != L'\0')
        return E_INVALIDARG;
    if (!::IsWindowEnabled(slider))
        return E_ACCESSDENIED;
    const long minimum = static_cast<long>(::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    const long maximum = static_cast<long>(::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    // Refused here because TBM_SETPOS would clamp the position and the caller would be told of a
    // success: with a range of 0 to 100, 150 is an error, not 100.
    if (position < minimum || position > maximum)
        return E_INVALIDARG;
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
    // The owner hears of it as of a movement with the keyboard.
    const UINT message = (::GetWindowLongW(slider, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // TBM_SETPOS by itself tells the parent nothing. The messages are sent, not posted, so the
    // parent has handled the new position by the time the caller gets S_OK.
    HWND owner = ::GetParent(slider);
    ::SendMessageW(owner, message, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(position)),
                   reinterpret_cast<LPARAM>(slider));
    ::SendMessageW(owner, message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    return S_OK;
}

bool InstallSliderAccessible(HWND slider, HWND label)
{
    auto* object = new SliderAccessible(label);
    const bool installed = InstallAccessible(slider, object);
    // Gives up this function's own reference whether or not the install succeeded, so object must
    // not be used after this line.
    object->Release();
    return installed;
}
