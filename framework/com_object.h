// The IUnknown of our own COM objects, written once.
//
// A class names the interfaces it answers in an interface list; the list
// gives it its bases and one QueryInterface table (FindInterface). Three
// kinds of object keep their reference count on top of that table; every
// count starts at 1, the reference of whoever created the object, and the
// last Release deletes it:
// - ComObject<Entries...>: an object of its own, with one reference count.
//   The class factory, the enumerators and the VMR-9 presenter are such
//   objects.
// - The aggregatable objects of the DirectShow base (filters), whose
//   IUnknown belongs to their owner: dshow::WithInterfaces in
//   framework/dshow/com_object.h, handed out by their creation function
//   through dshow::HandOutCreated.
// - Pins, which answer their own interfaces and count on their filter:
//   dshow::PinWithInterfaces in framework/dshow/base_filter.h.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace orvel::com {

//---------------------------------------------------------------------------
// Interface lists

// An entry of an interface list is an interface, answered for its own id,
// or one of these:

// `I`, answered for its own id and for those of `Also` (the interfaces it
// derives from, say IMediaFilter and IPersist for IBaseFilter).
template <class I, class... Also>
struct Chain {};

// `I`, inherited through the implementation class `Impl` (CPersistStream
// for IPersistStream), answered for the ids of `I` and `Also`.
template <class Impl, class I, class... Also>
struct Via {};

namespace detail {

template <class Entry>
struct EntryTraits {
    using Base = Entry;
    using Interface = Entry;
    static bool Answers(REFIID riid) { return riid == __uuidof(Entry); }
};

template <class I, class... Also>
struct EntryTraits<Chain<I, Also...>> {
    using Base = I;
    using Interface = I;
    static bool Answers(REFIID riid) { return riid == __uuidof(I) || ((riid == __uuidof(Also)) || ...); }
};

template <class Impl, class I, class... Also>
struct EntryTraits<Via<Impl, I, Also...>> {
    using Base = Impl;
    using Interface = I;
    static bool Answers(REFIID riid) { return riid == __uuidof(I) || ((riid == __uuidof(Also)) || ...); }
};

template <class First, class...>
struct FirstOf {
    using Type = First;
};

}  // namespace detail

// The class an entry makes its object derive from.
template <class Entry>
using BaseOf = typename detail::EntryTraits<Entry>::Base;

// The interface of `self` that the first entry answering `riid` names, or
// null when no entry answers it. Takes no reference.
template <class... Entries, class Self>
IUnknown* FindInterface(Self* self, REFIID riid)
{
    IUnknown* found = nullptr;
    (void)((detail::EntryTraits<Entries>::Answers(riid) &&
            (found = static_cast<typename detail::EntryTraits<Entries>::Interface*>(self)) != nullptr) ||
           ...);
    return found;
}

// Hands `found` out through `ppv` with one reference; E_NOINTERFACE (and
// null) when nothing was found.
inline HRESULT HandOut(IUnknown* found, void** ppv)
{
    if (!found) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    found->AddRef();
    *ppv = found;
    return S_OK;
}

//---------------------------------------------------------------------------
// ComObject

// A COM object of its own over an interface list: IUnknown is answered
// with the first entry's interface, the others with their own. Created
// with `new`, which gives the creator the first reference; the last
// Release deletes it.
template <class... Entries>
class ComObject : public BaseOf<Entries>... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        using Identity = typename detail::EntryTraits<typename detail::FirstOf<Entries...>::Type>::Interface;
        return HandOut(
            riid == __uuidof(IUnknown) ? static_cast<Identity*>(this) : FindInterface<Entries...>(this, riid), ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG refs = ::InterlockedDecrement(&refs_);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

protected:
    virtual ~ComObject() = default;

private:
    LONG refs_ = 1;
};

}  // namespace orvel::com
