// What a screen reader hears of the real program's window: with the demo
// camera, the toolbars and the image-settings bar shown, every control the
// user meets is asked for its accessible name from this process, as a
// screen reader asks (AccessibleObjectFromWindow, then the children of each
// object). The list is printed; a control without a name fails the test.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/control_bar.h"
#include "resources/resource.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using Microsoft::WRL::ComPtr;
using namespace testing_support;

constexpr DWORD kSettleMs = 10000;

VARIANT ChildId(long id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring NameOf(IAccessible* object, long child)
{
    BSTR text = nullptr;
    if (FAILED(object->get_accName(ChildId(child), &text)) || !text) {
        ::SysFreeString(text);
        return {};
    }
    std::wstring name = text;
    ::SysFreeString(text);
    return name;
}

std::wstring ValueOf(IAccessible* object, long child)
{
    BSTR text = nullptr;
    if (FAILED(object->get_accValue(ChildId(child), &text)) || !text) {
        ::SysFreeString(text);
        return {};
    }
    std::wstring value = text;
    ::SysFreeString(text);
    return value;
}

long RoleIdOf(IAccessible* object, long child)
{
    VARIANT role;
    ::VariantInit(&role);
    if (FAILED(object->get_accRole(ChildId(child), &role)) || role.vt != VT_I4)
        return -1;
    return role.lVal;
}

std::wstring RoleOf(IAccessible* object, long child)
{
    const long role = RoleIdOf(object, child);
    if (role < 0)
        return L"?";
    wchar_t text[64] = L"";
    ::GetRoleTextW(static_cast<DWORD>(role), text, ARRAYSIZE(text));
    return text;
}

long StateOf(IAccessible* object, long child)
{
    VARIANT state;
    ::VariantInit(&state);
    if (FAILED(object->get_accState(ChildId(child), &state)) || state.vt != VT_I4)
        return 0;
    return state.lVal;
}

// The states a user of the bars needs to hear, in the system's words.
std::wstring StateText(long state)
{
    std::wstring text;
    for (const long bit : {STATE_SYSTEM_CHECKED, STATE_SYSTEM_UNAVAILABLE}) {
        if (!(state & bit))
            continue;
        wchar_t word[64] = L"";
        ::GetStateTextW(static_cast<DWORD>(bit), word, ARRAYSIZE(word));
        text += L", ";
        text += word;
    }
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, ARRAYSIZE(name));
    return name;
}

// The window classes of the controls a user works with or reads; the other
// windows (bars, the bars' dialogs, the view) only hold them.
bool IsControl(const std::wstring& className)
{
    for (const wchar_t* each :
         {TOOLBARCLASSNAMEW, TRACKBAR_CLASSW, STATUSCLASSNAMEW, L"Static", L"Edit", L"ComboBox", L"Button"})
        if (lstrcmpiW(className.c_str(), each) == 0)
            return true;
    return false;
}

struct Entry {
    std::wstring what;  // class, or "button" for a toolbar button
    std::wstring role;
    std::wstring name;
    std::wstring value;
    long state = 0;
    int depth = 0;
    // A picture (an icon) is no control to name: a screen reader passes it.
    bool picture = false;
    // A window that only holds controls (a bar, a bar's dialog), or a part
    // of a control, listed to show where the controls are; it needs no
    // name.
    bool container = false;
};

bool IsPicture(HWND window)
{
    if (lstrcmpiW(ClassOf(window).c_str(), L"Static") != 0)
        return false;
    const LONG type = ::GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE;
}

class AccessibleWalk {
public:
    std::vector<Entry> entries;

    // The client object of `window`, then every visible child window below
    // it as its object names it, and the simple children of controls.
    void Walk(HWND window, int depth)
    {
        ComPtr<IAccessible> object;
        const HRESULT hr = ::AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_PPV_ARGS(&object));
        if (FAILED(hr) || !object) {
            ADD_FAILURE() << "no accessible object for a " << Narrow(ClassOf(window)) << " window, hr " << std::hex
                          << hr;
            return;
        }
        const std::wstring className = ClassOf(window);
        entries.push_back({className, RoleOf(object.Get(), CHILDID_SELF), NameOf(object.Get(), CHILDID_SELF),
                           ValueOf(object.Get(), CHILDID_SELF), StateOf(object.Get(), CHILDID_SELF), depth,
                           IsPicture(window), !IsControl(className)});

        long count = 0;
        if (FAILED(object->get_accChildCount(&count)) || count <= 0)
            return;
        std::vector<VARIANT> children(static_cast<size_t>(count));
        LONG got = 0;
        if (FAILED(::AccessibleChildren(object.Get(), 0, count, children.data(), &got)))
            return;
        for (LONG i = 0; i < got; ++i) {
            VARIANT& child = children[static_cast<size_t>(i)];
            if (child.vt == VT_I4) {
                // A simple element, answered by its parent: a toolbar's
                // button (or separator, which is no control), a part of
                // some other control (a pane of a status bar).
                const long role = RoleIdOf(object.Get(), child.lVal);
                if (role != ROLE_SYSTEM_SEPARATOR)
                    entries.push_back({role == ROLE_SYSTEM_PUSHBUTTON ? L"button" : L"part",
                                       RoleOf(object.Get(), child.lVal), NameOf(object.Get(), child.lVal),
                                       ValueOf(object.Get(), child.lVal), StateOf(object.Get(), child.lVal), depth + 1,
                                       false, role != ROLE_SYSTEM_PUSHBUTTON});
            } else if (child.vt == VT_DISPATCH && child.pdispVal) {
                // A child window's object: walked through its own client.
                ComPtr<IAccessible> childObject;
                HWND childWindow = nullptr;
                if (SUCCEEDED(child.pdispVal->QueryInterface(IID_PPV_ARGS(&childObject))) &&
                    SUCCEEDED(::WindowFromAccessibleObject(childObject.Get(), &childWindow)) && childWindow &&
                    childWindow != window && ::IsWindowVisible(childWindow))
                    Walk(childWindow, depth + 1);
            }
            ::VariantClear(&child);
        }
    }

    static std::string Narrow(const std::wstring& text)
    {
        if (text.empty())
            return {};
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
        out.resize(static_cast<size_t>(size - 1));
        return out;
    }
};

// Prints the list and fails for every control without a name.
void ExpectEveryControlNamed(const std::vector<Entry>& entries, const char* title)
{
    std::printf("accessible names of the controls of %s:\n", title);
    for (const Entry& e : entries) {
        const std::string name = e.picture     ? "<a picture>"
                                 : e.container ? "[holds:] \"" + AccessibleWalk::Narrow(e.name) + "\""
                                               : "\"" + AccessibleWalk::Narrow(e.name) + "\"";
        std::printf("%*s%s (%s): %s%s%s%s\n", 2 * e.depth, "", AccessibleWalk::Narrow(e.what).c_str(),
                    AccessibleWalk::Narrow(e.role).c_str(), name.c_str(), e.value.empty() ? "" : ", value ",
                    AccessibleWalk::Narrow(e.value).c_str(), AccessibleWalk::Narrow(StateText(e.state)).c_str());
        if (!e.picture && !e.container) {
            EXPECT_FALSE(e.name.empty()) << "a " << AccessibleWalk::Narrow(e.what) << " of " << title
                                         << " has no accessible name";
        }
    }
}

class AccessibleNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        DeleteSettings();
    }
    void TearDown() override
    {
        if (program.IsRunning())
            program.Close();
        for (const std::wstring& report : program.DismissedReports())
            std::printf("report: %ls\n", report.c_str());
        DeleteSettings();
        ::CoUninitialize();
    }

    // Shows the bar `barId` with its view command, when it is not shown.
    void Show(UINT command, UINT barId)
    {
        HWND bar = Find(static_cast<int>(barId));
        ASSERT_NE(bar, nullptr) << "bar " << barId;
        if (!::IsWindowVisible(bar))
            program.SendCommand(command);
        EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(bar) != FALSE; }, kSettleMs)) << "bar " << barId;
    }

    HWND Find(int id) const
    {
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        ::EnumChildWindows(
            program.MainWindow(),
            [](HWND window, LPARAM param) WINAPI -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                if (::GetDlgCtrlID(window) != s->id)
                    return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    ProgramUnderTest program;
};

TEST_F(AccessibleNames, EveryControlOfTheWindowHasAName)
{
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
    program.DismissMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(Show(ID_VIEW_TOOLBAR_IMAGE_MODES, IDW_TOOLBAR_IMAGE_MODES));
    ASSERT_NO_FATAL_FAILURE(Show(ID_VIEW_TOOLBAR_ASPECT, IDW_TOOLBAR_ASPECT));
    ASSERT_NO_FATAL_FAILURE(Show(ID_VIEW_TOOLBAR_CAMERA, IDW_TOOLBAR_CAMERA));
    ASSERT_NO_FATAL_FAILURE(Show(ID_VIEW_BAR_IMAGE_SETTINGS, IDD_IMAGE_SETTINGS));
    // One idle time of the program's, for the buttons' states and the
    // status bar's text (a posted command brings one).
    program.PostCommand(0);
    ::Sleep(500);

    AccessibleWalk walk;
    walk.Walk(program.MainWindow(), 0);

    ExpectEveryControlNamed(walk.entries, "the main window");
    size_t toolbars = 0, buttons = 0, sliders = 0;
    for (const Entry& e : walk.entries) {
        if (lstrcmpiW(e.what.c_str(), TOOLBARCLASSNAMEW) == 0)
            ++toolbars;
        if (e.what == L"button")
            ++buttons;
        if (lstrcmpiW(e.what.c_str(), TRACKBAR_CLASSW) == 0) {
            ++sliders;
            EXPECT_FALSE(e.value.empty()) << "the slider \"" << AccessibleWalk::Narrow(e.name) << "\" gives no value";
        }
    }
    // The walk reached what was shown: the three toolbars with their
    // buttons and the six sliders of the image settings.
    EXPECT_EQ(toolbars, 3u);
    EXPECT_GE(buttons, 3u * 3u);
    EXPECT_EQ(sliders, 6u);
}

// The status bar's panes in the language the user chose: the message pane
// and the three key indicators, each named in that language.
struct StatusPaneNamesCase {
    const char* name;
    DWORD locale;
    std::vector<std::wstring> panes;
};

TEST_F(AccessibleNames, TheStatusBarsPanesAreNamedInTheProgramsLanguage)
{
    const StatusPaneNamesCase cases[] = {
        {"English", 2057, {L"Messages", L"Caps Lock", L"Num Lock", L"Scroll Lock"}},
        {"German", 1031, {L"Meldungen", L"Feststelltaste", L"Num-Taste", L"Rollen-Taste"}},
    };
    for (const StatusPaneNamesCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(WriteDword(L"Settings", L"Locale", c.locale));
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
        program.DismissMessageBoxes();
        HWND bar = Find(AFX_IDW_STATUS_BAR);
        HWND status = bar ? ::FindWindowExW(bar, nullptr, STATUSCLASSNAMEW, nullptr) : nullptr;
        ASSERT_NE(status, nullptr) << "no status bar";

        AccessibleWalk walk;
        walk.Walk(status, 0);
        ExpectEveryControlNamed(walk.entries, c.name);
        std::vector<std::wstring> panes;
        for (const Entry& e : walk.entries)
            if (e.what == L"part")
                panes.push_back(e.name);
        EXPECT_EQ(panes, c.panes);
        ASSERT_TRUE(program.Close().has_value());
    }
}

// The About box, the program's own modal dialog: its texts and its button
// are named by the system's objects (from their texts).
TEST_F(AccessibleNames, EveryControlOfTheAboutBoxHasAName)
{
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr) << "the main window did not appear";
    program.DismissMessageBoxes();
    program.PostCommand(ID_APP_ABOUT);
    const auto box = program.WaitForMessageBox();
    ASSERT_TRUE(box.has_value()) << "the About box did not come up";

    AccessibleWalk walk;
    walk.Walk(box->window, 0);
    ExpectEveryControlNamed(walk.entries, "the About box");
    bool okButton = false;
    for (const Entry& e : walk.entries)
        okButton = okButton || e.name == L"OK";
    EXPECT_TRUE(okButton) << "the walk reached the OK button";
    EXPECT_TRUE(program.DismissMessageBox(*box));
}

}  // namespace
