// The COM object core of the DirectShow base layer: an aggregatable IUnknown
// of our own over the interface lists of framework/com_object.h, the
// module's object and lock counts (for DllCanUnloadNow) and a recursive
// lock.
#pragma once

#include "framework/com_object.h"
#include "framework/dshow/dshow.h"

namespace orvel::dshow {

//---------------------------------------------------------------------------
// Locks

// A recursive lock: a filter's methods call each other (Run calls Pause,
// Stop deactivates the pins) with the filter lock already held.
class CCritSec {
public:
    CCritSec() { ::InitializeCriticalSection(&section_); }
    ~CCritSec() { ::DeleteCriticalSection(&section_); }
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;

    void Lock() { ::EnterCriticalSection(&section_); }
    void Unlock() { ::LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

// Holds a CCritSec for one scope.
class CAutoLock {
public:
    explicit CAutoLock(CCritSec& lock) : lock_(lock) { lock_.Lock(); }
    ~CAutoLock() { lock_.Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCritSec& lock_;
};

//---------------------------------------------------------------------------
// Module counts

// Live COM objects of this module and IClassFactory::LockServer locks; the
// module may be unloaded when both are zero.
void ModuleObjectCreated();
void ModuleObjectDestroyed();
void ModuleLock(bool lock);
bool ModuleCanUnload();

// Counts its holder as a live object of the module for the holder's life.
class ModuleObjectCount {
public:
    ModuleObjectCount() { ModuleObjectCreated(); }
    ~ModuleObjectCount() { ModuleObjectDestroyed(); }
    ModuleObjectCount(const ModuleObjectCount&) = delete;
    ModuleObjectCount& operator=(const ModuleObjectCount&) = delete;
};

//---------------------------------------------------------------------------
// IUnknown

// The inner IUnknown of an aggregatable object. It has IUnknown's vtable
// layout, so a pointer to it serves as the object's IUnknown when the object
// is not aggregated, and as the inner unknown the outer object holds when it
// is.
struct INonDelegatingUnknown {
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

// Base of every COM object of ours that a class factory creates. Derived
// classes add their interfaces with WithInterfaces, which implements the
// IUnknown methods of those interfaces by delegating to the owner (the
// outer object when aggregated, else ourselves) and answers them in
// NonDelegatingQueryInterface.
//
// The reference count starts at 1, as a ComObject's does: the creator's
// reference, held on the inner unknown. A creation function hands the
// object out with HandOutCreated, which gives that reference back; an
// aggregating outer object keeps the inner unknown it was handed, and with
// it the object's life.
class CUnknown : public INonDelegatingUnknown {
public:
    explicit CUnknown(IUnknown* outer);
    virtual ~CUnknown();
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    // The IUnknown all interfaces of this object delegate to. Not a
    // counted reference: the owner outlives us, or is us.
    IUnknown* GetOwner() const { return owner_; }

    // Answers IID_IUnknown with the inner unknown; derived classes answer
    // their interfaces and pass the rest to their base.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

protected:
    IUnknown* InnerUnknown() { return reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)); }

private:
    ModuleObjectCount moduleObject_;
    IUnknown* owner_;
    LONG refs_ = 1;
};

// The end of every creation function of ours: hands out the interface
// `riid` of `created`, an object just made with new (std::nothrow) (null:
// E_OUTOFMEMORY), through `ppv`, and gives back the creator's reference.
// The object then lives through *ppv alone; a failed query deletes it and
// leaves *ppv null.
HRESULT HandOutCreated(CUnknown* created, REFIID riid, void** ppv);

// `Base` (CUnknown or a class derived from it) with the interfaces of the
// list `Entries` (see framework/com_object.h) added: their IUnknown
// methods delegate to the owner, and NonDelegatingQueryInterface answers
// them before it asks `Base`. Base's constructors are inherited.
template <class Base, class... Entries>
class WithInterfaces : public Base, public com::BaseOf<Entries>... {
public:
    using Base::Base;

    // One final overrider for the IUnknown of every interface of the
    // object, Base's included.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        return this->GetOwner()->QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return this->GetOwner()->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return this->GetOwner()->Release(); }

    // The interfaces handed out count on the owner, as their AddRef does.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IUnknown* found = com::FindInterface<Entries...>(this, riid))
            return com::HandOut(found, ppv);
        return Base::NonDelegatingQueryInterface(riid, ppv);
    }
};

// Hands out one reference to `p` through `ppv`.
template <class I>
HRESULT GetInterface(I* p, void** ppv)
{
    return com::HandOut(p, ppv);
}

}  // namespace orvel::dshow
