/*
 * Presents a status bar and its panes as one accessible object, with child id 0 for the bar and 1
 * upwards for the panes. IndexOf turns a child id into a pane index or one of two negative marks,
 * and the overrides that take a child branch on its result. Pane texts, rectangles and the pane
 * count are asked of the control at each call, while pane names come from the callback given at
 * construction. What the bar itself does not improve goes to AccessibleProxy.
 */
#include "framework/accessible_status_bar_win.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "framework/wnd.h"

namespace {

// Both marks are negative, so they cannot be mistaken for a pane index, which starts at 0.
constexpr int kSelfIndex = -1;
constexpr int kNoChild = -2;

// The name of `status`: see the header.
std::wstring StatusBarName(HWND status)
{
    std::wstring name = WindowText(::GetParent(status));
    if (!name.empty())
        return name;
    // The status control is a child window and has no menu of its own, so the menu is looked up on
    // its top-level window.
    if (HMENU menu = ::GetMenu(::GetAncestor(status, GA_ROOT))) {
        wchar_t text[128] = L"";
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(status));
        if (::GetMenuStringW(menu, id, text, ARRAYSIZE(text), MF_BYCOMMAND) > 0) {
            // The access-key mark goes first, then everything from the tab on: "&Status
            // Bar\tCtrl+B" becomes "Status Bar". Without a tab, find gives npos and substr keeps
            // the whole text.
            name = LabelTextToName(text);
            // A menu text may carry its key after a tab.
            name = name.substr(0, name.find(L'\t'));
            if (!name.empty())
                return name;
        }
    }
    // Starts out empty, so a failed lookup gives an empty name, which ReturnText reports as
    // S_FALSE.
    wchar_t role[64] = L"";
    ::GetRoleTextW(ROLE_SYSTEM_STATUSBAR, role, ARRAYSIZE(role));
    return role;
}

}  // namespace

int StatusBarAccessible::PaneCount() const
{
    // With zero and null as arguments, SB_GETPARTS only counts the parts and copies no edges.
    return Window() ? static_cast<int>(::SendMessageW(Window(), SB_GETPARTS, 0, 0)) : 0;
}

int StatusBarAccessible::IndexOf(const VARIANT& child) const
{
    // A destroyed window and a bad child id both give kNoChild; callers look at Window() again to
    // choose between RPC_E_DISCONNECTED and E_INVALIDARG.
    if (!Window() || child.vt != VT_I4)
        return kNoChild;
    if (child.lVal == CHILDID_SELF)
        return kSelfIndex;
    // With three panes, child id 3 gives index 2, and 4 gives kNoChild.
    if (child.lVal < 1 || child.lVal > PaneCount())
        return kNoChild;
    return static_cast<int>(child.lVal - 1);
}

// Expects a live window and an index that IndexOf has accepted.
std::wstring StatusBarAccessible::PaneText(int index) const
{
    wchar_t text[512] = L"";
    // SB_GETTEXTW is not told the buffer's size, so the length is asked first. It is in the low
    // word, without the terminator: 511 characters still fit, and a longer text is left out whole,
    // giving an empty result.
    const LRESULT length = ::SendMessageW(Window(), SB_GETTEXTLENGTHW, index, 0);
    if (LOWORD(length) < ARRAYSIZE(text))
        ::SendMessageW(Window(), SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text));
    return text;
}

HRESULT StatusBarAccessible::get_accChildCount(long* count)
{
    if (!count)
        return E_POINTER;
    if (!Window())
        return RPC_E_DISCONNECTED;
    *count = PaneCount();
    return S_OK;
}

HRESULT StatusBarAccessible::get_accChild(VARIANT child, IDispatch** dispatch)
{
    if (!dispatch)
        return E_POINTER;
    *dispatch = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accChild(child, dispatch);
    // Panes are simple elements: the bar answers for them.
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // S_FALSE with a null dispatch tells the client that the child exists but has no object, so it
    // must keep asking this one with the child id.
    return S_FALSE;
}

HRESULT StatusBarAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const int index = IndexOf(child);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    if (index == kSelfIndex)
        return ReturnText(StatusBarName(Window()), name);
    // Calling an empty std::function would throw, so a missing callback counts as an empty name.
    return ReturnText(paneName_ ? paneName_(index) : std::wstring(), name);
}

HRESULT StatusBarAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    const int index = IndexOf(child);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // The bar's own value is its message pane's text.
    return ReturnText(PaneText(index == kSelfIndex ? 0 : index), value);
}

HRESULT StatusBarAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    const int index = IndexOf(child);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    role->vt = VT_I4;
    role->lVal = index == kSelfIndex ? ROLE_SYSTEM_STATUSBAR : ROLE_SYSTEM_STATICTEXT;
    return S_OK;
}

HRESULT StatusBarAccessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accState(child, state);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    state->vt = VT_I4;
    // A pane has no visibility of its own here. IsWindowVisible also looks at the parents, so
    // panes of a hidden bar count as invisible too.
    state->lVal = STATE_SYSTEM_READONLY | (::IsWindowVisible(Window()) ? 0 : STATE_SYSTEM_INVISIBLE);
    return S_OK;
}

HRESULT StatusBarAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::accLocation(left, top, width, height, child);
    if (!left || !top || !width || !height)
        return E_POINTER;
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // SB_GETRECT answers in client coordinates and accLocation must give screen ones, so both
    // corners are mapped together. With the client area at x = 400, a pane from 100 to 250 gives
    // left 500 and width 150.
    RECT r{};
    ::SendMessageW(Window(), SB_GETRECT, index, reinterpret_cast<LPARAM>(&r));
    ::MapWindowPoints(Window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

bool InstallStatusBarAccessible(HWND status, StatusBarAccessible::PaneName paneName)
{
    auto* object = new StatusBarAccessible(std::move(paneName));
    const bool installed = InstallAccessible(status, object);
    // The reference held here is dropped on success and failure alike; only the installation can
    // keep the object alive after this.
    object->Release();
    return installed;
}
