/*
 * Keeps device configurations, live switches and call logs in the current user's registry, where
 * separate processes can share them. Configurations go through WriteInstance and ReadInstance,
 * which must agree on value names and on the defaults that stand for an absent value. The switches
 * are single values inside an instance's key and are looked up again at each query. Logs are
 * numbered string values plus a counter: AppendRecordLine writes them, ReadRecordLines walks them
 * up to the counter, and ReadStandInRecords parses them into typed records. Strings are UTF-8 at
 * the interface and UTF-16 in the registry.
 */
#include "sim/stand_in_registry_win.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "framework/unique_handle.h"

namespace orvel::sim {

namespace {

constexpr wchar_t kInstancesKey[] = L"Software\\Orvel\\Device Stand-ins\\Instances";
constexpr wchar_t kRecordsKey[] = L"Software\\Orvel\\Device Stand-ins\\Records";
constexpr wchar_t kNextValue[] = L"Next";

// Appends from several threads of one process go one at a time, so line
// numbers are not handed out twice.
std::mutex g_recordsLock;

std::wstring SubKey(const wchar_t* parent, const std::string& name)
{
    return std::wstring(parent) + L"\\" + WidenUtf8(name);
}

// Leaves `value` untouched when the value is missing, has another type or does not fit in four
// bytes. Callers rely on this: the record counter starts at 0 simply because its variable was set
// to 0 before the call.
bool ReadDword(HKEY key, const wchar_t* name, DWORD& value)
{
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return false;
    value = data;
    return true;
}

// Asks for the size first, then reads into a buffer of that size. A value that has grown between
// the two calls makes the second one fail, and `value` then keeps its old content. REG_EXPAND_SZ
// text is returned as stored, with its variables unexpanded.
bool ReadString(HKEY key, const wchar_t* name, std::wstring& value)
{
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // The size is in bytes, and registry strings need not be stored with a terminator, so one
    // extra zero character is added. "demo" stored with its null takes 10 bytes, giving 6
    // characters here, which the wcsnlen below cuts back to 4.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return false;
    text.resize(wcsnlen(text.c_str(), text.size()));
    value = text;
    return true;
}

LONG WriteDword(HKEY key, const wchar_t* name, DWORD value)
{
    return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG WriteString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The registry wants the length in bytes with the terminator included: "Next" is passed as (4
    // + 1) * 2 = 10.
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Builds a configuration in layers, later ones winning: the struct's defaults, the defaults of the
// kind, then each value present in the key. The kind must therefore be read before anything else.
// An unknown kind name leaves the default kind in place.
StandInConfig ReadInstance(HKEY key, const std::wstring& keyName)
{
    StandInConfig config;
    config.name = NarrowUtf8(keyName);
    std::wstring text;
    if (ReadString(key, L"Kind", text)) {
        if (auto kind = ParseStandInKind(NarrowUtf8(text)))
            config.kind = *kind;
    }
    // Kind-specific defaults first, then whatever the key says.
    if (config.kind == StandInKind::Dazzle) {
        const StandInConfig dazzle = StandInFromPreset(DevicePreset::DazzleGrabber);
        config.vendorId = dazzle.vendorId;
        config.productId = dazzle.productId;
        config.controllerAddress = 0;
    } else if (config.kind == StandInKind::Hd) {
        // HdStandIn() replaces the whole struct, so the name taken from the key has to be saved
        // and put back.
        const std::string name = config.name;
        config = HdStandIn();
        config.name = name;
    }
    if (ReadString(key, L"FriendlyName", text))
        config.friendlyName = NarrowUtf8(text);
    DWORD value = 0;
    // Registry numbers are 32 bits wide and the cast keeps the low 16, so 0x1EB1A would become
    // 0xEB1A.
    if (ReadDword(key, L"Vendor", value))
        config.vendorId = static_cast<uint16_t>(value);
    if (ReadDword(key, L"Product", value))
        config.productId = static_cast<uint16_t>(value);
    if (ReadDword(key, L"HasEeprom", value))
        config.hasEeprom = value != 0;
    if (ReadDword(key, L"ChipCode", value))
        config.chipCode = value;
    if (ReadDword(key, L"BridgeRegister", value))
        config.bridgeRegister = value;
    if (ReadDword(key, L"ControllerAddress", value))
        config.controllerAddress = static_cast<uint8_t>(value);
    // The order of these two reads matters: PowerWord comes second and overrides the shorthand
    // when both are present. A PowerInsufficient of 0 changes nothing.
    if (ReadDword(key, L"PowerInsufficient", value) && value != 0)
        config.powerWord = kInsufficientPowerWord;
    if (ReadDword(key, L"PowerWord", value))
        config.powerWord = value;
    if (ReadString(key, L"SerialNumber", text))
        config.serialNumber = NarrowUtf8(text);
    if (ReadString(key, L"CrossbarName", text))
        config.crossbarName = NarrowUtf8(text);
    if (ReadDword(key, L"CameraInput", value))
        config.cameraInput = static_cast<int32_t>(value);
    if (ReadDword(key, L"SignedRanges", value))
        config.signedProcAmpRanges = value != 0;
    if (ReadDword(key, L"ControllerDelay", value))
        config.controllerDelayMs = value;
    if (ReadDword(key, L"FrameInterval", value))
        config.frameIntervalMs = value;
    if (ReadDword(key, L"FilledRectangles", value))
        config.filledRectangles = value != 0;
    if (ReadDword(key, L"TopDownRows", value))
        config.topDownRows = value != 0;
    if (ReadDword(key, L"LatencyStamp", value))
        config.latencyStamp = value != 0;
    if (ReadString(key, L"Format", text)) {
        if (auto format = ParseStandInPixelFormat(NarrowUtf8(text)))
            config.pixelFormat = *format;
    }
    return config;
}

LONG WriteInstance(HKEY key, const StandInConfig& config)
{
    LONG status = ERROR_SUCCESS;
    // Remembers the first failure and ignores later results. The remaining writes still run, so a
    // failed call can leave a partly filled key.
    auto keep = [&status](LONG result) {
        if (status == ERROR_SUCCESS)
            status = result;
    };
    if (!config.friendlyName.empty())
        keep(WriteString(key, L"FriendlyName", WidenUtf8(config.friendlyName)));
    keep(WriteString(key, L"Kind", WidenUtf8(StandInKindName(config.kind))));
    keep(WriteDword(key, L"Vendor", config.vendorId));
    keep(WriteDword(key, L"Product", config.productId));
    keep(WriteDword(key, L"HasEeprom", config.hasEeprom ? 1 : 0));
    keep(WriteDword(key, L"ChipCode", config.chipCode));
    keep(WriteDword(key, L"BridgeRegister", config.bridgeRegister));
    keep(WriteDword(key, L"ControllerAddress", config.controllerAddress));
    // The power word is written in full, so the PowerInsufficient shorthand is not needed to read
    // the configuration back.
    keep(WriteDword(key, L"PowerWord", config.powerWord));
    keep(WriteString(key, L"SerialNumber", WidenUtf8(config.serialNumber)));
    if (config.kind == StandInKind::Dazzle) {
        keep(WriteString(key, L"CrossbarName", WidenUtf8(config.crossbarName)));
        keep(WriteDword(key, L"CameraInput", static_cast<DWORD>(config.cameraInput)));
    }
    // From here on a value is written only when it differs from what an absent value means to
    // ReadInstance. That works because the caller empties the key first; otherwise an old 1 would
    // outlive a switch back to false.
    if (config.signedProcAmpRanges)
        keep(WriteDword(key, L"SignedRanges", 1));
    // Tests whether a delay is set, not whether it is nonzero, so an explicit delay of 0 is still
    // written.
    if (config.controllerDelayMs)
        keep(WriteDword(key, L"ControllerDelay", *config.controllerDelayMs));
    if (config.frameIntervalMs != 0)
        keep(WriteDword(key, L"FrameInterval", config.frameIntervalMs));
    if (config.filledRectangles)
        keep(WriteDword(key, L"FilledRectangles", 1));
    if (config.topDownRows)
        keep(WriteDword(key, L"TopDownRows", 1));
    if (config.latencyStamp)
        keep(WriteDword(key, L"LatencyStamp", 1));
    if (config.pixelFormat != StandInPixelFormat::Packed422)
        keep(WriteString(key, L"Format", WidenUtf8(StandInPixelFormatName(config.pixelFormat))));
    return status;
}

std::vector<std::wstring> SubKeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    // Registry key names have at most 255 characters, so 256 leaves room for the terminator.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExW overwrites the length with that of the name it returned, so the full
        // capacity must be restored before each call. Otherwise a short name would make a longer
        // one after it fail and end the list early.
        DWORD length = ARRAYSIZE(name);
        if (::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

// Removes the key itself along with its values and subkeys. A key that does not exist counts as
// success, so callers can clear a place without checking it first.
HRESULT DeleteTree(const std::wstring& path)
{
    const LONG status = ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
        return S_OK;
    return HRESULT_FROM_WIN32(status);
}

}  // namespace

//--------------------------------------------------------------------------
// Text

std::wstring WidenUtf8(const std::string& text)
{
    // The conversion function reports an error for a zero length, so empty text is answered here.
    // NarrowUtf8 does the same.
    if (text.empty())
        return {};
    // The first call only measures, the second fills the string. Because the source length is
    // passed explicitly, no terminator is counted: the two UTF-8 bytes of "é" give a length of 1.
    // If measuring fails, the result is empty.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string NarrowUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                              nullptr);
    return narrow;
}

//--------------------------------------------------------------------------
// Configuration

std::vector<StandInConfig> ReadStandInConfigs()
{
    std::vector<StandInConfig> configs;
    UniqueRegKey instances;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kInstancesKey, 0, KEY_READ, instances.Put()) == ERROR_SUCCESS) {
        for (const std::wstring& name : SubKeyNames(instances.Get())) {
            UniqueRegKey key;
            // An instance whose key cannot be opened is left out. If none can be read, the
            // defaults below take over, just as with no configuration.
            if (::RegOpenKeyExW(instances.Get(), name.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS)
                configs.push_back(ReadInstance(key.Get(), name));
        }
    }
    if (configs.empty())
        configs = DefaultStandInConfigs();
    return configs;
}

bool HasStandInConfiguration()
{
    UniqueRegKey instances;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kInstancesKey, 0, KEY_READ, instances.Put()) != ERROR_SUCCESS)
        return false;
    return !SubKeyNames(instances.Get()).empty();
}

HRESULT WriteStandInConfigs(const std::vector<StandInConfig>& configs)
{
    // The old tree goes first, so instances absent from `configs` disappear too. If a later write
    // fails, the instances written before it stay. Where two entries share a name, the last one
    // remains.
    const HRESULT hr = DeleteTree(kInstancesKey);
    if (FAILED(hr))
        return hr;
    for (const StandInConfig& config : configs) {
        const HRESULT written = WriteStandInConfig(config);
        if (FAILED(written))
            return written;
    }
    return S_OK;
}

HRESULT WriteStandInConfig(const StandInConfig& config)
{
    // The name becomes the last part of the key path; without one, the path would no longer name
    // an instance's own key.
    if (config.name.empty())
        return E_INVALIDARG;
    const std::wstring path = SubKey(kInstancesKey, config.name);
    // A rewritten instance starts from a clean key, so no value of an
    // earlier configuration survives.
    const HRESULT hr = DeleteTree(path);
    // The deletion also clears the Unplugged and Removed switches, since they live in the same key
    // and WriteInstance does not write them. Set them after the configuration, not before.
    if (FAILED(hr))
        return hr;
    UniqueRegKey key;
    LONG status = ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                    key.Put(), nullptr);
    if (status == ERROR_SUCCESS)
        status = WriteInstance(key.Get(), config);
    return HRESULT_FROM_WIN32(status);
}

namespace {

HRESULT SetStandInSwitch(const std::string& name, const wchar_t* value, bool on)
{
    UniqueRegKey key;
    // Opens the key or creates it when absent. Switching a name that has no key therefore creates
    // one, and from then on HasStandInConfiguration returns true and ReadStandInConfigs finds that
    // instance instead of using the defaults.
    LONG status = ::RegCreateKeyExW(HKEY_CURRENT_USER, SubKey(kInstancesKey, name).c_str(), 0, nullptr, 0, KEY_WRITE,
                                    nullptr, key.Put(), nullptr);
    if (status == ERROR_SUCCESS)
        status = WriteDword(key.Get(), value, on ? 1 : 0);
    return HRESULT_FROM_WIN32(status);
}

bool IsStandInSwitchOn(const std::string& name, const wchar_t* valueName)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    // Reads the registry afresh each time, so a change made by another process shows at the next
    // query. A missing key, a missing value or one that is not a DWORD all mean off.
    const LONG status = ::RegGetValueW(HKEY_CURRENT_USER, SubKey(kInstancesKey, name).c_str(), valueName,
                                       RRF_RT_REG_DWORD, nullptr, &value, &size);
    return status == ERROR_SUCCESS && value != 0;
}

}  // namespace

HRESULT SetStandInUnplugged(const std::string& name, bool unplugged)
{
    return SetStandInSwitch(name, L"Unplugged", unplugged);
}

bool IsStandInUnplugged(const std::string& name)
{
    return IsStandInSwitchOn(name, L"Unplugged");
}

HRESULT SetStandInRemoved(const std::string& name, bool removed)
{
    return SetStandInSwitch(name, L"Removed", removed);
}

bool IsStandInRemoved(const std::string& name)
{
    return IsStandInSwitchOn(name, L"Removed");
}

//--------------------------------------------------------------------------
// Records

HRESULT AppendRecordLine(const std::wstring& recordsKey, const std::string& line)
{
    // Covers the whole sequence of reading the counter, writing the line and raising the counter.
    // The lock belongs to this process only, so it does not order appends from different processes
    // to the same key.
    std::lock_guard lock(g_recordsLock);
    UniqueRegKey key;
    LONG status = ::RegCreateKeyExW(HKEY_CURRENT_USER, recordsKey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                    key.Put(), nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(status);
    DWORD next = 0;
    ReadDword(key.Get(), kNextValue, next);
    wchar_t valueName[16];
    // The number is padded to eight digits: 12 becomes "00000012". The largest DWORD has ten
    // digits and still fits. _snwprintf adds no terminator when it fills its limit, hence the
    // explicit one below.
    _snwprintf(valueName, ARRAYSIZE(valueName) - 1, L"%08lu", static_cast<unsigned long>(next));
    valueName[ARRAYSIZE(valueName) - 1] = L'\0';
    // The line is stored before the counter moves, so a reader that sees the new count also finds
    // the line. If this write fails, the counter stays and the next append uses the same number.
    status = WriteString(key.Get(), valueName, WidenUtf8(line));
    if (status == ERROR_SUCCESS)
        status = WriteDword(key.Get(), kNextValue, next + 1);
    return HRESULT_FROM_WIN32(status);
}

std::vector<std::string> ReadRecordLines(const std::wstring& recordsKey)
{
    std::vector<std::string> lines;
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, recordsKey.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return lines;
    DWORD next = 0;
    // The count is read once, so lines appended during the loop wait for the next call. A missing
    // counter gives 0 and an empty result; a number without a readable string is skipped.
    ReadDword(key.Get(), kNextValue, next);
    for (DWORD index = 0; index < next; ++index) {
        wchar_t valueName[16];
        _snwprintf(valueName, ARRAYSIZE(valueName) - 1, L"%08lu", static_cast<unsigned long>(index));
        valueName[ARRAYSIZE(valueName) - 1] = L'\0';
        std::wstring text;
        if (ReadString(key.Get(), valueName, text))
            lines.push_back(NarrowUtf8(text));
    }
    return lines;
}

HRESULT DeleteRecordLines(const std::wstring& recordsKey)
{
    // Takes the same lock as the append, so a deletion in this process cannot fall between a line
    // and its counter. The counter goes with the key, and numbering restarts at 0.
    std::lock_guard lock(g_recordsLock);
    return DeleteTree(recordsKey);
}

HRESULT AppendStandInRecord(const std::string& name, const std::string& line)
{
    return AppendRecordLine(SubKey(kRecordsKey, name), line);
}

std::vector<std::string> ReadStandInRecordLines(const std::string& name)
{
    return ReadRecordLines(SubKey(kRecordsKey, name));
}

StandInRecords ReadStandInRecords(const std::string& name)
{
    StandInRecords records;
    // Lines that do not parse are dropped without a sign here; ReadStandInRecordLines still
    // returns them.
    for (const std::string& line : ReadStandInRecordLines(name))
        ParseRecordLine(line, records);
    return records;
}

HRESULT ResetStandInRecords(const std::string& name)
{
    // An empty name selects the parent key, which removes the records of every instance in one
    // deletion.
    return DeleteRecordLines(name.empty() ? std::wstring(kRecordsKey) : SubKey(kRecordsKey, name));
}

//--------------------------------------------------------------------------
// Registration

HRESULT RegisterStandInDevices(const wchar_t* dllPath)
{
    std::wstring path;
    if (dllPath) {
        path = dllPath;
    } else {
        wchar_t exe[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(nullptr, exe, ARRAYSIZE(exe));
        // A path too long for the buffer is cut and reported with the buffer's full size, so a
        // length equal to the capacity is also a failure.
        if (length == 0 || length >= ARRAYSIZE(exe))
            return E_FAIL;
        path.assign(exe, length);
        const size_t slash = path.find_last_of(L"\\/");
        // Keeps everything up to and including the last separator, then adds the DLL's name.
        // Without a separator only the bare name is left, and LoadLibraryW applies its usual
        // search order.
        path = (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + L"OrvelDemoDevices.dll";
    }
    HMODULE module = ::LoadLibraryW(path.c_str());
    if (!module)
        return HRESULT_FROM_WIN32(::GetLastError());
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    auto registerServer =
        reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(::GetProcAddress(module, "DllRegisterServer")));
    // A DLL that loads but lacks the export gives a failure code, so the caller can tell that
    // nothing was registered.
    const HRESULT hr = registerServer ? registerServer() : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    // The DLL stays loaded: objects of it may already live in this process.
    return hr;
}

}  // namespace orvel::sim
