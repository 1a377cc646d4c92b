/*
 * Keeps the module's two unload counters and the inner IUnknown whose count decides when an
 * aggregatable object dies. A new CUnknown starts with its creator's reference; HandOutCreated
 * trades that for the requested interface. The last NonDelegatingRelease deletes the object, and
 * its ModuleObjectCount member then lowers the object counter.
 */
#include "framework/dshow/com_object.h"

namespace orvel::dshow {

namespace {
LONG g_objects = 0;
LONG g_locks = 0;
}  // namespace

void ModuleObjectCreated()
{
    ::InterlockedIncrement(&g_objects);
}
void ModuleObjectDestroyed()
{
    ::InterlockedDecrement(&g_objects);
}

void ModuleLock(bool lock)
{
    if (lock)
        ::InterlockedIncrement(&g_locks);
    else
        ::InterlockedDecrement(&g_locks);
}

bool ModuleCanUnload()
{
    // Swapping 0 for 0 leaves a counter unchanged, so each call is just an interlocked read.
    return ::InterlockedCompareExchange(&g_objects, 0, 0) == 0 && ::InterlockedCompareExchange(&g_locks, 0, 0) == 0;
}

CUnknown::CUnknown(IUnknown* outer) : owner_(outer ? outer : InnerUnknown()) {}

CUnknown::~CUnknown() = default;

HRESULT STDMETHODCALLTYPE CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        NonDelegatingAddRef();
        *ppv = InnerUnknown();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&refs_));
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingRelease()
{
    const LONG refs = ::InterlockedDecrement(&refs_);
    if (refs == 0) {
        // Guards against a re-entrant final release while the destructor
        // releases interfaces that point back at us.
        refs_ = 1;
        delete this;
    }
    // Returned from the local copy, because refs_ no longer exists after the delete.
    return static_cast<ULONG>(refs);
}

HRESULT HandOutCreated(CUnknown* created, REFIID riid, void** ppv)
{
    if (!ppv) {
        if (created)
            created->NonDelegatingRelease();
        return E_POINTER;
    }
    *ppv = nullptr;
    if (!created)
        return E_OUTOFMEMORY;
    const HRESULT hr = created->NonDelegatingQueryInterface(riid, ppv);
    // Without aggregation a successful query takes the count from 1 to 2 and this brings it back
    // to 1; after a failed query it drops from 1 to 0 and deletes the object.
    created->NonDelegatingRelease();
    return hr;
}

}  // namespace orvel::dshow
