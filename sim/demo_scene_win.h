// The demo scene of one output size, with the page's text set in GDI.
#pragma once

#include <memory>

#include "sim/demo_picture.h"

namespace orvel::sim {

// The scene for frames of width x height, painted on first use and shared
// by every stream of that size in the process. Null when painting failed
// (no memory, no GDI).
std::shared_ptr<const DemoScene> GetDemoScene(int32_t width, int32_t height);

}  // namespace orvel::sim
