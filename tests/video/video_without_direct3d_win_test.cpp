// The program on a PC without Direct3D, as with a remote desktop, a virtual
// machine or a broken display driver: Wine's per-program setting switches
// Direct3D off for a copy of the program, so the prefix keeps Direct3D for
// every other test. With the default settings the program must still show
// the live picture, through the classic renderer, and say once in the status
// bar that it runs without acceleration.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"
#include "tests/support/status_bar_text.h"

namespace {

using namespace testing_support;

constexpr uint32_t kDeinterlaceProperty = 0x41;
constexpr uint32_t kDeviceDeinterlaces = 2;
constexpr wchar_t kCopyName[] = L"OrvelStudioNo3D.exe";
constexpr wchar_t kWineAppDefaults[] = L"Software\\Wine\\AppDefaults\\OrvelStudioNo3D.exe";

// Every value below the settings root, as "section\name" → type and bytes.
using SettingsDump = std::map<std::wstring, std::pair<DWORD, std::vector<BYTE>>>;

void DumpKey(HKEY parent, const std::wstring& path, SettingsDump& dump)
{
    UniqueRegKey key;
    if (::RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = ARRAYSIZE(name);
        BYTE data[4096];
        DWORD dataSize = sizeof(data);
        DWORD type = 0;
        if (::RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        dump[path + L"\\" + name] = {type, std::vector<BYTE>(data, data + dataSize)};
    }
    std::vector<std::wstring> subkeys;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = ARRAYSIZE(name);
        if (::RegEnumKeyExW(key.Get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(name);
    }
    key.Reset();  // one key open at a time down the tree
    for (const std::wstring& subkey : subkeys)
        DumpKey(parent, path + L"\\" + subkey, dump);
}

SettingsDump DumpSettings()
{
    SettingsDump dump;
    DumpKey(HKEY_CURRENT_USER, kSettingsRoot, dump);
    return dump;
}

class WithoutDirect3D : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy_ = BesideTestExecutable(kCopyName);
        ASSERT_TRUE(::CopyFileW(BesideTestExecutable(kProgramFile).c_str(), copy_.c_str(), FALSE));
        UniqueRegKey key;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kWineAppDefaults) + L"\\Direct3D").c_str(), 0,
                                    nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr),
                  ERROR_SUCCESS);
        static constexpr wchar_t kNo3d[] = L"no3d";
        ASSERT_EQ(
            ::RegSetValueExW(key.Get(), L"renderer", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo3d), sizeof(kNo3d)),
            ERROR_SUCCESS);
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kWineAppDefaults);
        ::DeleteFileW(copy_.c_str());
        DeleteSettings();
    }

    // Runs a program with the default settings until its picture shows, and
    // closes it again; answers the settings it saved.
    SettingsDump RunWithDefaultSettings(const std::wstring& executable, std::wstring* statusText)
    {
        orvel::sim::ResetStandInRecords(kDemoCamera);
        DeleteSettings();
        EXPECT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ProgramUnderTest program(executable);
        EXPECT_TRUE(program.Start());
        if (!program.WaitForMainWindow())
            return {};
        if (statusText) {
            EXPECT_TRUE(WaitForCameraPicture(program.View())) << "the live picture, through the classic renderer";
            WaitFor([&] { return !StatusBarText(program).empty(); }, 10000);
            *statusText = StatusBarText(program);
            const auto records = orvel::sim::ReadStandInRecords(kDemoCamera);
            EXPECT_EQ(records.LastValueSet(kDeinterlaceProperty), kDeviceDeinterlaces)
                << "the camera deinterlaces for the classic renderer";
        } else {
            WaitFor([&] { return program.RendererWindow() != nullptr; }, 15000);
        }
        EXPECT_TRUE(program.MessageBoxes().empty()) << "no box, no crash report";
        EXPECT_EQ(program.Close(), std::optional<DWORD>(0));
        EXPECT_TRUE(program.DismissedReports().empty());
        return DumpSettings();
    }

    std::wstring copy_;
};

TEST_F(WithoutDirect3D, TheDefaultSettingsShowThePictureAndSayOnceThatAccelerationIsMissing)
{
    const SettingsDump withDirect3D = RunWithDefaultSettings(BesideTestExecutable(kProgramFile), nullptr);
    ASSERT_FALSE(withDirect3D.empty()) << "the ordinary run saved its settings";

    std::wstring status;
    const SettingsDump without = RunWithDefaultSettings(copy_, &status);
    EXPECT_EQ(status, L"Video acceleration is not available on this computer; the picture is shown without it.");
    EXPECT_EQ(without, withDirect3D) << "the fallback is for this run only: the saved settings are those of an "
                                        "ordinary run";
}

}  // namespace
