// The frame's window presets: the look of the window (placement, title
// bar, menu bar, always on top, the bars) and how the picture is shown
// (acceleration, split position, aspect), saved to and loaded from the
// settings store under "Frames\Pos_%03d". Preset 1 is built in; preset -1
// is the layout of the last run.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/app_base.h"
#include "framework/control_bar.h"
#include "framework/message_box.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/stored_placement.h"
#include "mainwindow/view.h"
#include "mainwindow/window_preset_values.h"
#include "resources/resource.h"

static_assert(sizeof(WINDOWPLACEMENT) == kStoredPlacementSize, "the stored placement is the system's record");
static_assert(kShowNormal == SW_SHOWNORMAL && kShowMinimized == SW_SHOWMINIMIZED &&
                  kShowMaximized == SW_SHOWMAXIMIZED && kMinimize == SW_MINIMIZE &&
                  kShowMinNoActive == SW_SHOWMINNOACTIVE,
              "show commands");
static_assert(kRestoreToMaximized == WPF_RESTORETOMAXIMIZED, "placement flags");

namespace {

constexpr wchar_t kPlacementValue[] = L"WP";
constexpr wchar_t kMenuValue[] = L"Menu";
constexpr wchar_t kCaptionValue[] = L"Caption";
constexpr wchar_t kTopMostValue[] = L"TopMost";
constexpr wchar_t kAccelerationValue[] = L"VideoAcceleration";
constexpr wchar_t kSplitValue[] = L"ZtType";
constexpr wchar_t kAspectValue[] = L"Aspect";

// The built-in layout: an 800 x 600 window at the screen's top-left
// corner, the dialog bars floating here.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr POINT kImageSettingsFloat{100, 100};
constexpr POINT kAdvancedSettingsFloat{150, 150};

// The preset commands. The save ids do not follow the presets' order.
struct PresetCommand {
    UINT id;
    bool save;
    int preset;
};
constexpr PresetCommand kPresetCommands[] = {
    {ID_WINDOWPOSITION_LOAD_1, false, 1}, {ID_WINDOWPOSITION_LOAD_2, false, 2}, {ID_WINDOWPOSITION_LOAD_3, false, 3},
    {ID_WINDOWPOSITION_LOAD_4, false, 4}, {ID_WINDOWPOSITION_LOAD_5, false, 5}, {ID_WINDOWPOSITION_LOAD_6, false, 6},
    {ID_WINDOWPOSITION_SAVE_1, true, 1},  {ID_WINDOWPOSITION_SAVE_2, true, 2},  {ID_WINDOWPOSITION_SAVE_3, true, 3},
    {ID_WINDOWPOSITION_SAVE_4, true, 4},  {ID_WINDOWPOSITION_SAVE_5, true, 5},  {ID_WINDOWPOSITION_SAVE_6, true, 6},
};

// The numbered presets and the last run's.
bool IsWindowPreset(int preset)
{
    return preset == kLastRunWindowPreset || (preset >= 1 && preset <= 6);
}

Rect Shifted(const RECT& r, LONG dx, LONG dy)
{
    return Rect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param)
{
    auto* monitors = reinterpret_cast<std::vector<MONITORINFO>*>(param);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info))
        monitors->push_back(info);
    return TRUE;
}

// The monitors of the desktop in workspace coordinates, whose origin is
// the top-left corner of the primary monitor's work area (the coordinates
// of a window placement).
std::vector<MonitorArea> DesktopMonitors()
{
    std::vector<MONITORINFO> infos;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&infos));
    POINT origin{};
    for (const MONITORINFO& info : infos)
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            origin = {info.rcWork.left, info.rcWork.top};
    std::vector<MonitorArea> monitors;
    for (const MONITORINFO& info : infos)
        monitors.push_back({Shifted(info.rcMonitor, origin.x, origin.y), Shifted(info.rcWork, origin.x, origin.y)});
    return monitors;
}

WINDOWPLACEMENT ToWindowPlacement(const StoredPlacement& p)
{
    WINDOWPLACEMENT w{};
    w.length = sizeof(w);
    w.flags = p.flags;
    w.showCmd = p.showCommand;
    w.ptMinPosition = {p.minX, p.minY};
    w.ptMaxPosition = {p.maxX, p.maxY};
    w.rcNormalPosition = {p.normal.left, p.normal.top, p.normal.right, p.normal.bottom};
    return w;
}

}  // namespace

void COrvelViewerFrm::OnWindowPresetCommand(UINT id)
{
    for (const PresetCommand& c : kPresetCommands) {
        if (c.id != id)
            continue;
        if (!c.save)
            LoadWindowPreset(c.preset, true);
        else if (c.preset == kDefaultWindowPreset)
            AfxMessageBox(IDS_DEFAULT_PRESET_LOCKED, MB_OK);
        else
            SaveWindowPreset(c.preset);
        return;
    }
}

bool COrvelViewerFrm::HasNomadCamera() const
{
    return view_ && view_->Camera().GetState() == DeviceState::Nomad;
}

void COrvelViewerFrm::SaveWindowPreset(int preset)
{
    CWinApp* app = AfxGetApp();
    if (!app || !IsWindowPreset(preset) || preset == kDefaultWindowPreset)
        return;
    // Writing is best effort: a value that cannot be written is not
    // reported, the others are still written.
    const std::wstring section = WindowPresetSection(preset);
    const wchar_t* s = section.c_str();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(Handle(), &placement))
        app->WriteProfileBinary(s, kPlacementValue, reinterpret_cast<const BYTE*>(&placement), sizeof(placement));
    app->WriteProfileInt(s, kMenuValue, HasMenuBar() ? 1 : 0);
    app->WriteProfileInt(s, kCaptionValue, HasTitleBar() ? 1 : 0);
    // A full screen the system kept out of the topmost band still asked to
    // be there.
    app->WriteProfileInt(s, kTopMostValue, IsTopmost() || topmostRefused_ ? 1 : 0);
    SaveBarState(WindowPresetDockSection(preset).c_str());
    if (view_) {
        app->WriteProfileInt(s, kAccelerationValue, view_->Video().wanted.accelerated ? 1 : 0);
        app->WriteProfileInt(s, kSplitValue, splitState.request.position);
        app->WriteProfileInt(s, kAspectValue, view_->Video().aspectMode);
    }
}

void COrvelViewerFrm::LoadWindowPreset(int preset, bool applyVideo)
{
    if (!IsWindowPreset(preset))
        return;
    if (preset == kDefaultWindowPreset)
        ApplyDefaultWindowLayout();
    else
        ApplyStoredWindowLayout(preset);
    if (applyVideo)
        ApplyPresetVideo(preset);
    // Bars that drive a camera under full control have nothing to do
    // without one.
    if (!HasNomadCamera()) {
        for (CControlBar* bar : std::initializer_list<CControlBar*>{&cameraBar_, &imageModesBar_, &imageSettingsBar_})
            ShowControlBar(bar, false, false);
    }
}

void COrvelViewerFrm::ApplyDefaultWindowLayout()
{
    SetCaption(true);
    ::SetMenu(Handle(), menu_.Get());
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, kDefaultWidth, kDefaultHeight, SWP_SHOWWINDOW);
    ::SetWindowPos(Handle(), HWND_TOP, 0, 0, kDefaultWidth, kDefaultHeight, SWP_SHOWWINDOW);
    topmostRefused_ = false;

    for (CControlBar* bar : std::initializer_list<CControlBar*>{&aspectBar_, &cameraBar_, &imageModesBar_,
                                                                &imageSettingsBar_, &advancedSettingsBar_})
        ShowControlBar(bar, false, true);
    RecalcLayout();

    // The aspect toolbar starts the top row; each camera toolbar is aimed
    // one pixel into the bar before it, so it joins that row to its right.
    const RECT empty{};
    ShowControlBar(&aspectBar_, true, true);
    DockControlBar(&aspectBar_, AFX_IDW_DOCKBAR_TOP, &empty);
    RecalcLayout();
    RECT next{};
    ::GetWindowRect(aspectBar_.Handle(), &next);
    ::OffsetRect(&next, 1, 0);

    if (HasNomadCamera()) {
        ShowControlBar(&cameraBar_, true, true);
        DockControlBar(&cameraBar_, AFX_IDW_DOCKBAR_TOP, &next);
        RecalcLayout();
        ::GetWindowRect(cameraBar_.Handle(), &next);
        ::OffsetRect(&next, 1, 0);
        ShowControlBar(&imageModesBar_, true, true);
        DockControlBar(&imageModesBar_, AFX_IDW_DOCKBAR_TOP, &next);
        RecalcLayout();
        ShowControlBar(&imageSettingsBar_, true, true);
        FloatControlBar(&imageSettingsBar_, kImageSettingsFloat);
        ShowControlBar(&advancedSettingsBar_, false, true);
        FloatControlBar(&advancedSettingsBar_, kAdvancedSettingsFloat);
    }
    ShowControlBar(&statusBar_, true, false);
}

void COrvelViewerFrm::ApplyStoredWindowLayout(int preset)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const std::wstring section = WindowPresetSection(preset);
    const wchar_t* s = section.c_str();

    // A placement that is not one stays unapplied; one that lies on no
    // monitor of this desktop comes onto the nearest.
    std::vector<BYTE> bytes;
    if (app->GetProfileBinary(s, kPlacementValue, bytes)) {
        if (const std::optional<StoredPlacement> stored = DecodeStoredPlacement(bytes)) {
            WINDOWPLACEMENT placement = ToWindowPlacement(PlaceOnDesktop(*stored, DesktopMonitors()));
            // A visible window keeps whether it is active: a preset that
            // applies while another program has the focus (at start-up,
            // after the user went on working elsewhere) must not take it.
            if (placement.showCmd == SW_SHOWNORMAL && ::IsWindowVisible(Handle()))
                placement.showCmd = SW_SHOWNOACTIVATE;
            ::SetWindowPlacement(Handle(), &placement);
        }
    }
    SetCaption(app->GetProfileIntW(s, kCaptionValue, 1) != 0);
    ::SetMenu(Handle(), app->GetProfileIntW(s, kMenuValue, 1) != 0 ? menu_.Get() : nullptr);
    const bool topmost = app->GetProfileIntW(s, kTopMostValue, 0) != 0;
    ::SetWindowPos(Handle(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // As when entering full screen: a topmost band the system refuses is
    // still what the window asked for.
    topmostRefused_ = topmost && !IsTopmost();
    LoadBarState(WindowPresetDockSection(preset).c_str());
}

void COrvelViewerFrm::ApplyPresetVideo(int preset)
{
    CWinApp* app = AfxGetApp();
    if (!app || !view_)
        return;
    // Preset 1's section is never written, so its values are the defaults.
    const std::wstring section = WindowPresetSection(preset);
    const wchar_t* s = section.c_str();
    VideoGraph& video = view_->Video();
    video.wanted.accelerated = app->GetProfileIntW(s, kAccelerationValue, 1) != 0;
    splitState.request.position = StoredSplitPosition(app->GetProfileIntW(s, kSplitValue, kSplitNone));
    IgnoreResult(video.ApplyVideoGeometry(StoredAspectMode(app->GetProfileIntW(s, kAspectValue, 0))));
    // Builds what the preset changes; the first time, everything. A start
    // whose first build failed has shown that failure once: the last run's
    // settings are taken in without trying again, and the user's next
    // change (a video source, a preset) builds.
    if (initializing_ && startupBuildTried_ && !video.IsBuilt())
        return;
    // With nothing to rebuild, the preset's split position is still put in
    // place.
    if (view_->VideoControl().ReEvaluate() == RebuildMode::None)
        view_->ApplySplitLayout(false);
    if (initializing_)
        startupBuildTried_ = true;
}
