// The settings store against the registry of the test prefix.
#include "app/app_settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "framework/app_base.h"
#include "framework/profile.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

// Gives each test an empty settings tree and an application object to build AppSettings on. The
// tests use the real registry, so two runs at the same time would disturb each other.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also done before the test, because a run that was broken off may have left its tree
        // behind.
        DeleteSettings();
        // Has to come before the tests load or save, since the helpers that check the result look
        // in one fixed tree.
        app.SetRegistryKey(L"Orvel");
    }
    void TearDown() override { DeleteSettings(); }

    CWinApp app{kProgramName};
};

TEST_F(SettingsStore, PackedFileVersionComesFromTheVersionResource)
{
    // The tests below expect Save to store kThisVersion and Load to keep a tree that carries it.
    // If the two values differ, this test points to the cause of those failures.
    EXPECT_EQ(PackedFileVersion(), kThisVersion);
}

// Every numeric setting with the value a first run has, and whether Save
// writes it (the hand-set ones are only ever read).
struct NumberSetting {
    const wchar_t* name;
    // A pointer to member lets one loop read and write each field, so a new setting needs only a
    // new row in the table.
    uint32_t AppSettings::*field;
    uint32_t firstRun;
    bool saved;
};
constexpr NumberSetting kNumberSettings[] = {
    {L"Locale", &AppSettings::locale, 1024, true},
    {L"ZoomLowerLimit", &AppSettings::zoomLowerLimit, 0, true},
    {L"ZoomUpperLimit", &AppSettings::zoomUpperLimit, 32768, true},
    {L"DZoomLowerLimit", &AppSettings::dZoomLowerLimit, 0, true},
    {L"DZoomUpperLimit", &AppSettings::dZoomUpperLimit, 192, true},
    {L"IQZoomSwitch", &AppSettings::iqZoomSwitch, 9216, true},
    {L"IQZoomSwitch2", &AppSettings::iqZoomSwitch2, 16384, true},
    {L"nSuppressedVideoLines", &AppSettings::suppressedVideoLines, 1, true},
    {L"NoHardwareDeinterlacing", &AppSettings::noHardwareDeinterlacing, 0, false},
    {L"NoVideoFilter", &AppSettings::noVideoFilter, 0, false},
    {L"Diag", &AppSettings::diag, 0, false},
    {L"AcceleratedVideoRenderer", &AppSettings::acceleratedVideoRenderer, 0, false},
};

TEST_F(SettingsStore, FirstRunWritesTheLocaleAtLoadAndTheRestWithTheVersionAtSave)
{
    AppSettings settings(app);
    ASSERT_TRUE(settings.Load().IsOk());
    EXPECT_EQ(settings.inputFilter, kDemoCameraW);
    for (const NumberSetting& setting : kNumberSettings) {
        SCOPED_TRACE(testing::Message() << setting.name);
        // The dot binds tighter than .*, so this reads setting.field first and then applies that
        // member pointer to settings.
        EXPECT_EQ(settings.*setting.field, setting.firstRun);
    }

    // Loading writes only the locale.
    EXPECT_EQ(ReadDword(L"Settings", L"Locale"), 1024u);
    // The version is what marks a tree as complete. If the program ends before a save, the next
    // load finds no version and treats the tree like one from another version.
    EXPECT_FALSE(ReadDword(L"", L"Version").has_value());
    EXPECT_FALSE(ReadString(L"Settings", L"InputFilter").has_value());

    ASSERT_TRUE(settings.Save().IsOk());
    EXPECT_EQ(ReadDword(L"", L"Version"), kThisVersion);
    EXPECT_EQ(ReadString(L"Settings", L"InputFilter"), kDemoCameraW);
    for (const NumberSetting& setting : kNumberSettings) {
        SCOPED_TRACE(testing::Message() << setting.name);
        if (setting.saved) {
            EXPECT_EQ(ReadDword(L"Settings", setting.name), setting.firstRun);
        } else {
            EXPECT_FALSE(ReadDword(L"Settings", setting.name).has_value()) << "never written";
        }
    }
}

TEST_F(SettingsStore, WhatASaveWritesTheNextLoadReads)
{
    AppSettings first(app);
    ASSERT_TRUE(first.Load().IsOk());
    first.inputFilter = L"Another camera";
    // A value of its own for every setting, none of them a first-run value.
    uint32_t value = 7001;
    // Rows get 7001, 7002 and so on up to 7012 for AcceleratedVideoRenderer. As no two are alike,
    // a field stored under another setting's name shows up.
    for (const NumberSetting& setting : kNumberSettings)
        first.*setting.field = value++;
    ASSERT_TRUE(first.Save().IsOk());

    // A second object proves that the values came from the registry. They survive this load
    // because the save stored the current version with them.
    AppSettings next(app);
    ASSERT_TRUE(next.Load().IsOk());
    EXPECT_EQ(next.inputFilter, L"Another camera");
    value = 7001;
    for (const NumberSetting& setting : kNumberSettings) {
        SCOPED_TRACE(testing::Message() << setting.name);
        // ZoomUpperLimit is the third row and must come back as 7003. Diag was given 7011 but is
        // not saved, so it must read as its first-run value 0.
        EXPECT_EQ(next.*setting.field, setting.saved ? value : setting.firstRun);
        // Counts on for unsaved rows too, or the rows would fall out of step with the values given
        // above.
        ++value;
    }
}

// Fills the tree as a user of another version would have left it.
void StoreAFullTree(DWORD version)
{
    // A failed ASSERT leaves only this function, not the calling test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(WriteDword(L"", L"Version", version));
    ASSERT_TRUE(WriteDword(L"Settings", L"Locale", 1031));
    ASSERT_TRUE(WriteDword(L"Settings", L"ZoomUpperLimit", 1234));
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", L"Another camera"));
    ASSERT_TRUE(WriteDword(L"Settings", L"NoVideoFilter", 1));
    ASSERT_TRUE(WriteDword(L"Settings", L"AcceleratedVideoRenderer", 2));
    // The last three values lie in subkeys that AppSettings has no fields for. They show whether a
    // version change clears the whole tree or only the values it reads.
    ASSERT_TRUE(WriteDword(L"Accelerators\\ID_SNAPSHOT_CLIPBOARD", L"Key", 67));
    ASSERT_TRUE(WriteDword(L"Frames\\Pos_001", L"AspectMode", 2));
    ASSERT_TRUE(WriteDword(L"Videos\\Pos_-01", L"Mode", 1));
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
        ASSERT_NO_FATAL_FAILURE(StoreAFullTree(c.storedVersion));
        // Zero is the table's mark for a missing version. The helper has just written a version
        // value, so it has to be removed again.
        if (c.storedVersion == 0) {
            ASSERT_EQ(::RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsRoot, L"Version"), ERROR_SUCCESS);
        }

        AppSettings settings(app);
        ASSERT_TRUE(settings.Load().IsOk());

        EXPECT_EQ(settings.locale, 1031u);
        // The locale must be in the registry again right after the load, without waiting for a
        // save.
        EXPECT_EQ(ReadDword(L"Settings", L"Locale"), 1031u);
        EXPECT_EQ(settings.zoomUpperLimit, 32768u);
        EXPECT_EQ(settings.inputFilter, kDemoCameraW);
        EXPECT_EQ(settings.noVideoFilter, 0u) << "hand-set values do not survive a version change";
        EXPECT_EQ(settings.acceleratedVideoRenderer, 0u);
        // The first-run values exist only in memory at this point; they reach the registry with
        // the next save.
        EXPECT_FALSE(ReadDword(L"Settings", L"ZoomUpperLimit").has_value());
        EXPECT_FALSE(ReadDword(L"Settings", L"NoVideoFilter").has_value());
        EXPECT_FALSE(KeyExists(L"Accelerators"));
        EXPECT_FALSE(KeyExists(L"Frames"));
        EXPECT_FALSE(KeyExists(L"Videos"));
    }
}

TEST_F(SettingsStore, TheSameVersionKeepsEverything)
{
    // The same tree as in the wipe test, so the version is the only thing that decides between
    // keeping and clearing.
    ASSERT_NO_FATAL_FAILURE(StoreAFullTree(kThisVersion));
    AppSettings settings(app);
    ASSERT_TRUE(settings.Load().IsOk());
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
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteDword(L"Settings", L"NoHardwareDeinterlacing", 1));
    ASSERT_TRUE(WriteDword(L"Settings", L"NoVideoFilter", 1));
    ASSERT_TRUE(WriteDword(L"Settings", L"Diag", 1));
    ASSERT_TRUE(WriteDword(L"Settings", L"AcceleratedVideoRenderer", 2));

    AppSettings settings(app);
    ASSERT_TRUE(settings.Load().IsOk());
    EXPECT_EQ(settings.noHardwareDeinterlacing, 1u);
    EXPECT_EQ(settings.noVideoFilter, 1u);
    EXPECT_EQ(settings.diag, 1u);
    EXPECT_EQ(settings.acceleratedVideoRenderer, 2u);

    // The fields must differ from the stored values here. If they still held 1 and 2, a save that
    // wrongly wrote them would go unnoticed.
    settings.noHardwareDeinterlacing = settings.noVideoFilter = settings.diag = 0;
    settings.acceleratedVideoRenderer = 0;
    ASSERT_TRUE(settings.Save().IsOk());
    EXPECT_EQ(ReadDword(L"Settings", L"NoHardwareDeinterlacing"), 1u);
    EXPECT_EQ(ReadDword(L"Settings", L"NoVideoFilter"), 1u);
    EXPECT_EQ(ReadDword(L"Settings", L"Diag"), 1u);
    EXPECT_EQ(ReadDword(L"Settings", L"AcceleratedVideoRenderer"), 2u);
}

TEST_F(SettingsStore, OddStoredValuesAreReadSafely)
{
    ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
    ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", std::wstring(5000, L'x')));
    ASSERT_TRUE(WriteString(L"Settings", L"ZoomUpperLimit", L"70000"));  // a string where a number belongs
    ASSERT_TRUE(WriteDword(L"Settings", L"DZoomUpperLimit", 0x1234));    // wider than the camera takes; kept as stored

    AppSettings settings(app);
    ASSERT_TRUE(settings.Load().IsOk());
    // A name that is too long is cut to the limit, not dropped in favour of the default camera.
    EXPECT_EQ(settings.inputFilter, std::wstring(AppSettings::kMaxInputFilterLength, L'x'));
    // The text "70000" is not converted to a number; a value of the wrong type counts as missing
    // and gives the first-run value.
    EXPECT_EQ(settings.zoomUpperLimit, 32768u);
    EXPECT_EQ(settings.dZoomUpperLimit, 0x1234u);
}

// Stands outside the fixture, so it clears the settings itself at both ends.
TEST(DeleteKeyTree, RemovesNestedKeysAndRefusesAnEmptyPath)
{
    DeleteSettings();
    // The tree is three levels deep below Tree and has side branches, as a key with subkeys cannot
    // be removed by a plain delete. Kept lies beside it and must stay.
    ASSERT_TRUE(WriteDword(L"Tree\\A\\B\\C", L"v", 1));
    ASSERT_TRUE(WriteDword(L"Tree\\A\\B", L"v", 2));
    ASSERT_TRUE(WriteDword(L"Tree\\A\\D", L"v", 3));
    ASSERT_TRUE(WriteDword(L"Tree\\E", L"v", 4));
    ASSERT_TRUE(WriteDword(L"Kept", L"v", 5));
    // DeleteKeyTree takes a path from the root key, while the helpers take one below
    // kSettingsRoot.
    const std::wstring tree = std::wstring(kSettingsRoot) + L"\\Tree";

    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, tree.c_str()), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(L"Tree"));
    EXPECT_TRUE(KeyExists(L"Kept"));

    // An empty or null path would mean HKEY_CURRENT_USER itself, hence the refusal.
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, L""), ERROR_BADKEY);
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, nullptr), ERROR_BADKEY);
    // The tree is already gone, and deleting it again reports that instead of success.
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, tree.c_str()), ERROR_FILE_NOT_FOUND);
    DeleteSettings();
}

}  // namespace
