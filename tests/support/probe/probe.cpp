/*
 * Answers questions about a window's menus from inside the process that owns them. The hook
 * procedure recognises the registered request message, has one of two functions read the request
 * from g_shared and write the answer back there, then sets a named event. The block holds one
 * request at a time, so a caller fills it before posting the message and waits for the event
 * before reading the answer.
 */
#include "tests/support/probe/probe.h"

#include "framework/unique_handle.h"

namespace {

// One block for every process that maps the library.
probe::SharedData g_shared __attribute__((section(".shr"), shared)) = {};

UINT RequestMessage()
{
    // Registering the same string gives the same message number in both processes, so the number
    // itself need not be passed.
    static UINT message = ::RegisterWindowMessageW(probe::kRequestMessage);
    return message;
}

bool FindMenuItem(HMENU menu, UINT id, HMENU* owner)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // An item that opens a submenu has no command id of its own, so it is searched, not
        // compared.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (FindMenuItem(sub, id, owner))
                return true;
        } else if (::GetMenuItemID(menu, i) == id) {
            *owner = menu;
            return true;
        }
    }
    return false;
}

// Opens every pop-up of the menu by message, as the system does before it
// shows one, so the program's update handlers set the items' state.
void RunUpdateHandlers(HWND window, HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            ::SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(i, FALSE));
            RunUpdateHandlers(window, sub);
        }
    }
}

void AnswerMenuItem()
{
    // Clearing the last answer first makes the early returns below report "not found" instead of
    // old data.
    g_shared.found = FALSE;
    g_shared.state = 0;
    g_shared.text[0] = L'\0';
    HMENU bar = ::GetMenu(g_shared.window);
    if (!bar)
        return;
    RunUpdateHandlers(g_shared.window, bar);
    HMENU owner = nullptr;
    if (!FindMenuItem(bar, g_shared.commandId, &owner))
        return;
    g_shared.found = TRUE;
    g_shared.state = ::GetMenuState(owner, g_shared.commandId, MF_BYCOMMAND);
    ::GetMenuStringW(owner, g_shared.commandId, g_shared.text, ARRAYSIZE(g_shared.text), MF_BYCOMMAND);
}

void AnswerMenuBarText()
{
    g_shared.text[0] = L'\0';
    HMENU bar = ::GetMenu(g_shared.window);
    g_shared.found =
        bar && ::GetMenuStringW(bar, g_shared.commandId, g_shared.text, ARRAYSIZE(g_shared.text), MF_BYPOSITION) > 0;
}

}  // namespace

extern "C" probe::SharedData* ProbeSharedData()
{
    return &g_shared;
}

extern "C" LRESULT CALLBACK ProbeGetMessageProc(int code, WPARAM wParam, LPARAM lParam)
{
    // A message that is only peeked at passes the hook again when it is removed; acting on removal
    // alone answers each request once.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->message == RequestMessage()) {
            if (g_shared.request == static_cast<LONG>(probe::Request::MenuItem))
                AnswerMenuItem();
            else if (g_shared.request == static_cast<LONG>(probe::Request::MenuBarText))
                AnswerMenuBarText();
            // The program goes on to dispatch this message, so it is turned into one that does
            // nothing.
            msg->message = WM_NULL;
            if (const UniqueHandle done(::OpenEventW(EVENT_MODIFY_STATE, FALSE, probe::kDoneEvent)); done)
                ::SetEvent(done.Get());
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
