// Image presets: where they live, the order and names of their values,
// what a stored value that cannot be used turns into, and the camera's
// share read from and sent to the controller.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "camera/image_preset.h"
#include "camera_fixture.h"

namespace {

// A registry section as a map; remembers the order of the writes.
class FakeStore final : public PresetStore {
public:
    // The fallback is returned only when the name is missing. A stored value comes back unchanged,
    // so checking its range is left to ReadImagePreset.
    uint32_t ReadInt(const std::wstring& section, const wchar_t* name, uint32_t fallback) const override
    {
        const auto it = values.find({section, name});
        return it == values.end() ? fallback : it->second;
    }
    void WriteInt(const std::wstring& section, const wchar_t* name, uint32_t value) override
    {
        values[{section, name}] = value;
        // The list grows with each write, also when a name is written again, while the map keeps
        // only the latest value. A test can clear the list without losing what was stored.
        writes.push_back(name);
    }

    std::map<std::pair<std::wstring, std::wstring>, uint32_t> values;
    std::vector<std::wstring> writes;
};

using Ranges = std::array<std::optional<ProcAmpRange>, kPresetProcAmpCount>;
// Brightness, contrast, hue, saturation, sharpness as the demo source has them.
const Ranges kRanges = {ProcAmpRange{-100, 100, 0}, ProcAmpRange{0, 200, 100}, ProcAmpRange{-180, 180, 0},
                        ProcAmpRange{0, 200, 100}, ProcAmpRange{0, 15, 5}};

// A preset with every value away from its default.
ImagePreset ChangedPreset()
{
    ImagePreset p;
    // The order is brightness, contrast, hue, saturation, sharpness, and each value lies inside
    // its range in kRanges; otherwise loading would replace it with the default.
    p.procAmp = {-40, 150, 30, 20, 9};
    p.colourCombination = 5;
    p.readingMode = 2;
    p.aspectMode = 1;
    p.rotation = 3;
    p.contrastCentre = 140;
    p.opticalZoom = 0x1234;
    p.digitalZoom = 0x40;
    p.buttonBits = kCtlLights | kCtlAutofocus;
    p.aperture = 9;
    p.contrastWidth = 50;
    // The order is gain, contrast, brightness, saturation.
    p.converter = ImagePreset::Converter{200, 90, 60, 30};
    return p;
}

// Valid indices are 1 to 6 and -1. The section name is formed for other indices too, so the caller
// has to check the index. The number takes three places including the sign: 3 gives 003 and -1
// gives -01.
TEST(ImagePresetPlace, SectionsAndIndices)
{
    const struct {
        int index;
        bool valid;
        const wchar_t* section;
    } cases[] = {
        {1, true, L"Videos\\Pos_001"},   {3, true, L"Videos\\Pos_003"},  {6, true, L"Videos\\Pos_006"},
        {-1, true, L"Videos\\Pos_-01"},  {0, false, L"Videos\\Pos_000"}, {7, false, L"Videos\\Pos_007"},
        {-2, false, L"Videos\\Pos_-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(IsImagePresetIndex(c.index), c.valid);
        EXPECT_EQ(ImagePresetSection(c.index), c.section);
    }
}

// The names are the keys under which settings are stored, so they must stay exactly as spelled
// here. A changed name would no longer find the values saved earlier.
TEST(ImagePresetStore, SavesEveryValueInItsOrder)
{
    FakeStore store;
    WriteImagePreset(store, 3, ChangedPreset());
    const std::vector<std::wstring> order = {
        L"Var_0",      L"Var_1",          L"Var_2",         L"Var_3",          L"Var_4",       L"ColorCombination",
        L"ReadMode",   L"AspectMode",     L"Rotation",      L"TresholdCenter", L"OpticalZoom", L"DigitalZoom",
        L"ButtonBits", L"CameraAperture", L"TresholdWidth", L"ADC_G",          L"ADC_C",       L"ADC_B",
        L"ADC_S",
    };
    EXPECT_EQ(store.writes, order);
    // The fallback 0xDEAD is none of the values expected below, so a name that was not written
    // cannot pass as stored.
    auto stored = [&](const wchar_t* name) { return store.ReadInt(L"Videos\\Pos_003", name, 0xDEAD); };
    // A negative picture value is stored as its 32-bit two's complement and has to be turned back
    // into a signed number on loading.
    EXPECT_EQ(stored(L"Var_0"), static_cast<uint32_t>(-40));
    EXPECT_EQ(stored(L"OpticalZoom"), 0x1234u);
    EXPECT_EQ(stored(L"ADC_G"), 200u);
    EXPECT_EQ(stored(L"ADC_C"), 90u);
    EXPECT_EQ(stored(L"ADC_B"), 60u);
    EXPECT_EQ(stored(L"ADC_S"), 30u);
    EXPECT_EQ(ReadImagePreset(store, 3, kRanges), ChangedPreset()) << "what is saved loads back";
}

// An empty value means that it could not be read. Saving skips its name, so an earlier value in
// the same section survives instead of being overwritten with a made-up one.
TEST(ImagePresetStore, ValuesNobodyReadAreNotWritten)
{
    FakeStore store;
    WriteImagePreset(store, 2, ChangedPreset());
    ImagePreset unread = ChangedPreset();
    unread.procAmp[1].reset();
    unread.opticalZoom.reset();
    unread.digitalZoom.reset();
    unread.aperture.reset();
    unread.converter.reset();
    // This value differs from the first save, which proves that the second save took place.
    unread.readingMode = 1;
    // Only the list of writes is cleared. The values of the first save stay, as the checks below
    // depend on them.
    store.writes.clear();
    WriteImagePreset(store, 2, unread);

    // Of the 19 names eight are skipped: one picture control, the two zooms, the aperture and the
    // four converter values.
    EXPECT_EQ(store.writes.size(), 19u - 8u);
    const ImagePreset loaded = ReadImagePreset(store, 2, kRanges);
    EXPECT_EQ(loaded.readingMode, 1u);
    EXPECT_EQ(loaded.procAmp[1], 150) << "the earlier value stays";
    EXPECT_EQ(loaded.opticalZoom, 0x1234);
    EXPECT_EQ(loaded.aperture, 9);
    EXPECT_EQ(loaded.converter, (ImagePreset::Converter{200, 90, 60, 30}));
}

// The picture defaults are the third number of each range, since they depend on the video source.
// The remaining defaults are those of a newly constructed ImagePreset.
TEST(ImagePresetStore, NeverSavedLoadsTheDefaults)
{
    FakeStore store;
    const ImagePreset loaded = ReadImagePreset(store, 4, kRanges);
    ImagePreset expected;
    expected.procAmp = {0, 100, 0, 100, 5};
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(loaded.contrastCentre, 112);
    EXPECT_EQ(loaded.contrastWidth, 81);
    EXPECT_EQ(loaded.aperture, 4);
    EXPECT_EQ(loaded.converter, (ImagePreset::Converter{128, 71, 128, 64}));
}

TEST(ImagePresetStore, OutOfRangeIndicesReadAndWriteNothing)
{
    FakeStore store;
    WriteImagePreset(store, 0, ChangedPreset());
    WriteImagePreset(store, 7, ChangedPreset());
    EXPECT_TRUE(store.writes.empty());
    // The value is put straight into the map, past WriteImagePreset. If index 0 were read, the
    // reading mode would be 2.
    store.values[{L"Videos\\Pos_000", L"ReadMode"}] = 2;
    EXPECT_EQ(ReadImagePreset(store, 0, kRanges).readingMode, 0u);
}

// A stored number is first cut to the width of its field and only then checked. For TresholdCenter
// 300 becomes 300 - 256 = 44, which is accepted, while 5 is out of range and gives 112. For
// TresholdWidth 0x180 becomes 128 and passes, but 129 gives 81. The picture controls are not cut:
// 101 for Var_0 is above 100 and gives 0.
TEST(ImagePresetStore, StoredValuesThatCannotBeUsedReadAsTheirDefaults)
{
    struct Case {
        const wchar_t* name;
        uint32_t stored;
        // A predicate is used because each row looks at a different member.
        std::function<bool(const ImagePreset&)> holds;
    };
    // Several rows sit on either side of a limit, such as 15 and 16 for the aperture. ButtonBits
    // has no default to fall back to: its unwanted bits are masked off, so 0xFFFFFFFF leaves 0x12.
    const Case cases[] = {
        {L"Var_0", 101, [](const ImagePreset& p) { return p.procAmp[0] == 0; }},
        {L"Var_0", static_cast<uint32_t>(-100), [](const ImagePreset& p) { return p.procAmp[0] == -100; }},
        {L"Var_1", static_cast<uint32_t>(-1), [](const ImagePreset& p) { return p.procAmp[1] == 100; }},
        {L"Var_4", 16, [](const ImagePreset& p) { return p.procAmp[4] == 5; }},
        {L"ColorCombination", 8, [](const ImagePreset& p) { return p.colourCombination == 0; }},
        {L"ColorCombination", 7, [](const ImagePreset& p) { return p.colourCombination == 7; }},
        {L"ReadMode", 3, [](const ImagePreset& p) { return p.readingMode == 0; }},
        {L"AspectMode", 0xFFFFFFFF, [](const ImagePreset& p) { return p.aspectMode == 0; }},
        {L"Rotation", 4, [](const ImagePreset& p) { return p.rotation == 0; }},
        {L"Rotation", 0x101, [](const ImagePreset& p) { return p.rotation == 1; }},
        {L"TresholdCenter", 300, [](const ImagePreset& p) { return p.contrastCentre == 44; }},
        {L"TresholdCenter", 5, [](const ImagePreset& p) { return p.contrastCentre == 112; }},
        {L"TresholdWidth", 129, [](const ImagePreset& p) { return p.contrastWidth == 81; }},
        {L"TresholdWidth", 0x180, [](const ImagePreset& p) { return p.contrastWidth == 128; }},
        {L"OpticalZoom", 70000, [](const ImagePreset& p) { return p.opticalZoom == 70000 - 65536; }},
        {L"DigitalZoom", 0x1C0, [](const ImagePreset& p) { return p.digitalZoom == 0xC0; }},
        {L"ButtonBits", 0xFFFFFFFF, [](const ImagePreset& p) { return p.buttonBits == 0x12; }},
        {L"CameraAperture", 16, [](const ImagePreset& p) { return p.aperture == 4; }},
        {L"CameraAperture", 15, [](const ImagePreset& p) { return p.aperture == 15; }},
        {L"ADC_G", 0x1FF, [](const ImagePreset& p) { return p.converter->gain == 0xFF; }},
    };
    for (const Case& c : cases) {
        // The names hold only ASCII characters, so copying them one by one into a narrow string
        // loses nothing.
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)) << " = " << c.stored);
        // A new store for each row means that only the value under test is present.
        FakeStore store;
        store.values[{L"Videos\\Pos_-01", c.name}] = c.stored;
        EXPECT_TRUE(c.holds(ReadImagePreset(store, -1, kRanges)));
    }
}

// Without a range neither the stored 30 nor a default can be judged, so the value stays empty.
TEST(ImagePresetStore, APictureControlWithoutARangeIsNotSet)
{
    FakeStore store;
    store.values[{L"Videos\\Pos_001", L"Var_2"}] = 30;
    Ranges ranges = kRanges;
    ranges[2].reset();
    EXPECT_FALSE(ReadImagePreset(store, 1, ranges).procAmp[2].has_value());
}

//--------------------------------------------------------------------------
// The camera's share

TEST(ImagePresetCamera, WhatIsReadFromOneCameraIsWhatAnotherGets)
{
    BenchCamera source;
    source.Opened();
    // The positions are set directly in the controller model, so reading them back does not depend
    // on the zoom commands.
    source.controller().SetZoomPositions(0x2000, 0x30);
    ASSERT_EQ(source.transport.SetAperture(11), OpResult());
    // Gain is at offset 4, brightness at 10, contrast at 11 and saturation at 12. Brightness comes
    // before contrast here, the other way round than in Converter, so swapped values would show up
    // below.
    const uint8_t converter[] = {201, 0, 0, 0, 0, 0, 61, 91, 31};  // offsets 4 .. 12
    ASSERT_EQ(source.transport.WriteMemory(kConverterPage, 4, converter, sizeof converter), OpResult());
    // The zoom bit is set only to show that ReadCameraSettings filters it out: a movement in
    // progress does not belong in a preset.
    ASSERT_EQ(source.transport.SetControlFlags(kCtlLights | kCtlZoomIn, true), OpResult());

    ImagePreset preset;
    ReadCameraSettings(source.transport, preset);
    EXPECT_EQ(preset.opticalZoom, 0x2000);
    EXPECT_EQ(preset.digitalZoom, 0x30);
    EXPECT_EQ(preset.aperture, 11);
    EXPECT_EQ(preset.buttonBits, kCtlLights) << "only lights and autofocus are kept";
    EXPECT_EQ(preset.converter, (ImagePreset::Converter{201, 91, 61, 31}));

    BenchCamera target;
    target.Opened();
    // The camera's share is sent in two parts, the controls and the converter values, and the
    // picture is complete only after both.
    ApplyCameraControls(target.transport, preset);
    ApplyConverterSettings(target.transport, preset);
    const ControllerPicture picture = target.controller().Picture();
    EXPECT_EQ(picture.opticalZoom, 0x2000);
    EXPECT_EQ(picture.digitalZoom, 0x30);
    EXPECT_EQ(picture.aperture, 11);
    EXPECT_TRUE(picture.lightsOn);
    EXPECT_FALSE(picture.autofocusOn);
    // The viewer bit is not in the preset; ApplyCameraControls sets it by itself.
    EXPECT_TRUE(picture.viewerActive);
    EXPECT_EQ(picture.gain, 201);
    EXPECT_EQ(picture.contrast, 91);
    EXPECT_EQ(picture.brightness, 61);
    EXPECT_EQ(picture.saturation, 31);
    // This byte lies just before the values of the preset and is written along with them by
    // ApplyConverterSettings.
    EXPECT_EQ(target.controller().MemoryByte(kConverterPage, 3), 0x24);
}

// Loading replaces the flags instead of adding to them, so a bit left over from before, such as
// the zoom, does not stay on.
TEST(ImagePresetCamera, LoadingClearsEveryBitThenSetsTheStoredOnes)
{
    BenchCamera camera;
    camera.Opened();
    ASSERT_EQ(camera.transport.SetControlFlags(kCtlViewerActive | kCtlZoomOut, true), OpResult());
    // The control words of the preparation must not be counted, because the checks below go by
    // position.
    camera.bridge.ClearTrace();
    ImagePreset preset;
    preset.buttonBits = 0x12;
    ApplyCameraControls(camera.transport, preset);

    // The stored 0x12 is joined by the viewer bit 0x01, which gives 0x13; the zoom bit set before
    // is gone.
    EXPECT_EQ(camera.transport.GetControlFlags(), 0x00000013u);
    const std::vector<uint32_t> words = ControlWordsOf(camera.bridge.Transfers());
    // The go-to word, the cleared word, the stored bits, then the aperture's
    // command word.
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[0], 0x80000049u);
    // The cleared word is not zero: the viewer bit stays set while the others are dropped.
    EXPECT_EQ(words[1], 0x00000001u);
    EXPECT_EQ(words[2], 0x00000013u);
}

TEST(ImagePresetCamera, ValuesACameraDoesNotGiveStayEmpty)
{
    BenchCamera camera;
    camera.Opened();
    ControllerFaults faults;
    faults.failTransfer = [](uint8_t, bool write) { return !write; };
    camera.controller().SetFaults(faults);
    // A new preset already holds defaults, aperture 4 among them. ReadCameraSettings must
    // therefore empty what it could not read, or the defaults would pass for values of the camera.
    ImagePreset preset;
    ReadCameraSettings(camera.transport, preset);
    EXPECT_FALSE(preset.opticalZoom);
    EXPECT_FALSE(preset.digitalZoom);
    EXPECT_FALSE(preset.aperture);
    EXPECT_FALSE(preset.converter);

    FakeStore store;
    // The empty members are passed on to the store, where they must leave no entry.
    WriteImagePreset(store, 5, preset);
    for (const wchar_t* name :
         {L"OpticalZoom", L"DigitalZoom", L"CameraAperture", L"ADC_G", L"ADC_C", L"ADC_B", L"ADC_S"})
        EXPECT_EQ(store.ReadInt(L"Videos\\Pos_005", name, 0xDEAD), 0xDEADu) << "no zero stands in for a value";
}

// Closing has the same effect on reading as a camera that gives no values: the members are
// emptied. Applying a preset does nothing, and neither call may reach the bridge.
TEST(ImagePresetCamera, AClosedCameraIsNotTouched)
{
    BenchCamera camera;
    camera.Opened();
    camera.transport.Close();
    ImagePreset preset;
    ReadCameraSettings(camera.transport, preset);
    ApplyConverterSettings(camera.transport, ChangedPreset());
    EXPECT_FALSE(preset.opticalZoom);
    EXPECT_FALSE(preset.converter);
    EXPECT_TRUE(camera.bridge.Transfers().empty());
}

}  // namespace
