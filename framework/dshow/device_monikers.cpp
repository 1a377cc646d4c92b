/*
 * Turns the monikers of a device category into DeviceEntry records and binds one, picked by
 * friendly name, to a filter. EnumerateDevices gets the monikers from the system device enumerator
 * and ReadDeviceEntries reads their property bags. ListDevices and BindDevice build on that: the
 * first hides a failed enumeration, the second returns it. FirstPin stands apart and finds a
 * filter's pin by direction. COM must be initialised on the calling thread.
 */
#include "framework/dshow/device_monikers.h"

namespace orvel::dshow {

using Microsoft::WRL::ComPtr;

namespace {

std::wstring ReadString(IPropertyBag* bag, const wchar_t* property)
{
    VARIANT value;
    ::VariantInit(&value);
    std::wstring text;
    // Only a non-null BSTR is copied; a failed read or another type gives an empty string. The
    // copy comes before VariantClear, which frees the BSTR.
    if (SUCCEEDED(bag->Read(property, &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal)
        text.assign(value.bstrVal, ::SysStringLen(value.bstrVal));
    ::VariantClear(&value);
    return text;
}

}  // namespace

std::vector<DeviceEntry> ReadDeviceEntries(IEnumMoniker* monikers)
{
    std::vector<DeviceEntry> entries;
    if (!monikers)
        return entries;
    ComPtr<IMoniker> moniker;
    // ReleaseAndGetAddressOf drops the previous moniker before Next overwrites the pointer, which
    // would otherwise leak a reference each round.
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                          reinterpret_cast<void**>(bag.GetAddressOf()))))
            continue;
        DeviceEntry entry;
        entry.friendlyName = ReadString(bag.Get(), L"FriendlyName");
        const std::wstring clsid = ReadString(bag.Get(), L"CLSID");
        // A missing or unparsable CLSID doesn't drop the device; it stays listed with GUID_NULL.
        if (clsid.empty() || FAILED(::CLSIDFromString(clsid.c_str(), &entry.clsid)))
            entry.clsid = GUID_NULL;
        entry.moniker = moniker;
        entries.push_back(std::move(entry));
    }
    return entries;
}

HRESULT EnumerateDevices(REFCLSID category, std::vector<DeviceEntry>& devices)
{
    devices.clear();
    ComPtr<ICreateDevEnum> enumerator;
    const HRESULT hr = ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                          reinterpret_cast<void**>(enumerator.GetAddressOf()));
    if (FAILED(hr))
        return hr;
    ComPtr<IEnumMoniker> monikers;
    // S_FALSE (and no enumerator) when the category is empty.
    if (enumerator->CreateClassEnumerator(category, &monikers, 0) != S_OK)
        return S_OK;
    devices = ReadDeviceEntries(monikers.Get());
    return S_OK;
}

std::vector<DeviceEntry> ListDevices(REFCLSID category)
{
    std::vector<DeviceEntry> devices;
    // A list that cannot be had is an empty list here.
    const HRESULT hr = EnumerateDevices(category, devices);
    (void)hr;
    return devices;
}

HRESULT BindDevice(REFCLSID category, const std::wstring& name, NameMatch match, ComPtr<IBaseFilter>& filter,
                   std::wstring* boundName)
{
    std::vector<DeviceEntry> devices;
    // Without the enumerator nothing was looked at: that is not "not found".
    const HRESULT listed = EnumerateDevices(category, devices);
    if (FAILED(listed))
        return listed;
    for (const DeviceEntry& device : devices) {
        // Outside Whole, the name is a case-sensitive prefix: "USB" matches "USB Camera" but not
        // "US". An empty name then matches the first device.
        const bool matches = match == NameMatch::Whole ? device.friendlyName == name
                                                       : device.friendlyName.compare(0, name.size(), name) == 0;
        if (!matches)
            continue;
        const HRESULT hr = device.moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                                        reinterpret_cast<void**>(filter.ReleaseAndGetAddressOf()));
        if (SUCCEEDED(hr) && boundName)
            *boundName = device.friendlyName;
        // The first match decides: if it fails to bind, that error is returned and later matches
        // aren't tried.
        return hr;
    }
    return VFW_E_NOT_FOUND;
}

ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION direction)
{
    ComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return nullptr;
    ComPtr<IPin> pin;
    // Takes the first pin in the filter's enumeration order, whether or not it is connected.
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        PIN_DIRECTION found;
        if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction)
            return pin;
    }
    return nullptr;
}

}  // namespace orvel::dshow
