#include "hotkeys/global_key_hook_win.h"

#include <string>

namespace hotkeys {

namespace {

constexpr wchar_t kLibraryName[] = L"globalkeyhook.dll";

// The folder of the program file, with its final backslash; empty when the
// system does not say.
std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

template <class Fn>
Fn Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

bool GlobalKeyHook::Load()
{
    if (IsLoaded())
        return true;
    const std::wstring folder = ProgramFolder();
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
    const auto init = Export<InitFn>(module.Get(), "fnInitGlobalHook");
    const auto unInit = Export<VoidFn>(module.Get(), "fnUnInitGlobalHook");
    const auto set = Export<SetFn>(module.Get(), "fnSetAccelerator");
    const auto hook = Export<VoidFn>(module.Get(), "fnHookGlobalHook");
    const auto unHook = Export<VoidFn>(module.Get(), "fnUnHookGlobalHook");
    if (!init || !unInit || !set || !hook || !unHook)
        return false;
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
