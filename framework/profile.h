// RegistryProfile: the application's settings tree in the registry.
//
// A section is a sub-key of the profile root, HKCU\Software\<company>\<profile>;
// the empty section is the root itself. Integers are REG_DWORD,
// strings REG_SZ and binary blocks REG_BINARY. A value that is missing, or
// stored with another type, reads as the default. Reading never creates keys.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class RegistryProfile {
public:
    RegistryProfile() = default;
    RegistryProfile(HKEY hive, std::wstring rootPath) : hive_(hive), rootPath_(std::move(rootPath)) {}

    bool IsSet() const { return hive_ != nullptr && !rootPath_.empty(); }
    HKEY Hive() const { return hive_; }
    const std::wstring& RootPath() const { return rootPath_; }

    UINT GetInt(const wchar_t* section, const wchar_t* entry, int defaultValue) const;
    std::wstring GetString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue) const;
    // True when the value exists as REG_BINARY; `data` then holds it.
    bool GetBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) const;

    bool WriteInt(const wchar_t* section, const wchar_t* entry, int value) const;
    // A null value deletes the entry.
    bool WriteString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const;
    bool WriteBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size) const;

private:
    std::wstring SectionPath(const wchar_t* section) const;
    HKEY OpenSection(const wchar_t* section, bool create) const;

    HKEY hive_ = nullptr;
    std::wstring rootPath_;
};

// Deletes the key at `path` below `parent` with everything under it.
// Returns a Win32 error code, 0 on success; ERROR_BADKEY for an empty path.
LONG DeleteKeyTree(HKEY parent, const wchar_t* path);
