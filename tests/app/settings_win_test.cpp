// The settings store against the registry of the test prefix.
#include "app/app_settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "framework/app_base.h"
#include "framework/profile.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

constexpr DWORD kThisVersion = 0x01000000;  // file version 1.0.0.0

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettings();
        app.SetRegistryKey(L"Orvel");
    }
    void TearDown() override { DeleteSettings(); }

    CWinApp app{L"Orvel Studio"};
};

TEST_F(SettingsStore, PackedFileVersionComesFromTheVersionResource)
{
    EXPECT_EQ(PackedFileVersion(), kThisVersion);
}

TEST_F(SettingsStore, FirstRunReadsDefaultsWritesTheLocaleAndTheVersionOnlyAtSave)
{
    AppSettings settings(app);
    ASSERT_TRUE(settings.Load().IsOk());

    EXPECT_EQ(settings.inputFilter, L"Orvel Nomad");
    EXPECT_EQ(settings.locale, 1024u);
    EXPECT_EQ(settings.zoomLowerLimit, 0u);
    EXPECT_EQ(settings.zoomUpperLimit, 32768u);
    EXPECT_EQ(settings.dZoomLowerLimit, 0u);
    EXPECT_EQ(settings.dZoomUpperLimit, 192u);
    EXPECT_EQ(settings.iqZoomSwitch, 9216u);
    EXPECT_EQ(settings.iqZoomSwitch2, 16384u);
    EXPECT_EQ(settings.suppressedVideoLines, 1u);
    EXPECT_EQ(settings.noHardwareDeinterlacing, 0u);
    EXPECT_EQ(settings.noVideoFilter, 0u);
    EXPECT_EQ(settings.diag, 0u);
    EXPECT_EQ(settings.acceleratedVideoRenderer, 0u);

    EXPECT_EQ(ReadDword(L"Settings", L"Locale"), 1024u);
    EXPECT_FALSE(ReadDword(L"", L"Version").has_value());
    EXPECT_FALSE(ReadString(L"Settings", L"InputFilter").has_value());

    ASSERT_TRUE(settings.Save().IsOk());
    EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
    EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), L"Orvel Nomad");
    const struct {
        const wchar_t* name;
        DWORD value;
    } saved[] = {
        {L"Locale", 1024},          {L"ZoomLowerLimit", 0},  {L"ZoomUpperLimit", 32768},
        {L"DZoomLowerLimit", 0},    {L"DZoomUpperLimit", 192}, {L"IQZoomSwitch", 9216},
        {L"IQZoomSwitch2", 16384},  {L"nSuppressedVideoLines", 1},
    };
    for (const auto& value : saved) {
        SCOPED_TRACE(testing::Message() << value.name);
        EXPECT_EQ(ReadDword(L"Settings", value.name), value.value);
    }
    for (const wchar_t* readOnly : {L"NoHardwareDeinterlacing", L"NoVideoFilter", L"Diag", L"AcceleratedVideoRenderer"})
        EXPECT_FALSE(ReadDword(L"Settings", readOnly).has_value()) << "never written: " << readOnly;
}

// Fills the tree as a user of another version would have left it.
void StoreAFullTree(DWORD version)
{
    WriteDword(L"", L"Version", version);
    WriteDword(L"Settings", L"Locale", 1031);
    WriteDword(L"Settings", L"ZoomUpperLimit", 1234);
    WriteString(L"Settings", L"InputFilter", L"Another camera");
    WriteDword(L"Settings", L"NoVideoFilter", 1);
    WriteDword(L"Settings", L"AcceleratedVideoRenderer", 2);
    WriteDword(L"Accelerators\\ID_SNAPSHOT_CLIPBOARD", L"Key", 67);
    WriteDword(L"Frames\\Pos_001", L"AspectMode", 2);
    WriteDword(L"Videos\\Pos_-01", L"Mode", 1);
}

TEST_F(SettingsStore, AnotherVersionWipesEverythingButTheLocale)
{
    const struct {
        const char* name;
        DWORD storedVersion;
    } cases[] = {{"older", 0x00090000}, {"newer", 0x02000000}, {"version missing", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettings();
        StoreAFullTree(c.storedVersion);
        if (c.storedVersion == 0)
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsRoot, L"Version");

        AppSettings settings(app);
        settings.Load();

        EXPECT_EQ(settings.locale, 1031u);
        EXPECT_EQ(ReadDword(L"Settings", L"Locale"), 1031u);
        EXPECT_EQ(settings.zoomUpperLimit, 32768u);
        EXPECT_EQ(settings.inputFilter, L"Orvel Nomad");
        EXPECT_EQ(settings.noVideoFilter, 0u) << "hand-set values do not survive a version change";
        EXPECT_EQ(settings.acceleratedVideoRenderer, 0u);
        EXPECT_FALSE(ReadDword(L"Settings", L"ZoomUpperLimit").has_value());
        EXPECT_FALSE(ReadDword(L"Settings", L"NoVideoFilter").has_value());
        EXPECT_FALSE(KeyExists(L"Accelerators"));
        EXPECT_FALSE(KeyExists(L"Frames"));
        EXPECT_FALSE(KeyExists(L"Videos"));
    }
}

TEST_F(SettingsStore, TheSameVersionKeepsEverything)
{
    StoreAFullTree(kThisVersion);
    AppSettings settings(app);
    settings.Load();
    EXPECT_EQ(settings.locale, 1031u);
    EXPECT_EQ(settings.zoomUpperLimit, 1234u);
    EXPECT_EQ(settings.inputFilter, L"Another camera");
    EXPECT_EQ(settings.noVideoFilter, 1u);
    EXPECT_EQ(settings.acceleratedVideoRenderer, 2u);
    EXPECT_TRUE(KeyExists(L"Frames\\Pos_001"));
    EXPECT_TRUE(KeyExists(L"Accelerators\\ID_SNAPSHOT_CLIPBOARD"));
}

TEST_F(SettingsStore, ReadOnlySettingsSurviveASave)
{
    WriteDword(L"", L"Version", kThisVersion);
    WriteDword(L"Settings", L"NoHardwareDeinterlacing", 1);
    WriteDword(L"Settings", L"NoVideoFilter", 1);
    WriteDword(L"Settings", L"Diag", 1);
    WriteDword(L"Settings", L"AcceleratedVideoRenderer", 2);

    AppSettings settings(app);
    settings.Load();
    EXPECT_EQ(settings.noHardwareDeinterlacing, 1u);
    EXPECT_EQ(settings.noVideoFilter, 1u);
    EXPECT_EQ(settings.diag, 1u);
    EXPECT_EQ(settings.acceleratedVideoRenderer, 2u);

    settings.noHardwareDeinterlacing = settings.noVideoFilter = settings.diag = 0;
    settings.acceleratedVideoRenderer = 0;
    settings.Save();
    EXPECT_EQ(ReadDword(L"Settings", L"NoHardwareDeinterlacing"), 1u);
    EXPECT_EQ(ReadDword(L"Settings", L"NoVideoFilter"), 1u);
    EXPECT_EQ(ReadDword(L"Settings", L"Diag"), 1u);
    EXPECT_EQ(ReadDword(L"Settings", L"AcceleratedVideoRenderer"), 2u);
}

TEST_F(SettingsStore, OddStoredValuesAreReadSafely)
{
    WriteDword(L"", L"Version", kThisVersion);
    WriteString(L"Settings", L"InputFilter", std::wstring(5000, L'x'));
    WriteString(L"Settings", L"ZoomUpperLimit", L"70000");  // a string where a number belongs
    WriteDword(L"Settings", L"DZoomUpperLimit", 0x1234);    // wider than the camera takes; kept as stored

    AppSettings settings(app);
    settings.Load();
    EXPECT_EQ(settings.inputFilter, std::wstring(AppSettings::kMaxInputFilterLength, L'x'));
    EXPECT_EQ(settings.zoomUpperLimit, 32768u);
    EXPECT_EQ(settings.dZoomUpperLimit, 0x1234u);
}

TEST(DeleteKeyTree, RemovesNestedKeysAndRefusesAnEmptyPath)
{
    DeleteSettings();
    WriteDword(L"Tree\\A\\B\\C", L"v", 1);
    WriteDword(L"Tree\\A\\B", L"v", 2);
    WriteDword(L"Tree\\A\\D", L"v", 3);
    WriteDword(L"Tree\\E", L"v", 4);
    WriteDword(L"Kept", L"v", 5);
    const std::wstring tree = std::wstring(kSettingsRoot) + L"\\Tree";

    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, tree.c_str()), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(L"Tree"));
    EXPECT_TRUE(KeyExists(L"Kept"));

    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, L""), ERROR_BADKEY);
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, nullptr), ERROR_BADKEY);
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, tree.c_str()), ERROR_FILE_NOT_FOUND);
    DeleteSettings();
}

}  // namespace
