/*
 * Converts between system accelerator tables and lists of HotkeyEntry, and reads and writes single
 * numbers in the registry. EntriesOf copies a table out, CreateAccelerators builds one through
 * ToAccel, and LoadAcceleratorResource starts from the program's own resources. A null table or an
 * empty list gives an empty result.
 */
#include "hotkeys/accelerator_table_win.h"

namespace hotkeys {

std::vector<HotkeyEntry> EntriesOf(HACCEL table)
{
    if (!table)
        return {};
    // With a null buffer the call only counts the entries; the second call fills the buffer and
    // tells how many it copied.
    const int count = ::CopyAcceleratorTableW(table, nullptr, 0);
    if (count <= 0)
        return {};
    std::vector<ACCEL> accel(static_cast<size_t>(count));
    const int copied = ::CopyAcceleratorTableW(table, accel.data(), count);
    std::vector<HotkeyEntry> entries;
    entries.reserve(static_cast<size_t>(copied));
    for (int i = 0; i < copied; ++i)
        entries.push_back(HotkeyEntry{accel[i].fVirt, accel[i].key, accel[i].cmd});
    return entries;
}

std::vector<ACCEL> ToAccel(std::span<const HotkeyEntry> entries)
{
    std::vector<ACCEL> accel;
    accel.reserve(entries.size());
    for (const HotkeyEntry& e : entries)
        accel.push_back(ACCEL{e.fVirt, e.key, e.cmd});
    return accel;
}

UniqueAccelerators CreateAccelerators(std::span<const HotkeyEntry> entries)
{
    // The system creates no table without entries, so the caller gets an empty owner.
    if (entries.empty())
        return {};
    std::vector<ACCEL> accel = ToAccel(entries);
    return UniqueAccelerators(::CreateAcceleratorTableW(accel.data(), static_cast<int>(accel.size())));
}

std::vector<HotkeyEntry> LoadAcceleratorResource(UINT id)
{
    // A table loaded from a resource belongs to the module; the entries are
    // copied out and the copy is what the program works with.
    HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    std::vector<HotkeyEntry> entries = EntriesOf(table);
    if (table)
        ::DestroyAcceleratorTable(table);
    return entries;
}

std::optional<uint32_t> RegistryHotkeyProfile::ReadInt(const std::wstring& section, const wchar_t* entry) const
{
    if (!profile_.IsSet())
        return std::nullopt;
    const std::wstring path = profile_.RootPath() + L"\\" + section;
    HKEY raw = nullptr;
    if (::RegOpenKeyExW(profile_.Hive(), path.c_str(), 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS)
        return std::nullopt;
    const UniqueRegKey key(raw);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // Only a four-byte REG_DWORD counts; a value of another type or size reads as absent, like a
    // missing one.
    if (::RegQueryValueExW(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return std::nullopt;
    return value;
}

bool RegistryHotkeyProfile::WriteInt(const std::wstring& section, const wchar_t* entry, uint32_t value)
{
    // The cast keeps the 32 bits: 0xFFFFFFFF is passed on as -1.
    return profile_.WriteInt(section.c_str(), entry, static_cast<int>(value));
}

}  // namespace hotkeys
