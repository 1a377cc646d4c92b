// The hook state of this library as every process that maps it sees it,
// and this process's own instance handle of the library.
#pragma once

#include <windows.h>

#include "keyhook/hook_state.h"

namespace keyhook {

HookState& SharedState();

// Set on process attach. The shared moduleHandle holds the handle of the
// process that attached last, which may map the library at another address;
// installing the hook takes this one.
HMODULE OwnModule();
void SetOwnModule(HMODULE module);

}  // namespace keyhook
