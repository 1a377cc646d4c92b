// The hook library's shared section as this process maps it, read at the
// offsets of the library's layout (independently of the library's own
// declarations), and the helper processes of the tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/program_driver.h"

namespace keyhook_test {

// The section ".shr" of globalkeyhook.dll in this process, or null.
inline const uint8_t* SharedSection(DWORD* characteristics = nullptr)
{
    const auto* base = reinterpret_cast<const uint8_t*>(::GetModuleHandleW(L"globalkeyhook.dll"));
    if (base == nullptr)
        return nullptr;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::memcmp(section->Name, ".shr", 5) == 0) {
            if (characteristics != nullptr)
                *characteristics = section->Characteristics;
            return base + section->VirtualAddress;
        }
    }
    return nullptr;
}

// The fields of the shared state, in the library's order.
struct SharedFields {
    uintptr_t hookHandle;
    uintptr_t targetWindow;
    uint32_t messageId;
    uint32_t commandKeyCount;
    uint32_t holdKeyCount;
    int32_t heldKey;
    uintptr_t moduleHandle;
    std::vector<ACCEL> holdKeys;     // the entries in use
    std::vector<ACCEL> commandKeys;  // the entries in use
};

inline SharedFields ReadSharedFields()
{
    const uint8_t* s = SharedSection();
    SharedFields f{};
    if (s == nullptr)
        return f;
    auto u32 = [s](size_t offset) {
        uint32_t value;
        std::memcpy(&value, s + offset, 4);
        return value;
    };
    f.hookHandle = u32(0);
    f.targetWindow = u32(4);
    f.messageId = u32(8);
    f.commandKeyCount = u32(12);
    f.holdKeyCount = u32(16);
    f.heldKey = static_cast<int32_t>(u32(20));
    f.moduleHandle = u32(24);
    constexpr size_t kHoldKeys = 28;
    constexpr size_t kCommandKeys = kHoldKeys + 100 * sizeof(ACCEL);
    for (uint32_t i = 0; i < f.holdKeyCount && i < 100; ++i) {
        ACCEL entry;
        std::memcpy(&entry, s + kHoldKeys + i * sizeof(ACCEL), sizeof(ACCEL));
        f.holdKeys.push_back(entry);
    }
    for (uint32_t i = 0; i < f.commandKeyCount && i < 100; ++i) {
        ACCEL entry;
        std::memcpy(&entry, s + kCommandKeys + i * sizeof(ACCEL), sizeof(ACCEL));
        f.commandKeys.push_back(entry);
    }
    return f;
}

inline bool SameEntries(const std::vector<ACCEL>& a, const ACCEL* b, size_t count)
{
    if (a.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (a[i].fVirt != b[i].fVirt || a[i].key != b[i].key || a[i].cmd != b[i].cmd)
            return false;
    return true;
}

// Runs a test helper beside the test executable and answers its exit code,
// or -1 when it did not start or did not end within the bound.
inline int RunHelper(const std::wstring& executable, const std::wstring& arguments, DWORD timeoutMs = 30000)
{
    const std::wstring path = testing_support::BesideTestExecutable(executable);
    std::wstring command = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    DWORD exitCode = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &exitCode);
    else
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

// Clears whatever an earlier test left in the shared state, in the order
// the viewer uses at start-up.
inline void ResetHookLibrary()
{
    fnUnHookGlobalHook();
    fnUnInitGlobalHook();
    fnSetAccelerator(nullptr, 0, nullptr, 0);
}

}  // namespace keyhook_test
