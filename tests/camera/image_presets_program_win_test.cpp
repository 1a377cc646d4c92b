// The image presets in the real program with the demo camera: a preset
// brings every image setting back, the settings of a run come back at the
// next start, the default preset is locked without the advanced bar, and a
// preset section that holds nonsense or a close before the restore does no
// harm.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "camera_program_win.h"
#include "resources/resource.h"

namespace {

using namespace camera_program;
using orvel::sim::ReadStandInRecords;

class ImagePresetsProgram : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
    }
};

// Everything a preset holds, as the program and the camera show it.
struct ImageState {
    // Sliders: the picture controls read from the source, the threshold band
    // from the filter's values, aperture and converter read from the camera.
    std::map<int, int> sliders;
    bool rotatedLeft = false;
    uint32_t lastControlWord = 0;
};

const int kSliders[] = {IDC_SLIDER_CONTRAST,       IDC_SLIDER_BRIGHTNESS,     IDC_SLIDER_TINT,
                        IDC_SLIDER_SATURATION,     IDC_SLIDER_SHARPNESS,      IDC_SLIDER_BACKGROUND,
                        IDC_SLIDER_APERTURE,       IDC_SLIDER_PREAMPLIFIER,   IDC_SLIDER_ADC_CONTRAST,
                        IDC_SLIDER_ADC_BRIGHTNESS, IDC_SLIDER_ADC_SATURATION, IDC_SLIDER_THRESHOLD_WIDTH};

std::map<int, int> Sliders(HWND window)
{
    std::map<int, int> positions;
    for (int id : kSliders)
        positions[id] = SliderPos(window, id);
    return positions;
}

uint32_t LastControlWord()
{
    uint32_t word = 0;
    for (const RegisterWrite& write : RegisterWrites(ReadStandInRecords(kDemoCamera)))
        if (write.first == 0x80 && write.second.size() == 4)
            word = uint32_t{write.second[0]} << 24 | uint32_t{write.second[1]} << 16 | uint32_t{write.second[2]} << 8 |
                   write.second[3];
    return word;
}

// The values of a preset section, by name.
std::map<std::wstring, std::optional<DWORD>> Stored(const std::wstring& section)
{
    static const wchar_t* const kNames[] = {
        L"Var_0",      L"Var_1",          L"Var_2",         L"Var_3",          L"Var_4",       L"ColorCombination",
        L"ReadMode",   L"AspectMode",     L"Rotation",      L"TresholdCenter", L"OpticalZoom", L"DigitalZoom",
        L"ButtonBits", L"CameraAperture", L"TresholdWidth", L"ADC_G",          L"ADC_C",       L"ADC_B",
        L"ADC_S"};
    std::map<std::wstring, std::optional<DWORD>> values;
    for (const wchar_t* name : kNames)
        values[name] = ReadDword(section, name);
    return values;
}

void HoldZoom(const ProgramUnderTest& program, UINT command, DWORD ms)
{
    const UINT hook = ::RegisterWindowMessageW(L"ORSTUDIO");
    ::PostMessageW(program.MainWindow(), hook, command, 1);
    ::Sleep(ms);
    ::PostMessageW(program.MainWindow(), hook, command, 2);
    program.SendCommand(0);  // the release has been handled
}

// Sets every image setting away from where it is. `second` picks another
// value for each, so two rounds differ everywhere.
// Sets every image setting away from where it is. `second` picks another
// value for each, so two rounds differ everywhere. The advanced bar must be
// out: in the reading modes only it lets contrast and brightness change.
void ChangeEverything(const ProgramUnderTest& program, bool second)
{
    HWND w = program.MainWindow();
    program.SendCommand(second ? ID_MODE_POSITIVE : ID_MODE_NEGATIVE);
    program.SendCommand(second ? ID_COLORS_BLUE_YELLOW : ID_COLORS_BLACK_RED);
    // The picture controls, after the reading mode has set its own start.
    const int steps[] = {second ? ID_LESS_CONTRAST : ID_MORE_CONTRAST, second ? ID_LESS_BRIGHTNESS : ID_MORE_BRIGHTNESS,
                         second ? ID_LESS_TINT : ID_MORE_TINT, second ? ID_LESS_SATURATION : ID_MORE_SATURATION,
                         second ? ID_LESS_SHARPNESS : ID_MORE_SHARPNESS};
    for (int step : steps) {
        program.SendCommand(static_cast<UINT>(step));
        program.SendCommand(static_cast<UINT>(step));
    }
    program.SendCommand(second ? ID_ASPECT_ZOOM : ID_ASPECT_CLIP);
    program.SendCommand(second ? ID_ROTATION_RIGHT : ID_ROTATION_LEFT);
    for (int i = 0; i < 3; ++i)
        program.SendCommand(second ? ID_LESS_BACKGROUND : ID_MORE_BACKGROUND);
    MoveSlider(w, IDC_SLIDER_THRESHOLD_WIDTH, second ? 20 : 60);
    MoveSlider(w, IDC_SLIDER_APERTURE, second ? 3 : 9);
    MoveSlider(w, IDC_SLIDER_PREAMPLIFIER, second ? 10 : 200);
    MoveSlider(w, IDC_SLIDER_ADC_CONTRAST, second ? 20 : 90);
    MoveSlider(w, IDC_SLIDER_ADC_BRIGHTNESS, second ? 30 : 60);
    MoveSlider(w, IDC_SLIDER_ADC_SATURATION, second ? 40 : 30);
    program.SendCommand(second ? ID_AUTOFOCUS : ID_LIGHTS);
    HoldZoom(program, second ? ID_ZOOM_OUT_FAR : ID_ZOOM_IN_FAR, second ? 250 : 500);
}

TEST_F(ImagePresetsProgram, APresetBringsEveryImageSettingBackAndTheNextRunStartsWithTheLastOnes)
{
    ASSERT_NO_FATAL_FAILURE(PresentDevice(DefaultDemoStandIn()));
    std::map<std::wstring, std::optional<DWORD>> preset3;
    std::map<int, int> shown;
    {
        ProgramUnderTest program;
        ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));
        program.SendCommand(ID_VIEW_BAR_ADVANCED_SETTINGS);
        ChangeEverything(program, false);
        program.SendCommand(ID_VIDEOSETTINGS_SAVE_3);
        preset3 = Stored(L"Videos\\Pos_003");
        shown = Sliders(program.MainWindow());

        EXPECT_EQ(preset3[L"ReadMode"], 2u);
        EXPECT_EQ(preset3[L"ColorCombination"], 1u);
        EXPECT_EQ(preset3[L"AspectMode"], 1u);
        EXPECT_EQ(preset3[L"Rotation"], 1u);
        EXPECT_EQ(preset3[L"TresholdCenter"], 115u);
        EXPECT_EQ(preset3[L"TresholdWidth"], 60u);
        EXPECT_EQ(preset3[L"CameraAperture"], 9u);
        EXPECT_EQ(preset3[L"ADC_G"], 200u);
        EXPECT_EQ(preset3[L"ADC_C"], 90u);
        EXPECT_EQ(preset3[L"ADC_B"], 60u);
        EXPECT_EQ(preset3[L"ADC_S"], 30u);
        EXPECT_EQ(preset3[L"ButtonBits"], 0x02u);
        ASSERT_TRUE(preset3[L"OpticalZoom"].has_value());
        EXPECT_GT(*preset3[L"OpticalZoom"], 0u) << "the held zoom moved the camera";
        // Two steps up from the defaults (128, 100, 180, 150, 3) by each
        // control's stepping delta (1, 2, 4, 5, 1).
        EXPECT_EQ(preset3[L"Var_0"], 130u);
        EXPECT_EQ(preset3[L"Var_1"], 104u);
        EXPECT_EQ(preset3[L"Var_2"], 188u);
        EXPECT_EQ(preset3[L"Var_3"], 160u);
        EXPECT_EQ(preset3[L"Var_4"], 5u);

        ChangeEverything(program, true);
        ASSERT_NE(Sliders(program.MainWindow()), shown) << "the second round changed the sliders";
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
        program.SendCommand(ID_VIDEOSETTINGS_LOAD_3);

        EXPECT_TRUE(program.MessageBoxes().empty());
        EXPECT_EQ(Sliders(program.MainWindow()), shown);
        EXPECT_EQ(program.Checked(ID_ROTATION_LEFT), MenuFlag::Set);
        const StandInRecords records = ReadStandInRecords(kDemoCamera);
        // The source got the picture controls back.
        std::vector<ProcAmpSetRecord> sets;
        for (const ProcAmpSetRecord& set : records.procAmpSets)
            if (set.status == 0)
                sets.push_back(set);
        // The last five, after the reading mode's own start.
        ASSERT_GE(sets.size(), 5u);
        const std::vector<ProcAmpSetRecord> last(sets.end() - 5, sets.end());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(last[i].property, i);
            EXPECT_EQ(static_cast<DWORD>(last[i].value), *preset3[L"Var_" + std::to_wstring(i)]);
        }
        // The camera got the zoom target, the lights and the converter.
        const std::vector<RegisterWrite> writes = RegisterWrites(records);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0], (RegisterWrite{0x88,
                                            {static_cast<uint8_t>(*preset3[L"OpticalZoom"] >> 8),
                                             static_cast<uint8_t>(*preset3[L"OpticalZoom"])}}));
        EXPECT_EQ(LastControlWord() & 0x13u, 0x03u) << "viewer active and lights, no autofocus";
        const auto requests = MailboxRequests(records);
        EXPECT_NE(std::find(requests.begin(), requests.end(), std::vector<uint8_t>{74, 4, 1, 200}), requests.end());
        EXPECT_NE(std::find(requests.begin(), requests.end(), std::vector<uint8_t>{74, 10, 3, 60}), requests.end());
        EXPECT_EQ(program.Close(), 0u);
    }
    // The close kept the run's settings: those of preset 3.
    EXPECT_EQ(Stored(L"Videos\\Pos_-01"), preset3);

    ASSERT_NO_FATAL_FAILURE(PresentDevice(DefaultDemoStandIn(), true));
    ProgramUnderTest again;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(again));
    EXPECT_EQ(Sliders(again.MainWindow()), shown) << "the next run starts with the last run's image settings";
    EXPECT_EQ(again.Checked(ID_ROTATION_LEFT), MenuFlag::Set);
    EXPECT_EQ(LastControlWord() & 0x13u, 0x03u);
    EXPECT_EQ(again.Close(), 0u);
}

TEST_F(ImagePresetsProgram, TheDefaultPresetIsSavedOnlyWithTheAdvancedBarOut)
{
    ASSERT_NO_FATAL_FAILURE(PresentDevice(DefaultDemoStandIn()));
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));

    program.PostCommand(ID_VIDEOSETTINGS_SAVE_1);
    const std::optional<MessageBoxInfo> box = program.WaitForMessageBox(10000);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"This key holds the default settings. They can not be changed.");
    EXPECT_EQ(box->buttons, std::vector<UINT>{IDOK});
    ASSERT_TRUE(program.DismissMessageBox(*box));
    EXPECT_FALSE(KeyExists(L"Videos\\Pos_001"));

    program.SendCommand(ID_VIEW_BAR_ADVANCED_SETTINGS);
    program.SendCommand(ID_VIDEOSETTINGS_SAVE_1);
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(ReadDword(L"Videos\\Pos_001", L"TresholdCenter"), 112u);
    EXPECT_FALSE(KeyExists(L"Videos\\Pos_002")) << "only the preset asked for";
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(ImagePresetsProgram, NonsenseInTheLastRunsSectionLoadsAsDefaults)
{
    ASSERT_NO_FATAL_FAILURE(PresentDevice(DefaultDemoStandIn()));
    const std::wstring section = L"Videos\\Pos_-01";
    ASSERT_TRUE(WriteString(section, L"ReadMode", L"2"));
    ASSERT_TRUE(WriteDword(section, L"ColorCombination", 99));
    ASSERT_TRUE(WriteDword(section, L"Rotation", 7));
    ASSERT_TRUE(WriteDword(section, L"AspectMode", 0xFFFFFFFF));
    ASSERT_TRUE(WriteDword(section, L"TresholdCenter", 300));
    ASSERT_TRUE(WriteDword(section, L"CameraAperture", 200));
    ASSERT_TRUE(WriteDword(section, L"Var_1", 5000));
    ASSERT_TRUE(WriteString(section, L"ADC_G", L"not a number"));
    {
        // A value of the wrong size.
        HKEY key = nullptr;
        const std::wstring path = std::wstring(kSettingsRoot) + L"\\" + section;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
        const BYTE two[2] = {7, 0};
        EXPECT_EQ(::RegSetValueExW(key, L"Var_0", 0, REG_DWORD, two, sizeof two), ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(program.Checked(ID_ROTATION_NORMAL), MenuFlag::Set);
    EXPECT_EQ(SliderPos(program.MainWindow(), IDC_SLIDER_BACKGROUND), 44) << "the low 8 bits of 300";
    EXPECT_EQ(SliderPos(program.MainWindow(), IDC_SLIDER_APERTURE), 4);
    EXPECT_EQ(SliderPos(program.MainWindow(), IDC_SLIDER_CONTRAST), 100) << "the source's default contrast";
    EXPECT_EQ(SliderPos(program.MainWindow(), IDC_SLIDER_BRIGHTNESS), 128);
    EXPECT_EQ(SliderPos(program.MainWindow(), IDC_SLIDER_PREAMPLIFIER), 128);
    EXPECT_EQ(program.Close(), 0u);

    // The close writes what the program used, not what it was given.
    EXPECT_EQ(ReadDword(section, L"ReadMode"), 0u);
    EXPECT_EQ(ReadDword(section, L"ColorCombination"), 0u);
    EXPECT_EQ(ReadDword(section, L"Rotation"), 0u);
    EXPECT_EQ(ReadDword(section, L"AspectMode"), 0u);
    EXPECT_EQ(ReadDword(section, L"TresholdCenter"), 44u);
    EXPECT_EQ(ReadDword(section, L"CameraAperture"), 4u);
    EXPECT_EQ(ReadDword(section, L"ADC_G"), 128u);
}

TEST_F(ImagePresetsProgram, AClosingBeforeTheRestoreKeepsTheLastRunsSettings)
{
    ASSERT_NO_FATAL_FAILURE(PresentDevice(DefaultDemoStandIn()));
    ASSERT_TRUE(WriteDword(L"Videos\\Pos_-01", L"ReadMode", 2));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_FALSE(PresetWasLoaded(ReadStandInRecords(kDemoCamera))) << "closed too late for this test";
    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(ReadDword(L"Videos\\Pos_-01", L"ReadMode"), 2u);
    EXPECT_FALSE(ReadDword(L"Videos\\Pos_-01", L"TresholdCenter").has_value()) << "nothing the user did not save";
}

}  // namespace
