/*
 * Walks a filter's pins and a pin's media types for COM callers, one position at a time. Both
 * enumerators keep only an index and ask the live filter or pin again on each call, so they hold
 * no snapshot. Each also keeps a reference on its source, because the raw pointer beside it owns
 * nothing. The two factory functions at the end make new enumerators and also serve Clone, which
 * passes the current position along.
 */
#include "framework/dshow/enumerators.h"

#include "framework/result_macros.h"

#include <algorithm>
#include <new>

namespace orvel::dshow {

using Microsoft::WRL::ComPtr;

namespace {

//---------------------------------------------------------------------------
// Each enumerator is an object of its own, counted as a live object of the
// module.
class CEnumPins final : public com::ComObject<IEnumPins> {
public:
    CEnumPins(CBaseFilter* filter, ULONG position)
        : filterReference_(filter->GetOwner()), filter_(filter), position_(position)
    {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** pins, ULONG* fetched) override
    {
        RETURN_HR_IF(E_POINTER, !pins);
        // A null count pointer is allowed only for a request of exactly one, where the result
        // alone tells whether an item came.
        RETURN_HR_IF(E_POINTER, !fetched && count != 1);
        ULONG n = 0;
        // With two pins, position 1 and a request for three, one pin is returned, the position
        // ends at 2 and the result is S_FALSE.
        while (n < count && position_ < static_cast<ULONG>(filter_->GetPinCount())) {
            IPin* pin = filter_->GetPin(static_cast<int>(position_++));
            // This reference passes to the caller, who releases it.
            pin->AddRef();
            pins[n++] = pin;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        const ULONG pinCount = static_cast<ULONG>(filter_->GetPinCount());
        // Comparing with what remains, rather than adding first, avoids wraparound for a huge
        // count. The min keeps the subtraction from going below zero if the filter now has fewer
        // pins than the position.
        if (count > pinCount - std::min(position_, pinCount)) {
            position_ = pinCount;
            return S_FALSE;
        }
        position_ += count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reset() override
    {
        position_ = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IEnumPins** result) override
    {
        return CreatePinEnumerator(filter_, position_, result);
    }

private:
    ModuleObjectCount moduleObject_;
    // The filter's own IUnknown: keeps it alive while we walk it.
    ComPtr<IUnknown> filterReference_;
    CBaseFilter* filter_;
    ULONG position_;
};

//---------------------------------------------------------------------------
class CEnumMediaTypes final : public com::ComObject<IEnumMediaTypes> {
public:
    CEnumMediaTypes(CBasePin* pin, ULONG position) : pinReference_(pin), pin_(pin), position_(position) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override
    {
        RETURN_HR_IF(E_POINTER, !types);
        RETURN_HR_IF(E_POINTER, !fetched && count != 1);
        ULONG n = 0;
        while (n < count) {
            CMediaType mt;
            // The pin gives no count of its types, so anything but S_OK, a failure included, ends
            // the list.
            if (pin_->GetMediaType(static_cast<int>(position_), &mt) != S_OK)
                break;
            // mt frees its own block at the end of each pass, so the caller gets a separate deep
            // copy.
            AM_MEDIA_TYPE* copy = CreateMediaType(mt);
            if (!copy) {
                // A failed call leaves nothing for the caller to free, so the copies made so far
                // are taken back.
                for (ULONG i = 0; i < n; ++i) {
                    DeleteMediaType(types[i]);
                    types[i] = nullptr;
                }
                if (fetched)
                    *fetched = 0;
                return E_OUTOFMEMORY;
            }
            types[n++] = copy;
            ++position_;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        while (count > 0) {
            CMediaType mt;
            if (pin_->GetMediaType(static_cast<int>(position_), &mt) != S_OK)
                return S_FALSE;
            ++position_;
            --count;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reset() override
    {
        position_ = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** result) override
    {
        return CreateMediaTypeEnumerator(pin_, position_, result);
    }

private:
    ModuleObjectCount moduleObject_;
    // Keeps the pin, and so its filter, alive while we walk its types.
    ComPtr<IPin> pinReference_;
    CBasePin* pin_;
    ULONG position_;
};

}  // namespace

HRESULT CreatePinEnumerator(CBaseFilter* filter, ULONG position, IEnumPins** result)
{
    RETURN_HR_IF(E_POINTER, !result);
    *result = nullptr;
    auto* e = new (std::nothrow) CEnumPins(filter, position);
    RETURN_HR_IF(E_OUTOFMEMORY, !e);
    *result = e;
    return S_OK;
}

HRESULT CreateMediaTypeEnumerator(CBasePin* pin, ULONG position, IEnumMediaTypes** result)
{
    RETURN_HR_IF(E_POINTER, !result);
    *result = nullptr;
    auto* e = new (std::nothrow) CEnumMediaTypes(pin, position);
    RETURN_HR_IF(E_OUTOFMEMORY, !e);
    *result = e;
    return S_OK;
}

}  // namespace orvel::dshow
