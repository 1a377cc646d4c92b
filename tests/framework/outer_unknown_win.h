// A minimal outer object for aggregation tests: it answers IUnknown itself,
// passes every other query to the inner unknown it owns, and counts its own
// references without ever deleting itself (it lives on the test's stack).
// The test releases `inner` itself, so it can check what that Release returns.
#pragma once

#include <windows.h>

#include <unknwn.h>

class OuterUnknown final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }

    ULONG refs = 1;
    IUnknown* inner = nullptr;
};
