#include "framework/accessible_status_bar_win.h"

#include <commctrl.h>

#include <string>

#include "framework/wnd.h"

namespace {

// The name of `status`: see the header.
std::wstring StatusBarName(HWND status)
{
    std::wstring name = WindowText(::GetParent(status));
    if (!name.empty())
        return name;
    if (HMENU menu = ::GetMenu(::GetAncestor(status, GA_ROOT))) {
        wchar_t text[128] = L"";
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(status));
        if (::GetMenuStringW(menu, id, text, ARRAYSIZE(text), MF_BYCOMMAND) > 0) {
            name = LabelTextToName(text);
            // A menu text may carry its key after a tab.
            name = name.substr(0, name.find(L'\t'));
            if (!name.empty())
                return name;
        }
    }
    wchar_t role[64] = L"";
    ::GetRoleTextW(ROLE_SYSTEM_STATUSBAR, role, ARRAYSIZE(role));
    return role;
}

}  // namespace

HRESULT StatusBarAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accName(child, name);
    if (!name)
        return E_POINTER;
    *name = nullptr;
    if (!Window())
        return RPC_E_DISCONNECTED;
    return ReturnText(StatusBarName(Window()), name);
}

HRESULT StatusBarAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accValue(child, value);
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (!Window())
        return RPC_E_DISCONNECTED;
    wchar_t text[512] = L"";
    const LRESULT length = ::SendMessageW(Window(), SB_GETTEXTLENGTHW, 0, 0);
    if (LOWORD(length) < ARRAYSIZE(text))
        ::SendMessageW(Window(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return ReturnText(text, value);
}

HRESULT StatusBarAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!IsSelf(child))
        return AccessibleProxy::get_accRole(child, role);
    if (!role)
        return E_POINTER;
    if (!Window())
        return RPC_E_DISCONNECTED;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_STATUSBAR;
    return S_OK;
}

bool InstallStatusBarAccessible(HWND status)
{
    auto* object = new StatusBarAccessible;
    const bool installed = InstallAccessible(status, object);
    object->Release();
    return installed;
}
