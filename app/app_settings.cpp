/*
 * Moves the settings between the registry profile and the inherited record fields, and reads the
 * program's own version resource. Load compares the stored version with the running one and, on a
 * mismatch, clears the tree before reading the rest, so those reads fall back to their defaults.
 * Save stores the version that the next Load compares.
 */
#include "app/app_settings.h"

#include <windows.h>

#include <vector>

#include "app/file_version.h"
#include "framework/app_base.h"
#include "framework/profile.h"

namespace {
constexpr wchar_t kSettings[] = L"Settings";
constexpr wchar_t kRoot[] = L"";
}  // namespace

AppSettings::AppSettings(CWinApp& app) : application(app) {}

OpResult AppSettings::Load()
{
    CWinApp& app = application;
    // A missing version reads as 0, which is also what PackedFileVersion returns on failure; the
    // two then match and nothing is wiped.
    const uint32_t storedVersion = app.GetProfileIntW(kRoot, L"Version", 0);
    // Read before the wipe, since it is the one value carried across it.
    locale = app.GetProfileIntW(kSettings, L"Locale", 1024);

    if (storedVersion != PackedFileVersion()) {
        // Settings of another version are not trusted: start again from the
        // defaults, keeping only the user's language.
        DeleteKeyTree(app.Profile().Hive(), app.Profile().RootPath().c_str());
        // Written back at once, so the language survives even if this run ends without Save.
        // Version is left to Save, so such a run makes the next start wipe again.
        app.WriteProfileInt(kSettings, L"Locale", static_cast<int>(locale));
    }

    inputFilter = app.GetProfileStringW(kSettings, L"InputFilter", L"Orvel Nomad");
    if (inputFilter.size() > kMaxInputFilterLength)
        inputFilter.resize(kMaxInputFilterLength);
    zoomLowerLimit = app.GetProfileIntW(kSettings, L"ZoomLowerLimit", 0);
    zoomUpperLimit = app.GetProfileIntW(kSettings, L"ZoomUpperLimit", 32768);
    dZoomLowerLimit = app.GetProfileIntW(kSettings, L"DZoomLowerLimit", 0);
    dZoomUpperLimit = app.GetProfileIntW(kSettings, L"DZoomUpperLimit", 192);
    iqZoomSwitch = app.GetProfileIntW(kSettings, L"IQZoomSwitch", 9216);
    iqZoomSwitch2 = app.GetProfileIntW(kSettings, L"IQZoomSwitch2", 16384);
    suppressedVideoLines = app.GetProfileIntW(kSettings, L"nSuppressedVideoLines", 1);
    // Save does not write this value or the three read after it, so a change to these fields lasts
    // only for the run.
    noHardwareDeinterlacing = app.GetProfileIntW(kSettings, L"NoHardwareDeinterlacing", 0);
    noVideoFilter = app.GetProfileIntW(kSettings, L"NoVideoFilter", 0);
    diag = app.GetProfileIntW(kSettings, L"Diag", 0);
    acceleratedVideoRenderer =
        app.GetProfileIntW(kSettings, L"AcceleratedVideoRenderer", static_cast<int>(acceleratedVideoRenderer));
    return OpResult::Success();
}

OpResult AppSettings::Save()
{
    CWinApp& app = application;
    app.WriteProfileStringW(kSettings, L"InputFilter", inputFilter.c_str());
    app.WriteProfileInt(kSettings, L"Locale", static_cast<int>(locale));
    app.WriteProfileInt(kSettings, L"ZoomLowerLimit", static_cast<int>(zoomLowerLimit));
    app.WriteProfileInt(kSettings, L"ZoomUpperLimit", static_cast<int>(zoomUpperLimit));
    app.WriteProfileInt(kSettings, L"DZoomLowerLimit", static_cast<int>(dZoomLowerLimit));
    app.WriteProfileInt(kSettings, L"DZoomUpperLimit", static_cast<int>(dZoomUpperLimit));
    app.WriteProfileInt(kSettings, L"IQZoomSwitch", static_cast<int>(iqZoomSwitch));
    app.WriteProfileInt(kSettings, L"IQZoomSwitch2", static_cast<int>(iqZoomSwitch2));
    app.WriteProfileInt(kSettings, L"nSuppressedVideoLines", static_cast<int>(suppressedVideoLines));
    app.WriteProfileInt(kRoot, L"Version", static_cast<int>(PackedFileVersion()));
    return OpResult::Success();
}

uint32_t PackedFileVersion()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, ARRAYSIZE(path));
    // A path that does not fit is cut and its length comes back as the buffer size, so 260 counts
    // as failure.
    if (length == 0 || length >= ARRAYSIZE(path))
        return 0;
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return 0;
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(path, 0, size, block.data()))
        return 0;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
        infoSize < sizeof(VS_FIXEDFILEINFO))
        return 0;
    // Each half holds two parts: 0x00020005 and 0x00090000 give 2, 5, 9 and 0.
    return PackFileVersion(HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                           LOWORD(info->dwFileVersionLS));
}
