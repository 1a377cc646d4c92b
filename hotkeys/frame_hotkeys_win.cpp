/*
 * Runs the frame's hotkeys from creation to close. SetUp loads the default tables, lays the stored
 * hotkeys over them, starts the keyboard hook and registers the system hot keys; TearDown undoes
 * the global part. In-program keys work through an accelerator table lent to the frame, except
 * that zoom keys are caught earlier by TranslateZoomKeys, which needs their release as well as
 * their press. Whenever a table changes, the zoom keys copied from it must be refreshed, and the
 * old global hot keys must be unregistered while global_ still lists them.
 */
#include "hotkeys/frame_hotkeys_win.h"

#include <string>

#include "framework/frame_wnd.h"
#include "framework/profile.h"
#include "framework/resources.h"
#include "hotkeys/key_names_win.h"
#include "resources/resource.h"

namespace hotkeys {

namespace {

// The window that had the foreground when the viewer last took it.
HWND g_previousForeground = nullptr;

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP;
}

bool KeyDown(int virtualKey)
{
    // GetKeyState sets the high bit of its signed 16-bit result while the key is down, which makes
    // the value negative.
    return ::GetKeyState(virtualKey) < 0;
}

}  // namespace

// The frame only borrows the accelerator handle, which accelerators_ destroys right after this
// body, so the frame has to let go of it first.
FrameHotkeys::~FrameHotkeys()
{
    if (frame_)
        frame_->SetAccelerators(nullptr);
}

void FrameHotkeys::SetUp(CFrameWnd& frame, UINT hookMessage, const RegistryProfile& profile, ZoomMotion zoomMotion)
{
    frame_ = &frame;
    window_ = frame.Handle();
    profile_ = &profile;
    zoomMotion_ = std::move(zoomMotion);

    // The tables: defaults, then what the user stored over them.
    LoadDefaults();
    RegistryHotkeyProfile store(profile);
    ApplyStoredHotkeys(global_, HotkeyKind::Global, store);
    // The stored hotkeys go into a copy, because SetInProgram may refuse the new table; local_
    // then still describes the accelerators in use.
    std::vector<HotkeyEntry> local = local_;
    ApplyStoredHotkeys(local, HotkeyKind::InProgram, store);
    SetInProgram(std::move(local));
    RefreshZoomKeys();

    // The hook: whatever an earlier viewer left registered is cleared, then
    // this window is registered. Only the registration and the hook tell
    // whether global hotkeys work at all.
    hookWorks_ = hook_.Load();
    if (hookWorks_) {
        hook_.UnHook();
        hook_.UnInit();
        hookWorks_ = hook_.Init(window_, hookMessage) == 0 && hook_.Hook() == 0;
    }
    RegisterGlobalHotkeys();
}

void FrameHotkeys::TearDown()
{
    // No window means SetUp never ran, so there is nothing to undo.
    if (!window_)
        return;
    hook_.UnHook();
    // Must come before global_ is cleared, since the ids to unregister are read from that table.
    UnregisterGlobalHotkeys();
    global_.clear();
    hook_.UnInit();
    heldZoomKey_ = HeldZoomKey{};
}

std::optional<std::wstring> FrameHotkeys::TakeStartupNote()
{
    // hookWorks_ is also false before SetUp, so the window check keeps the note from appearing too
    // early.
    if (hookWorks_ || noteShown_ || !window_)
        return std::nullopt;
    noteShown_ = true;
    return LoadResString(IDS_GLOBAL_HOTKEYS_UNAVAILABLE);
}

void FrameHotkeys::LoadDefaults()
{
    global_ = LoadAcceleratorResource(IDR_GLOBAL_ACCELERATORS);
    SetInProgram(LoadAcceleratorResource(IDR_ACCELERATORS));
    RefreshZoomKeys();
}

// Replaces the accelerator handle and local_ together, so that the editor, the menu texts and the
// keys in use agree. An empty table is accepted although it yields no handle; the frame then has
// no accelerators.
void FrameHotkeys::SetInProgram(std::vector<HotkeyEntry> table)
{
    UniqueAccelerators created = CreateAccelerators(table);
    // A table the system cannot make keeps the one in use.
    if (!created && !table.empty())
        return;
    // The frame gets the new handle before the move below destroys the old one, so it never holds
    // a dead handle.
    if (frame_)
        frame_->SetAccelerators(created.Get());
    accelerators_ = std::move(created);
    local_ = std::move(table);
}

void FrameHotkeys::RefreshZoomKeys()
{
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function that does the copying.
    hotkeys::RefreshZoomKeys(local_, localZoomKeys_);
    hotkeys::RefreshZoomKeys(global_, globalZoomKeys_);
}

void FrameHotkeys::RegisterGlobalHotkeys()
{
    // The zoom keys go to the hook, which sees their release; the others
    // are the system's hot keys.
    const std::vector<ACCEL> hold = ToAccel(globalZoomKeys_.slots);
    hook_.SetAccelerator(nullptr, 0, hold.data(), static_cast<int>(hold.size()));
    refused_.clear();
    registered_.clear();
    for (const SystemHotkey& hotkey : SystemHotkeysOf(global_, globalZoomKeys_)) {
        // The hot key's id is its command, which lets OnHotkey pass it on unchanged. A refusal,
        // for instance because another program holds the combination, is kept for the editor to
        // show and does not stop the rest.
        if (::RegisterHotKey(window_, hotkey.id, hotkey.modifiers, hotkey.key))
            registered_.push_back(hotkey.id);
        else
            refused_.insert(hotkey.id);
    }
}

void FrameHotkeys::UnregisterGlobalHotkeys()
{
    for (const HotkeyEntry& entry : global_)
        ::UnregisterHotKey(window_, entry.cmd);
    registered_.clear();
}

void FrameHotkeys::SuspendGlobal()
{
    hook_.UnHook();
    UnregisterGlobalHotkeys();
}

void FrameHotkeys::ResumeGlobal()
{
    RegisterGlobalHotkeys();
    hook_.Hook();
}

// Needs an earlier SetUp, because the profile is used unchecked. The old hot keys go first, while
// global_ still names them. What gets stored is local_, not the argument, so a table the system
// refused is not written.
void FrameHotkeys::Adopt(const std::vector<HotkeyEntry>& inProgram, const std::vector<HotkeyEntry>& global)
{
    UnregisterGlobalHotkeys();
    SetInProgram(inProgram);
    RegistryHotkeyProfile store(*profile_);
    StoreHotkeys(local_, HotkeyKind::InProgram, store);
    global_ = global;
    RefreshZoomKeys();
    RegisterGlobalHotkeys();
    StoreHotkeys(global_, HotkeyKind::Global, store);
}

bool FrameHotkeys::TranslateZoomKeys(const MSG& msg)
{
    if (!IsKeyMessage(msg.message))
        return false;
    const auto virtualKey = static_cast<uint16_t>(msg.wParam);
    std::optional<uint16_t> command;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // Bit 29 of lParam says Alt was down for this message; bit 30, used below, says the key
        // was already down, which marks an auto-repeat.
        const uint8_t flags = KeystrokeFlags(virtualKey, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL), KeyDown(VK_MENU),
                                             (msg.lParam & (1 << 29)) != 0);
        command = heldZoomKey_.Press(localZoomKeys_, virtualKey, flags, (msg.lParam & (1 << 30)) != 0);
        if (command && zoomMotion_)
            zoomMotion_(*command, false);
    } else {
        command = heldZoomKey_.Release(localZoomKeys_, virtualKey);
        if (command && zoomMotion_)
            zoomMotion_(*command, true);
    }
    return command.has_value();
}

// The id arrives as the low word of WM_COMMAND with a zero high word, so the frame sees it as if
// chosen from a menu.
void FrameHotkeys::OnHotkey(WPARAM id) const
{
    ::SendMessageW(window_, WM_COMMAND, id, 0);
}

void FrameHotkeys::ActivateApplication() const
{
    HWND foreground = ::GetForegroundWindow();
    // Already in front: the command works as a toggle and hands the foreground back, provided the
    // remembered window still exists.
    if (foreground == window_) {
        if (g_previousForeground && ::IsWindow(g_previousForeground))
            ::SetForegroundWindow(g_previousForeground);
        return;
    }
    g_previousForeground = foreground;
    const DWORD ownThread = ::GetWindowThreadProcessId(window_, nullptr);
    const DWORD foregroundThread = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    bool inFront = false;
    // While two threads share their input state, the system treats the caller like the foreground
    // thread. The attachment lasts for this one call only.
    if (foregroundThread && ::AttachThreadInput(ownThread, foregroundThread, TRUE)) {
        ::SetForegroundWindow(window_);
        ::AttachThreadInput(ownThread, foregroundThread, FALSE);
        inFront = ::GetForegroundWindow() == window_;
    }
    if (!inFront) {
        // The system may refuse the foreground to a program that is not
        // in front; with the lock time-out at 0 for the moment it does not.
        DWORD timeout = 0;
        const bool read = ::SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0) != FALSE;
        ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
        ::SetForegroundWindow(window_);
        // For this action the value itself travels in the pointer argument, whereas the read above
        // filled a variable through it.
        if (read)
            ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                                    reinterpret_cast<void*>(static_cast<UINT_PTR>(timeout)), SPIF_SENDCHANGE);
    }
}

void FrameHotkeys::DecorateMenu(HMENU menu) const
{
    if (!menu)
        return;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (HMENU sub = ::GetSubMenu(menu, position)) {
            DecorateMenu(sub);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, position);
        // Separators report id 0 and items without a command report -1.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        const HotkeyEntry* entry = nullptr;
        for (const HotkeyEntry& e : local_)
            if (e.cmd == id) {
                entry = &e;
                break;
            }
        if (!entry)
            continue;
        wchar_t text[256] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = text;
        info.cch = ARRAYSIZE(text);
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        // Any earlier hotkey text is cut off first, so the menu can be decorated again after each
        // change without texts piling up.
        const std::wstring wanted = MenuTextWithHotkey(text, MenuHotkeyText(*entry));
        if (wanted == text)
            continue;
        MENUITEMINFOW change{};
        change.cbSize = sizeof(change);
        change.fMask = MIIM_STRING;
        change.dwTypeData = const_cast<wchar_t*>(wanted.c_str());
        ::SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &change);
    }
}

}  // namespace hotkeys
