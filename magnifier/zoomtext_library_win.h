// ZxCmdSetInterface: ZoomText's command library zxcmdset.dll, loaded from
// ZoomText's program directory for one command and released with the
// object. Nothing of ZoomText is linked: the entry points are looked up by
// their exported (stdcall-decorated) names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "framework/unique_handle.h"

class ZxCmdSetInterface {
public:
    // Loads `path`; nullptr unless the library loads and exports all eight
    // entry points (a library missing one is not ZoomText's).
    static std::unique_ptr<ZxCmdSetInterface> Load(const char* path);

    // ZxCommandApi(api, data): ZoomText's answer; 205 without the entry
    // point.
    uint32_t CommandApi(uint32_t apiNumber, void* data) const;
    // Nonzero while ZoomText runs; 205 without the entry point.
    uint32_t VersionRunning() const;

    const char* Path() const { return path_; }

private:
    ZxCmdSetInterface() = default;

    using CommandApiFn = uint32_t(WINAPI*)(uint32_t, void*);
    using VersionRunningFn = uint32_t(WINAPI*)();

    UniqueModule module_;
    char path_[MAX_PATH] = "";
    CommandApiFn commandApi_ = nullptr;
    VersionRunningFn versionRunning_ = nullptr;
};
