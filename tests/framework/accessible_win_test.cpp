// What a screen reader hears of the bars, asked as a screen reader asks:
// AccessibleObjectFromWindow on the control, then names, roles, states and
// values of the object and its children. Toolbar buttons are named by
// their tooltips; a slider by its label, with its position as value.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/accessible_proxy_win.h"
#include "framework/accessible_slider_win.h"
#include "framework/resources.h"
#include "framework/unique_handle.h"
#include "tests/framework/bars_fixture.h"
#include "tests/framework/test_ids.h"

namespace bars_test {
namespace {

using Microsoft::WRL::ComPtr;

// Packs a child id as MSAA wants it: CHILDID_SELF (0) addresses the object itself, 1 and up its
// children. A VT_I4 variant owns no memory, so callers need not clear it.
VARIANT ChildId(long id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A BSTR answer as text; "<none>" for S_FALSE or no text, "<hr ...>" for a
// failure, so that a missing name shows in the failure message.
std::wstring TextOf(HRESULT hr, BSTR text)
{
    // Callers hand over the BSTR: it is copied here and freed below, so they must not use or free
    // it afterwards. Null is allowed, as SysFreeString ignores it.
    std::wstring result;
    if (FAILED(hr)) {
        wchar_t code[32];
        // E_INVALIDARG, for example, becomes "<hr 80070057>". Both markers begin with '<', which
        // the test of the program's toolbars relies on to tell them from a real name.
        std::swprintf(code, ARRAYSIZE(code), L"<hr %08lx>", static_cast<unsigned long>(hr));
        result = code;
    } else if (!text) {
        result = L"<none>";
    } else {
        result = text;
    }
    ::SysFreeString(text);
    return result;
}

std::wstring Name(IAccessible* object, long child)
{
    // Starts as null so that a failing call which leaves it alone still gives TextOf something it
    // can free.
    BSTR text = nullptr;
    const HRESULT hr = object->get_accName(ChildId(child), &text);
    return TextOf(hr, text);
}

std::wstring Value(IAccessible* object, long child)
{
    BSTR text = nullptr;
    const HRESULT hr = object->get_accValue(ChildId(child), &text);
    return TextOf(hr, text);
}

std::wstring Description(IAccessible* object, long child)
{
    BSTR text = nullptr;
    const HRESULT hr = object->get_accDescription(ChildId(child), &text);
    return TextOf(hr, text);
}

// Gives -1 when the call fails or the answer is not an integer; no ROLE_SYSTEM constant has that
// value, so a comparison with one fails as it should.
long Role(IAccessible* object, long child)
{
    VARIANT role;
    ::VariantInit(&role);
    if (FAILED(object->get_accRole(ChildId(child), &role)) || role.vt != VT_I4)
        return -1;
    return role.lVal;
}

// Gives -1 on failure, which has every bit set. Masked with CHECKED (0x10) and UNAVAILABLE (0x1)
// it yields 0x11, a value no test here expects, so a failed call cannot pass for a plain state.
long State(IAccessible* object, long child)
{
    VARIANT state;
    ::VariantInit(&state);
    if (FAILED(object->get_accState(ChildId(child), &state)) || state.vt != VT_I4)
        return -1;
    return state.lVal;
}

// For narrow test output only: each UTF-16 unit outside ASCII turns into '?', so the result is not
// fit for comparing names.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Puts a COM apartment around the bars of the base fixture: COM starts before the base sets up and
// ends after the base has torn down.
class AccessibleBarsTest : public BarsTest {
protected:
    void SetUp() override
    {
        // The objects go to their clients through COM, as in the program.
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        // Reached with S_FALSE too, when the thread already had COM; that call also counts and is
        // balanced by the CoUninitialize in TearDown.
        BarsTest::SetUp();
    }
    void TearDown() override
    {
        BarsTest::TearDown();
        ::CoUninitialize();
    }

    // Asks for the client-area object by window, the way a client does. A failure is recorded with
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value;
    // callers therefore assert that the pointer is not null.
    static ComPtr<IAccessible> ClientObject(HWND window)
    {
        ComPtr<IAccessible> object;
        EXPECT_EQ(::AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_PPV_ARGS(&object)), S_OK);
        return object;
    }
};

//---------------------------------------------------------------------------
// Toolbars

class AccessibleToolbarTest : public AccessibleBarsTest {
protected:
    void SetUp() override
    {
        AccessibleBarsTest::SetUp();
        ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, 0x40402834 | WS_VISIBLE, RECT{}, ID_TEST_TOOLBAR_A));
        ASSERT_TRUE(bar.LoadBitmap(IDR_CAMERA_STRIP, SIZE{32, 31}));
        // Each 0 makes a separator, and separators take child ids too: the buttons are children 1,
        // 3, 4 and 6, the separators 2 and 5.
        const UINT ids[] = {ID_TEST_FIRST, 0, ID_TEST_SECOND, ID_TEST_THIRD, 0, ID_TEST_FOURTH};
        ASSERT_TRUE(bar.SetButtons(ids, ARRAYSIZE(ids)));
        bar.SetCaption(L"Test tools");
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
        frame.RecalcLayout();
        // The pair is enabled, then check state. It reaches the buttons only through the Idle call
        // below, so the tests find the states already applied.
        frame.commands[ID_TEST_FIRST] = {true, 0};
        frame.commands[ID_TEST_SECOND] = {true, 1};
        frame.commands[ID_TEST_THIRD] = {false, 0};
        // ID_TEST_FOURTH is handled by nobody: greyed.
        Idle();
        object = ClientObject(bar.ToolBarHandle());
        ASSERT_TRUE(object);
    }

    static constexpr UINT IDR_CAMERA_STRIP = 230;
    CToolBar bar;
    // Fetched once and kept for the whole test, so later changes to the bar are seen through the
    // same object.
    ComPtr<IAccessible> object;
};

TEST_F(AccessibleToolbarTest, TheToolbarIsNamedByItsBarAndHasOneChildPerButton)
{
    EXPECT_EQ(Name(object.Get(), CHILDID_SELF), L"Test tools");
    EXPECT_EQ(Role(object.Get(), CHILDID_SELF), ROLE_SYSTEM_TOOLBAR);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    // Four buttons plus two separators.
    EXPECT_EQ(count, 6) << "the separators count, as in the control's own events";

    // AccessibleChildren is how a screen reader walks them: the buttons are
    // simple elements, answered by the toolbar under child ids.
    VARIANT children[8];
    // The array has room for 8 although 6 are expected, so a surplus child would show in the count
    // instead of being cut off.
    LONG got = 0;
    ASSERT_TRUE(SUCCEEDED(::AccessibleChildren(object.Get(), 0, ARRAYSIZE(children), children, &got)));
    ASSERT_EQ(got, 6);
    for (LONG i = 0; i < got; ++i) {
        EXPECT_EQ(children[i].vt, VT_I4) << "child " << i;
        EXPECT_EQ(children[i].lVal, i + 1) << "child " << i;
        ::VariantClear(&children[i]);
    }
    // A deliberately bad pointer: only if the call itself writes null does the check after it
    // hold. S_FALSE means the child exists but has no object of its own.
    IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(object->get_accChild(ChildId(1), &dispatch), S_FALSE);
    EXPECT_EQ(dispatch, nullptr);
    // 7 is the first id past the end; 0x7fff below tries one far beyond it.
    EXPECT_EQ(object->get_accChild(ChildId(7), &dispatch), E_INVALIDARG);
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(ChildId(0x7fff), &text), E_INVALIDARG);
}

TEST_F(AccessibleToolbarTest, EachButtonIsAPushButtonNamedByItsTooltipWithItsState)
{
    struct Case {
        long child;
        const wchar_t* name;
        const wchar_t* description;
        long state;  // of STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE
    };
    // The states mirror the commands set in SetUp: child 3 is ID_TEST_SECOND with {true, 1}, hence
    // checked, and child 4 is ID_TEST_THIRD with {false, 0}, hence greyed.
    const Case cases[] = {
        {1, L"First button", L"Press the first", 0},
        {3, L"Second button", L"<none>", STATE_SYSTEM_CHECKED},
        {4, L"Third button", L"Third prompt", STATE_SYSTEM_UNAVAILABLE},
        {6, L"Fourth button", L"<none>", STATE_SYSTEM_UNAVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        EXPECT_EQ(Name(object.Get(), c.child), c.name);
        EXPECT_EQ(Description(object.Get(), c.child), c.description) << "the prompt, unless it repeats the name";
        EXPECT_EQ(Role(object.Get(), c.child), ROLE_SYSTEM_PUSHBUTTON);
        const long state = State(object.Get(), c.child);
        // Stops here on a failed call, because -1 would also satisfy the invisible-bit test below.
        ASSERT_NE(state, -1);
        EXPECT_EQ(state & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE), c.state);
        // The test frame is never shown: its buttons are not on the screen.
        EXPECT_EQ((state & STATE_SYSTEM_INVISIBLE) != 0, !::IsWindowVisible(bar.ToolBarHandle()));
    }

    // The separators are there without a name or a state of their own.
    for (long separator : {2L, 5L}) {
        SCOPED_TRACE(separator);
        EXPECT_EQ(Role(object.Get(), separator), ROLE_SYSTEM_SEPARATOR);
        EXPECT_EQ(Name(object.Get(), separator), L"<none>");
        EXPECT_EQ(State(object.Get(), separator) & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE), 0);
        // A separator has nothing to press, so asking for its default action must fail instead of
        // quietly succeeding.
        EXPECT_EQ(object->accDoDefaultAction(ChildId(separator)), DISP_E_MEMBERNOTFOUND);
    }

    // The state follows the update handlers.
    frame.commands[ID_TEST_SECOND] = {false, 0};
    frame.commands[ID_TEST_THIRD] = {true, 1};
    // The new command states reach the buttons in this idle pass; without it the object would
    // still report the old ones.
    Idle();
    EXPECT_EQ(State(object.Get(), 3) & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE), STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(State(object.Get(), 4) & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE), STATE_SYSTEM_CHECKED);
}

TEST_F(AccessibleToolbarTest, LocationHitTestAndNavigationAgreeWithTheButtons)
{
    // A round trip: the centre of the rectangle reported for a child must hit that same child.
    // With left 100 and width 24 the point tested is x = 112.
    for (long child : {1L, 3L, 4L, 6L}) {
        SCOPED_TRACE(child);
        long left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(object->accLocation(&left, &top, &width, &height, ChildId(child)), S_OK);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        VARIANT hit;
        ::VariantInit(&hit);
        ASSERT_EQ(object->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
        EXPECT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(hit.lVal, child);
    }
    VARIANT end;
    ::VariantInit(&end);
    ASSERT_EQ(object->accNavigate(NAVDIR_FIRSTCHILD, ChildId(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(end.lVal, 1);
    ASSERT_EQ(object->accNavigate(NAVDIR_NEXT, ChildId(1), &end), S_OK);
    // The step from 1 lands on the separator, so navigation visits the same children that the
    // count includes.
    EXPECT_EQ(end.lVal, 2);
    ASSERT_EQ(object->accNavigate(NAVDIR_LASTCHILD, ChildId(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(end.lVal, 6);
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, ChildId(6), &end), S_FALSE);
    // The variant still held 6 from the step before, so VT_EMPTY shows that running off the end
    // resets it.
    EXPECT_EQ(end.vt, VT_EMPTY);
}

TEST_F(AccessibleToolbarTest, TheDefaultActionOfAnEnabledButtonRunsItsCommand)
{
    EXPECT_EQ(object->accDoDefaultAction(ChildId(1)), S_OK);
    EXPECT_EQ(object->accDoDefaultAction(ChildId(4)), DISP_E_MEMBERNOTFOUND) << "greyed";
    Pump();
    // Checked only after the messages are pumped. The exact list proves both that the first
    // command ran once and that the greyed button ran nothing.
    EXPECT_EQ(frame.executed, std::vector<UINT>{ID_TEST_FIRST});
}

TEST_F(AccessibleToolbarTest, AnObjectOfADestroyedToolbarAnswersDisconnected)
{
    ::DestroyWindow(bar.Handle());
    // The ComPtr keeps the object alive although its window is gone. Calls for a child, for the
    // toolbar itself and for the count must each report the loss.
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(ChildId(1), &text), RPC_E_DISCONNECTED);
    EXPECT_EQ(object->get_accName(ChildId(CHILDID_SELF), &text), RPC_E_DISCONNECTED);
    long count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), RPC_E_DISCONNECTED);
}

// Every button of the program's toolbars has a name a screen reader can
// speak: the tooltip of its command in the program's string table.
TEST_F(AccessibleBarsTest, EveryButtonOfTheProgramsToolbarsHasAName)
{
    for (UINT resource : {230u, 231u, 232u}) {
        // A fresh bar for each resource; its window is destroyed at the end of the pass, before
        // the bar goes out of scope.
        CToolBar bar;
        MakeProgramToolBar(bar, resource, ID_TEST_TOOLBAR_B);
        ComPtr<IAccessible> object = ClientObject(bar.ToolBarHandle());
        ASSERT_TRUE(object);
        long count = 0;
        ASSERT_EQ(object->get_accChildCount(&count), S_OK);
        // Without this an empty toolbar would skip the loop below and pass.
        EXPECT_GT(count, 0);
        std::printf("toolbar %u:", resource);
        for (long child = 1; child <= count; ++child) {
            if (Role(object.Get(), child) == ROLE_SYSTEM_SEPARATOR)
                continue;
            const std::wstring name = Name(object.Get(), child);
            std::printf(" [%s]", Narrow(name).c_str());
            // TextOf's markers for a failure or a missing text start with '<', so this one test
            // rejects those as well as an empty name.
            EXPECT_FALSE(name.empty() || name[0] == L'<') << "toolbar " << resource << " child " << child;
        }
        std::printf("\n");
        ::DestroyWindow(bar.Handle());
    }
}

//---------------------------------------------------------------------------
// Sliders

class AccessibleSliderTest : public AccessibleBarsTest {
protected:
    void SetUp() override
    {
        AccessibleBarsTest::SetUp();
        ASSERT_TRUE(bar.Create(&frame, IDD_TEST_BAR, 0x00401430 | WS_VISIBLE, ID_TEST_DIALOGBAR));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT));
        frame.RecalcLayout();
        slider = bar.GetDlgItem(IDC_TEST_SLIDER);
        label = bar.GetDlgItem(IDC_TEST_LABEL);
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(label, nullptr);
        ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        ::SendMessageW(slider, TBM_SETPOS, TRUE, 30);
        // Installed before the object is requested, so that the request is answered with the
        // slider's own naming. The range 0 to 100 and position 30 set above are what the value
        // tests build on.
        ASSERT_TRUE(InstallSliderAccessible(slider, label));
        object = ClientObject(slider);
        ASSERT_TRUE(object);
    }

    CDialogBar bar;
    HWND slider = nullptr;
    HWND label = nullptr;
    ComPtr<IAccessible> object;
};

TEST_F(AccessibleSliderTest, TheSliderIsNamedByItsLabelAndGivesItsPosition)
{
    EXPECT_EQ(Name(object.Get(), CHILDID_SELF), L"Level");
    EXPECT_EQ(Role(object.Get(), CHILDID_SELF), ROLE_SYSTEM_SLIDER);
    EXPECT_EQ(Value(object.Get(), CHILDID_SELF), L"30");
    ::SendMessageW(slider, TBM_SETPOS, TRUE, 72);
    // The same object is asked again, so the position must be read at each call and not remembered
    // from the first.
    EXPECT_EQ(Value(object.Get(), CHILDID_SELF), L"72");

    // The label is read at each call, as it is shown: the access-key mark
    // goes, a doubled one stands for itself, and the key is the shortcut.
    ::SetWindowTextW(label, L"&Level && gain");
    EXPECT_EQ(Name(object.Get(), CHILDID_SELF), L"Level & gain");
    BSTR shortcut = nullptr;
    const HRESULT hr = object->get_accKeyboardShortcut(ChildId(CHILDID_SELF), &shortcut);
    const std::wstring text = TextOf(hr, shortcut);
    // Only the ending is compared, which leaves the modifier's name in front of it open, as in
    // "Alt+L".
    EXPECT_EQ(text.substr(text.size() - 2), L"+L") << Narrow(text);
}

TEST_F(AccessibleSliderTest, SettingTheValueMovesTheSliderAndTellsTheOwner)
{
    BSTR value = ::SysAllocString(L"64");
    // The BSTR is an input parameter and stays the caller's, hence the free right after the call.
    EXPECT_EQ(object->put_accValue(ChildId(CHILDID_SELF), value), S_OK);
    ::SysFreeString(value);
    EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), 64);
    // Fatal on purpose: front() on an empty list would be undefined. The owner must get a scroll
    // message carrying the slider's id, as it does when the user moves it.
    ASSERT_FALSE(frame.scrolls.empty());
    EXPECT_EQ(frame.scrolls.front().message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(frame.scrolls.front().controlId, static_cast<UINT>(IDC_TEST_SLIDER));

    // No text, no number, a number with a trailing letter, then one above and one below the range
    // of 0 to 100. Each must be refused whole, leaving the position at 64; "12x" must not be taken
    // as 12.
    for (const wchar_t* wrong : {L"", L"abc", L"12x", L"101", L"-1"}) {
        SCOPED_TRACE(Narrow(wrong));
        BSTR text = ::SysAllocString(wrong);
        EXPECT_EQ(object->put_accValue(ChildId(CHILDID_SELF), text), E_INVALIDARG);
        ::SysFreeString(text);
        EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), 64);
    }
}

TEST_F(AccessibleSliderTest, WhatTheSliderDoesNotChangeComesFromTheStandardObject)
{
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, ChildId(CHILDID_SELF)), S_OK);
    RECT r{};
    ::GetWindowRect(slider, &r);
    EXPECT_EQ(left, r.left);
    EXPECT_EQ(top, r.top);
    EXPECT_EQ(width, r.right - r.left);
    HWND window = nullptr;
    // The lookup in the other direction, from object to window, must still end at the slider.
    EXPECT_EQ(::WindowFromAccessibleObject(object.Get(), &window), S_OK);
    EXPECT_EQ(window, slider);
}

//---------------------------------------------------------------------------
// The status bar

TEST_F(AccessibleBarsTest, TheStatusBarIsNamedByItsCaptionOrItsMenuCommandOrItsRole)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    ComPtr<IAccessible> object = ClientObject(bar.StatusHandle());
    ASSERT_TRUE(object);
    EXPECT_EQ(Role(object.Get(), CHILDID_SELF), ROLE_SYSTEM_STATUSBAR);

    // Without caption and menu: the system's name of the role.
    wchar_t role[64] = L"";
    // The expected text is fetched from the system because role names depend on its language.
    ASSERT_GT(::GetRoleTextW(ROLE_SYSTEM_STATUSBAR, role, ARRAYSIZE(role)), 0u);
    EXPECT_EQ(Name(object.Get(), CHILDID_SELF), role);

    // The frame's menu names the command that shows and hides the bar.
    UniqueMenu menu(::CreateMenu());
    ASSERT_TRUE(::AppendMenuW(menu.Get(), MF_STRING, AFX_IDW_STATUS_BAR, L"&Status && info bar\tCtrl+B"));
    // The menu is taken off the frame again further down: a window destroys the menu assigned to
    // it, while this one belongs to `menu`.
    ASSERT_TRUE(::SetMenu(frame.Handle(), menu.Get()));
    // The item's text is cleaned before use: "&Status" loses its mark, "&&" becomes "&", and the
    // tab with the shortcut after it is dropped.
    EXPECT_EQ(Name(object.Get(), CHILDID_SELF), L"Status & info bar");

    bar.SetCaption(L"Messages");
    // The menu is still attached here, so this shows that the caption takes precedence over the
    // command's text.
    EXPECT_EQ(Name(object.Get(), CHILDID_SELF), L"Messages");
    ::SetMenu(frame.Handle(), nullptr);

    // The value is the message the bar shows.
    EXPECT_EQ(Value(object.Get(), CHILDID_SELF), L"<none>");
    bar.SetPaneText(0, L"Snapshot saved");
    EXPECT_EQ(Value(object.Get(), CHILDID_SELF), L"Snapshot saved");
}

}  // namespace
}  // namespace bars_test
