// The camera and image commands of the view: reading modes, colour pairs,
// camera controls, the continuous zoom, the two slider bars and snapshots.
#include "camera/camera_commands_win.h"

#include <commdlg.h>
#include <shlobj.h>

#include <wrl/client.h>

#include <algorithm>
#include <string>

#include "camera/image_defaults.h"
#include "camera/snapshot_file.h"
#include "framework/app_base.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/modal_loop.h"
#include "framework/resources.h"
#include "resources/resource.h"

using Microsoft::WRL::ComPtr;

namespace {

// The background (the centre of the threshold band) in video levels.
constexpr int kBackgroundMin = 16;
constexpr int kBackgroundMax = 235;

// The continuous zoom commands and the control-word bits each sets while held.
struct ZoomMask {
    UINT id;
    uint32_t mask;
};
constexpr ZoomMask kZoomMasks[] = {
    {ID_ZOOM_OUT_NEAR, kZoomOutNearMask},
    {ID_ZOOM_IN_NEAR, kZoomInNearMask},
    {ID_ZOOM_OUT_FAR, kZoomOutFarMask},
    {ID_ZOOM_IN_FAR, kZoomInFarMask},
};

// Colour-combination commands by combination index.
constexpr UINT kColourCommands[kColourCombinationCount] = {
    ID_COLORS_BLACK_WHITE, ID_COLORS_BLACK_RED,    ID_COLORS_BLACK_GREEN,   ID_COLORS_BLACK_BLUE,
    ID_COLORS_BLACK_CYAN,  ID_COLORS_BLACK_YELLOW, ID_COLORS_BLACK_MAGENTA, ID_COLORS_BLUE_YELLOW,
};

// A short confirmation in the main window's status bar.
void ShowStatus(const std::wstring& text)
{
    CWinApp* app = AfxGetApp();
    if (auto* frame = dynamic_cast<CFrameWnd*>(app ? app->MainWindow() : nullptr))
        frame->SetMessageText(text);
}

// The user's Pictures folder, made if it is not there yet; empty when the
// system knows none (the dialog then opens where it likes).
std::wstring PicturesFolder()
{
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return folder;
}

int ColourIndexOf(UINT id)
{
    for (int i = 0; i < kColourCombinationCount; ++i)
        if (kColourCommands[i] == id)
            return i;
    return -1;
}

uint32_t ReadingModeOf(UINT id)
{
    switch (id) {
    case ID_MODE_POSITIVE:
        return kPositiveReading;
    case ID_MODE_NEGATIVE:
        return kNegativeReading;
    default:
        return kNaturalPicture;
    }
}

// The step commands of the proc-amp: command, slider, property, up.
struct ProcAmpStep {
    UINT id;
    int slider;
    long property;
    bool up;
};
constexpr ProcAmpStep kProcAmpSteps[] = {
    {ID_MORE_CONTRAST, IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast, true},
    {ID_LESS_CONTRAST, IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast, false},
    {ID_MORE_BRIGHTNESS, IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness, true},
    {ID_LESS_BRIGHTNESS, IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness, false},
    {ID_MORE_TINT, IDC_SLIDER_TINT, VideoProcAmp_Hue, true},
    {ID_LESS_TINT, IDC_SLIDER_TINT, VideoProcAmp_Hue, false},
    {ID_MORE_SATURATION, IDC_SLIDER_SATURATION, VideoProcAmp_Saturation, true},
    {ID_LESS_SATURATION, IDC_SLIDER_SATURATION, VideoProcAmp_Saturation, false},
    {ID_MORE_SHARPNESS, IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness, true},
    {ID_LESS_SHARPNESS, IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness, false},
};

// The proc-amp property each image-settings slider drives.
struct ProcAmpSlider {
    int slider;
    long property;
};
// clang-format off
constexpr ProcAmpSlider kProcAmpSliders[] = {
    {IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast},     {IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness},
    {IDC_SLIDER_TINT, VideoProcAmp_Hue},              {IDC_SLIDER_SATURATION, VideoProcAmp_Saturation},
    {IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness},
};
// clang-format on

// The converter register an advanced-settings slider sets; 0 for the
// sliders that are no converter value.
uint8_t ConverterOffsetOf(int slider)
{
    switch (slider) {
    case IDC_SLIDER_PREAMPLIFIER:
        return kConverterPreamplifier;
    case IDC_SLIDER_ADC_CONTRAST:
        return kConverterContrast;
    case IDC_SLIDER_ADC_BRIGHTNESS:
        return kConverterBrightness;
    case IDC_SLIDER_ADC_SATURATION:
        return kConverterSaturation;
    default:
        return 0;
    }
}

// The slider a label names.
UINT SliderOfLabel(UINT id)
{
    switch (id) {
    case IDC_LABEL_CONTRAST:
        return IDC_SLIDER_CONTRAST;
    case IDC_LABEL_BRIGHTNESS:
        return IDC_SLIDER_BRIGHTNESS;
    case IDC_LABEL_TINT:
        return IDC_SLIDER_TINT;
    case IDC_LABEL_SATURATION:
        return IDC_SLIDER_SATURATION;
    case IDC_LABEL_SHARPNESS:
        return IDC_SLIDER_SHARPNESS;
    case IDC_LABEL_BACKGROUND:
        return IDC_SLIDER_BACKGROUND;
    default:
        if (id >= IDC_LABEL_APERTURE && id <= IDC_LABEL_THRESHOLD_WIDTH)
            return id - (IDC_LABEL_APERTURE - IDC_SLIDER_APERTURE);
        return id;
    }
}

void ReportIfFailed(const OpResult& result)
{
    if (!result.IsOk())
        AfxReportFailure(result);
}

// Waits for the frame a snapshot request asked for; false when none came.
// A stalled stream (camera unplugged, graph paused) must not hang the
// program: the wait ends after 2 s.
bool WaitForSnapshot(IOrvelVideoFilter& filter)
{
    constexpr DWORD kStepMs = 100;
    constexpr DWORD kLimitMs = 2000;
    for (DWORD waited = 0; filter.IsSnapshotPending() && waited < kLimitMs; waited += kStepMs)
        ::Sleep(kStepMs);
    return !filter.IsSnapshotPending();
}

}  // namespace

//---------------------------------------------------------------------------
// Command table

const CommandEntry<CameraCommands> CameraCommands::kCommands[] = {
    OnCommandRange(ID_ZOOM_OUT_NEAR, ID_ZOOM_IN_FAR, &CameraCommands::OnZoomCommand,
                   &CameraCommands::OnUpdateNeedsCamera),
    OnCommand(ID_AUTOFOCUS, &CameraCommands::OnAutofocus, &CameraCommands::OnUpdateAutofocus),
    OnCommand(ID_LIGHTS, &CameraCommands::OnLights, &CameraCommands::OnUpdateLights),
    OnCommandRange(ID_MODE_POSITIVE, ID_MODE_NEGATIVE, &CameraCommands::OnReadingMode,
                   &CameraCommands::OnUpdateReadingMode),
    OnCommandRange(ID_MODE_COLOR, ID_MODE_COLOR, &CameraCommands::OnReadingMode, &CameraCommands::OnUpdateReadingMode),
    OnCommandRange(ID_COLORS_BLACK_WHITE, ID_COLORS_BLUE_YELLOW, &CameraCommands::OnColourCombination,
                   &CameraCommands::OnUpdateColourCombination),
    OnCommandRange(ID_COLORS_BLACK_BLUE, ID_COLORS_BLACK_MAGENTA, &CameraCommands::OnColourCombination,
                   &CameraCommands::OnUpdateColourCombination),
    OnCommand(ID_TOGGLE_MODE, &CameraCommands::OnToggleMode),
    OnCommand(ID_TOGGLE_COLORS, &CameraCommands::OnToggleColours),
    OnCommandRange(ID_MORE_CONTRAST, ID_LESS_CONTRAST, &CameraCommands::OnProcAmpStep),
    OnCommandRange(ID_LESS_BRIGHTNESS, ID_LESS_SHARPNESS, &CameraCommands::OnProcAmpStep),
    OnCommandRange(ID_LESS_BACKGROUND, ID_MORE_BACKGROUND, &CameraCommands::OnBackgroundStep),
    OnCommand(ID_SNAPSHOT_FILE, &CameraCommands::OnSnapshotToFile, &CameraCommands::OnUpdateSnapshot),
    OnCommand(ID_SNAPSHOT_CLIPBOARD, &CameraCommands::OnSnapshotToClipboard, &CameraCommands::OnUpdateSnapshot),
    // The sliders and their labels.
    {IDC_SLIDER_BRIGHTNESS, IDC_SLIDER_BACKGROUND, nullptr, nullptr, &CameraCommands::OnUpdateSlider},
    {IDC_SLIDER_CONTRAST, IDC_SLIDER_CONTRAST, nullptr, nullptr, &CameraCommands::OnUpdateSlider},
    {IDC_LABEL_CONTRAST, IDC_LABEL_BACKGROUND, nullptr, nullptr, &CameraCommands::OnUpdateSlider},
    {IDC_SLIDER_APERTURE, IDC_SLIDER_THRESHOLD_WIDTH, nullptr, nullptr, &CameraCommands::OnUpdateSlider},
    {IDC_LABEL_APERTURE, IDC_LABEL_THRESHOLD_WIDTH, nullptr, nullptr, &CameraCommands::OnUpdateSlider},
};

CameraCommands::CameraCommands(CameraDevice& camera, VideoGraph& video) : camera_(camera), video_(video) {}

CameraCommands::~CameraCommands()
{
    DisarmQueueTimer();
}

void CameraCommands::Attach(HWND owner, CMyDialogBarVideoSliders* imageBar, CMyDialogBarVideoSliders* advancedBar,
                            const SettingsRecord* settings)
{
    // The queue's timer lives on the owner window; positions still queued
    // for bars that go away have nothing to be read from.
    DisarmQueueTimer();
    queuedSliders_.clear();
    owner_ = owner;
    imageBar_ = imageBar;
    advancedBar_ = advancedBar;
    settings_ = settings;
}

//---------------------------------------------------------------------------
// The camera's part of the video life cycle

OpResult CameraCommands::Open(const std::wstring& sourceName, const CLSID& sourceClassId)
{
    const SettingsRecord defaults;
    const SettingsRecord& settings = settings_ ? *settings_ : defaults;
    return camera_.Open(sourceName, sourceClassId, settings.suppressedVideoLines);
}

void CameraCommands::Close(bool park)
{
    // The last position the user gave a slider reaches the camera before
    // it is let go.
    SendQueuedSliders();
    // Parking is a courtesy to the camera on the way out; a camera that
    // does not hear it is closed all the same.
    if (park && HasFullControl())
        IgnoreResult(camera_.Registers().SetControlFlags(kCtlViewerActive | kCtlLights, false));
    IgnoreResult(camera_.Close());  // lets the bridge go; cannot fail
}

OpResult CameraCommands::SetDeinterlace(bool byDevice)
{
    return camera_.SetDeinterlace(byDevice);
}

OpResult CameraCommands::StartViewing()
{
    const SettingsRecord defaults;
    const SettingsRecord& settings = settings_ ? *settings_ : defaults;
    RegisterTransport& registers = camera_.Registers();
    RETURN_IF_NOT_OK(registers.SetControlFlags(kCtlViewerActive, true));
    return registers.SetZoomLimits(settings.zoomLowerLimit, settings.zoomUpperLimit, settings.dZoomLowerLimit,
                                   settings.dZoomUpperLimit, settings.iqZoomSwitch, settings.iqZoomSwitch2);
}

bool CameraCommands::HandleCommand(UINT id, CCmdUI* ui)
{
    // The camera hears the user's actions in the order they were made: a
    // command comes after the slider positions given before it.
    if (!ui && !queuedSliders_.empty())
        SendQueuedSliders();
    return DispatchCommand(this, kCommands, id, ui);
}

bool CameraCommands::HandleNotify(UINT id, NMHDR* header, LRESULT* result)
{
    if (!header || (header->code != kSliderMovedCode && header->code != kSliderResetCode))
        return false;
    if (header->code == kSliderResetCode)
        ResetSlider(id);
    else
        OnSliderMoved(id);
    *result = 0;
    return true;
}

bool CameraCommands::CameraReady() const
{
    return video_.IsBuilt() && HasFullControl();
}

bool CameraCommands::AdvancedBarShown() const
{
    return advancedBar_ && advancedBar_->IsVisible();
}

void CameraCommands::OnUpdateNeedsCamera(CCmdUI* ui)
{
    ui->Enable(HasFullControl());
}

void CameraCommands::OnUpdateSlider(CCmdUI* ui)
{
    const UINT slider = SliderOfLabel(ui->Id());
    const bool camera = HasFullControl();
    const bool colour = video_.readingMode == kNaturalPicture;
    switch (slider) {
    case IDC_SLIDER_SHARPNESS:
    case IDC_SLIDER_ADC_SATURATION:
        ui->Enable(camera);
        break;
    case IDC_SLIDER_BACKGROUND:
    case IDC_SLIDER_THRESHOLD_WIDTH:
        ui->Enable(camera && !colour);
        break;
    default:
        // In the reading modes the filter owns these, unless the service
        // bar is out.
        ui->Enable(camera && (colour || AdvancedBarShown()));
        break;
    }
}

//---------------------------------------------------------------------------
// Zoom and camera controls

void CameraCommands::ZoomMotion(UINT id, bool released)
{
    if (!CameraReady())
        return;
    for (const ZoomMask& zoom : kZoomMasks) {
        if (zoom.id == id) {
            ReportIfFailed(camera_.Registers().SetControlFlags(zoom.mask, !released));
            return;
        }
    }
}

// The zoom commands act only while held (ZoomMotion); the command itself,
// as a click or a hotkey sends it, does nothing.
void CameraCommands::OnZoomCommand(UINT /*id*/) {}

void CameraCommands::OnAutofocus()
{
    if (!CameraReady())
        return;
    const bool on = (camera_.GetControlFlags() & kCtlAutofocus) != 0;
    ReportIfFailed(camera_.Registers().SetControlFlags(kCtlAutofocus, !on));
}

void CameraCommands::OnUpdateAutofocus(CCmdUI* ui)
{
    ui->Enable(HasFullControl());
    ui->SetCheck((camera_.GetControlFlags() & kCtlAutofocus) ? 1 : 0);
}

void CameraCommands::OnLights()
{
    if (!CameraReady())
        return;
    const bool on = (camera_.GetControlFlags() & kCtlLights) != 0;
    ReportIfFailed(camera_.Registers().SetControlFlags(kCtlLights, !on));
}

void CameraCommands::OnUpdateLights(CCmdUI* ui)
{
    ui->Enable(HasFullControl());
    ui->SetCheck((camera_.GetControlFlags() & kCtlLights) ? 1 : 0);
}

//---------------------------------------------------------------------------
// Reading modes and colour pairs

void CameraCommands::SetReadingMode(uint32_t mode)
{
    const OpResult result = video_.SetReadingMode(mode);
    ReportIfFailed(result);
    if (result.IsOk() && mode == kNaturalPicture) {
        // The colour picture takes the source's own contrast and brightness
        // again, as the sliders show them.
        ApplyProcAmpSlider(IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast);
        ApplyProcAmpSlider(IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness);
    }
}

void CameraCommands::OnReadingMode(UINT id)
{
    if (!CameraReady())
        return;
    SetReadingMode(ReadingModeOf(id));
}

void CameraCommands::OnUpdateReadingMode(CCmdUI* ui)
{
    ui->Enable(HasFullControl());
    ui->SetCheck(video_.readingMode == ReadingModeOf(ui->Id()) ? 1 : 0);
}

void CameraCommands::OnColourCombination(UINT id)
{
    const int index = ColourIndexOf(id);
    if (!CameraReady() || index < 0)
        return;
    ReportIfFailed(video_.SetColourCombination(static_cast<uint32_t>(index)));
}

void CameraCommands::OnUpdateColourCombination(CCmdUI* ui)
{
    ui->Enable(HasFullControl() && video_.readingMode != kNaturalPicture);
    ui->SetCheck(static_cast<int>(video_.colourCombination) == ColourIndexOf(ui->Id()) ? 1 : 0);
}

void CameraCommands::OnToggleMode()
{
    if (!CameraReady())
        return;
    SetReadingMode((video_.readingMode + 1) % 3);
}

void CameraCommands::OnToggleColours()
{
    if (!CameraReady() || video_.readingMode == kNaturalPicture)
        return;
    const uint32_t next = (video_.colourCombination + 1) % kColourCombinationCount;
    ReportIfFailed(video_.SetColourCombination(next));
}

void CameraCommands::OnBackgroundStep(UINT id)
{
    if (!CameraReady() || video_.readingMode == kNaturalPicture)
        return;
    const int step = id == ID_MORE_BACKGROUND ? 1 : -1;
    const int centre = std::clamp(static_cast<int>(video_.contrastCentre) + step, kBackgroundMin, kBackgroundMax);
    if (imageBar_)
        imageBar_->InitSlider(IDC_SLIDER_BACKGROUND, centre, kBackgroundMin, kBackgroundMax, 1);
    // A refused value leaves the picture as it was; nothing to tell.
    IgnoreResult(video_.SetContrastCentre(static_cast<uint8_t>(centre)));
}

//---------------------------------------------------------------------------
// Proc-amp and converter sliders

void CameraCommands::InitProcAmpSlider(int slider, long property)
{
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    if (!procAmp || !imageBar_)
        return;
    long minimum = 0, maximum = 0, delta = 1, defaultValue = 0, caps = 0, value = 0, flags = 0;
    procAmp->GetRange(property, &minimum, &maximum, &delta, &defaultValue, &caps);
    procAmp->Get(property, &value, &flags);
    imageBar_->InitSlider(slider, value, minimum, maximum, delta);
}

void CameraCommands::ApplyProcAmpSlider(int slider, long property)
{
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    if (!CameraReady() || !procAmp || !imageBar_)
        return;
    // Ranges of many drivers reach below zero (a hue of -180..180): the
    // position goes out as the signed number the slider shows, the same
    // kind of value StepProcAmp sends.
    const long value = imageBar_->GetSliderPos(slider);
    const HRESULT hr = procAmp->Set(property, value, VideoProcAmp_Flags_Manual);
    if (FAILED(hr))
        AfxReportFailure(OpResult(IDS_SET_PROPERTY_FAILED, static_cast<uint32_t>(hr)));
}

void CameraCommands::StepProcAmp(int slider, long property, bool up)
{
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    if (!CameraReady() || !procAmp || !imageBar_)
        return;
    // In the reading modes the filter owns contrast and brightness; only
    // sharpness, or everything while the advanced bar is out, may change.
    if (video_.readingMode != kNaturalPicture && property != VideoProcAmp_Sharpness && !AdvancedBarShown())
        return;
    long minimum = 0, maximum = 0, delta = 1, defaultValue = 0, caps = 0, value = 0, flags = 0;
    procAmp->GetRange(property, &minimum, &maximum, &delta, &defaultValue, &caps);
    procAmp->Get(property, &value, &flags);
    const long next = up ? std::min(value + delta, maximum) : std::max(value - delta, minimum);
    imageBar_->InitSlider(slider, next, minimum, maximum, delta);
    const HRESULT hr = procAmp->Set(property, next, VideoProcAmp_Flags_Manual);
    if (FAILED(hr))
        AfxReportFailure(OpResult(IDS_SET_PROPERTY_FAILED, static_cast<uint32_t>(hr)));
}

void CameraCommands::OnProcAmpStep(UINT id)
{
    for (const ProcAmpStep& step : kProcAmpSteps) {
        if (step.id == id) {
            StepProcAmp(step.slider, step.property, step.up);
            return;
        }
    }
}

void CameraCommands::ApplyConverterSlider(int slider)
{
    const uint8_t offset = ConverterOffsetOf(slider);
    if (!CameraReady() || !advancedBar_ || offset == 0)
        return;
    const uint8_t value = static_cast<uint8_t>(advancedBar_->GetSliderPos(slider));
    ReportIfFailed(camera_.Registers().WriteMemory(kConverterPage, offset, &value, 1));
}

void CameraCommands::RefreshSliders()
{
    if (!CameraReady() || !imageBar_ || !advancedBar_)
        return;
    // What the user set last is what the camera is to show again.
    SendQueuedSliders();
    imageBar_->InitSlider(IDC_SLIDER_BACKGROUND, video_.contrastCentre, kBackgroundMin, kBackgroundMax, 1);
    InitProcAmpSlider(IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast);
    InitProcAmpSlider(IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness);
    InitProcAmpSlider(IDC_SLIDER_SATURATION, VideoProcAmp_Saturation);
    InitProcAmpSlider(IDC_SLIDER_TINT, VideoProcAmp_Hue);
    InitProcAmpSlider(IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness);

    // A camera that does not answer shows aperture 0, as a new camera does.
    uint32_t aperture = 0;
    IgnoreResult(camera_.Registers().ReadParameter(kApertureParameter, aperture, true));
    advancedBar_->InitSlider(IDC_SLIDER_APERTURE, static_cast<int>(aperture), 0, 15, 1);
    advancedBar_->InitSlider(IDC_SLIDER_THRESHOLD_WIDTH, video_.contrastWidth, 0, 128, 1);

    uint8_t converter[kAdcBlockSize] = {};
    if (!camera_.Registers().ReadAdcBlock(converter).IsOk())
        std::fill(std::begin(converter), std::end(converter), 0);
    advancedBar_->InitSlider(IDC_SLIDER_PREAMPLIFIER, converter[kConverterPreamplifier], 0, 255, 1);
    advancedBar_->InitSlider(IDC_SLIDER_ADC_BRIGHTNESS, converter[kConverterBrightness], 0, 255, 1);
    advancedBar_->InitSlider(IDC_SLIDER_ADC_CONTRAST, converter[kConverterContrast], 0, 255, 1);
    advancedBar_->InitSlider(IDC_SLIDER_ADC_SATURATION, converter[kConverterSaturation], 0, 255, 1);
}

void CameraCommands::ResetSlider(UINT id)
{
    if (!CameraReady() || !imageBar_ || !advancedBar_)
        return;
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    for (const ProcAmpSlider& s : kProcAmpSliders) {
        if (static_cast<UINT>(s.slider) == id) {
            long minimum = 0, maximum = 0, delta = 1, defaultValue = 0, caps = 0;
            if (!procAmp || FAILED(procAmp->GetRange(s.property, &minimum, &maximum, &delta, &defaultValue, &caps)))
                return;
            imageBar_->SetSliderPos(s.slider, defaultValue);
            ApplyProcAmpSlider(s.slider, s.property);
            return;
        }
    }
    const struct {
        UINT slider;
        CMyDialogBarVideoSliders* bar;
        int value;
    } defaults[] = {
        {IDC_SLIDER_BACKGROUND, imageBar_, kDefaultContrastCentre},
        {IDC_SLIDER_APERTURE, advancedBar_, kDefaultAperture},
        {IDC_SLIDER_THRESHOLD_WIDTH, advancedBar_, kDefaultContrastWidth},
        {IDC_SLIDER_PREAMPLIFIER, advancedBar_, kDefaultConverterPreamplifier},
        {IDC_SLIDER_ADC_BRIGHTNESS, advancedBar_, kDefaultConverterBrightness},
        {IDC_SLIDER_ADC_CONTRAST, advancedBar_, kDefaultConverterContrast},
        {IDC_SLIDER_ADC_SATURATION, advancedBar_, kDefaultConverterSaturation},
    };
    for (const auto& d : defaults) {
        if (d.slider == id) {
            d.bar->SetSliderPos(static_cast<int>(id), d.value);
            OnSliderMoved(id);
            return;
        }
    }
}

void CameraCommands::OnSliderMoved(UINT id)
{
    if (!CameraReady() || !imageBar_ || !advancedBar_)
        return;
    for (const ProcAmpSlider& s : kProcAmpSliders) {
        if (static_cast<UINT>(s.slider) == id) {
            ApplyProcAmpSlider(s.slider, s.property);
            return;
        }
    }
    switch (id) {
    case IDC_SLIDER_BACKGROUND:
        ReportIfFailed(video_.SetContrastCentre(static_cast<uint8_t>(imageBar_->GetSliderPos(IDC_SLIDER_BACKGROUND))));
        break;
    case IDC_SLIDER_APERTURE:
    case IDC_SLIDER_PREAMPLIFIER:
    case IDC_SLIDER_ADC_CONTRAST:
    case IDC_SLIDER_ADC_BRIGHTNESS:
    case IDC_SLIDER_ADC_SATURATION:
        QueueControllerSlider(id);
        break;
    case IDC_SLIDER_THRESHOLD_WIDTH:
        ReportIfFailed(
            video_.SetContrastWidth(static_cast<uint8_t>(advancedBar_->GetSliderPos(IDC_SLIDER_THRESHOLD_WIDTH))));
        break;
    default:
        break;
    }
}

//---------------------------------------------------------------------------
// Controller sliders: the latest position, one exchange at a time
//
// Each exchange with the controller's mailbox blocks for 200 ms or more, and
// a drag sends a scroll event for every pixel the thumb moves. Sending each
// one would queue seconds of exchanges behind the drag, with the window
// frozen meanwhile. A moved slider is only marked; a timer sends the marked
// sliders, one exchange per tick, reading each position as it is then. A
// timer message is only made when the queue holds nothing else, so the
// scroll events that arrive during an exchange are handled first and merely
// mark their slider again: the next exchange carries the latest position,
// and the last position of a drag is always sent.

void CameraCommands::ApplyControllerSlider(UINT id)
{
    if (!HasFullControl() || !advancedBar_)
        return;
    if (id == IDC_SLIDER_APERTURE) {
        // Aperture changes are not reported: the slider keeps the user's
        // value, and its next movement sends it again.
        IgnoreResult(
            camera_.Registers().SetAperture(static_cast<uint8_t>(advancedBar_->GetSliderPos(IDC_SLIDER_APERTURE))));
        return;
    }
    ApplyConverterSlider(static_cast<int>(id));
}

void CameraCommands::QueueControllerSlider(UINT id)
{
    if (std::find(queuedSliders_.begin(), queuedSliders_.end(), id) == queuedSliders_.end())
        queuedSliders_.push_back(id);
    ArmQueueTimer();
}

void CameraCommands::ArmQueueTimer()
{
    if (queueTimerArmed_)
        return;
    // Without a window to time on, the position goes out at once.
    if (!owner_ || !::SetTimer(owner_, reinterpret_cast<UINT_PTR>(this), USER_TIMER_MINIMUM, &OnQueueTimer)) {
        SendQueuedSliders();
        return;
    }
    queueTimerArmed_ = true;
}

void CameraCommands::DisarmQueueTimer()
{
    if (queueTimerArmed_ && owner_)
        ::KillTimer(owner_, reinterpret_cast<UINT_PTR>(this));
    queueTimerArmed_ = false;
}

// The timer's id is the object it works for: the owner window's own timers
// have small ids, which no object address is.
void CALLBACK CameraCommands::OnQueueTimer(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/)
{
    reinterpret_cast<CameraCommands*>(id)->SendFirstQueuedSlider();
}

void CameraCommands::SendFirstQueuedSlider()
{
    DisarmQueueTimer();
    // A report of the exchange under way runs a message loop, which may
    // bring the timer back; that exchange goes on the queue's next turn.
    if (sendingQueued_ || queuedSliders_.empty())
        return;
    const UINT id = queuedSliders_.front();
    queuedSliders_.erase(queuedSliders_.begin());
    sendingQueued_ = true;
    if (CameraReady())
        ApplyControllerSlider(id);
    sendingQueued_ = false;
    // The rest, and whatever the user moved meanwhile, after the messages
    // that came in during the exchange.
    if (!queuedSliders_.empty())
        ArmQueueTimer();
}

void CameraCommands::SendQueuedSliders()
{
    DisarmQueueTimer();
    if (sendingQueued_)
        return;
    sendingQueued_ = true;
    while (!queuedSliders_.empty()) {
        const UINT id = queuedSliders_.front();
        queuedSliders_.erase(queuedSliders_.begin());
        ApplyControllerSlider(id);
    }
    sendingQueued_ = false;
}

void CameraCommands::ForgetQueuedSliders()
{
    DisarmQueueTimer();
    queuedSliders_.clear();
}

//---------------------------------------------------------------------------
// Snapshots

void CameraCommands::OnUpdateSnapshot(CCmdUI* ui)
{
    ui->Enable(video_.IsRunning());
}

void CameraCommands::ProposeSnapshotName()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const SnapshotTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    const std::wstring name = DatedSnapshotName(LoadResString(IDS_SNAPSHOT_FILE_NAME), time,
                                                snapshotFilterIndex_ == 2 ? SnapshotFormat::Jpeg : SnapshotFormat::Bmp);
    snapshotPath_[0] = L'\0';
    if (name.size() < MAX_PATH)
        std::copy(name.c_str(), name.c_str() + name.size() + 1, snapshotPath_);
}

void CameraCommands::OnSnapshotToFile()
{
    // The dialog is modal: a graph rebuilt meanwhile releases its filter,
    // so the snapshot's filter is held until the save is over.
    const ComPtr<IOrvelVideoFilter> filter(video_.FilterControl());
    if (!video_.IsRunning() || !filter)
        return;
    // The picture the user is looking at now is the one asked for.
    filter->RequestSnapshot();
    // The filter string uses '|' where the dialog wants NULs.
    std::wstring filterText = LoadResString(IDS_SNAPSHOT_FILTER);
    std::replace(filterText.begin(), filterText.end(), L'|', L'\0');
    filterText.push_back(L'\0');
    if (snapshotFolder_.empty())
        snapshotFolder_ = PicturesFolder();
    ProposeSnapshotName();
    // Until the snapshot is saved or the user cancels: a file that cannot be
    // written is reported and the dialog comes back, while the filter keeps
    // the snapshot for another folder or name.
    for (;;) {
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = owner_;
        ofn.lpstrFilter = filterText.c_str();
        ofn.nFilterIndex = snapshotFilterIndex_;
        ofn.lpstrFile = snapshotPath_;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrInitialDir = snapshotFolder_.empty() ? nullptr : snapshotFolder_.c_str();
        ofn.lpstrDefExt = L"bmp";
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        bool chosen = false;
        {
            ModalLoopScope modal;
            chosen = ::GetSaveFileNameW(&ofn) != FALSE;
        }
        if (!chosen)
            return;
        // A quick OK or a slow stream can beat the frame; without it the
        // filter would save nothing, or an older snapshot (one a clipboard
        // copy left) under the new name.
        if (!WaitForSnapshot(*filter.Get())) {
            ShowStatus(LoadResString(IDS_SNAPSHOT_NO_PICTURE));
            return;
        }
        snapshotFilterIndex_ = ofn.nFilterIndex;
        const SnapshotFile file =
            ChooseSnapshotFile(snapshotPath_, ofn.nFilterIndex == 2 ? SnapshotFormat::Jpeg : SnapshotFormat::Bmp);
        if (file.path.size() < MAX_PATH)
            std::copy(file.path.c_str(), file.path.c_str() + file.path.size() + 1, snapshotPath_);
        // The snapshot is there; a failure to find it is reported like one
        // to write it.
        const HRESULT hr = filter->SaveSnapshot(file.path.c_str(), file.format == SnapshotFormat::Jpeg);
        if (SUCCEEDED(hr)) {
            if (std::wstring folder = FolderOfPath(file.path); !folder.empty())
                snapshotFolder_ = std::move(folder);
            std::wstring saved = LoadResString(IDS_SNAPSHOT_SAVED);
            if (const size_t at = saved.find(L"%s"); at != std::wstring::npos)
                saved.replace(at, 2, file.path);
            ShowStatus(saved);
            return;
        }
        AfxReportFailure(OpResult(IDS_SNAPSHOT_NOT_SAVED, static_cast<uint32_t>(hr)));
    }
}

void CameraCommands::OnSnapshotToClipboard()
{
    const ComPtr<IOrvelVideoFilter> filter(video_.FilterControl());
    if (!video_.IsRunning() || !filter)
        return;
    filter->RequestSnapshot();
    if (!WaitForSnapshot(*filter.Get())) {
        ShowStatus(LoadResString(IDS_SNAPSHOT_NO_PICTURE));
        return;
    }
    const HRESULT hr = filter->CopySnapshotToClipboard(owner_);
    if (FAILED(hr)) {
        AfxReportFailure(OpResult(IDS_SNAPSHOT_NOT_COPIED, static_cast<uint32_t>(hr)));
        return;
    }
    ShowStatus(LoadResString(IDS_SNAPSHOT_COPIED));
}
