// The image presets of the view: saving and loading them, the commands,
// and the settings kept from one run to the next.
#include "camera/image_presets_win.h"

#include "framework/app_base.h"
#include "framework/message_box.h"
#include "resources/resource.h"

namespace {

// The application's profile: REG_DWORD values below the program's key.
class ProfilePresetStore final : public PresetStore {
public:
    uint32_t ReadInt(const std::wstring& section, const wchar_t* name, uint32_t fallback) const override
    {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileIntW(section.c_str(), name, static_cast<int>(fallback)) : fallback;
    }
    void WriteInt(const std::wstring& section, const wchar_t* name, uint32_t value) override
    {
        // A value that cannot be written leaves the preset as it was; the
        // user learns of it at the next load at the latest.
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(section.c_str(), name, static_cast<int>(value));
    }
};

}  // namespace

const CommandEntry<ImagePresets> ImagePresets::kCommands[] = {
    OnCommandRange(ID_VIDEOSETTINGS_LOAD_1, ID_VIDEOSETTINGS_LOAD_6, &ImagePresets::OnLoad),
    OnCommandRange(ID_VIDEOSETTINGS_SAVE_1, ID_VIDEOSETTINGS_SAVE_6, &ImagePresets::OnSave),
};

ImagePresets::ImagePresets(CameraDevice& camera, VideoGraph& video, VideoSession& session, CameraCommands& controls)
    : camera_(camera), video_(video), session_(session), controls_(controls)
{}

bool ImagePresets::HandleCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui);
}

void ImagePresets::OnLoad(UINT id)
{
    LoadImagePreset(static_cast<int>(id - ID_VIDEOSETTINGS_LOAD_1) + kFirstImagePreset);
}

void ImagePresets::OnSave(UINT id)
{
    const int index = static_cast<int>(id - ID_VIDEOSETTINGS_SAVE_1) + kFirstImagePreset;
    if (index == kDefaultImagePreset && !AdvancedBarShown()) {
        AfxMessageBox(IDS_DEFAULT_PRESET_LOCKED, MB_OK);
        return;
    }
    SaveImagePreset(index);
}

bool ImagePresets::AdvancedBarShown() const
{
    return advancedBar_ && advancedBar_->IsVisible();
}

bool ImagePresets::CanUsePresets() const
{
    return video_.IsBuilt() && video_.SourceProcAmp() != nullptr;
}

void ImagePresets::SaveImagePreset(int index)
{
    if (camera_.GetState() != DeviceState::Nomad || !IsImagePresetIndex(index))
        return;
    if (!CanUsePresets()) {
        AfxReportFailure(OpResult(IDS_NOT_INITIALIZED));
        return;
    }
    // The camera is read back below: it must have the sliders' last values.
    controls_.SendQueuedSliders();
    ImagePreset preset;
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    for (int i = 0; i < kPresetProcAmpCount; ++i) {
        long value = 0, flags = 0;
        if (SUCCEEDED(procAmp->Get(VideoProcAmp_Brightness + i, &value, &flags)))
            preset.procAmp[i] = static_cast<int32_t>(value);
    }
    preset.colourCombination = video_.colourCombination;
    preset.readingMode = video_.readingMode;
    preset.aspectMode = video_.aspectMode;
    preset.rotation = video_.wanted.rotation;
    preset.contrastCentre = video_.contrastCentre;
    preset.contrastWidth = video_.contrastWidth;
    ReadCameraSettings(camera_.Registers(), preset);

    ProfilePresetStore store;
    WriteImagePreset(store, index, preset);
}

void ImagePresets::LoadImagePreset(int index)
{
    if (camera_.GetState() != DeviceState::Nomad || !IsImagePresetIndex(index))
        return;
    if (!CanUsePresets()) {
        AfxReportFailure(OpResult(IDS_NOT_INITIALIZED));
        return;
    }
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    std::array<std::optional<ProcAmpRange>, kPresetProcAmpCount> ranges;
    for (int i = 0; i < kPresetProcAmpCount; ++i) {
        long minimum = 0, maximum = 0, delta = 0, defaultValue = 0, caps = 0;
        if (SUCCEEDED(procAmp->GetRange(VideoProcAmp_Brightness + i, &minimum, &maximum, &delta, &defaultValue, &caps)))
            ranges[i] = ProcAmpRange{static_cast<int32_t>(minimum), static_cast<int32_t>(maximum),
                                     static_cast<int32_t>(defaultValue)};
    }
    const ProfilePresetStore store;
    const ImagePreset preset = ReadImagePreset(store, index, ranges);
    // The preset replaces what the sliders had still to send.
    controls_.ForgetQueuedSliders();

    // What the source, the filter or the camera refuses stays as it was; a
    // preset load reports none of it.
    IgnoreResult(video_.SetColourCombination(preset.colourCombination));
    // A reading mode starts from the source's neutral brightness and
    // contrast; the picture controls come after it, so that the values the
    // preset was taken with are the ones the source ends up with.
    IgnoreResult(video_.SetReadingMode(preset.readingMode));
    for (int i = 0; i < kPresetProcAmpCount; ++i)
        if (preset.procAmp[i])
            procAmp->Set(VideoProcAmp_Brightness + i, *preset.procAmp[i], VideoProcAmp_Flags_Manual);
    IgnoreResult(video_.ApplyVideoGeometry(preset.aspectMode));
    IgnoreResult(video_.SetContrastCentre(preset.contrastCentre));
    // Takes effect with the re-evaluation below.
    video_.wanted.rotation = preset.rotation;

    RegisterTransport& registers = camera_.Registers();
    ApplyCameraControls(registers, preset);
    IgnoreResult(video_.SetContrastWidth(preset.contrastWidth));
    ApplyConverterSettings(registers, preset);

    // With nothing to rebuild, the split is put in place around the
    // preset's picture here (a build does it itself).
    if (session_.ReEvaluate() == RebuildMode::None)
        session_.ApplySplitLayout(false);
    controls_.RefreshSliders();
}

void ImagePresets::RestoreLastRun()
{
    lastRunPending_ = false;
    LoadImagePreset(kLastRunImagePreset);
}

void ImagePresets::OnVideoClosing()
{
    // On the way out nobody is to be troubled with a box: without what a
    // preset needs, slot -1 keeps the previous run's settings.
    if (lastRunPending_ || camera_.GetState() != DeviceState::Nomad || !CanUsePresets())
        return;
    SaveImagePreset(kLastRunImagePreset);
}
