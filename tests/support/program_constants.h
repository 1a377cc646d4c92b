// What the tests of the real program know about it that no program header
// names: its file, its name, where its settings live, the version it
// stores with them and the camera it opens on a first run. The control ids
// and window class names come from the framework's headers instead.
#pragma once

#include <cstdint>

#include "app/file_version.h"

namespace testing_support {

// The program's executable in the build's bin folder.
inline constexpr wchar_t kProgramFile[] = L"OrvelStudio.exe";

// The program's name: its title, its message boxes' caption and the last
// part of its settings path.
inline constexpr wchar_t kProgramName[] = L"Orvel Studio";

// The program's settings tree, HKCU\Software\Orvel\Orvel Studio.
inline constexpr wchar_t kSettingsRoot[] = L"Software\\Orvel\\Orvel Studio";

// The "Version" value the program stores with its settings: its file
// version 1.0.0.0 (set in the top CMakeLists.txt), packed.
inline constexpr uint32_t kThisVersion = PackFileVersion(1, 0, 0, 0);

// The camera a first run opens (the default "InputFilter"), which is also
// the friendly name of the demo camera's stand-in.
inline constexpr char kDemoCamera[] = "Orvel Nomad";
inline constexpr wchar_t kDemoCameraW[] = L"Orvel Nomad";

}  // namespace testing_support
