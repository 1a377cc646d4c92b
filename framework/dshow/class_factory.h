// Class factories and the DLL entry points of an in-process server: one
// FactoryTemplate per creatable class; DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer of the DLL call the functions
// here with the DLL's table.
#pragma once

#include "framework/dshow/com_object.h"

#include <cstddef>

namespace orvel::dshow {

// Creates an object for `outer` (null when not aggregated) and hands out its
// interface `riid` through `ppv` as the object's only reference (see
// HandOutCreated); on failure *ppv is null and no object is left.
using CreateInstanceFn = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

struct FactoryTemplate {
    const wchar_t* name;  // COM class name, and the filter's registered name
    const CLSID* clsid;
    CreateInstanceFn create;
    // Filter registration through IFilterMapper2; registerFilter false
    // writes only the COM class.
    bool registerFilter;
    DWORD merit;
    const CLSID* category;  // null: the DirectShow filters category
    ULONG pinCount;         // registered pins (0: none)
    const REGFILTERPINS2* pins;
};

// DllGetClassObject over a template table.
HRESULT GetClassObject(const FactoryTemplate* templates, size_t count, REFCLSID clsid, REFIID riid, void** ppv);

// DllCanUnloadNow: S_OK when no object of the module lives and no lock is
// held.
HRESULT CanUnloadNow();

// DllRegisterServer (registering true) and DllUnregisterServer: the COM
// class of every template under HKCR\CLSID with the module path and
// threading model "Both", and the filter registration of those that ask
// for one. Unregistering removes both and ignores entries already gone.
HRESULT RegisterServers(HMODULE module, const FactoryTemplate* templates, size_t count, bool registering);

}  // namespace orvel::dshow
