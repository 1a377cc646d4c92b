/*
 * Makes the buttons of a toolbar readable and pressable for a screen reader, though the control
 * holds no text for them. Child ids are button positions plus one; IndexOf checks them and
 * ButtonAt fetches the button, whose command id is the key to the name and description callbacks.
 * Questions about the toolbar itself mostly go to AccessibleProxy, while those about buttons are
 * answered here from the control's current state. Pressing a button does not touch the control: it
 * posts the button's command to the toolbar's parent.
 */
#include "framework/accessible_toolbar_win.h"

#include <utility>

namespace {

// Negative, so that a result of 0 or more from IndexOf is a button position that can go straight
// into a toolbar message.
constexpr int kSelfIndex = -1;
constexpr int kNoChild = -2;

void SetChildId(VARIANT* out, long id)
{
    out->vt = VT_I4;
    out->lVal = id;
}

// VT_EMPTY is the answer for "no element". accNavigate and accHitTest set it before their checks,
// so an early return still leaves the caller a valid VARIANT.
void SetEmpty(VARIANT* out)
{
    out->vt = VT_EMPTY;
}

// The screen rectangle of button `index` of `toolbar`.
RECT ButtonScreenRect(HWND toolbar, int index)
{
    // TB_GETITEMRECT works in client coordinates, so both corners are mapped to the screen. The
    // rectangle starts zeroed: if the toolbar gives none, the result is an empty one at the origin
    // of its client area.
    RECT r{};
    ::SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

// Either callback may be empty; the methods test them before each call, and a button then has no
// name or no description.
ToolbarAccessible::ToolbarAccessible(CommandText name, CommandText description)
    : name_(std::move(name)), description_(std::move(description))
{}

int ToolbarAccessible::ButtonCount() const
{
    HWND toolbar = Window();
    return toolbar ? static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0)) : 0;
}

// False when the window is gone or the toolbar does not accept the index. The contents of button
// count only after true.
bool ToolbarAccessible::ButtonAt(int index, TBBUTTON* button) const
{
    HWND toolbar = Window();
    return toolbar && ::SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button)) != 0;
}

// Separators and hidden buttons keep their positions and so have child ids too. With five buttons,
// child id 5 gives index 4, and 6 gives kNoChild. A destroyed window also gives kNoChild, which is
// why most callers check Window() again before choosing the error.
int ToolbarAccessible::IndexOf(const VARIANT& child) const
{
    if (!Window() || child.vt != VT_I4)
        return kNoChild;
    if (child.lVal == CHILDID_SELF)
        return kSelfIndex;
    if (child.lVal < 1 || child.lVal > ButtonCount())
        return kNoChild;
    return static_cast<int>(child.lVal - 1);
}

HRESULT ToolbarAccessible::get_accChildCount(long* count)
{
    if (!count)
        return E_POINTER;
    if (!Window())
        return RPC_E_DISCONNECTED;
    *count = ButtonCount();
    return S_OK;
}

HRESULT ToolbarAccessible::get_accChild(VARIANT child, IDispatch** dispatch)
{
    if (!dispatch)
        return E_POINTER;
    *dispatch = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accChild(child, dispatch);
    // Buttons are simple elements: the toolbar answers for them.
    return index == kNoChild ? E_INVALIDARG : S_FALSE;
}

HRESULT ToolbarAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const int index = IndexOf(child);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    if (index == kSelfIndex) {
        const HRESULT hr = AccessibleProxy::get_accName(child, name);
        // S_FALSE with a null name means that the standard object found no name. Any other
        // outcome, a real name or an error, is passed on as it is.
        if (hr != S_FALSE || *name)
            return hr;
        // A toolbar control has no text of its own; the bar it sits in
        // carries the caption ("Camera"), which names the group.
        wchar_t caption[256] = L"";
        ::GetWindowTextW(::GetParent(Window()), caption, ARRAYSIZE(caption));
        return ReturnText(caption, name);
    }
    TBBUTTON button{};
    // IndexOf has checked the position against the count, but the toolbar can still refuse the
    // button itself; its command id must not be read then.
    if (!ButtonAt(index, &button))
        return E_INVALIDARG;
    // Separators are children with a role but without a name, so the callback is not asked about
    // them.
    if (button.fsStyle & BTNS_SEP)
        return S_FALSE;
    return ReturnText(name_ ? name_(static_cast<UINT>(button.idCommand)) : std::wstring(), name);
}

HRESULT ToolbarAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accDescription(child, description);
    TBBUTTON button{};
    // The order matters: kNoChild is negative and must not reach the toolbar as a button index.
    if (index == kNoChild || !ButtonAt(index, &button))
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    if (!description_ || (button.fsStyle & BTNS_SEP))
        return S_FALSE;
    const UINT id = static_cast<UINT>(button.idCommand);
    std::wstring text = description_(id);
    // A prompt that only repeats the name tells nothing more.
    if (name_ && text == name_(id))
        text.clear();
    // A text cleared above comes out as S_FALSE with a null result, the same answer as for a
    // command without a description.
    return ReturnText(text, description);
}

HRESULT ToolbarAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    const int index = IndexOf(child);
    TBBUTTON button{};
    // The toolbar itself has no TBBUTTON to fetch, so ButtonAt is skipped for it and button stays
    // zeroed; the separator test below is made only for real buttons.
    if (index == kNoChild || (index != kSelfIndex && !ButtonAt(index, &button)))
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    role->vt = VT_I4;
    if (index == kSelfIndex)
        role->lVal = ROLE_SYSTEM_TOOLBAR;
    else
        role->lVal = (button.fsStyle & BTNS_SEP) ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
}

HRESULT ToolbarAccessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accState(child, state);
    // One snapshot of the button serves all the style and state tests below, so they agree with
    // each other.
    TBBUTTON button{};
    if (index == kNoChild || !ButtonAt(index, &button))
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    HWND toolbar = Window();
    long bits = 0;
    // A separator cannot be pressed, checked or disabled in a way that matters to a listener, so
    // it gets only the visibility bits below.
    if (!(button.fsStyle & BTNS_SEP)) {
        if (!(button.fsState & TBSTATE_ENABLED))
            bits |= STATE_SYSTEM_UNAVAILABLE;
        if (button.fsState & TBSTATE_CHECKED)
            bits |= STATE_SYSTEM_CHECKED;
        if (button.fsState & TBSTATE_PRESSED)
            bits |= STATE_SYSTEM_PRESSED;
        // TB_GETHOTITEM answers with a position, not a command id, and with -1 when no button is
        // hot, which matches no index here.
        if (static_cast<int>(::SendMessageW(toolbar, TB_GETHOTITEM, 0, 0)) == index)
            bits |= STATE_SYSTEM_HOTTRACKED;
    }
    // Invisible and offscreen exclude each other: the position is only looked at for a button that
    // is meant to be seen. IsWindowVisible also takes the toolbar's parents into account.
    if ((button.fsState & TBSTATE_HIDDEN) || !::IsWindowVisible(toolbar)) {
        bits |= STATE_SYSTEM_INVISIBLE;
    } else {
        // The bar shows only part of a control that is laid out wider
        // than the bar (a row in a narrow floating bar).
        RECT shown{};
        // The parent's client area is what clips the toolbar; a toolbar without a parent is
        // measured against its own.
        HWND bar = ::GetParent(toolbar);
        ::GetClientRect(bar ? bar : toolbar, &shown);
        ::MapWindowPoints(bar ? bar : toolbar, nullptr, reinterpret_cast<POINT*>(&shown), 2);
        const RECT r = ButtonScreenRect(toolbar, index);
        RECT common{};
        // Both rectangles are in screen coordinates by now. IntersectRect gives zero only when
        // they share no area: in a bar 200 wide, a button from 210 to 240 is offscreen, while one
        // from 190 to 220 still shows in part and is not.
        if (!::IntersectRect(&common, &r, &shown))
            bits |= STATE_SYSTEM_OFFSCREEN;
    }
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
}

HRESULT ToolbarAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accValue(child, value);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    return DISP_E_MEMBERNOTFOUND;  // a push button has no value
}

HRESULT ToolbarAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    if (!help)
        return E_POINTER;
    *help = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accHelp(child, help);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // S_FALSE with a null text: the button exists but has no help.
    return S_FALSE;
}

HRESULT ToolbarAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accHelpTopic(file, child, topic);
    // A caller may leave out file. For a button, topic is not written at all, so it means nothing
    // unless the call succeeded.
    if (file)
        *file = nullptr;
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ToolbarAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    if (!shortcut)
        return E_POINTER;
    *shortcut = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accKeyboardShortcut(child, shortcut);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    return S_FALSE;  // the commands' hotkeys are the program's, not the button's
}

HRESULT ToolbarAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!action)
        return E_POINTER;
    *action = nullptr;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::get_accDefaultAction(child, action);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // The program has no text of its own for the action; pressing still
    // works through accDoDefaultAction.
    return S_FALSE;
}

HRESULT ToolbarAccessible::accSelect(long flags, VARIANT child)
{
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::accSelect(flags, child);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // Buttons are simple children that can be pressed through accDoDefaultAction, but not selected
    // or given the focus here.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ToolbarAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::accLocation(left, top, width, height, child);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // Left and top are screen coordinates, and the size is taken from the mapped corners: a button
    // from 500 to 524 has width 24.
    const RECT r = ButtonScreenRect(Window(), index);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT ToolbarAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    SetEmpty(end);
    const int index = IndexOf(start);
    if (index == kNoChild)
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // Read once, so that the last child and the range check below rest on the same count.
    const long count = ButtonCount();
    if (index == kSelfIndex) {
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            // Without this, the first child of an empty toolbar would be given as id 1, which
            // IndexOf does not accept.
            if (count == 0)
                return S_FALSE;
            SetChildId(end, direction == NAVDIR_FIRSTCHILD ? 1 : count);
            return S_OK;
        }
        // Moves from the toolbar to its neighbours lie outside its own buttons, so the standard
        // object answers them.
        return AccessibleProxy::accNavigate(direction, start, end);
    }
    // Between the children, in button order; the spatial directions follow
    // the order too, as the row or column of the bar does.
    long target = 0;
    // IndexOf has accepted start as a VT_I4 button id, so lVal can be used directly. It is
    // one-based, like the target, and needs no conversion. Separators and hidden buttons are not
    // skipped.
    switch (direction) {
    case NAVDIR_NEXT:
    case NAVDIR_RIGHT:
    case NAVDIR_DOWN:
        target = start.lVal + 1;
        break;
    case NAVDIR_PREVIOUS:
    case NAVDIR_LEFT:
    case NAVDIR_UP:
        target = start.lVal - 1;
        break;
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        return S_FALSE;  // a simple element has no children
    default:
        return E_INVALIDARG;
    }
    // There is no wrapping at the ends: with five buttons, next from 5 gives 6 and previous from 1
    // gives 0, and both return S_FALSE with end left empty.
    if (target < 1 || target > count)
        return S_FALSE;
    SetChildId(end, target);
    return S_OK;
}

HRESULT ToolbarAccessible::accHitTest(long x, long y, VARIANT* child)
{
    if (!child)
        return E_POINTER;
    SetEmpty(child);
    HWND toolbar = Window();
    if (!toolbar)
        return RPC_E_DISCONNECTED;
    RECT window{};
    ::GetWindowRect(toolbar, &window);
    const POINT screen{x, y};
    // A point outside the window hits nothing, which differs from a point inside it that misses
    // the buttons: that one gives the toolbar itself.
    if (!::PtInRect(&window, screen))
        return S_FALSE;
    POINT client = screen;
    ::ScreenToClient(toolbar, &client);
    // TB_HITTEST wants client coordinates and gives a zero-based position, so a hit on position 2
    // becomes child id 3. An answer at or past the button count also falls back to the toolbar.
    const int hit = static_cast<int>(::SendMessageW(toolbar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&client)));
    // A negative answer: on a separator or between buttons.
    SetChildId(child, hit >= 0 && hit < ButtonCount() ? hit + 1 : CHILDID_SELF);
    return S_OK;
}

HRESULT ToolbarAccessible::accDoDefaultAction(VARIANT child)
{
    const int index = IndexOf(child);
    if (index == kSelfIndex)
        return AccessibleProxy::accDoDefaultAction(child);
    TBBUTTON button{};
    if (index == kNoChild || !ButtonAt(index, &button))
        return Window() ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // The command is posted past the control, which therefore cannot hold back a disabled or
    // hidden button itself; without this test, a screen reader could run a command the user cannot
    // click.
    if ((button.fsStyle & BTNS_SEP) || !(button.fsState & TBSTATE_ENABLED) || (button.fsState & TBSTATE_HIDDEN))
        return DISP_E_MEMBERNOTFOUND;
    // Posted, as a click would arrive: the caller (a screen reader in
    // another process) must not wait for what the command does.
    HWND toolbar = Window();
    ::PostMessageW(::GetParent(toolbar), WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED),
                   reinterpret_cast<LPARAM>(toolbar));
    // Tells the caller that the button was one that can be pressed, not that its command has run;
    // that happens when the parent gets to the posted message.
    return S_OK;
}

HRESULT ToolbarAccessible::put_accName(VARIANT child, BSTR name)
{
    // Tests only for the toolbar itself, without IndexOf, so any other child id gets
    // DISP_E_MEMBERNOTFOUND whether or not such a button exists. Names come from the callback and
    // cannot be set from outside.
    return IsSelf(child) ? AccessibleProxy::put_accName(child, name) : DISP_E_MEMBERNOTFOUND;
}

HRESULT ToolbarAccessible::put_accValue(VARIANT child, BSTR value)
{
    // Matches get_accValue, by which a button has no value to read either.
    return IsSelf(child) ? AccessibleProxy::put_accValue(child, value) : DISP_E_MEMBERNOTFOUND;
}
