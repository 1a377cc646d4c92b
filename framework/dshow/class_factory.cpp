#include "framework/dshow/class_factory.h"

#include "framework/dshow/registration.h"
#include "framework/result_macros.h"

#include <new>

namespace orvel::dshow {

namespace {

class CClassFactory final : public com::ComObject<IClassFactory> {
public:
    explicit CClassFactory(const FactoryTemplate& entry) : entry_(entry) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        RETURN_HR_IF(E_POINTER, !ppv);
        *ppv = nullptr;
        // An aggregating outer object may only ask for the inner unknown.
        if (outer && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        try {
            return entry_.create(outer, riid, ppv);
        } catch (...) {
            // A constructor that failed to allocate; the object is gone.
            *ppv = nullptr;
            return E_OUTOFMEMORY;
        }
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        ModuleLock(lock != FALSE);
        return S_OK;
    }

private:
    ModuleObjectCount moduleObject_;
    const FactoryTemplate& entry_;
};

}  // namespace

HRESULT GetClassObject(const FactoryTemplate* templates, size_t count, REFCLSID clsid, REFIID riid, void** ppv)
{
    RETURN_HR_IF(E_POINTER, !ppv);
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    for (size_t i = 0; i < count; ++i) {
        if (*templates[i].clsid == clsid) {
            auto* factory = new (std::nothrow) CClassFactory(templates[i]);
            RETURN_HR_IF(E_OUTOFMEMORY, !factory);
            *ppv = static_cast<IClassFactory*>(factory);
            return S_OK;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow()
{
    return ModuleCanUnload() ? S_OK : S_FALSE;
}

HRESULT RegisterServers(HMODULE module, const FactoryTemplate* templates, size_t count, bool registering)
{
    // Registration runs in whatever apartment regsvr32 or an installer
    // gives us; CoUninitialize must not follow a failed CoInitialize
    // (RPC_E_CHANGED_MODE means someone else's apartment is in place).
    const HRESULT coInit = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT result = S_OK;
    for (size_t i = 0; i < count && SUCCEEDED(result); ++i) {
        const FactoryTemplate& t = templates[i];
        if (registering) {
            result = RegisterComClass(module, *t.clsid, t.name, L"Both");
            if (SUCCEEDED(result) && t.registerFilter)
                result = RegisterFilter(*t.clsid, t.name, t.merit, t.pinCount, t.pins, t.category, nullptr);
        } else {
            // Both removals run; the first failure is reported.
            HRESULT hr = S_OK;
            if (t.registerFilter)
                hr = UnregisterFilter(*t.clsid, t.category, nullptr);
            const HRESULT classResult = UnregisterComClass(*t.clsid);
            result = FAILED(hr) ? hr : classResult;
        }
    }
    if (SUCCEEDED(coInit))
        ::CoUninitialize();
    return result;
}

}  // namespace orvel::dshow
