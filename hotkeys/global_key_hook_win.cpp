/*
 * Loads the keyboard hook library from the program's folder and passes calls on to its five
 * exports. Load either fills in every function pointer or leaves them all null, and a call through
 * a null pointer answers -1, so callers can use the object without asking whether loading worked.
 */
#include "hotkeys/global_key_hook_win.h"

#include "framework/program_module_win.h"

#include <string>

namespace hotkeys {

namespace {

constexpr wchar_t kLibraryName[] = L"globalkeyhook.dll";

}  // namespace

bool GlobalKeyHook::Load()
{
    if (IsLoaded())
        return true;
    const std::wstring folder = ProgramFolder();
    // Without a folder the bare file name would remain, and that would send the loader through its
    // search path. The name is appended directly, so the folder must end in a separator.
    if (folder.empty())
        return false;
    const std::wstring path = folder + kLibraryName;
    // Only the library beside the program: a missing one is not looked for
    // anywhere else, and a failure shows no system dialog.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    UniqueAny<ModuleTraits> module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    ::SetErrorMode(oldMode);
    if (!module)
        return false;
    const auto init = ExportOf<InitFn>(module.Get(), "fnInitGlobalHook");
    const auto unInit = ExportOf<VoidFn>(module.Get(), "fnUnInitGlobalHook");
    const auto set = ExportOf<SetFn>(module.Get(), "fnSetAccelerator");
    const auto hook = ExportOf<VoidFn>(module.Get(), "fnHookGlobalHook");
    const auto unHook = ExportOf<VoidFn>(module.Get(), "fnUnHookGlobalHook");
    if (!init || !unInit || !set || !hook || !unHook)
        return false;
    // Members are set only once all exports are found, because init_ doubles as the loaded mark.
    // On an earlier return the local handle frees the library.
    module_ = std::move(module);
    init_ = init;
    unInit_ = unInit;
    set_ = set;
    hook_ = hook;
    unHook_ = unHook;
    return true;
}

int GlobalKeyHook::Init(HWND window, UINT message) const
{
    return init_ ? init_(window, message) : -1;
}
int GlobalKeyHook::UnInit() const
{
    return unInit_ ? unInit_() : -1;
}
int GlobalKeyHook::SetAccelerator(const ACCEL* commandKeys, int commandKeyCount, const ACCEL* holdKeys,
                                  int holdKeyCount) const
{
    return set_ ? set_(commandKeys, commandKeyCount, holdKeys, holdKeyCount) : -1;
}
int GlobalKeyHook::Hook() const
{
    return hook_ ? hook_() : -1;
}
int GlobalKeyHook::UnHook() const
{
    return unHook_ ? unHook_() : -1;
}

}  // namespace hotkeys
