// The frame's bar state in the application's profile: one sub-section per
// bar, named "Bar<control id>", under the section the caller names, e.g.
//
//   Frames\Pos_-01\Dock\Bar59408
//       Visible   1
//       Floating  0
//       DockSite  59419      (AFX_IDW_DOCKBAR_*, 0 when not docked)
//       Row       0
//       Position  245        (pixels along the row)
//       FloatX    100        (top-left of the floating window, screen)
//       FloatY    100
#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "framework/app_base.h"
#include "framework/control_bar.h"
#include "framework/dock.h"
#include "framework/frame_wnd.h"

namespace {

constexpr int kMissing = INT_MIN;
// Rows and positions beyond these are no layout a frame ever had; they
// are taken as the last row and the end of the row.
constexpr int kMaxRow = 64;
constexpr int kMaxPosition = 32767;

std::wstring BarSection(const wchar_t* profileName, UINT id)
{
    return std::wstring(profileName) + L"\\Bar" + std::to_wstring(id);
}

std::optional<int> ReadInt(const CWinApp& app, const std::wstring& section, const wchar_t* entry)
{
    const int value = static_cast<int>(app.GetProfileIntW(section.c_str(), entry, kMissing));
    if (value == kMissing)
        return std::nullopt;
    return value;
}

// A floating window stored on a monitor that is gone comes back on the
// nearest one.
POINT OnSomeMonitor(POINT point)
{
    if (::MonitorFromPoint(point, MONITOR_DEFAULTTONULL))
        return point;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
        return point;
    const RECT& work = info.rcWork;
    point.x = std::clamp(point.x, work.left, std::max(work.left, work.right - 40));
    point.y = std::clamp(point.y, work.top, std::max(work.top, work.bottom - 40));
    return point;
}

}  // namespace

void CFrameWnd::SaveBarState(const wchar_t* profileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !profileName || !dockLayout_)
        return;
    for (CControlBar* bar : dockLayout_->Bars()) {
        const UINT id = bar->ControlId();
        if (!id)
            continue;
        const BarPlacement placement = dockLayout_->Placement(bar);
        const std::wstring section = BarSection(profileName, id);
        const wchar_t* s = section.c_str();
        app->WriteProfileInt(s, L"Visible", placement.visible ? 1 : 0);
        app->WriteProfileInt(s, L"Floating", placement.floating ? 1 : 0);
        app->WriteProfileInt(s, L"DockSite", static_cast<int>(placement.dockSite));
        app->WriteProfileInt(s, L"Row", placement.row);
        app->WriteProfileInt(s, L"Position", placement.position);
        app->WriteProfileInt(s, L"FloatX", placement.floatPoint.x);
        app->WriteProfileInt(s, L"FloatY", placement.floatPoint.y);
    }
}

void CFrameWnd::LoadBarState(const wchar_t* profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app || !profileName || !dockLayout_)
        return;

    struct Stored {
        CControlBar* bar;
        std::optional<int> visible;
        bool dock = false;
        UINT site = 0;
        int row = 0;
        int position = 0;
        bool floating = false;
        POINT floatPoint{};
    };
    std::vector<Stored> stored;
    for (CControlBar* bar : dockLayout_->Bars()) {
        const UINT id = bar->ControlId();
        if (!id)
            continue;
        const std::wstring section = BarSection(profileName, id);
        Stored entry{};
        entry.bar = bar;
        entry.visible = ReadInt(*app, section, L"Visible");
        const std::optional<int> floating = ReadInt(*app, section, L"Floating");
        const std::optional<int> site = ReadInt(*app, section, L"DockSite");
        const std::optional<int> x = ReadInt(*app, section, L"FloatX");
        const std::optional<int> y = ReadInt(*app, section, L"FloatY");
        // Only a bar that can be docked has a floating window to go into
        // (the status bar has neither).
        if (floating.value_or(0) != 0 && x && y && bar->DockStyle() != 0) {
            entry.floating = true;
            entry.floatPoint = OnSomeMonitor(POINT{*x, *y});
        } else if (floating.value_or(0) == 0 && site && dockLayout_->CanDock(bar, static_cast<UINT>(*site))) {
            entry.dock = true;
            entry.site = static_cast<UINT>(*site);
            entry.row = std::clamp(ReadInt(*app, section, L"Row").value_or(0), 0, kMaxRow);
            entry.position = std::clamp(ReadInt(*app, section, L"Position").value_or(0), 0, kMaxPosition);
        }
        stored.push_back(entry);
    }

    // Rows are rebuilt in stored order, so every bar that goes into a row
    // leaves its old one first.
    for (const Stored& entry : stored)
        if (entry.dock)
            dockLayout_->Detach(entry.bar);
    std::vector<const Stored*> docked;
    for (const Stored& entry : stored)
        if (entry.dock)
            docked.push_back(&entry);
    std::stable_sort(docked.begin(), docked.end(), [](const Stored* a, const Stored* b) {
        if (a->site != b->site)
            return a->site < b->site;
        if (a->row != b->row)
            return a->row < b->row;
        return a->position < b->position;
    });
    for (const Stored* entry : docked)
        dockLayout_->DockAt(entry->bar, entry->site, entry->row, entry->position);
    for (const Stored& entry : stored) {
        if (entry.visible)
            dockLayout_->Show(entry.bar, *entry.visible != 0);
        if (entry.floating)
            dockLayout_->Float(entry.bar, entry.floatPoint);
    }
    RecalcLayout();
}
