// The system's side of the hotkey tables: accelerator-table handles and
// their entries, the default tables of the resources, and the registry as a
// hotkey profile.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "framework/profile.h"
#include "framework/unique_handle.h"
#include "hotkeys/hotkey_entry.h"
#include "hotkeys/hotkey_tables.h"

namespace hotkeys {

struct AcceleratorTraits {
    using Handle = HACCEL;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DestroyAcceleratorTable(h); }
};
using UniqueAccelerators = UniqueAny<AcceleratorTraits>;

// The entries of a table, in order; empty for no table.
std::vector<HotkeyEntry> EntriesOf(HACCEL table);
// A new table of the entries; null when the system refused (or for none).
UniqueAccelerators CreateAccelerators(std::span<const HotkeyEntry> entries);
// The entries of an accelerator resource of the program.
std::vector<HotkeyEntry> LoadAcceleratorResource(UINT id);

std::vector<ACCEL> ToAccel(std::span<const HotkeyEntry> entries);

// The program's settings tree as the hotkey tables read and write it. A
// value of another type than REG_DWORD reads as missing.
class RegistryHotkeyProfile : public HotkeyProfile {
public:
    explicit RegistryHotkeyProfile(const RegistryProfile& profile) : profile_(profile) {}
    std::optional<uint32_t> ReadInt(const std::wstring& section, const wchar_t* entry) const override;
    bool WriteInt(const std::wstring& section, const wchar_t* entry, uint32_t value) override;

private:
    const RegistryProfile& profile_;
};

}  // namespace hotkeys
