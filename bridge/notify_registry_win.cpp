/*
 * Writes and deletes one binary value per window below the notification key. Publishing and
 * withdrawing each work out the root and the value name afresh, from the Windows version and the
 * window handle, so the value is found again only when both get the same handle.
 */
#include "bridge/notify_registry_win.h"

#include <cstdint>

#include "bridge/notify_value.h"

namespace bridge {

namespace {

// KEY_WRITE: the bridge writes and deletes, it never reads.
constexpr REGSAM kKeyAccess = KEY_WRITE;

HKEY NotifyRootKey()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // A failed query leaves platform 0 and version 0, for which NotifyRootFor picks the local
    // machine's tree.
    if (!::GetVersionExA(&version))
        version = {};
    return NotifyRootFor(version.dwPlatformId, version.dwMajorVersion) == NotifyRoot::CurrentUser ? HKEY_CURRENT_USER
                                                                                                  : HKEY_LOCAL_MACHINE;
}

// Window handles have only 32 significant bits, in 64-bit Windows too, so the cut loses nothing.
uint32_t HandleValue(HWND window)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
}

}  // namespace

void PublishNotifyValue(HWND window, UINT message)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExA(NotifyRootKey(), kNotifyKeyPath, 0, nullptr, REG_OPTION_VOLATILE, kKeyAccess, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return;
    const NotifyValueName name = FormatNotifyValueName(HandleValue(window));
    const NotifyValueData data = MakeNotifyValueData(HandleValue(window), message);
    ::RegSetValueExA(key, name.data(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
}

void WithdrawNotifyValue(HWND window)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(NotifyRootKey(), kNotifyKeyPath, 0, kKeyAccess, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueA(key, FormatNotifyValueName(HandleValue(window)).data());
    ::RegCloseKey(key);
}

}  // namespace bridge
