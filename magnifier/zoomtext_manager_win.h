// ZoomTextManager: sends one command to ZoomText. Made for the command and
// destroyed right after it: it finds the running ZoomText (or, failing
// that, its installation in the registry), loads zxcmdset.dll from the
// program directory, checks that ZoomText runs (and, for the commands that
// claim the screen, that it magnifies), sends, and releases the library.
// Nothing is kept between commands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "magnifier/zoomtext_library_win.h"
#include "magnifier/zoomtext_versions.h"

class ZoomTextManager {
public:
    // The lowest version the command needs (9.03 unless raised; see
    // ZoomTextMinimum::Set).
    void SetMinimum(int major, int minor) { minimum_.Set(major, minor); }

    // Sends `command` (a program command number) with `data`, its data
    // block. The state query (20) gets no block: its answer goes to
    // `*stateValue`. Returns the transport result: 0 when sent (for the
    // state query: answered), 200 to 205 (zoomtext_transport), or the
    // library's own return value.
    uint32_t Send(int command, void* data, uint32_t* stateValue = nullptr);

    // The directory the library was (or would be) loaded from.
    const char* ProgramDirectory() const { return programDirectory_; }

private:
    uint32_t LocateInstallation();
    uint32_t CheckRunningZoomText(std::string& versionKey) const;
    uint32_t ReadRunningProgramDirectory(const std::string& versionKey);
    uint32_t SearchRegistry();
    bool AcceptInstallation(HKEY xtraKey, const std::string& versionKey, int32_t& version,
                            char (&directory)[MAX_PATH]) const;
    uint32_t LoadLibraryFromProgramDirectory();

    std::unique_ptr<ZxCmdSetInterface> library_;
    char programDirectory_[MAX_PATH] = "";
    ZoomTextMinimum minimum_;
};
