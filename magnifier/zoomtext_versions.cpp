/*
 * Converts the forms in which ZoomText's version arrives (packed reply, text, last-run number)
 * into comparable integers and registry key names. A packed reply is split once and serves both
 * for the version and for the key. ZoomTextMinimum compares each form in its own scale, so raw
 * replies need no conversion first. Malformed text and overlong paths come back as empty
 * optionals, which callers must test before use.
 */
#include "magnifier/zoomtext_versions.h"

#include <cctype>
#include <cstdio>

namespace {

// Leading decimal digits at `at`, at most four of them (larger parts are
// no version of ZoomText); moves `at` past them.
std::optional<int> ReadPart(const std::string& text, size_t& at)
{
    int value = 0;
    size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Leading zeros count as digits too. The limit keeps each part at 9999 or less, so major *
        // 100 + minor stays far inside an int.
        if (++digits > 4)
            return std::nullopt;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

}  // namespace

ZoomTextReplyParts SplitZoomTextReply(uint32_t reply)
{
    return {static_cast<int>(reply >> 24 & 0xFF), static_cast<int>(reply >> 16 & 0xFF),
            static_cast<int>(reply >> 8 & 0xFF)};
}

int32_t ZoomTextVersionFromReply(uint32_t reply)
{
    const ZoomTextReplyParts parts = SplitZoomTextReply(reply);
    // 9.11 went through builds that differ for split screen: from build 2
    // on the build is part of the number.
    if (parts.major == 9 && parts.minor == 11 && parts.build >= 2)
        return parts.major * 1000 + parts.minor * 10 + parts.build;
    return parts.major * 100 + parts.minor;
}

std::optional<int32_t> ZoomTextVersionFromSoftwareVersion(const std::string& text)
{
    size_t at = 0;
    const std::optional<int> major = ReadPart(text, at);
    if (!major || at >= text.size() || text[at] != '.')
        return std::nullopt;
    ++at;
    const std::optional<int> minor = ReadPart(text, at);
    // The minor part must be followed by the end or another point: "9.04.1" gives 904, "9.04b"
    // gives nothing. Since the part is read as a number, "9.4" is 904 as well.
    if (!minor || (at < text.size() && text[at] != '.'))
        return std::nullopt;
    return *major * 100 + *minor;
}

int32_t ZoomTextVersionOfGeneration(int generation)
{
    return generation * 100;
}

std::string ZoomTextVersionKeyName(int major, int minor)
{
    char name[32];
    std::snprintf(name, sizeof name, "%d.%d", major, minor / 10);
    return name;
}

std::string ZoomTextVersionKeyFromReply(uint32_t reply)
{
    const ZoomTextReplyParts parts = SplitZoomTextReply(reply);
    return ZoomTextVersionKeyName(parts.major, parts.minor);
}

std::string ZoomTextVersionKeyFromLastRun(uint32_t lastRun)
{
    char name[32];
    // The minor byte is already divided by ten and is printed as it stands: 590080 is 9 * 65536 +
    // 256, which gives "9.1".
    std::snprintf(name, sizeof name, "%d.%d", static_cast<int>(lastRun / 65536),
                  static_cast<int>(lastRun % 65536 / 256));
    return name;
}

void ZoomTextMinimum::Set(int newMajor, int newMinor)
{
    if (newMajor >= 8 && newMinor >= 0) {
        major = newMajor;
        minor = newMinor;
    }
}

bool ZoomTextMinimum::AcceptsReply(uint32_t reply) const
{
    // The minimum is laid out like a reply with build 0: 9.03 becomes 0x09030000, so any build of
    // 9.03 passes and 9.02 fails. The 64-bit arithmetic keeps a large minimum from wrapping to a
    // small one.
    const uint64_t lowest = (static_cast<uint64_t>(major) * 256 + static_cast<uint64_t>(minor)) * 65536;
    return reply >= lowest;
}

bool ZoomTextMinimum::AcceptsLastRun(uint32_t lastRun) const
{
    // Only the major part is compared, because this number holds just the tens of the minor: key
    // "9.0" passes for a minimum of 9.03, and the exact minor needs AcceptsVersion.
    return static_cast<uint64_t>(lastRun) >= static_cast<uint64_t>(major) * 65536;
}

namespace {

constexpr size_t kLongestPath = 259;  // MAX_PATH with its terminator

std::optional<std::string> JoinPath(const std::string& directory, const char* file)
{
    std::string path = directory + "\\" + file;
    // The length includes the separator and file name but not the terminator; 259 characters still
    // pass.
    if (path.size() > kLongestPath)
        return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> ZoomTextProgramFilePath(const std::string& directory)
{
    return JoinPath(directory, "zt.exe");
}

std::optional<std::string> ZoomTextLibraryPath(const std::string& directory)
{
    std::string trimmed = directory;
    if (!trimmed.empty() && trimmed.back() == '\\')
        trimmed.pop_back();
    return JoinPath(trimmed, "zxcmdset.dll");
}

bool IsWindowsXpVersion(uint32_t platformId, uint32_t major, uint32_t minor)
{
    constexpr uint32_t kNtPlatform = 2;
    return platformId == kNtPlatform && major == 5 && minor == 1;
}
