/*
 * Polls one instance's removed switch on a thread of its own and reports changes to the listener.
 * The stop event also serves as the timer: each wait either times out for another look or ends at
 * once when Stop signals it.
 */
#include "sim/removal_watch_win.h"

#include "sim/stand_in_registry_win.h"

namespace orvel::sim {

namespace {
constexpr DWORD kLookEveryMs = 250;
}  // namespace

RemovalWatch::RemovalWatch() : stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

RemovalWatch::~RemovalWatch()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    Stop();
}

void RemovalWatch::Start(const std::string& name, Listener listener)
{
    Stop();
    if (!stop_)
        return;
    ::ResetEvent(stop_.Get());
    // The thread keeps its own copies of the name and the listener.
    thread_ = std::thread([this, name, listener = std::move(listener)] { Watch(name, listener); });
}

void RemovalWatch::Stop()
{
    if (!thread_.joinable())
        return;
    ::SetEvent(stop_.Get());
    // The listener must not call Stop, or the thread would join itself.
    thread_.join();
}

void RemovalWatch::Watch(const std::string& name, const Listener& listener)
{
    // The first look is the baseline and is not reported.
    bool removed = IsStandInRemoved(name);
    while (::WaitForSingleObject(stop_.Get(), kLookEveryMs) == WAIT_TIMEOUT) {
        const bool now = IsStandInRemoved(name);
        if (now == removed)
            continue;
        removed = now;
        listener(removed);
    }
}

}  // namespace orvel::sim
