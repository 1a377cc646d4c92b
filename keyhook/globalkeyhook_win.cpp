// globalkeyhook.dll: the five exports and the library's entry point.
// Every export changes the shared state under the writer lock, so that
// viewers in two processes cannot interleave their changes; a refusal
// (-1) leaves the state as it was.
#define GLOBALKEYHOOK_BUILD
#include "keyhook/globalkeyhook.h"

#include <algorithm>
#include <span>

#include "keyhook/hook_procedure_win.h"
#include "keyhook/key_tables.h"
#include "keyhook/keystroke_match.h"
#include "keyhook/shared_state_win.h"
#include "keyhook/writer_lock_win.h"

namespace {

using keyhook::HookState;
using keyhook::KeyEntry;

constexpr int kDone = 0;
constexpr int kRefused = -1;

bool IsInitialised(const HookState& state)
{
    return state.targetWindow.load() != nullptr || state.messageId.load() != 0;
}

bool IsFullyInitialised(const HookState& state)
{
    return state.targetWindow.load() != nullptr && state.messageId.load() != 0;
}

// The caller's entries, at most a table's worth; none for a null array or a
// count below 1.
std::span<const KeyEntry> CopyEntries(const ACCEL* entries, int count, KeyEntry (&to)[keyhook::kMaxTableEntries])
{
    if (entries == nullptr || count <= 0)
        return {};
    const size_t used = std::min<size_t>(static_cast<size_t>(count), keyhook::kMaxTableEntries);
    for (size_t i = 0; i < used; ++i)
        to[i] = {entries[i].fVirt, entries[i].key, entries[i].cmd};
    return {to, used};
}

}  // namespace

GLOBALKEYHOOK_API int fnInitGlobalHook(HWND window, UINT message)
{
    keyhook::WriterLock lock;
    HookState& state = keyhook::SharedState();
    if (!lock.Held() || IsInitialised(state))
        return kRefused;
    state.targetWindow.store(window);
    state.messageId.store(message);
    return kDone;
}

GLOBALKEYHOOK_API int fnUnInitGlobalHook()
{
    keyhook::WriterLock lock;
    HookState& state = keyhook::SharedState();
    if (!lock.Held() || !IsInitialised(state) || state.hookHandle.load() != nullptr)
        return kRefused;
    state.targetWindow.store(nullptr);
    state.messageId.store(0);
    return kDone;
}

GLOBALKEYHOOK_API int fnSetAccelerator(const ACCEL* commandKeys, int commandKeyCount, const ACCEL* holdKeys,
                                       int holdKeyCount)
{
    KeyEntry commandCopy[keyhook::kMaxTableEntries];
    KeyEntry holdCopy[keyhook::kMaxTableEntries];
    const std::span<const KeyEntry> commands = CopyEntries(commandKeys, commandKeyCount, commandCopy);
    const std::span<const KeyEntry> holds = CopyEntries(holdKeys, holdKeyCount, holdCopy);

    keyhook::WriterLock lock;
    if (!lock.Held())
        return kRefused;
    HookState& state = keyhook::SharedState();
    if (const std::optional<uint16_t> released = keyhook::ReplaceTables(state, commands, holds)) {
        // The held key left the tables: its release is reported now, as
        // the hook could no longer recognise it.
        ::PostMessageA(static_cast<HWND>(state.targetWindow.load()), state.messageId.load(), *released,
                       static_cast<LPARAM>(keyhook::HotkeyEvent::HoldReleased));
    }
    return kDone;
}

GLOBALKEYHOOK_API int fnHookGlobalHook()
{
    keyhook::WriterLock lock;
    HookState& state = keyhook::SharedState();
    if (!lock.Held() || !IsFullyInitialised(state) || state.hookHandle.load() != nullptr)
        return kRefused;
    // Null when the system refuses: no hook, and the answer is still 0.
    state.hookHandle.store(::SetWindowsHookExA(WH_KEYBOARD, keyhook::KeyboardHookProc, keyhook::OwnModule(), 0));
    return kDone;
}

GLOBALKEYHOOK_API int fnUnHookGlobalHook()
{
    keyhook::WriterLock lock;
    HookState& state = keyhook::SharedState();
    if (!lock.Held() || state.hookHandle.load() == nullptr)
        return kRefused;
    // Cleared whatever the system answers: a hook of a viewer that ended
    // is gone already.
    ::UnhookWindowsHookEx(static_cast<HHOOK>(state.hookHandle.load()));
    state.hookHandle.store(nullptr);
    return kDone;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    keyhook::SharedState().moduleHandle.store(instance);
    keyhook::SetOwnModule(instance);
    return ::DisableThreadLibraryCalls(instance);
}
