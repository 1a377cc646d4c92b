/*
 * Copies the program under a second file name and ties Wine's Windows XP setting to that name
 * alone; Remove undoes both.
 */
#include "tests/mainwindow/xp_program_copy_win.h"

#include <windows.h>

#include "framework/unique_handle.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace mainwindow_test {

namespace {

constexpr wchar_t kXpCopy[] = L"OrvelStudioXp.exe";
// The last key component must equal kXpCopy, since Wine matches it to the executable's file name.
constexpr wchar_t kXpAppDefaults[] = L"Software\\Wine\\AppDefaults\\OrvelStudioXp.exe";

}  // namespace

bool XpProgramCopy::Make()
{
    using testing_support::BesideTestExecutable;
    // Set before the steps that can fail, so Remove still cleans up after a partial Make.
    path_ = BesideTestExecutable(kXpCopy);
    if (!::CopyFileW(BesideTestExecutable(testing_support::kProgramFile).c_str(), path_.c_str(), FALSE))
        return false;
    UniqueRegKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kXpAppDefaults, 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    static constexpr wchar_t kXp[] = L"winxp";
    // REG_SZ size is in bytes with the terminator: 6 characters of 2 bytes, 12.
    return ::RegSetValueExW(key.Get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(kXp), sizeof(kXp)) ==
           ERROR_SUCCESS;
}

void XpProgramCopy::Remove()
{
    // Makes the destructor harmless after an explicit Remove.
    if (path_.empty())
        return;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kXpAppDefaults);
    ::DeleteFileW(path_.c_str());
    path_.clear();
}

}  // namespace mainwindow_test
