// The entry points of OrvelDemoDevices.dll, the in-process COM server of
// the stand-in devices: the demo camera (also the Dazzle grabber), the HD
// capture filter, the grabber's crossbar, the colour converter that
// stands in for the system's YUV-to-RGB decompressor and the NV12
// converter that stands in for the system's NV12 decoder.
//
// Registration lists one DirectShow video capture device per configured
// instance (sim/stand_in_registry_win.h), under the instance's
// FriendlyName, and one crossbar device per grabber; devices of this DLL
// that are no longer configured go away. The colour converter is one
// filter in the DirectShow filters category with normal merit, so that
// intelligent connect inserts it before the classic Video Renderer; the
// NV12 converter likewise, for a camera configured to deliver NV12. It
// runs in the Wine prefix of the run and test commands; the program never
// registers it.
#include "framework/dshow/class_factory.h"
#include "framework/dshow/registration.h"
#include "framework/result_macros.h"
#include "framework/unique_handle.h"
#include "sim/colour_converter_win.h"
#include "sim/demo_camera_win.h"
#include "sim/demo_crossbar_win.h"
#include "sim/nv12_converter_win.h"
#include "sim/stand_in_interfaces_win.h"
#include "sim/stand_in_registry_win.h"

#include <string>
#include <vector>

using namespace orvel;

namespace {

HMODULE g_module = nullptr;

// Classes only: the devices are registered per instance below.
const dshow::FactoryTemplate kTemplates[] = {
    {L"Orvel Demo Camera", &sim::CLSID_OrvelDemoCamera, &sim::CDemoCamera::CreateDemo, false, MERIT_DO_NOT_USE, nullptr,
     0, nullptr},
    {L"HD Capture Source", &sim::CLSID_HdCaptureSource, &sim::CDemoCamera::CreateHd, false, MERIT_DO_NOT_USE, nullptr,
     0, nullptr},
    {L"Orvel Demo Crossbar", &sim::CLSID_OrvelDemoCrossbar, &sim::CDemoCrossbar::Create, false, MERIT_DO_NOT_USE,
     nullptr, 0, nullptr},
    {sim::kColourConverterName, &sim::CLSID_OrvelColourConverter, &sim::CColourConverter::Create, false, MERIT_NORMAL,
     nullptr, 0, nullptr},
    {sim::kNv12ConverterName, &sim::CLSID_OrvelNv12Converter, &sim::CNv12Converter::Create, false, MERIT_NORMAL,
     nullptr, 0, nullptr},
};

const REGPINTYPES kCaptureTypes[] = {
    {&MEDIATYPE_Video, &MEDIASUBTYPE_YUY2},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_UYVY},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_NV12},
};

REGFILTERPINS2 CapturePin()
{
    REGFILTERPINS2 pin{};
    pin.dwFlags = REG_PINFLAG_B_OUTPUT;
    pin.cInstances = 1;
    pin.nMediaTypes = ARRAYSIZE(kCaptureTypes);
    pin.lpMediaType = kCaptureTypes;
    pin.clsPinCategory = &PIN_CATEGORY_CAPTURE;
    return pin;
}

const REGPINTYPES kConverterInputTypes[] = {
    {&MEDIATYPE_Video, &MEDIASUBTYPE_YUY2},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_UYVY},
};
const REGPINTYPES kConverterOutputTypes[] = {
    {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32},
};

// The converter's pins as the mapper lists them: what intelligent connect
// matches against.
HRESULT RegisterColourConverter()
{
    REGFILTERPINS2 pins[2] = {};
    pins[0].cInstances = 1;
    pins[0].nMediaTypes = ARRAYSIZE(kConverterInputTypes);
    pins[0].lpMediaType = kConverterInputTypes;
    pins[1].dwFlags = REG_PINFLAG_B_OUTPUT;
    pins[1].cInstances = 1;
    pins[1].nMediaTypes = ARRAYSIZE(kConverterOutputTypes);
    pins[1].lpMediaType = kConverterOutputTypes;
    return dshow::RegisterFilter(sim::CLSID_OrvelColourConverter, sim::kColourConverterName, MERIT_NORMAL,
                                 ARRAYSIZE(pins), pins, &CLSID_LegacyAmFilterCategory, nullptr);
}

const REGPINTYPES kNv12ConverterInputTypes[] = {
    {&MEDIATYPE_Video, &MEDIASUBTYPE_NV12},
};
const REGPINTYPES kNv12ConverterOutputTypes[] = {
    {&MEDIATYPE_Video, &MEDIASUBTYPE_YUY2},
};

HRESULT RegisterNv12Converter()
{
    REGFILTERPINS2 pins[2] = {};
    pins[0].cInstances = 1;
    pins[0].nMediaTypes = ARRAYSIZE(kNv12ConverterInputTypes);
    pins[0].lpMediaType = kNv12ConverterInputTypes;
    pins[1].dwFlags = REG_PINFLAG_B_OUTPUT;
    pins[1].cInstances = 1;
    pins[1].nMediaTypes = ARRAYSIZE(kNv12ConverterOutputTypes);
    pins[1].lpMediaType = kNv12ConverterOutputTypes;
    return dshow::RegisterFilter(sim::CLSID_OrvelNv12Converter, sim::kNv12ConverterName, MERIT_NORMAL, ARRAYSIZE(pins),
                                 pins, &CLSID_LegacyAmFilterCategory, nullptr);
}

bool IsOurClass(const CLSID& clsid)
{
    for (const auto& t : kTemplates) {
        if (*t.clsid == clsid)
            return true;
    }
    return false;
}

// Removes every device of this DLL from a category. The mapper keeps a
// category's devices under HKCR\CLSID\{category}\Instance, each with the
// class id it creates.
HRESULT RemoveOurDevices(const CLSID& category)
{
    wchar_t categoryText[40];
    if (::StringFromGUID2(category, categoryText, ARRAYSIZE(categoryText)) == 0)
        return E_UNEXPECTED;
    const std::wstring path = std::wstring(L"CLSID\\") + categoryText + L"\\Instance";
    UniqueRegKey instances;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, instances.Put()) != ERROR_SUCCESS)
        return S_OK;  // nothing registered in it at all
    struct Device {
        std::wstring name;
        CLSID clsid;
    };
    std::vector<Device> ours;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = ARRAYSIZE(name);
        if (::RegEnumKeyExW(instances.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        wchar_t clsidText[40] = {};
        DWORD size = sizeof clsidText;
        CLSID clsid;
        if (::RegGetValueW(instances.Get(), name, L"CLSID", RRF_RT_REG_SZ, nullptr, clsidText, &size) ==
                ERROR_SUCCESS &&
            SUCCEEDED(::CLSIDFromString(clsidText, &clsid)) && IsOurClass(clsid))
            ours.push_back({std::wstring(name, length), clsid});
    }
    instances.Reset();
    HRESULT result = S_OK;
    for (const Device& device : ours) {
        const HRESULT hr = dshow::UnregisterFilter(device.clsid, &category, device.name.c_str());
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

HRESULT RegisterDevices()
{
    RETURN_IF_FAILED(RemoveOurDevices(CLSID_VideoInputDeviceCategory));
    RETURN_IF_FAILED(RemoveOurDevices(AM_KSCATEGORY_CROSSBAR));
    const REGFILTERPINS2 pin = CapturePin();
    for (const StandInConfig& config : sim::ReadStandInConfigs()) {
        const std::wstring name = sim::WidenUtf8(config.ListedName());
        const CLSID& clsid = config.kind == StandInKind::Hd ? sim::CLSID_HdCaptureSource : sim::CLSID_OrvelDemoCamera;
        RETURN_IF_FAILED(dshow::RegisterFilter(clsid, name.c_str(), MERIT_DO_NOT_USE, 1, &pin,
                                               &CLSID_VideoInputDeviceCategory, name.c_str()));
        if (config.kind == StandInKind::Dazzle) {
            const std::wstring crossbar = sim::WidenUtf8(config.crossbarName);
            RETURN_IF_FAILED(dshow::RegisterFilter(sim::CLSID_OrvelDemoCrossbar, crossbar.c_str(), MERIT_DO_NOT_USE, 0,
                                                   nullptr, &AM_KSCATEGORY_CROSSBAR, crossbar.c_str()));
        }
    }
    return S_OK;
}

HRESULT UpdateRegistration(bool registering)
{
    // regsvr32 gives us no apartment; CoUninitialize must not follow a
    // failed CoInitialize (someone else's apartment is in place then).
    const HRESULT coInit = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT hr = S_OK;
    try {
        if (registering) {
            for (const auto& t : kTemplates) {
                hr = dshow::RegisterComClass(g_module, *t.clsid, t.name, L"Both");
                if (FAILED(hr))
                    break;
            }
            if (SUCCEEDED(hr))
                hr = RegisterDevices();
            if (SUCCEEDED(hr))
                hr = RegisterColourConverter();
            if (SUCCEEDED(hr))
                hr = RegisterNv12Converter();
        } else {
            hr = dshow::UnregisterFilter(sim::CLSID_OrvelColourConverter, &CLSID_LegacyAmFilterCategory, nullptr);
            const HRESULT nv12 =
                dshow::UnregisterFilter(sim::CLSID_OrvelNv12Converter, &CLSID_LegacyAmFilterCategory, nullptr);
            if (SUCCEEDED(hr))
                hr = nv12;
            const HRESULT devices = RemoveOurDevices(CLSID_VideoInputDeviceCategory);
            if (SUCCEEDED(hr))
                hr = devices;
            const HRESULT crossbars = RemoveOurDevices(AM_KSCATEGORY_CROSSBAR);
            if (SUCCEEDED(hr))
                hr = crossbars;
            for (const auto& t : kTemplates) {
                const HRESULT removed = dshow::UnregisterComClass(*t.clsid);
                if (SUCCEEDED(hr))
                    hr = removed;
            }
        }
    } catch (...) {
        hr = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(coInit))
        ::CoUninitialize();
    return hr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return dshow::GetClassObject(kTemplates, ARRAYSIZE(kTemplates), clsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    // The devices' live state (zoom positions, picture controls) must
    // survive the last filter object of a device, so the module stays.
    return S_FALSE;
}

STDAPI DllRegisterServer()
{
    return UpdateRegistration(true);
}

STDAPI DllUnregisterServer()
{
    return UpdateRegistration(false);
}
