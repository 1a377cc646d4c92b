// Registry entries of an in-process COM server and its DirectShow filters.
#pragma once

#include "framework/dshow/dshow.h"

namespace orvel::dshow {

// HKCR\CLSID\{clsid} with the class name as default value, and under it
// InprocServer32 with the module's path and ThreadingModel.
HRESULT RegisterComClass(HMODULE module, REFCLSID clsid, const wchar_t* name, const wchar_t* threadingModel);
// Removes HKCR\CLSID\{clsid} with everything under it; S_OK when it was
// already gone.
HRESULT UnregisterComClass(REFCLSID clsid);

// Registers a filter with IFilterMapper2 in `category` (null: the
// DirectShow filters category) under `instance` (null: the filter's CLSID),
// with the name, merit and pins given. Several instances of one CLSID in
// one category (several cameras, say) differ by instance name.
HRESULT RegisterFilter(REFCLSID clsid, const wchar_t* name, DWORD merit, ULONG pinCount, const REGFILTERPINS2* pins,
                       const CLSID* category, const wchar_t* instance);
// Removes such a registration; S_OK when it was already gone.
HRESULT UnregisterFilter(REFCLSID clsid, const CLSID* category, const wchar_t* instance);

}  // namespace orvel::dshow
