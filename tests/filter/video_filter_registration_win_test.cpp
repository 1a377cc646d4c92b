// Registration of OrvelVideoFilter.dll with regsvr32: the COM class and the
// filter's entry in the DirectShow registry appear and go away again. It
// runs as the clean-up of the registration fixture, after every test that
// needs the filter registered, and leaves it registered.
#include "tests/filter/video_filter_test_util_win.h"

#include "framework/dshow/dshow.h"

namespace orvel::test {
namespace {

using VideoFilterRegistrationTest = ComTest;

const wchar_t kClassKey[] = L"CLSID\\{2C246204-78C1-47DD-8899-A5BBADC7BAE8}";
// The DirectShow filters category, with the filter's CLSID as instance.
const wchar_t kFilterKey[] =
    L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\{2C246204-78C1-47DD-8899-A5BBADC7BAE8}";

std::wstring FilterDllPath()
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"OrvelVideoFilter.dll";
}

DWORD RunRegsvr32(const std::wstring& arguments)
{
    std::wstring command = L"regsvr32.exe " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0xFFFFFFFF;
    DWORD exitCode = 0xFFFFFFFF;
    // A bound only a hang reaches.
    if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return exitCode;
}

bool KeyExists(const wchar_t* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

std::wstring StringValue(const std::wstring& path, const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return L"<missing>";
    return value;
}

// The registered merit and pin count, from the filter data IFilterMapper2
// wrote (version, merit, pin count as the first three 32-bit words).
bool FilterData(DWORD* merit, DWORD* pins)
{
    BYTE data[64] = {};
    DWORD bytes = sizeof(data);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, kFilterKey, L"FilterData", RRF_RT_REG_BINARY, nullptr, data, &bytes) !=
            ERROR_SUCCESS ||
        bytes < 12)
        return false;
    *merit = *reinterpret_cast<DWORD*>(data + 4);
    *pins = *reinterpret_cast<DWORD*>(data + 8);
    return true;
}

void ExpectRegistered()
{
    EXPECT_EQ(L"Orvel Video Filter", StringValue(kClassKey, nullptr));
    const std::wstring server = std::wstring(kClassKey) + L"\\InprocServer32";
    EXPECT_EQ(L"Both", StringValue(server, L"ThreadingModel"));
    const std::wstring path = StringValue(server, nullptr);
    EXPECT_NE(std::wstring::npos, path.find(L"OrvelVideoFilter.dll")) << "server path " << testing::PrintToString(path);
    EXPECT_EQ(L"Orvel Video Filter", StringValue(kFilterKey, L"FriendlyName"));
    DWORD merit = 0;
    DWORD pins = 99;
    ASSERT_TRUE(FilterData(&merit, &pins));
    EXPECT_EQ(DWORD{MERIT_DO_NOT_USE}, merit);
    EXPECT_EQ(0u, pins);
}

TEST_F(VideoFilterRegistrationTest, Regsvr32RegistersAndUnregisters)
{
    const std::wstring dll = L"\"" + FilterDllPath() + L"\"";
    ASSERT_EQ(0u, RunRegsvr32(L"/s " + dll));
    ExpectRegistered();

    ASSERT_EQ(0u, RunRegsvr32(L"/s /u " + dll));
    EXPECT_FALSE(KeyExists(kClassKey));
    EXPECT_FALSE(KeyExists(kFilterKey));
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CreateVideoFilter(filter));
    // Unregistering what is gone is no failure.
    EXPECT_EQ(0u, RunRegsvr32(L"/s /u " + dll));

    // Left registered for the other tests.
    ASSERT_EQ(0u, RunRegsvr32(L"/s " + dll));
    ExpectRegistered();
    EXPECT_EQ(S_OK, CreateVideoFilter(filter));
}

}  // namespace
}  // namespace orvel::test
