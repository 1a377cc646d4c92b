// The entry points of OrvelVideoFilter.dll, an in-process COM server with
// one class: the video filter.
#include "filter/video_filter_win.h"
#include "framework/dshow/class_factory.h"

namespace {

HMODULE g_module = nullptr;

// Registered with no pins and MERIT_DO_NOT_USE: the filter is only ever
// created by its CLSID, never picked by intelligent connect.
const orvel::dshow::FactoryTemplate kTemplates[] = {
    {kOrvelVideoFilterName, &CLSID_OrvelVideoFilter, &COrvelVideoFilter::Create,
     /*registerFilter=*/true, MERIT_DO_NOT_USE, /*category=*/nullptr, /*pinCount=*/0,
     /*pins=*/nullptr},
};

}  // namespace

HRESULT UpdateOrvelVideoFilterRegistration(bool registering)
{
    return orvel::dshow::RegisterServers(g_module, kTemplates, ARRAYSIZE(kTemplates), registering);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return orvel::dshow::GetClassObject(kTemplates, ARRAYSIZE(kTemplates), clsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return orvel::dshow::CanUnloadNow();
}

STDAPI DllRegisterServer()
{
    return UpdateOrvelVideoFilterRegistration(true);
}

STDAPI DllUnregisterServer()
{
    return UpdateOrvelVideoFilterRegistration(false);
}
