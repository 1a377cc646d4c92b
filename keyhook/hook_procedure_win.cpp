#include "keyhook/hook_procedure_win.h"

#include "keyhook/keystroke_match.h"
#include "keyhook/shared_state_win.h"

namespace keyhook {

namespace {

// The state of the thread that receives the keystroke, as the focused
// program itself would see it.
class ThreadKeyState final : public KeyStateReader {
public:
    bool IsDown(uint32_t virtualKey) override { return ::GetKeyState(static_cast<int>(virtualKey)) < 0; }
};

}  // namespace

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM virtualKey, LPARAM keystrokeFlags)
{
    HookState& state = SharedState();
    // The system may still call the procedure after the hook was removed
    // (a call under way in another thread, a thread that has not seen the
    // removal yet): a removed hook lets every keystroke through.
    const bool hooked = state.hookHandle.load(std::memory_order_relaxed) != nullptr;
    if (code >= 0 && hooked) {
        ThreadKeyState keys;
        const KeystrokeOutcome outcome =
            MatchKeystroke(state, static_cast<uint32_t>(virtualKey), static_cast<uint32_t>(keystrokeFlags), keys);
        if (outcome.matched) {
            // A window that is gone does not bring the keystroke back.
            ::PostMessageA(static_cast<HWND>(state.targetWindow.load(std::memory_order_relaxed)),
                           state.messageId.load(std::memory_order_relaxed), outcome.command,
                           static_cast<LPARAM>(outcome.event));
            return 1;
        }
    }
    return ::CallNextHookEx(static_cast<HHOOK>(state.hookHandle.load(std::memory_order_relaxed)), code, virtualKey,
                            keystrokeFlags);
}

}  // namespace keyhook
