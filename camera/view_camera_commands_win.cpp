// The view's camera and image commands: reading modes, colour pairs,
// camera controls, the continuous zoom, the two slider bars, snapshots and
// the mouse gestures that act on the frame.
#include <windows.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "app/report.h"
#include "framework/resources.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"
#include "resources/resource.h"

namespace {

// The device state of a camera under full control (a Nomad).
constexpr uint32_t kFullControl = 2;

// Bits in the camera's control flags. The autofocus and lights handlers test them for the present
// state and pass them as the mask to change.
constexpr uint32_t kAutofocusFlag = 0x10;
constexpr uint32_t kLightsFlag = 0x02;

// Limits of the background slider, shared by RefreshSliders and OnBackgroundStep so that bar and
// step keys agree. Both ends fit the uint8_t that SetContrastCentre is given.
constexpr int kBackgroundMin = 16;
constexpr int kBackgroundMax = 235;

// Pairs a zoom command with the control flags that are on while its button is held.
struct ZoomMask {
    UINT id;
    uint32_t mask;
};
// Every mask has two bits: the near pair shares 0x80000000 and the far pair 0x08000000, while
// zooming out adds 0x08 and zooming in 0x04. Press and release must use the same whole mask, or
// one bit would stay behind.
constexpr ZoomMask kZoomMasks[] = {
    {ID_ZOOM_OUT_NEAR, 0x80000008u},
    {ID_ZOOM_IN_NEAR, 0x80000004u},
    {ID_ZOOM_OUT_FAR, 0x08000008u},
    {ID_ZOOM_IN_FAR, 0x08000004u},
};

// Colour-combination commands by combination index.
constexpr UINT kColourCommands[kColourCombinationCount] = {
    ID_COLORS_BLACK_WHITE, ID_COLORS_BLACK_RED,    ID_COLORS_BLACK_GREEN,   ID_COLORS_BLACK_BLUE,
    ID_COLORS_BLACK_CYAN,  ID_COLORS_BLACK_YELLOW, ID_COLORS_BLACK_MAGENTA, ID_COLORS_BLUE_YELLOW,
};

// Turns a command back into its index in kColourCommands. The result is -1 for an id outside the
// table, so a caller has to check it before using it as an unsigned index.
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
    // ID_MODE_COLOR arrives here, as does an id that is neither of the two reading commands.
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
// Each property appears twice, once per direction. OnProcAmpStep takes the first row whose id
// matches, so an id must not be repeated.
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
constexpr ProcAmpSlider kProcAmpSliders[] = {
    {IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast},     {IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness},
    {IDC_SLIDER_TINT, VideoProcAmp_Hue},              {IDC_SLIDER_SATURATION, VideoProcAmp_Saturation},
    {IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness},
};

// Gives the byte offset in the converter page that a slider writes. RefreshSliders reads the same
// offsets (4, 10, 11, 12) out of the block, so a change here needs the same change there.
uint8_t ConverterOffsetOf(int slider)
{
    switch (slider) {
    case IDC_SLIDER_PREAMPLIFIER:
        return 4;
    case IDC_SLIDER_ADC_CONTRAST:
        return 11;
    case IDC_SLIDER_ADC_BRIGHTNESS:
        return 10;
    case IDC_SLIDER_ADC_SATURATION:
        return 12;
    // 0 means "not a converter slider"; ApplyConverterSlider refuses to write on it.
    default:
        return 0;
    }
}

void ReportIfFailed(const OpResult& result)
{
    if (!result.IsOk())
        Report(result);
}

}  // namespace

//---------------------------------------------------------------------------
// The slider bars and the camera toolbar

void CMyDialogBarVideoSliders::InitSlider(int id, int position, int minimum, int maximum, int lineSize) const
{
    // The range is set before the position because a trackbar forces a position into its current
    // range. Only the last message asks for a redraw. A page step is five line steps, so a line
    // size of 2 gives a page of 10. A bar without this slider is left alone.
    HWND slider = GetDlgItem(id);
    if (!slider)
        return;
    ::SendMessageW(slider, TBM_SETRANGEMIN, FALSE, minimum);
    ::SendMessageW(slider, TBM_SETRANGEMAX, FALSE, maximum);
    ::SendMessageW(slider, TBM_SETPAGESIZE, 0, 5 * lineSize);
    ::SendMessageW(slider, TBM_SETLINESIZE, 0, lineSize);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

// A slider missing from the bar reads as 0, which a caller cannot tell from a real position of 0.
int CMyDialogBarVideoSliders::GetSliderPos(int id) const
{
    HWND slider = GetDlgItem(id);
    return slider ? static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0)) : 0;
}

// Passes on only the fact that a slider moved. The scroll code and position are dropped, because
// the view reads the position itself through GetSliderPos. A null control means the message came
// from a window's own scroll bar and not from a slider.
void CMyDialogBarVideoSliders::OnHScroll(UINT /*code*/, UINT /*position*/, HWND control)
{
    if (control)
        NotifyFrame(control, kSliderMovedCode);
}

// Starts a zoom that lasts as long as the button is down. The id is remembered so that the release
// can end the same motion.
void CMyToolBar::OnButtonPressed(UINT id)
{
    heldCommand_ = id;
    // Without a view of its own the toolbar asks the frame for one; the release does the same.
    CMyView* view = view_;
    if (!view && Frame())
        view = static_cast<COrvelViewerFrm*>(Frame())->View();
    if (view)
        view->ZoomMotion(id, false);
}

// Ends the motion that the press began. The id passed in is ignored in favour of heldCommand_, so
// the flags cleared are those of the button that was pressed.
void CMyToolBar::OnButtonReleased(UINT /*id*/)
{
    CMyView* view = view_;
    if (!view && Frame())
        view = static_cast<COrvelViewerFrm*>(Frame())->View();
    if (view && heldCommand_)
        view->ZoomMotion(heldCommand_, true);
    // 0 marks that nothing is held, so a second release in a row sends nothing to the camera.
    heldCommand_ = 0;
}

//---------------------------------------------------------------------------
// Command table

const CommandEntry<CMyView> CMyView::kCameraCommands[] = {
    OnCommandRange(ID_ZOOM_OUT_NEAR, ID_ZOOM_IN_FAR, &CMyView::OnZoomCommand, &CMyView::OnUpdateNeedsCamera),
    OnCommand(ID_AUTOFOCUS, &CMyView::OnAutofocus, &CMyView::OnUpdateAutofocus),
    OnCommand(ID_LIGHTS, &CMyView::OnLights, &CMyView::OnUpdateLights),
    OnCommandRange(ID_MODE_POSITIVE, ID_MODE_NEGATIVE, &CMyView::OnReadingMode, &CMyView::OnUpdateReadingMode),
    OnCommandRange(ID_MODE_COLOR, ID_MODE_COLOR, &CMyView::OnReadingMode, &CMyView::OnUpdateReadingMode),
    OnCommandRange(ID_COLORS_BLACK_WHITE, ID_COLORS_BLUE_YELLOW, &CMyView::OnColourCombination,
                   &CMyView::OnUpdateColourCombination),
    OnCommandRange(ID_COLORS_BLACK_BLUE, ID_COLORS_BLACK_MAGENTA, &CMyView::OnColourCombination,
                   &CMyView::OnUpdateColourCombination),
    OnCommand(ID_TOGGLE_MODE, &CMyView::OnToggleMode),
    OnCommand(ID_TOGGLE_COLORS, &CMyView::OnToggleColours),
    OnCommandRange(ID_MORE_CONTRAST, ID_LESS_CONTRAST, &CMyView::OnProcAmpStep),
    OnCommandRange(ID_LESS_BRIGHTNESS, ID_LESS_SHARPNESS, &CMyView::OnProcAmpStep),
    OnCommandRange(ID_LESS_BACKGROUND, ID_MORE_BACKGROUND, &CMyView::OnBackgroundStep),
    OnCommand(ID_SNAPSHOT_FILE, &CMyView::OnSnapshotToFile, &CMyView::OnUpdateSnapshot),
    OnCommand(ID_SNAPSHOT_CLIPBOARD, &CMyView::OnSnapshotToClipboard, &CMyView::OnUpdateSnapshot),
    // The sliders and their labels.
    {IDC_SLIDER_BRIGHTNESS, IDC_SLIDER_BACKGROUND, nullptr, nullptr, &CMyView::OnUpdateSlider},
    {IDC_SLIDER_CONTRAST, IDC_SLIDER_CONTRAST, nullptr, nullptr, &CMyView::OnUpdateSlider},
    {IDC_LABEL_CONTRAST, IDC_LABEL_BACKGROUND, nullptr, nullptr, &CMyView::OnUpdateSlider},
    {IDC_SLIDER_APERTURE, IDC_SLIDER_THRESHOLD_WIDTH, nullptr, nullptr, &CMyView::OnUpdateSlider},
    {IDC_LABEL_APERTURE, IDC_LABEL_THRESHOLD_WIDTH, nullptr, nullptr, &CMyView::OnUpdateSlider},
};

namespace {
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
        // The service bar's labels are numbered in the same order as their sliders, so one fixed
        // distance maps the whole block: the label two after IDC_LABEL_APERTURE gives the slider
        // two after IDC_SLIDER_APERTURE. Renumbering either block in the resources breaks this.
        if (id >= IDC_LABEL_APERTURE && id <= IDC_LABEL_THRESHOLD_WIDTH)
            return id - (IDC_LABEL_APERTURE - IDC_SLIDER_APERTURE);
        // A slider's own id comes back unchanged, which lets OnUpdateSlider serve sliders and
        // labels alike.
        return id;
    }
}
}  // namespace

// Enables a slider and its label by one rule, so the two cannot differ. Every case needs the
// camera under full control; the reading mode then decides the rest.
void CMyView::OnUpdateSlider(CCmdUI* ui)
{
    const UINT slider = SliderOfLabel(ui->Id());
    const bool camera = camera_.GetState() == kFullControl;
    const bool colour = video_.readingMode == kNaturalPicture;
    switch (slider) {
    // These two stay usable in the reading modes as well as in the natural picture.
    case IDC_SLIDER_SHARPNESS:
    case IDC_SLIDER_ADC_SATURATION:
        ui->Enable(camera);
        break;
    // These shape the two-colour picture of the reading modes and are off in the natural picture.
    case IDC_SLIDER_BACKGROUND:
    case IDC_SLIDER_THRESHOLD_WIDTH:
        ui->Enable(camera && !colour);
        break;
    default: {
        // In the reading modes the filter owns these, unless the service
        // bar is out.
        const bool advanced = frame_ && frame_->AdvancedSettingsBar().IsVisible();
        ui->Enable(camera && (colour || advanced));
        break;
    }
    }
}

bool CMyView::HandleCameraCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCameraCommands, id, ui);
}

// The test the command handlers make before they touch the device. It asks for more than the
// update handlers do: they look at the device state alone, while this also needs the video to be
// built. An enabled command can therefore still return without doing anything.
bool CMyView::CameraReady() const { return video_.IsBuilt() && camera_.GetState() == kFullControl; }

void CMyView::OnUpdateNeedsCamera(CCmdUI* ui) { ui->Enable(camera_.GetState() == kFullControl); }

//---------------------------------------------------------------------------
// Zoom and camera controls

void CMyView::ZoomMotion(UINT id, bool released)
{
    if (!CameraReady())
        return;
    // An id that is not in the table falls through without effect, so the toolbar can pass on any
    // of its buttons without sorting out the zoom ones first.
    for (const ZoomMask& zoom : kZoomMasks) {
        if (zoom.id == id) {
            // Pressing sets the mask's bits and releasing clears them.
            ReportIfFailed(camera_.Registers().SetControlFlags(zoom.mask, !released));
            return;
        }
    }
}

// The zoom commands act only while held (ZoomMotion); the command itself,
// as a click or a hotkey sends it, does nothing.
void CMyView::OnZoomCommand(UINT /*id*/) {}

void CMyView::OnAutofocus()
{
    if (!CameraReady())
        return;
    // The new state is the opposite of what GetControlFlags reports, not of a copy kept in the
    // view, so the toggle and the check mark in OnUpdateAutofocus rest on the same source.
    const bool on = (camera_.GetControlFlags() & kAutofocusFlag) != 0;
    ReportIfFailed(camera_.Registers().SetControlFlags(kAutofocusFlag, !on));
}

void CMyView::OnUpdateAutofocus(CCmdUI* ui)
{
    ui->Enable(camera_.GetState() == kFullControl);
    // The check mark follows the flag even while the command is disabled.
    ui->SetCheck((camera_.GetControlFlags() & kAutofocusFlag) ? 1 : 0);
}

void CMyView::OnLights()
{
    if (!CameraReady())
        return;
    // Toggles in the same way as OnAutofocus, with the lights bit.
    const bool on = (camera_.GetControlFlags() & kLightsFlag) != 0;
    ReportIfFailed(camera_.Registers().SetControlFlags(kLightsFlag, !on));
}

void CMyView::OnUpdateLights(CCmdUI* ui)
{
    ui->Enable(camera_.GetState() == kFullControl);
    ui->SetCheck((camera_.GetControlFlags() & kLightsFlag) ? 1 : 0);
}

//---------------------------------------------------------------------------
// Reading modes and colour pairs

void CMyView::OnReadingMode(UINT id)
{
    if (!CameraReady())
        return;
    const uint32_t mode = ReadingModeOf(id);
    // The result is kept because the sliders may be applied only once the mode has really changed;
    // after a failure the old mode still holds.
    OpResult result = video_.SetReadingMode(mode);
    ReportIfFailed(result);
    if (result.IsOk() && mode == kNaturalPicture) {
        // The colour picture takes the source's own contrast and brightness
        // again, as the sliders show them.
        ApplyProcAmpSlider(IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast);
        // Each call reports its own failure, so a refused contrast does not keep brightness from
        // being sent.
        ApplyProcAmpSlider(IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness);
    }
}

void CMyView::OnUpdateReadingMode(CCmdUI* ui)
{
    ui->Enable(camera_.GetState() == kFullControl);
    ui->SetCheck(video_.readingMode == ReadingModeOf(ui->Id()) ? 1 : 0);
}

void CMyView::OnColourCombination(UINT id)
{
    const int index = ColourIndexOf(id);
    // The index is checked before the cast below, where -1 would become a huge unsigned index.
    if (!CameraReady() || index < 0)
        return;
    ReportIfFailed(video_.SetColourCombination(static_cast<uint32_t>(index)));
}

void CMyView::OnUpdateColourCombination(CCmdUI* ui)
{
    // A colour pair has no meaning in the natural picture, so the commands are greyed there. The
    // check mark still shows the pair that is stored.
    ui->Enable(camera_.GetState() == kFullControl && video_.readingMode != kNaturalPicture);
    ui->SetCheck(static_cast<int>(video_.colourCombination) == ColourIndexOf(ui->Id()) ? 1 : 0);
}

void CMyView::OnToggleMode()
{
    if (!CameraReady())
        return;
    // Steps through the three modes in a ring, taking their values to be 0, 1 and 2: after 2 comes
    // 3 % 3 = 0. A further mode would need a new divisor.
    const uint32_t next = (video_.readingMode + 1) % 3;
    OpResult result = video_.SetReadingMode(next);
    ReportIfFailed(result);
    // The ring can arrive at the natural picture too, so contrast and brightness are sent again
    // here just as in OnReadingMode.
    if (result.IsOk() && next == kNaturalPicture) {
        ApplyProcAmpSlider(IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast);
        ApplyProcAmpSlider(IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness);
    }
}

void CMyView::OnToggleColours()
{
    if (!CameraReady() || video_.readingMode == kNaturalPicture)
        return;
    // The last pair is followed by index 0, which keeps the index inside kColourCommands.
    const uint32_t next = (video_.colourCombination + 1) % kColourCombinationCount;
    ReportIfFailed(video_.SetColourCombination(next));
}

void CMyView::OnBackgroundStep(UINT id)
{
    if (!CameraReady() || video_.readingMode == kNaturalPicture)
        return;
    // Any id other than ID_MORE_BACKGROUND counts as a step down.
    const int step = id == ID_MORE_BACKGROUND ? 1 : -1;
    // The sum is made as an int and then limited: at 235 a step up gives 236 and is held at 235,
    // at 16 a step down gives 15 and is held at 16.
    const int centre = std::clamp(static_cast<int>(video_.contrastCentre) + step, kBackgroundMin, kBackgroundMax);
    // Setting a trackbar's position by message raises no scroll notification, so the slider
    // follows the key here and the value still has to be sent separately.
    if (frame_)
        frame_->ImageSettingsBar().InitSlider(IDC_SLIDER_BACKGROUND, centre, kBackgroundMin, kBackgroundMax, 1);
    // A refused value leaves the picture as it was; nothing to tell.
    IgnoreResult(video_.SetContrastCentre(static_cast<uint8_t>(centre)));
}

//---------------------------------------------------------------------------
// Proc-amp and converter sliders

void CMyView::InitProcAmpSlider(int slider, long property)
{
    // Fills a slider from the source: its range, its step and its present value. Nothing is
    // written to the source. Without a source or a frame the slider keeps what it shows.
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    if (!procAmp || !frame_)
        return;
    long minimum = 0, maximum = 0, delta = 1, defaultValue = 0, caps = 0, value = 0, flags = 0;
    procAmp->GetRange(property, &minimum, &maximum, &delta, &defaultValue, &caps);
    procAmp->Get(property, &value, &flags);
    frame_->ImageSettingsBar().InitSlider(slider, value, minimum, maximum, delta);
}

// Sends the slider's position to the source, the opposite direction to InitProcAmpSlider. The bar
// serves as the memory of the user's value, which is why a return to the natural picture can
// restore contrast and brightness from it.
void CMyView::ApplyProcAmpSlider(int slider, long property)
{
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    if (!CameraReady() || !procAmp || !frame_)
        return;
    const long value = static_cast<uint16_t>(frame_->ImageSettingsBar().GetSliderPos(slider));
    // The manual flag takes the property out of the source's automatic control, which could
    // otherwise move the value again.
    const HRESULT hr = procAmp->Set(property, value, VideoProcAmp_Flags_Manual);
    if (FAILED(hr))
        Report(OpResult(IDS_SET_PROPERTY_FAILED, static_cast<uint32_t>(hr)));
}

// Moves a property by one step of the source's own size. It starts from the value the source
// reports, not from the slider, so it also works when the bar is out of date.
void CMyView::StepProcAmp(int slider, long property, bool up)
{
    IAMVideoProcAmp* procAmp = video_.SourceProcAmp();
    if (!CameraReady() || !procAmp || !frame_)
        return;
    // In the reading modes the filter owns contrast and brightness; only
    // sharpness, or everything while the advanced bar is out, may change.
    if (video_.readingMode != kNaturalPicture && property != VideoProcAmp_Sharpness &&
        !frame_->AdvancedSettingsBar().IsVisible())
        return;
    long minimum = 0, maximum = 0, delta = 1, defaultValue = 0, caps = 0, value = 0, flags = 0;
    procAmp->GetRange(property, &minimum, &maximum, &delta, &defaultValue, &caps);
    procAmp->Get(property, &value, &flags);
    // The last step is cut short at the limit: with a range of 0 to 100, a step of 5 and a value
    // of 98, going up gives 103 and is held at 100.
    const long next = up ? std::min(value + delta, maximum) : std::max(value - delta, minimum);
    frame_->ImageSettingsBar().InitSlider(slider, next, minimum, maximum, delta);
    const HRESULT hr = procAmp->Set(property, next, VideoProcAmp_Flags_Manual);
    if (FAILED(hr))
        Report(OpResult(IDS_SET_PROPERTY_FAILED, static_cast<uint32_t>(hr)));
}

void CMyView::OnProcAmpStep(UINT id)
{
    // An id inside the command range but absent from the table changes nothing.
    for (const ProcAmpStep& step : kProcAmpSteps) {
        if (step.id == id) {
            StepProcAmp(step.slider, step.property, step.up);
            return;
        }
    }
}

// Writes one slider's position as a single byte into the converter page. RefreshSliders gives
// these sliders the range 0 to 255, so the cast to uint8_t loses nothing.
void CMyView::ApplyConverterSlider(int slider)
{
    const uint8_t offset = ConverterOffsetOf(slider);
    if (!CameraReady() || !frame_ || offset == 0)
        return;
    const uint8_t value = static_cast<uint8_t>(frame_->AdvancedSettingsBar().GetSliderPos(slider));
    ReportIfFailed(camera_.Registers().WriteMemory(kConverterPage, offset, &value, 1));
}

// Brings both bars in line with the device and the video. Setting the sliders by message raises no
// scroll notification, so nothing is sent back to the camera from here. It also gives the sliders
// their ranges, on which the byte casts in OnSliderMoved depend.
void CMyView::RefreshSliders()
{
    if (!CameraReady() || !frame_)
        return;
    CMyDialogBarVideoSliders& image = frame_->ImageSettingsBar();
    CMyDialogBarVideoSliders& advanced = frame_->AdvancedSettingsBar();
    image.InitSlider(IDC_SLIDER_BACKGROUND, video_.contrastCentre, kBackgroundMin, kBackgroundMax, 1);
    InitProcAmpSlider(IDC_SLIDER_CONTRAST, VideoProcAmp_Contrast);
    InitProcAmpSlider(IDC_SLIDER_BRIGHTNESS, VideoProcAmp_Brightness);
    InitProcAmpSlider(IDC_SLIDER_SATURATION, VideoProcAmp_Saturation);
    InitProcAmpSlider(IDC_SLIDER_TINT, VideoProcAmp_Hue);
    InitProcAmpSlider(IDC_SLIDER_SHARPNESS, VideoProcAmp_Sharpness);

    // A camera that does not answer shows aperture 0, as a new camera does.
    uint32_t aperture = 0;
    IgnoreResult(camera_.Registers().ReadParameter(0x42, aperture, true));
    advanced.InitSlider(IDC_SLIDER_APERTURE, static_cast<int>(aperture), 0, 15, 1);
    advanced.InitSlider(IDC_SLIDER_THRESHOLD_WIDTH, video_.contrastWidth, 0, 128, 1);

    uint8_t converter[kAdcBlockSize] = {};
    // A read that failed may have filled part of the block, so it is cleared again and the four
    // sliders below show 0 instead of a mixture.
    if (!camera_.Registers().ReadAdcBlock(converter).IsOk())
        std::fill(std::begin(converter), std::end(converter), 0);
    // The indexes are those of ConverterOffsetOf; kAdcBlockSize must be above 12 for the last of
    // them.
    advanced.InitSlider(IDC_SLIDER_PREAMPLIFIER, converter[4], 0, 255, 1);
    advanced.InitSlider(IDC_SLIDER_ADC_BRIGHTNESS, converter[10], 0, 255, 1);
    advanced.InitSlider(IDC_SLIDER_ADC_CONTRAST, converter[11], 0, 255, 1);
    advanced.InitSlider(IDC_SLIDER_ADC_SATURATION, converter[12], 0, 255, 1);
}

// Sends a moved slider's value to whatever it drives. The proc-amp sliders are found by table
// first; the rest differ in their target and in whether a failure is reported, so they have cases
// of their own.
void CMyView::OnSliderMoved(UINT id)
{
    if (!CameraReady() || !frame_)
        return;
    for (const ProcAmpSlider& s : kProcAmpSliders) {
        if (static_cast<UINT>(s.slider) == id) {
            ApplyProcAmpSlider(s.slider, s.property);
            return;
        }
    }
    switch (id) {
    case IDC_SLIDER_BACKGROUND:
        // The slider's range of 16 to 235 keeps the cast exact.
        ReportIfFailed(video_.SetContrastCentre(
            static_cast<uint8_t>(frame_->ImageSettingsBar().GetSliderPos(IDC_SLIDER_BACKGROUND))));
        break;
    case IDC_SLIDER_APERTURE:
        // Aperture changes are not reported: the slider keeps the user's
        // value, and its next movement sends it again.
        IgnoreResult(camera_.Registers().SetAperture(
            static_cast<uint8_t>(frame_->AdvancedSettingsBar().GetSliderPos(IDC_SLIDER_APERTURE))));
        break;
    case IDC_SLIDER_PREAMPLIFIER:
    case IDC_SLIDER_ADC_CONTRAST:
    case IDC_SLIDER_ADC_BRIGHTNESS:
    case IDC_SLIDER_ADC_SATURATION:
        ApplyConverterSlider(static_cast<int>(id));
        break;
    // The range of 0 to 128 fits the byte as well.
    case IDC_SLIDER_THRESHOLD_WIDTH:
        ReportIfFailed(video_.SetContrastWidth(
            static_cast<uint8_t>(frame_->AdvancedSettingsBar().GetSliderPos(IDC_SLIDER_THRESHOLD_WIDTH))));
        break;
    default:
        break;
    }
}

// Receives what OnHScroll of the bars sends out. False tells the caller that the notification was
// not taken; this is the answer for a missing header or another code.
bool CMyView::OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result)
{
    if (!header || header->code != kSliderMovedCode)
        return false;
    OnSliderMoved(id);
    *result = 0;
    return true;
}

//---------------------------------------------------------------------------
// Snapshots

void CMyView::OnUpdateSnapshot(CCmdUI* ui) { ui->Enable(video_.IsRunning()); }

void CMyView::OnSnapshotToFile()
{
    IOrvelVideoFilter* filter = video_.FilterControl();
    if (!video_.IsRunning() || !filter)
        return;
    // The request goes out before the dialog opens, so the picture comes from the moment of the
    // command and not from when the user has finished typing.
    filter->RequestSnapshot();
    // The filter string uses '|' where the dialog wants NULs.
    std::wstring filterText = LoadResString(IDS_SNAPSHOT_FILTER);
    std::replace(filterText.begin(), filterText.end(), L'|', L'\0');
    // The dialog reads the list up to two NULs in a row. This one and the terminator of c_str()
    // provide them even if the resource text has no '|' at its end.
    filterText.push_back(L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = Handle();
    ofn.lpstrFilter = filterText.c_str();
    // The index counts from 1. It is stored again after a successful dialog, so the next one opens
    // on the same file type.
    ofn.nFilterIndex = snapshotFilterIndex_;
    // The buffer is both input and output: its text is the name first shown, and the chosen path
    // replaces it. It must hold at least the MAX_PATH characters promised below.
    ofn.lpstrFile = snapshotPath_;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"bmp";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Cancelling and a dialog error both end here, with no file written and the remembered file
    // type unchanged.
    if (!::GetSaveFileNameW(&ofn))
        return;
    snapshotFilterIndex_ = ofn.nFilterIndex;
    // The user took longer than a frame; a failure is not shown.
    filter->SaveSnapshot(snapshotPath_, ofn.nFilterIndex == 2 ? TRUE : FALSE);
}

void CMyView::OnSnapshotToClipboard()
{
    IOrvelVideoFilter* filter = video_.FilterControl();
    if (!video_.IsRunning() || !filter)
        return;
    filter->RequestSnapshot();
    // A stalled stream must not hang the program: wait at most 2 s for the
    // next frame to fill the snapshot.
    constexpr DWORD kStepMs = 100;
    // With steps of 100 ms this allows at most 20 sleeps. The thread handles no messages
    // meanwhile, so a higher limit would freeze the window for longer.
    constexpr DWORD kLimitMs = 2000;
    for (DWORD waited = 0; filter->IsSnapshotPending() && waited < kLimitMs; waited += kStepMs)
        ::Sleep(kStepMs);
    // The loop also ends on the time limit, so the state is asked once more; if no frame came, the
    // clipboard keeps its contents.
    if (filter->IsSnapshotPending())
        return;
    filter->CopySnapshotToClipboard(Handle());
}

//---------------------------------------------------------------------------
// Mouse

bool CMyView::HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!frame_)
        return false;
    switch (message) {
    case WM_CONTEXTMENU: {
        // The submenu belongs to popupMenu_ and must not be destroyed here. The message carries
        // screen coordinates, as TrackPopupMenu expects, and the GET_X/Y macros keep the sign for
        // monitors left of or above the main one. The chosen command goes to the frame, not to
        // this window.
        HMENU popup = popupMenu_ ? ::GetSubMenu(popupMenu_.Get(), 0) : nullptr;
        if (popup)
            ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0,
                             frame_->Handle(), nullptr);
        // The message counts as handled even when there is no menu to show.
        return true;
    }
    case WM_LBUTTONDBLCLK:
        ::SendMessageW(frame_->Handle(), WM_COMMAND, MAKEWPARAM(ID_VIEW_MAXIMIZED, 0), 0);
        Default(message, wParam, lParam);
        return true;
    case WM_MOUSEMOVE:
        // Dragging the picture moves the whole window. The capture is released first so that the
        // system's move loop can take the mouse; the frame is then told that its title bar was
        // pressed. That call returns only when the drag is over.
        if (wParam & MK_LBUTTON) {
            ::ReleaseCapture();
            ::SendMessageW(frame_->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
            Default(message, wParam, lParam);
            return true;
        }
        // A move without the left button is left to the caller.
        return false;
    default:
        return false;
    }
}
