/*
 * Shows the video filter's frame figures in a status bar pane of their own. Start inserts the pane
 * and sets a timer on the frame window; Refresh is meant to run on each tick. It reads the current
 * filter's counters, compares them with the stored reading and then replaces that reading, so the
 * figures cover one interval and not the whole run.
 */
#include "mainwindow/diag_status_win.h"

#include <strsafe.h>

#include <string>
#include <vector>

#include "framework/resources.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"
#include "resources/resource.h"

namespace {

// The pane goes right after the message pane, before the key indicators.
constexpr int kPanePosition = 1;

}  // namespace

void DiagStatus::Start(COrvelViewerFrm& frame)
{
    // `started_` is set only at the very end, so a call that came too early, before the status bar
    // had a window, can be repeated.
    if (started_ || !frame.Settings().diag)
        return;
    CStatusBar& bar = frame.StatusBar();
    if (!bar.StatusHandle())
        return;
    std::vector<UINT> ids;
    for (int i = 0; i < bar.PaneCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    // With no panes at all the new one goes to the front, since position 1 would lie beyond the
    // end of an empty vector.
    ids.insert(ids.begin() + (ids.empty() ? 0 : kPanePosition), IDS_DIAG_PANE);
    // New panes start empty; the message pane keeps what it showed.
    const std::wstring message = bar.GetPaneText(0);
    if (!bar.SetIndicators(ids.data(), static_cast<int>(ids.size())))
        return;
    bar.SetPaneText(0, message);
    ::SetTimer(frame.Handle(), kTimerId, kRefreshMs, nullptr);
    started_ = true;
}

void DiagStatus::Refresh(COrvelViewerFrm& frame)
{
    Microsoft::WRL::ComPtr<IOrvelFilterStatistics> statistics;
    if (CMyView* view = frame.View()) {
        if (IOrvelVideoFilter* filter = view->Video().FilterControl())
            filter->QueryInterface(IID_IOrvelFilterStatistics, reinterpret_cast<void**>(statistics.GetAddressOf()));
    }
    DiagReading now;
    now.readAtMs = ::GetTickCount64();
    ULONG frames = 0;
    ULONGLONG processing = 0;
    if (statistics && SUCCEEDED(statistics->GetFrameStatistics(&frames, &processing))) {
        now.frames = frames;
        now.processing100ns = processing;
    }
    // Comparing addresses works because `statistics_` holds a reference: the previous object stays
    // alive, so a new filter cannot appear at the same address.
    const bool sameFilter = statistics && statistics.Get() == statistics_.Get();
    const DiagFigures figures = sameFilter ? FiguresBetween(last_, now) : DiagFigures{};
    statistics_ = statistics;
    last_ = now;
    // The first reading of a filter only sets the baseline.
    if (statistics && !sameFilter)
        return;

    std::wstring text;
    if (figures.hasFrames) {
        // If formatting fails, for example because the text exceeds the buffer, `text` stays empty
        // and the pane is cleared.
        wchar_t line[128];
        if (SUCCEEDED(::StringCchPrintfW(line, ARRAYSIZE(line), LoadResString(IDS_DIAG_FIGURES).c_str(),
                                         figures.framesPerSecond, figures.msPerFrame)))
            text = line;
    } else {
        text = LoadResString(IDS_DIAG_NO_FRAMES);
    }
    CStatusBar& bar = frame.StatusBar();
    // The pane is found by its identifier, so this does not depend on where it was inserted; a
    // negative index means it is absent.
    const int pane = bar.CommandToIndex(IDS_DIAG_PANE);
    if (pane >= 0)
        bar.SetPaneText(pane, text);
}
