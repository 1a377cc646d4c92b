/*
 * Reads and writes typed values in registry sections below a root key, and deletes whole key
 * trees. Each read or write opens its section, does its work and closes the key through
 * UniqueRegKey, so no handle outlives a call. Reads never create a section and answer a missing or
 * wrongly typed value with the default or false; writes create the section first.
 */
#include "framework/profile.h"

#include "framework/unique_handle.h"

std::wstring RegistryProfile::SectionPath(const wchar_t* section) const
{
    std::wstring path = rootPath_;
    if (section && *section)
        path.append(L"\\").append(section);
    return path;
}

// The caller owns the returned key. An unset profile and a failed open both give null, so callers
// need only one check.
HKEY RegistryProfile::OpenSection(const wchar_t* section, bool create) const
{
    if (!IsSet())
        return nullptr;
    const std::wstring path = SectionPath(section);
    HKEY key = nullptr;
    LONG status;
    if (create)
        status = ::RegCreateKeyExW(hive_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                   nullptr, &key, nullptr);
    else
        status = ::RegOpenKeyExW(hive_, path.c_str(), 0, KEY_READ, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

UINT RegistryProfile::GetInt(const wchar_t* section, const wchar_t* entry, int defaultValue) const
{
    UniqueRegKey key(OpenSection(section, false));
    if (!key)
        return static_cast<UINT>(defaultValue);
    DWORD type = 0, value = 0, size = sizeof(value);
    // The type alone is not enough: a REG_DWORD entry can be stored with fewer than four bytes,
    // which would leave part of `value` unset.
    if (::RegQueryValueExW(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return static_cast<UINT>(defaultValue);
    return value;
}

std::wstring RegistryProfile::GetString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue) const
{
    const std::wstring fallback = defaultValue ? defaultValue : L"";
    UniqueRegKey key(OpenSection(section, false));
    if (!key)
        return fallback;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    // The stored data need not be terminated; read into a buffer with room
    // for one more character and cut at the first terminator.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    // The spare character counts as room: an unterminated "abc" reports 6 bytes, gets a buffer of
    // 4 characters and offers 8 bytes. If the entry outgrows that between the two queries, the
    // second fails and the fallback is returned.
    DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got) !=
        ERROR_SUCCESS)
        return fallback;
    value.resize(got / sizeof(wchar_t));
    const size_t end = value.find(L'\0');
    if (end != std::wstring::npos)
        value.resize(end);
    return value;
}

bool RegistryProfile::GetBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) const
{
    UniqueRegKey key(OpenSection(section, false));
    if (!key)
        return false;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return false;
    std::vector<BYTE> bytes(size);
    if (::RegQueryValueExW(key.Get(), entry, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
        return false;
    bytes.resize(size);
    // `data` is replaced only here, so the caller's bytes survive every failure.
    data = std::move(bytes);
    return true;
}

bool RegistryProfile::WriteInt(const wchar_t* section, const wchar_t* entry, int value) const
{
    UniqueRegKey key(OpenSection(section, true));
    if (!key)
        return false;
    // The bits are kept as they are: -1 is stored as 0xFFFFFFFF, and GetInt returns that as a UINT
    // to be cast back.
    const DWORD data = static_cast<DWORD>(value);
    return ::RegSetValueExW(key.Get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
           ERROR_SUCCESS;
}

bool RegistryProfile::WriteString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const
{
    UniqueRegKey key(OpenSection(section, true));
    if (!key)
        return false;
    // A null value removes the entry; if there is none, the delete fails and the result is false.
    if (!value)
        return ::RegDeleteValueW(key.Get(), entry) == ERROR_SUCCESS;
    // REG_SZ data includes the terminator: "abc" takes 8 bytes.
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
}

bool RegistryProfile::WriteBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size) const
{
    UniqueRegKey key(OpenSection(section, true));
    if (!key)
        return false;
    return ::RegSetValueExW(key.Get(), entry, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

LONG DeleteKeyTree(HKEY parent, const wchar_t* path)
{
    // An empty path would open `parent` itself, and the loop would then delete the sub-keys of the
    // caller's key.
    if (!path || !*path)
        return ERROR_BADKEY;

    HKEY raw = nullptr;
    LONG status = ::RegOpenKeyExW(parent, path, 0, DELETE | KEY_ENUMERATE_SUB_KEYS, &raw);
    if (status != ERROR_SUCCESS)
        return status;
    UniqueRegKey key(raw);

    for (;;) {
        // Always index 0: every deleted sub-key shortens the list.
        wchar_t name[261];
        // Reset on every pass, because the call overwrites it with the length of the name found.
        DWORD length = ARRAYSIZE(name);
        status = ::RegEnumKeyExW(key.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            // RegDeleteKeyW refuses a key that still has sub-keys, so this waits until none is
            // left. Our handle closes first, since a deleted key lingers until its last handle is
            // closed.
            key.Reset();
            return ::RegDeleteKeyW(parent, path);
        }
        if (status != ERROR_SUCCESS)
            return status;
        status = DeleteKeyTree(key.Get(), name);
        // Stopping is essential: a sub-key that cannot be deleted stays at index 0 and the loop
        // would never end. Those already deleted stay deleted.
        if (status != ERROR_SUCCESS)
            return status;
    }
}
