// The devices of a DirectShow category (or any moniker enumeration, such as
// a filter mapper's search) with the values of their property bags, and
// binding one of them by its friendly name.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>
#include <vector>

namespace orvel::dshow {

struct DeviceEntry {
    std::wstring friendlyName;  // empty when the bag has none
    CLSID clsid = GUID_NULL;    // GUID_NULL when the bag has none
    Microsoft::WRL::ComPtr<IMoniker> moniker;
};

// Every entry of `monikers`, in enumeration order; entries without a
// property bag are left out.
std::vector<DeviceEntry> ReadDeviceEntries(IEnumMoniker* monikers);

// The devices of `category` into `devices` (empty when the system lists
// none). The status of creating the system's device enumerator when that
// fails, else S_OK.
HRESULT EnumerateDevices(REFCLSID category, std::vector<DeviceEntry>& devices);

// The devices of `category`; empty when the system lists none or the
// device enumerator cannot be created.
std::vector<DeviceEntry> ListDevices(REFCLSID category);

enum class NameMatch { Whole, Prefix };

// Binds the first device of `category` whose friendly name is `name` (or
// begins with it) to a filter. The device enumerator's own failure when it
// cannot be created; VFW_E_NOT_FOUND when no device matches; the device's
// own failure when binding it fails. `boundName` receives the full
// friendly name of the bound device.
HRESULT BindDevice(REFCLSID category, const std::wstring& name, NameMatch match,
                   Microsoft::WRL::ComPtr<IBaseFilter>& filter, std::wstring* boundName = nullptr);

// The first pin of `filter` in `direction`, or null.
Microsoft::WRL::ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION direction);

}  // namespace orvel::dshow
