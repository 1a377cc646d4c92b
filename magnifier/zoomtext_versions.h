// ZoomText's version numbers as the program writes them, the names of the
// version keys of its installations, and the lowest version a command
// accepts. Portable: the Windows side reads the numbers from ZoomText's
// window, mutexes and registry and decides with these functions.
//
// A version is one integer: major * 100 + minor (9.04 is 904), except for
// 9.11 from build 2 on, which is major * 1000 + minor * 10 + build
// (9.11.3 is 9113); an older generation known only by its windows or
// mutexes is generation * 100; 0 means ZoomText does not run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The parts of the answer to "WM_GETVER_ZXP": major in bits 24 to 31,
// minor in bits 16 to 23, build in bits 8 to 15.
struct ZoomTextReplyParts {
    int major = 0;
    int minor = 0;
    int build = 0;
};
ZoomTextReplyParts SplitZoomTextReply(uint32_t reply);

int32_t ZoomTextVersionFromReply(uint32_t reply);
// "Software Version" of an installation: major, a point, minor ("9.04" is
// 904; a build after a second point is ignored). Nothing for text that is
// not of that form.
std::optional<int32_t> ZoomTextVersionFromSoftwareVersion(const std::string& text);
int32_t ZoomTextVersionOfGeneration(int generation);

// Installations are keys named "<major>.<minor / 10>": 9.04 lives in "9.0",
// 9.11 in "9.1".
std::string ZoomTextVersionKeyName(int major, int minor);
std::string ZoomTextVersionKeyFromReply(uint32_t reply);
// "LastRun" holds major * 65536 + (minor / 10) * 256: the key of the
// installation that ran last.
std::string ZoomTextVersionKeyFromLastRun(uint32_t lastRun);

// The lowest ZoomText version a command accepts: 9.03 unless raised.
struct ZoomTextMinimum {
    int major = 9;
    int minor = 3;

    // Takes a major of 8 or more with a minor of 0 or more (no ZoomText
    // before generation 8 has the commands); anything else leaves the
    // minimum as it was.
    void Set(int newMajor, int newMinor);
    bool AcceptsGeneration(int generation) const { return generation >= major; }
    bool AcceptsReply(uint32_t reply) const;
    bool AcceptsLastRun(uint32_t lastRun) const;
    bool AcceptsVersion(int32_t version) const { return version >= major * 100 + minor; }
};

// The files of an installation in its "Program Directory", as paths of
// at most 259 characters (nothing when longer). ZoomText's program file is
// looked for as "<directory>\zt.exe"; for the command library one
// trailing backslash of the directory is dropped first, so a directory
// stored either way gives a single separator.
std::optional<std::string> ZoomTextProgramFilePath(const std::string& directory);
std::optional<std::string> ZoomTextLibraryPath(const std::string& directory);

// Windows XP: the NT platform (2), version 5.1.
bool IsWindowsXpVersion(uint32_t platformId, uint32_t major, uint32_t minor);
