#include "keyhook/shared_state_win.h"

#include <cstddef>

namespace keyhook {

namespace {

// The section is marked shared: one copy for every process that maps the
// library, not one per process. It must be initialised data (constinit, no
// constructor runs) for the compiler to place it there.
constinit HookState sharedState __attribute__((section(".shr"), shared)) = {};

// Per process, like every other variable of the library.
HMODULE ownModule = nullptr;

}  // namespace

// The layout other builds of the library and the tests rely on: the 32-bit
// library's fields at fixed offsets, the tables as ACCEL records.
static_assert(sizeof(KeyEntry) == sizeof(ACCEL));
static_assert(offsetof(KeyEntry, fVirt) == offsetof(ACCEL, fVirt));
static_assert(offsetof(KeyEntry, key) == offsetof(ACCEL, key));
static_assert(offsetof(KeyEntry, cmd) == offsetof(ACCEL, cmd));
static_assert(sizeof(void*) == 4, "the shared layout is the one of the 32-bit library");
static_assert(offsetof(HookState, hookHandle) == 0);
static_assert(offsetof(HookState, targetWindow) == 4);
static_assert(offsetof(HookState, messageId) == 8);
static_assert(offsetof(HookState, commandKeyCount) == 12);
static_assert(offsetof(HookState, holdKeyCount) == 16);
static_assert(offsetof(HookState, heldKey) == 20);
static_assert(offsetof(HookState, moduleHandle) == 24);
static_assert(offsetof(HookState, holdKeys) == 28);
static_assert(offsetof(HookState, commandKeys) == 28 + 6 * kMaxTableEntries);

HookState& SharedState()
{
    return sharedState;
}

HMODULE OwnModule()
{
    return ownModule;
}

void SetOwnModule(HMODULE module)
{
    ownModule = module;
}

}  // namespace keyhook
