// The "Diag" pane of the status bar: with the setting "Diag" on, the frame
// rate the video filter sees and its processing time per frame, refreshed
// twice a second from the filter's frame counters (nothing is done per
// frame beyond the filter's two counter updates).
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include "filter/orvel_filter_statistics_win.h"
#include "mainwindow/diag_figures.h"

class COrvelViewerFrm;

class DiagStatus {
public:
    static constexpr UINT_PTR kTimerId = 0xD1A6;
    static constexpr UINT kRefreshMs = 500;

    // Adds the pane before the key indicators and starts the refresh timer;
    // nothing when "Diag" is off or the pane is there already.
    void Start(COrvelViewerFrm& frame);
    // The timer's tick: new figures into the pane.
    void Refresh(COrvelViewerFrm& frame);

private:
    bool started_ = false;
    // The filter of the last reading: a new graph starts its figures afresh.
    Microsoft::WRL::ComPtr<IOrvelFilterStatistics> statistics_;
    DiagReading last_;
};
