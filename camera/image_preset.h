// Image presets: everything that makes up the picture of a Nomad camera,
// kept in the registry below "Videos\Pos_%03d" (presets 1 to 6, and -1,
// formatted "-01", for the settings of the previous run).
//
// This is the portable part: the preset's values with their names, save
// order and defaults, how a stored value is checked before it is used, and
// the camera's share of a preset (zoom, lights and autofocus, aperture and
// the video converter), read from and written to the controller through the
// register transport. The Windows ImagePresets gathers the source's picture
// controls and the video filter's values around it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "camera/image_defaults.h"
#include "camera/register_transport.h"

// The five standard picture controls of the source, in the numbering of
// VideoProcAmp_Brightness .. VideoProcAmp_Sharpness.
constexpr int kPresetProcAmpCount = 5;

constexpr int kFirstImagePreset = 1;
constexpr int kLastImagePreset = 6;
// The hidden slot of the previous run's settings.
constexpr int kLastRunImagePreset = -1;
// The default preset: loaded at any time, saved only with the advanced bar out.
constexpr int kDefaultImagePreset = 1;

// The control-word bits a preset keeps: lights and autofocus.
constexpr uint32_t kPresetButtonBits = kCtlLights | kCtlAutofocus;

struct ImagePreset {
    // Values that could not be read when the preset was taken are empty and
    // are not written, so a preset never stores a value nobody had.
    std::array<std::optional<int32_t>, kPresetProcAmpCount> procAmp{};
    uint32_t colourCombination = 0;
    uint32_t readingMode = 0;
    int32_t aspectMode = 0;
    uint8_t rotation = 0;
    uint8_t contrastCentre = kDefaultContrastCentre;
    std::optional<uint16_t> opticalZoom = 0;
    std::optional<uint8_t> digitalZoom = 0;
    uint32_t buttonBits = 0;
    std::optional<uint8_t> aperture = kDefaultAperture;
    uint8_t contrastWidth = kDefaultContrastWidth;
    // Video converter page 74: bytes 4, 11, 10 and 12.
    struct Converter {
        uint8_t gain = kDefaultConverterPreamplifier;
        uint8_t contrast = kDefaultConverterContrast;
        uint8_t brightness = kDefaultConverterBrightness;
        uint8_t saturation = kDefaultConverterSaturation;
        bool operator==(const Converter&) const = default;
    };
    std::optional<Converter> converter = Converter{};

    bool operator==(const ImagePreset&) const = default;
};

// One picture control's range, as the source reports it.
struct ProcAmpRange {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t defaultValue = 0;
};

// Where presets live: the application's profile on Windows. Values are
// REG_DWORD; a value that is missing or stored with another type or size
// reads as the fallback.
class PresetStore {
public:
    virtual uint32_t ReadInt(const std::wstring& section, const wchar_t* name, uint32_t fallback) const = 0;
    virtual void WriteInt(const std::wstring& section, const wchar_t* name, uint32_t value) = 0;

protected:
    ~PresetStore() = default;
};

// 1..6 and -1.
bool IsImagePresetIndex(int index);

// "Videos\Pos_001" .. "Videos\Pos_006", "Videos\Pos_-01".
std::wstring ImagePresetSection(int index);

// The value names in the order they are saved.
const std::array<const wchar_t*, 19>& ImagePresetValueNames();

// Writes the preset's values in their order; empty values are left as the
// store has them.
void WriteImagePreset(PresetStore& store, int index, const ImagePreset& preset);

// Reads a preset. Every value that is missing, of the wrong type or size,
// or outside what its setting can take reads as its default; a picture
// control whose range the source did not give (empty) is left empty, so it
// is not set. The threshold centre keeps its low 8 bits (300 is 44).
ImagePreset ReadImagePreset(const PresetStore& store, int index,
                            const std::array<std::optional<ProcAmpRange>, kPresetProcAmpCount>& ranges);

//--------------------------------------------------------------------------
// The camera's share

// Reads the zoom positions, the aperture and the converter page from the
// camera and takes lights and autofocus from the control-word copy. A value
// the camera does not give stays empty.
void ReadCameraSettings(RegisterTransport& camera, ImagePreset& preset);

// Sends the zoom positions (waiting while the camera moves), clears every
// control bit but viewer-active, sets lights and autofocus as stored with
// viewer-active, and sends the aperture. Results are not looked at: a
// camera that does not answer keeps its settings.
void ApplyCameraControls(RegisterTransport& camera, const ImagePreset& preset);

// Sends the converter page: byte 3 as 0x24, byte 4 (gain), then bytes 10
// to 12 (brightness, contrast, saturation) in one write.
void ApplyConverterSettings(RegisterTransport& camera, const ImagePreset& preset);
