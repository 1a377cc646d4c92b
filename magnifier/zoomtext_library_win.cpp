/*
 * Loads the command library, resolves the whole export table and hands out an object only if every
 * name was found. The two calls then go through pointers kept in that object, which also owns the
 * module, so they are valid only while it lives.
 */
#include "magnifier/zoomtext_library_win.h"

#include <strsafe.h>

#include <new>

#include "magnifier/zoomtext_protocol.h"

namespace {

// Every export of the library, with the byte count of its arguments in the
// name. Only the command and the running check are called.
const char* const kExports[] = {
    "_ZxCommand@4",     "_ZxCommandApi@8",      "_ZoomTextVersionRunning@0", "_ZoomTextIsMagnifying@0",
    "_ZoomTextStart@4", "_ZxCommandSetPower@4", "_ZoomTextExit@0",           "_ZoomTextTestSpeech@16",
};
// Indexes into kExports; reordering the table means changing them too.
constexpr int kCommandApiExport = 1;
constexpr int kVersionRunningExport = 2;

}  // namespace

std::unique_ptr<ZxCmdSetInterface> ZxCmdSetInterface::Load(const char* path)
{
    std::unique_ptr<ZxCmdSetInterface> library(new (std::nothrow) ZxCmdSetInterface);
    // A path too long for the buffer fails here, so a truncated name is never loaded.
    if (!library || FAILED(StringCchCopyA(library->path_, ARRAYSIZE(library->path_), path)))
        return nullptr;
    library->module_.Reset(::LoadLibraryA(library->path_));
    if (!library->module_)
        return nullptr;
    FARPROC entries[ARRAYSIZE(kExports)] = {};
    for (size_t i = 0; i < ARRAYSIZE(kExports); ++i) {
        entries[i] = ::GetProcAddress(library->module_.Get(), kExports[i]);
        if (!entries[i])
            return nullptr;
    }
    // The @8 in the export's name is the two 4-byte arguments of CommandApiFn; a signature of
    // another size would unbalance the stdcall stack.
    library->commandApi_ = reinterpret_cast<CommandApiFn>(reinterpret_cast<void*>(entries[kCommandApiExport]));
    library->versionRunning_ =
        reinterpret_cast<VersionRunningFn>(reinterpret_cast<void*>(entries[kVersionRunningExport]));
    return library;
}

uint32_t ZxCmdSetInterface::CommandApi(uint32_t apiNumber, void* data) const
{
    return commandApi_ ? commandApi_(apiNumber, data) : zoomtext_transport::kNoLibrary;
}

uint32_t ZxCmdSetInterface::VersionRunning() const
{
    return versionRunning_ ? versionRunning_() : zoomtext_transport::kNoLibrary;
}
