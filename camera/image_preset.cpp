/*
 * Moves an ImagePreset between the store and the camera. WriteImagePreset and ReadImagePreset
 * handle the store, and the reading side checks or narrows what it finds. ReadCameraSettings fills
 * only the camera's share of a preset, while ApplyCameraControls and ApplyConverterSettings send
 * that share back. An empty optional means "not known": saving skips it, but applying sends a
 * default in its place.
 */
#include "camera/image_preset.h"

#include <cwchar>

namespace {

// The position in this array is the number that the read and write calls below pass, and the text
// is the key in the store. A changed spelling would make values already saved read as their
// defaults.
constexpr std::array<const wchar_t*, 19> kValueNames = {
    L"Var_0",      L"Var_1",          L"Var_2",         L"Var_3",          L"Var_4",       L"ColorCombination",
    L"ReadMode",   L"AspectMode",     L"Rotation",      L"TresholdCenter", L"OpticalZoom", L"DigitalZoom",
    L"ButtonBits", L"CameraAperture", L"TresholdWidth", L"ADC_G",          L"ADC_C",       L"ADC_B",
    L"ADC_S",
};

// The first four are counts, so the largest valid value is one less; the limits named Min and Max
// are themselves valid.
constexpr uint32_t kColourCombinations = 8;
constexpr uint32_t kReadingModes = 3;
constexpr uint32_t kAspectModes = 3;
constexpr uint32_t kRotations = 4;
constexpr uint32_t kApertureMax = 15;
constexpr uint32_t kCentreMin = 16;
constexpr uint32_t kCentreMax = 235;
constexpr uint32_t kWidthMax = 128;

// A stored value below `limit`, else the fallback.
uint32_t Below(uint32_t value, uint32_t limit, uint32_t fallback)
{
    // The comparison is unsigned, so a stored 0xFFFFFFFF counts as too large and gives the
    // fallback.
    return value < limit ? value : fallback;
}

}  // namespace

bool IsImagePresetIndex(int index)
{
    return index == kLastRunImagePreset || (index >= kFirstImagePreset && index <= kLastImagePreset);
}

std::wstring ImagePresetSection(int index)
{
    wchar_t name[32];
    // The minus sign counts towards the width of three, hence "-01" for the previous run.
    std::swprintf(name, sizeof name / sizeof name[0], L"Videos\\Pos_%03d", index);
    return name;
}

const std::array<const wchar_t*, 19>& ImagePresetValueNames()
{
    return kValueNames;
}

void WriteImagePreset(PresetStore& store, int index, const ImagePreset& preset)
{
    if (!IsImagePresetIndex(index))
        return;
    const std::wstring section = ImagePresetSection(index);
    auto write = [&](size_t name, uint32_t value) { store.WriteInt(section, kValueNames[name], value); };
    // Picture controls 0 to 4 use the name of the same number. A negative value is stored as its
    // 32-bit pattern, and ReadImagePreset casts it back.
    for (int i = 0; i < kPresetProcAmpCount; ++i)
        if (preset.procAmp[i])
            write(i, static_cast<uint32_t>(*preset.procAmp[i]));
    write(5, preset.colourCombination);
    write(6, preset.readingMode);
    write(7, static_cast<uint32_t>(preset.aspectMode));
    write(8, preset.rotation);
    write(9, preset.contrastCentre);
    if (preset.opticalZoom)
        write(10, *preset.opticalZoom);
    if (preset.digitalZoom)
        write(11, *preset.digitalZoom);
    write(12, preset.buttonBits & kPresetButtonBits);
    if (preset.aperture)
        write(13, *preset.aperture);
    write(14, preset.contrastWidth);
    if (preset.converter) {
        // Names 15 to 18 run gain, contrast, brightness, saturation, which is not the order of the
        // bytes in the converter page.
        write(15, preset.converter->gain);
        write(16, preset.converter->contrast);
        write(17, preset.converter->brightness);
        write(18, preset.converter->saturation);
    }
}

ImagePreset ReadImagePreset(const PresetStore& store, int index,
                            const std::array<std::optional<ProcAmpRange>, kPresetProcAmpCount>& ranges)
{
    const ImagePreset defaults;
    ImagePreset preset;
    // An invalid index gives the built-in defaults with the picture controls empty.
    if (!IsImagePresetIndex(index))
        return preset;
    const std::wstring section = ImagePresetSection(index);
    auto read = [&](size_t name, uint32_t fallback) { return store.ReadInt(section, kValueNames[name], fallback); };

    for (int i = 0; i < kPresetProcAmpCount; ++i) {
        if (!ranges[i])
            continue;
        const ProcAmpRange& range = *ranges[i];
        const auto value = static_cast<int32_t>(read(i, static_cast<uint32_t>(range.defaultValue)));
        // A value out of range becomes the default and is not clamped: with a range of 0 to 100
        // and default 50, a stored 120 reads as 50.
        preset.procAmp[i] = value >= range.minimum && value <= range.maximum ? value : range.defaultValue;
    }
    preset.colourCombination = Below(read(5, 0), kColourCombinations, defaults.colourCombination);
    preset.readingMode = Below(read(6, 0), kReadingModes, defaults.readingMode);
    preset.aspectMode = static_cast<int32_t>(Below(read(7, 0), kAspectModes, 0));
    // Masking comes before the check, so a stored 258 becomes rotation 2, whereas the three
    // settings above would reject 258.
    preset.rotation = static_cast<uint8_t>(Below(read(8, 0) & 0xFF, kRotations, defaults.rotation));

    const uint32_t centre = read(9, defaults.contrastCentre) & 0xFF;
    preset.contrastCentre =
        static_cast<uint8_t>(centre >= kCentreMin && centre <= kCentreMax ? centre : defaults.contrastCentre);
    // The zooms have no range check: they keep their low 16 and low 8 bits.
    preset.opticalZoom = static_cast<uint16_t>(read(10, 0));
    preset.digitalZoom = static_cast<uint8_t>(read(11, 0));
    preset.buttonBits = read(12, 0) & kPresetButtonBits;
    // The + 1 makes 15 valid; 16 reads as 4.
    preset.aperture = static_cast<uint8_t>(Below(read(13, *defaults.aperture), kApertureMax + 1, *defaults.aperture));
    const uint32_t width = read(14, defaults.contrastWidth) & 0xFF;
    preset.contrastWidth = static_cast<uint8_t>(width <= kWidthMax ? width : defaults.contrastWidth);

    const ImagePreset::Converter converter;
    preset.converter = ImagePreset::Converter{
        static_cast<uint8_t>(read(15, converter.gain)),
        static_cast<uint8_t>(read(16, converter.contrast)),
        static_cast<uint8_t>(read(17, converter.brightness)),
        static_cast<uint8_t>(read(18, converter.saturation)),
    };
    return preset;
}

//--------------------------------------------------------------------------
// The camera's share

void ReadCameraSettings(RegisterTransport& camera, ImagePreset& preset)
{
    const uint8_t device = camera.ControllerAddress();
    uint8_t optical[2];
    // Emptied before the read, because a new preset holds 0 here and a failed read would otherwise
    // pass for a real position.
    preset.opticalZoom.reset();
    // The high byte comes first: 0x01 and 0x2C give 300.
    if (camera.HasBridge() && camera.ReadBlock(device, kRegOpticalZoom, sizeof optical, optical).IsOk())
        preset.opticalZoom = static_cast<uint16_t>(optical[0] << 8 | optical[1]);
    uint8_t digital;
    preset.digitalZoom.reset();
    if (camera.HasBridge() && camera.ReadBlock(device, kRegDigitalZoom, 1, &digital).IsOk())
        preset.digitalZoom = digital;

    preset.buttonBits = camera.GetControlFlags() & kPresetButtonBits;

    uint32_t aperture = 0;
    preset.aperture.reset();
    // An aperture above 15 is treated like a failed read and stays empty.
    if (camera.ReadParameter(kApertureParameter, aperture, true).IsOk() && aperture <= kApertureMax)
        preset.aperture = static_cast<uint8_t>(aperture);

    uint8_t page[kAdcBlockSize] = {};
    preset.converter.reset();
    if (camera.ReadAdcBlock(page).IsOk()) {
        preset.converter = ImagePreset::Converter{page[kConverterPreamplifier], page[kConverterContrast],
                                                  page[kConverterBrightness], page[kConverterSaturation]};
    }
}

void ApplyCameraControls(RegisterTransport& camera, const ImagePreset& preset)
{
    // A camera that does not answer keeps its settings; a preset load is
    // not the place to report that.
    IgnoreResult(camera.SetZoomPosition(preset.opticalZoom.value_or(0), preset.digitalZoom.value_or(0)));
    // Clearing comes first, so that a light that is on but not in the preset goes off. In the
    // reverse order this step would wipe the bits just set.
    IgnoreResult(camera.SetControlFlags(~kCtlViewerActive, false));
    IgnoreResult(camera.SetControlFlags((preset.buttonBits & kPresetButtonBits) | kCtlViewerActive, true));
    // An empty aperture sends 4 and, above, an empty zoom sends 0; neither leaves the camera as it
    // is.
    IgnoreResult(camera.SetAperture(preset.aperture.value_or(4)));
}

void ApplyConverterSettings(RegisterTransport& camera, const ImagePreset& preset)
{
    // Without converter values the defaults are sent, so the page is written in either case.
    const ImagePreset::Converter converter = preset.converter.value_or(ImagePreset::Converter{});
    const uint8_t mode = 0x24;
    IgnoreResult(camera.WriteMemory(kConverterPage, 3, &mode, 1));
    IgnoreResult(camera.WriteMemory(kConverterPage, kConverterPreamplifier, &converter.gain, 1));
    // Ordered by page position, bytes 10, 11 and 12, as one write covers them; the struct's own
    // order differs.
    const uint8_t picture[3] = {converter.brightness, converter.contrast, converter.saturation};
    IgnoreResult(camera.WriteMemory(kConverterPage, kConverterBrightness, picture, sizeof picture));
}
