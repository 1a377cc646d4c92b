/*
 * Carries one command to ZoomText: Send finds the program directory, loads the command library
 * from it, checks that ZoomText runs and makes the call. The directory comes from the running
 * version's registry key, or from a search of the installations when none runs. The steps hand it
 * on in programDirectory_, and minimum_ filters both routes, so the minimum has to be set before
 * Send. A step returns kSent, which must be zero, to let the next one start; another code ends
 * Send and becomes its result.
 */
#include "magnifier/zoomtext_manager_win.h"

#include <strsafe.h>

#include <cstring>

#include "framework/unique_handle.h"
#include "magnifier/zoomtext_detection_win.h"
#include "magnifier/zoomtext_protocol.h"

namespace {

using namespace zoomtext_transport;

constexpr char kAiSquaredKey[] = "Software\\Ai Squared";
constexpr char kXtraKey[] = "Software\\Ai Squared\\ZoomText Xtra";
constexpr char kReaderSubKey[] = "\\Settings\\Reader";

// A string value of `subKey` below `key` into `text` (at most MAX_PATH
// bytes, always terminated); false when it is missing or no string.
bool ReadString(HKEY key, const char* subKey, const char* name, char (&text)[MAX_PATH])
{
    UniqueRegKey opened;
    if (::RegOpenKeyExA(key, subKey, 0, KEY_READ, opened.Put()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    // One byte is held back for the terminator, because the registry may store a string without
    // one. A value longer than the remaining 259 bytes makes the query fail and is not cut short.
    DWORD size = sizeof text - 1;
    char value[MAX_PATH] = "";
    if (::RegQueryValueExA(opened.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    value[size < sizeof value ? size : sizeof value - 1] = '\0';
    // The caller's buffer is written only on success, so after a false return it still holds its
    // former content.
    std::memcpy(text, value, sizeof text);
    return true;
}

bool ReadDword(HKEY key, const char* name, DWORD& value)
{
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return false;
    value = data;
    return true;
}

bool FileExists(const char* path)
{
    // Opening the file for reading, and not just looking up its name, means that a directory of
    // that name does not count. The handle closes on return.
    const UniqueFile file(
        ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

}  // namespace

//--------------------------------------------------------------------------
// Finding ZoomText

uint32_t ZoomTextManager::CheckRunningZoomText(std::string& versionKey) const
{
    const int generation = RunningZoomTextGeneration();
    if (generation == 0)
        return kNotRunning;
    if (!minimum_.AcceptsGeneration(generation))
        return kTooOld;
    const std::optional<uint32_t> reply = AskZoomTextVersion(FindZoomTextMainWindow(generation));
    // A window that gives no answer in time is reported as too old, not as absent, so
    // LocateInstallation does not go on to the registry.
    if (!reply || !minimum_.AcceptsReply(*reply))
        return kTooOld;
    versionKey = ZoomTextVersionKeyFromReply(*reply);
    return kSent;
}

uint32_t ZoomTextManager::ReadRunningProgramDirectory(const std::string& versionKey)
{
    UniqueRegKey xtra;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kXtraKey, 0, KEY_READ, xtra.Put()) != ERROR_SUCCESS)
        return kTooOld;
    char subKey[MAX_PATH];
    if (FAILED(StringCchPrintfA(subKey, ARRAYSIZE(subKey), "%s%s", versionKey.c_str(), kReaderSubKey)))
        return kTooOld;
    // A missing value leaves the directory empty; the library is then not
    // found.
    if (!ReadString(xtra.Get(), subKey, "Program Directory", programDirectory_))
        programDirectory_[0] = '\0';
    return kSent;
}

// Both outputs are written only after the last check has passed. SearchRegistry relies on this
// when it passes programDirectory_ itself for the last-run installation: a rejected one leaves the
// member unchanged.
bool ZoomTextManager::AcceptInstallation(HKEY xtraKey, const std::string& versionKey, int32_t& version,
                                         char (&directory)[MAX_PATH]) const
{
    char subKey[MAX_PATH];
    if (FAILED(StringCchPrintfA(subKey, ARRAYSIZE(subKey), "%s%s", versionKey.c_str(), kReaderSubKey)))
        return false;
    char softwareVersion[MAX_PATH] = "";
    if (!ReadString(xtraKey, subKey, "Software Version", softwareVersion))
        return false;
    const std::optional<int32_t> found = ZoomTextVersionFromSoftwareVersion(softwareVersion);
    if (!found || !minimum_.AcceptsVersion(*found))
        return false;
    char candidate[MAX_PATH] = "";
    if (!ReadString(xtraKey, subKey, "Program Directory", candidate))
        return false;
    const std::optional<std::string> program = ZoomTextProgramFilePath(candidate);
    // An entry whose program file is gone from the disk is passed over here, though its registry
    // values are still readable.
    if (!program || !FileExists(program->c_str()))
        return false;
    version = *found;
    std::memcpy(directory, candidate, sizeof directory);
    return true;
}

uint32_t ZoomTextManager::SearchRegistry()
{
    UniqueRegKey aiSquared;
    UniqueRegKey xtra;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAiSquaredKey, 0, KEY_READ, aiSquared.Put()) != ERROR_SUCCESS ||
        ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kXtraKey, 0, KEY_READ | KEY_ENUMERATE_SUB_KEYS, xtra.Put()) !=
            ERROR_SUCCESS)
        return kNoRegistry;

    // The installation that ran last, if it is good enough.
    int32_t version = 0;
    DWORD lastRun = 0;
    // The last-run installation wins even over a higher version, since the enumeration below is
    // then not reached.
    if (ReadDword(aiSquared.Get(), "LastRun", lastRun) && minimum_.AcceptsLastRun(lastRun) &&
        AcceptInstallation(xtra.Get(), ZoomTextVersionKeyFromLastRun(lastRun), version, programDirectory_))
        return kSent;

    // Otherwise the highest acceptable one; of equal versions the later.
    bool accepted = false;
    int32_t best = 0;
    char bestDirectory[MAX_PATH] = "";
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH];
        // The call replaces length with the length of the name it found, so it must be set to the
        // full buffer size again on each pass.
        DWORD length = ARRAYSIZE(name);
        if (::RegEnumKeyExA(xtra.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        char directory[MAX_PATH] = "";
        // Subkeys that are not installations drop out here, as they lack the values
        // AcceptInstallation reads. With versions 904, 910 and 910 in that order, best goes from
        // 904 to 910 and the last directory is kept, because >= lets an equal version replace the
        // earlier one.
        if (AcceptInstallation(xtra.Get(), name, version, directory) && (!accepted || version >= best)) {
            accepted = true;
            best = version;
            std::memcpy(bestDirectory, directory, sizeof bestDirectory);
        }
    }
    if (!accepted)
        return kNoInstallation;
    std::memcpy(programDirectory_, bestDirectory, sizeof programDirectory_);
    return kSent;
}

uint32_t ZoomTextManager::LocateInstallation()
{
    std::string versionKey;
    const uint32_t running = CheckRunningZoomText(versionKey);
    if (running == kSent)
        return ReadRunningProgramDirectory(versionKey);
    // Only the absence of a running ZoomText leads to the registry search. One that runs but is
    // too old ends the command, even if a newer version is installed beside it.
    if (running == kNotRunning)
        return SearchRegistry();
    return running;
}

//--------------------------------------------------------------------------
// The library

uint32_t ZoomTextManager::LoadLibraryFromProgramDirectory()
{
    const std::optional<std::string> path = ZoomTextLibraryPath(programDirectory_);
    if (!path)
        return kNoLibrary;
    library_ = ZxCmdSetInterface::Load(path->c_str());
    return library_ ? kSent : kNoLibrary;
}

//--------------------------------------------------------------------------
// Sending

uint32_t ZoomTextManager::Send(int command, void* data, uint32_t* stateValue)
{
    const ZoomTextCommandInfo* info = FindZoomTextCommand(command);
    if (command < zoomtext_command::kFirst || command > zoomtext_command::kLast || !info)
        return kRefused;
    if (const uint32_t located = LocateInstallation())
        return located;
    if (const uint32_t loaded = LoadLibraryFromProgramDirectory())
        return loaded;

    // The registry route arrives here with no ZoomText found running, so the library itself has
    // the last word before anything is sent.
    if (library_->VersionRunning() == 0)
        return kNotRunning;
    if (info->needsMagnifying && library_->CommandApi(kZoomTextStateQueryApi, nullptr) == 0)
        return kRefused;

    uint32_t transport = kSent;
    if (command == zoomtext_command::kStateQuery) {
        // For this command the return value is the state, not a transport result, so it leaves
        // through stateValue: an answer of 1 is stored there and Send returns kSent. The value of
        // kNoLibrary, 205, is the exception; it is returned and stateValue stays untouched.
        const uint32_t answer = library_->CommandApi(kZoomTextStateQueryApi, nullptr);
        if (answer == kNoLibrary)
            transport = kNoLibrary;
        else if (stateValue)
            *stateValue = answer;
    } else {
        transport = library_->CommandApi(info->apiNumber, data);
    }
    // Unloading comes last because the entry points belong to the module; the answer is already in
    // transport or stateValue.
    library_.reset();
    return transport;
}
