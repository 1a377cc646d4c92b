// Names by which the bridge finds a running magnifier of the Vantor family
// and waits for it.
#pragma once

namespace bridge {

// Classes of the magnifiers' control windows, in the order they are looked
// for; the first one found is used.
constexpr const char* kControlWindowClasses[] = {
    "VANTORCTRLWINDOW", "VPLUSCTRLWINDOW",    "QSARCTRLWINDOW",
    "QSAR_SCTRLWINDOW", "VANTOR_SCTRLWINDOW", "VPLUS_SCTRLWINDOW",
};

// The auto-reset event the magnifier signals when it has processed a
// request of the bridge.
constexpr char kProcessedEventName[] = "RIZI_vidodaz_urodiruru";

// How long the bridge waits for the magnifier, in milliseconds.
constexpr unsigned kMagnifierWaitMs = 5000;

}  // namespace bridge
