#include "sim/zoomtext_stand_in_registry_win.h"

#include "framework/unique_handle.h"
#include "sim/stand_in_registry_win.h"

namespace orvel::sim {

namespace {

constexpr wchar_t kConfigKey[] = L"Software\\Orvel\\Magnifier Stand-in\\ZoomText";
constexpr wchar_t kRecordsKey[] = L"Software\\Orvel\\Magnifier Stand-in\\Records\\ZoomText";
constexpr char kAiSquaredKey[] = "Software\\Ai Squared";
constexpr char kXtraKey[] = "Software\\Ai Squared\\ZoomText Xtra";

LONG WriteDword(HKEY key, const wchar_t* name, uint32_t value)
{
    const DWORD data = value;
    return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

// A value of another type counts as missing, so callers have only one case to handle.
std::optional<uint32_t> ReadDword(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return data;
}

// The size includes the terminating null, which REG_SZ data is expected to carry: "10.1" is stored
// as 5 bytes.
LONG WriteStringA(HKEY key, const char* name, const std::string& value)
{
    return ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
}

}  // namespace

HRESULT WriteZoomTextStandInConfig(const ZoomTextStandInConfig& config)
{
    // Clears the old settings first. Otherwise the Area values of an earlier configuration would
    // survive a new one that has no camera area. A key that does not exist yet is no error.
    LONG status = ::RegDeleteTreeW(HKEY_CURRENT_USER, kConfigKey);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return HRESULT_FROM_WIN32(status);
    UniqueRegKey key;
    status = ::RegCreateKeyExW(HKEY_CURRENT_USER, kConfigKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(status);
    // Remembers the first failure. The later values are still written, but their results no longer
    // change the status.
    auto keep = [&status](LONG result) {
        if (status == ERROR_SUCCESS)
            status = result;
    };
    keep(WriteDword(key.Get(), L"VersionWord", config.versionWord));
    keep(WriteDword(key.Get(), L"Magnifying", config.magnifying));
    // Signed numbers are stored by their bit pattern: -1 is written as 0xFFFFFFFF, and the cast on
    // reading turns it back into -1.
    keep(WriteDword(key.Get(), L"CameraFeature", static_cast<uint32_t>(config.cameraFeature)));
    keep(WriteDword(key.Get(), L"Result", config.result));
    keep(WriteDword(key.Get(), L"LeaveResult", config.leaveResult ? 1 : 0));
    keep(WriteDword(key.Get(), L"Return", config.returnValue));
    keep(WriteDword(key.Get(), L"AnswerApi", config.answerApi));
    // No camera area is expressed by leaving out all four values, which the reader understands as
    // none.
    if (config.cameraArea) {
        keep(WriteDword(key.Get(), L"AreaLeft", static_cast<uint32_t>(config.cameraArea->left)));
        keep(WriteDword(key.Get(), L"AreaTop", static_cast<uint32_t>(config.cameraArea->top)));
        keep(WriteDword(key.Get(), L"AreaRight", static_cast<uint32_t>(config.cameraArea->right)));
        keep(WriteDword(key.Get(), L"AreaBottom", static_cast<uint32_t>(config.cameraArea->bottom)));
    }
    keep(WriteDword(key.Get(), L"Gap", static_cast<uint32_t>(config.gap)));
    // ERROR_SUCCESS becomes S_OK, so this one return serves both outcomes.
    return HRESULT_FROM_WIN32(status);
}

// Begins with the structure's own defaults and replaces only what the registry holds, so a missing
// key yields a complete default configuration.
ZoomTextStandInConfig ReadZoomTextStandInConfig()
{
    ZoomTextStandInConfig config;
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kConfigKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return config;
    config.versionWord = ReadDword(key.Get(), L"VersionWord").value_or(config.versionWord);
    config.magnifying = ReadDword(key.Get(), L"Magnifying").value_or(config.magnifying);
    config.cameraFeature = static_cast<int32_t>(
        ReadDword(key.Get(), L"CameraFeature").value_or(static_cast<uint32_t>(config.cameraFeature)));
    config.result = ReadDword(key.Get(), L"Result").value_or(config.result);
    // Unlike its neighbours, this one reads a missing value as false rather than as the
    // structure's default.
    config.leaveResult = ReadDword(key.Get(), L"LeaveResult").value_or(0) != 0;
    config.returnValue = ReadDword(key.Get(), L"Return").value_or(config.returnValue);
    config.answerApi = ReadDword(key.Get(), L"AnswerApi").value_or(config.answerApi);
    const auto left = ReadDword(key.Get(), L"AreaLeft");
    const auto top = ReadDword(key.Get(), L"AreaTop");
    const auto right = ReadDword(key.Get(), L"AreaRight");
    const auto bottom = ReadDword(key.Get(), L"AreaBottom");
    // The area counts only when all four edges are there; a partial one is ignored and the default
    // stays.
    if (left && top && right && bottom)
        config.cameraArea = Rect{static_cast<int32_t>(*left), static_cast<int32_t>(*top), static_cast<int32_t>(*right),
                                 static_cast<int32_t>(*bottom)};
    config.gap = static_cast<int32_t>(ReadDword(key.Get(), L"Gap").value_or(static_cast<uint32_t>(config.gap)));
    return config;
}

HRESULT AppendZoomTextStandInRecord(const std::string& line)
{
    return AppendRecordLine(kRecordsKey, line);
}

// Lines that cannot be parsed are not lost: the parser puts them in the result's unreadable list,
// so its return value is not needed here.
ZoomTextStandInRecords ReadZoomTextStandInRecords()
{
    ZoomTextStandInRecords records;
    for (const std::string& line : ReadRecordLines(kRecordsKey))
        ParseZoomTextRecordLine(line, records);
    return records;
}

HRESULT ResetZoomTextStandInRecords()
{
    return DeleteRecordLines(kRecordsKey);
}

// Describes one installed version. A versionKey of "10" leads to Software\Ai Squared\ZoomText
// Xtra\10\Settings\Reader, and the missing keys on the way are created too. Several versions can
// stand side by side, one per versionKey.
HRESULT WriteZoomTextInstallation(const ZoomTextInstallation& installation)
{
    const std::string path = std::string(kXtraKey) + "\\" + installation.versionKey + "\\Settings\\Reader";
    UniqueRegKey key;
    LONG status =
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr);
    // Each step runs only if the one before it worked, so the status returned is that of the first
    // failure. Whatever was written before it stays.
    if (status == ERROR_SUCCESS)
        status = WriteStringA(key.Get(), "Software Version", installation.softwareVersion);
    if (status == ERROR_SUCCESS)
        status = WriteStringA(key.Get(), "Program Directory", installation.programDirectory);
    return HRESULT_FROM_WIN32(status);
}

// LastRun sits in the Ai Squared key itself, above the versions, so there is one value for all of
// them.
HRESULT WriteZoomTextLastRun(uint32_t lastRun)
{
    UniqueRegKey key;
    LONG status =
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAiSquaredKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr);
    if (status == ERROR_SUCCESS) {
        const DWORD data = lastRun;
        status =
            ::RegSetValueExA(key.Get(), "LastRun", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    }
    return HRESULT_FROM_WIN32(status);
}

// Deletes the whole Ai Squared key: every version below it and LastRun, whoever wrote them. A key
// that is already gone counts as success, so this can be called again or before anything was
// written.
HRESULT RemoveZoomTextInstallations()
{
    const LONG status = ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAiSquaredKey);
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
        return S_OK;
    return HRESULT_FROM_WIN32(status);
}

}  // namespace orvel::sim
