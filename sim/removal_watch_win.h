// RemovalWatch: what Plug and Play tells a capture filter about its device.
//
// While a source filter is in a graph it watches its instance's "Removed"
// switch (another process's registry value, looked at four times a
// second) and hears of every change: pulled out, plugged in again. The
// filter passes it on to the graph as a real capture driver's filter does.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "framework/unique_handle.h"

namespace orvel::sim {

class RemovalWatch {
public:
    // Told `true` when the device is pulled out and `false` when it is
    // back, on the watch's own thread.
    using Listener = std::function<void(bool removed)>;

    RemovalWatch();
    ~RemovalWatch();
    RemovalWatch(const RemovalWatch&) = delete;
    RemovalWatch& operator=(const RemovalWatch&) = delete;

    // Watches the instance `name` from its present state on; a watch
    // already running is ended first.
    void Start(const std::string& name, Listener listener);
    // Ends the watch and waits for its thread; nothing is told afterwards.
    void Stop();

private:
    void Watch(const std::string& name, const Listener& listener);

    UniqueHandle stop_;
    std::thread thread_;
};

}  // namespace orvel::sim
