/*
 * Writes and removes the registry entries through which COM finds an in-process server, and
 * registers filters with the system's filter mapper. A class key is built from the top down, with
 * InprocServer32 under it, and removed from the bottom up by DeleteKeyTree. Filter entries are
 * left to IFilterMapper2, created anew for each call, so those functions need COM initialized on
 * the calling thread; the class functions do not create any COM object.
 */
#include "framework/dshow/registration.h"

#include "framework/result_macros.h"
#include "framework/unique_handle.h"

#include <wrl/client.h>

#include <cwchar>

namespace orvel::dshow {

using Microsoft::WRL::ComPtr;

namespace {

// "CLSID\{...}" for HKEY_CLASSES_ROOT.
HRESULT ClassKeyPath(REFCLSID clsid, wchar_t (&path)[64])
{
    // A GUID's text takes 38 characters and a terminator, so 40 is enough. With the six characters
    // in front, the path has 44 and fits in 64.
    wchar_t text[40];
    RETURN_HR_IF(E_UNEXPECTED, ::StringFromGUID2(clsid, text, ARRAYSIZE(text)) == 0);
    _snwprintf(path, ARRAYSIZE(path) - 1, L"CLSID\\%ls", text);
    // _snwprintf writes no terminator when the text fills its limit, so the last element is set
    // here.
    path[ARRAYSIZE(path) - 1] = L'\0';
    return S_OK;
}

HRESULT SetStringValue(HKEY key, const wchar_t* name, const wchar_t* value)
{
    // The registry wants the size in bytes with the terminator: "Both" gives (4 + 1) * 2 = 10.
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    const LONG status = ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    return HRESULT_FROM_WIN32(status);
}

// Deletes a key with all its subkeys (RegDeleteTree is not on every
// Windows version we run on).
LONG DeleteKeyTree(HKEY parent, const wchar_t* name)
{
    UniqueRegKey key;
    LONG status = ::RegOpenKeyExW(parent, name, 0, KEY_READ | KEY_WRITE, key.Put());
    if (status != ERROR_SUCCESS)
        return status;
    wchar_t child[256];
    for (;;) {
        DWORD length = ARRAYSIZE(child);
        // The index stays 0 because deleting a child moves the others down; a rising index would
        // skip some.
        status = ::RegEnumKeyExW(key.Get(), 0, child, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break;
        status = DeleteKeyTree(key.Get(), child);
        // Going on after a child that cannot be deleted would find it at index 0 again, without
        // end.
        if (status != ERROR_SUCCESS)
            return status;
    }
    // Our own handle is closed first, since a deleted key lingers until its last handle is closed.
    key.Reset();
    return ::RegDeleteKeyW(parent, name);
}

HRESULT CreateMapper(ComPtr<IFilterMapper2>& mapper)
{
    return ::CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                              reinterpret_cast<void**>(mapper.GetAddressOf()));
}

}  // namespace

HRESULT RegisterComClass(HMODULE module, REFCLSID clsid, const wchar_t* name, const wchar_t* threadingModel)
{
    wchar_t modulePath[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(module, modulePath, ARRAYSIZE(modulePath));
    RETURN_LAST_ERROR_IF(length == 0);
    // A path that does not fit comes back cut, with the buffer size as its length; this keeps a
    // cut path out of the registry.
    RETURN_HR_IF(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), length >= ARRAYSIZE(modulePath));

    wchar_t path[64];
    RETURN_IF_FAILED(ClassKeyPath(clsid, path));
    UniqueRegKey classKey;
    RETURN_IF_FAILED(HRESULT_FROM_WIN32(
        ::RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_WRITE, nullptr, classKey.Put(), nullptr)));
    RETURN_IF_FAILED(SetStringValue(classKey.Get(), nullptr, name));

    UniqueRegKey serverKey;
    RETURN_IF_FAILED(HRESULT_FROM_WIN32(::RegCreateKeyExW(classKey.Get(), L"InprocServer32", 0, nullptr, 0, KEY_WRITE,
                                                          nullptr, serverKey.Put(), nullptr)));
    RETURN_IF_FAILED(SetStringValue(serverKey.Get(), nullptr, modulePath));
    RETURN_IF_FAILED(SetStringValue(serverKey.Get(), L"ThreadingModel", threadingModel));
    return S_OK;
}

HRESULT UnregisterComClass(REFCLSID clsid)
{
    wchar_t path[64];
    RETURN_IF_FAILED(ClassKeyPath(clsid, path));
    const LONG status = DeleteKeyTree(HKEY_CLASSES_ROOT, path);
    if (status == ERROR_FILE_NOT_FOUND)
        return S_OK;
    return HRESULT_FROM_WIN32(status);
}

HRESULT RegisterFilter(REFCLSID clsid, const wchar_t* name, DWORD merit, ULONG pinCount, const REGFILTERPINS2* pins,
                       const CLSID* category, const wchar_t* instance)
{
    ComPtr<IFilterMapper2> mapper;
    RETURN_IF_FAILED(CreateMapper(mapper));
    REGFILTER2 filter{};
    // Version 2 selects the cPins2 and rgPins2 members of the structure's union.
    filter.dwVersion = 2;
    filter.dwMerit = merit;
    filter.cPins2 = pinCount;
    filter.rgPins2 = pins;
    return mapper->RegisterFilter(clsid, name, nullptr, category, instance, &filter);
}

HRESULT UnregisterFilter(REFCLSID clsid, const CLSID* category, const wchar_t* instance)
{
    ComPtr<IFilterMapper2> mapper;
    RETURN_IF_FAILED(CreateMapper(mapper));
    const HRESULT hr = mapper->UnregisterFilter(category, instance, clsid);
    // Already gone is what we wanted.
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == VFW_E_NOT_FOUND)
        return S_OK;
    return hr;
}

}  // namespace orvel::dshow
