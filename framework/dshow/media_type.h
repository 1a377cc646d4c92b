// AM_MEDIA_TYPE ownership and comparison. Format blocks and pUnk are held as
// DirectShow expects: the block from CoTaskMemAlloc, pUnk with one reference.
#pragma once

#include "framework/dshow/dshow.h"

namespace orvel::dshow {

// Frees the format block and releases pUnk of `mt`, then zeroes it.
void FreeMediaType(AM_MEDIA_TYPE& mt);

// FreeMediaType plus the CoTaskMemFree of the structure itself, for types
// that IEnumMediaTypes::Next or IMediaSample::GetMediaType handed out.
void DeleteMediaType(AM_MEDIA_TYPE* mt);

// Deep copy into `dst`, which must hold nothing (it is overwritten). A
// source that claims a format size without a block copies as no block. On
// failure `dst` is left zeroed.
HRESULT CopyMediaType(AM_MEDIA_TYPE& dst, const AM_MEDIA_TYPE& src);

// A CoTaskMemAlloc'ed deep copy, as IEnumMediaTypes::Next returns; null when
// memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE& src);

// True when major type, subtype and format type are all given; a type with
// GUID_NULL in any of them is a pattern for IPin::Connect.
bool IsFullySpecified(const AM_MEDIA_TYPE& mt);

// True when `mt` matches the pattern: each of major type, subtype and format
// type is GUID_NULL in the pattern or equal; a full pattern with a format
// block must also have an equal block.
bool MatchesPattern(const AM_MEDIA_TYPE& mt, const AM_MEDIA_TYPE& pattern);

// The bitmap header inside a VIDEOINFOHEADER or VIDEOINFOHEADER2 format
// block that is long enough for its format type; null otherwise.
BITMAPINFOHEADER* VideoBitmapHeader(const AM_MEDIA_TYPE& mt);

// An owned AM_MEDIA_TYPE. Not copyable (copies can fail, so they are
// explicit with CopyFrom); movable.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    ~CMediaType();
    CMediaType(const CMediaType&) = delete;
    CMediaType& operator=(const CMediaType&) = delete;
    CMediaType(CMediaType&& other) noexcept;
    CMediaType& operator=(CMediaType&& other) noexcept;

    // Replaces the content with a deep copy of `src` (which may be *this).
    HRESULT CopyFrom(const AM_MEDIA_TYPE& src);

    // Frees everything; the type is then empty (major type GUID_NULL).
    void Clear();
    bool IsEmpty() const { return majortype == GUID_NULL; }

    // Replaces the format block with `size` zeroed bytes; null when memory
    // runs out (the block is then gone).
    BYTE* AllocFormat(ULONG size);

    // The format block when it is at least `size` bytes long, else null.
    template <class T>
    T* FormatAs(ULONG size = sizeof(T)) const
    {
        return (pbFormat && cbFormat >= size) ? reinterpret_cast<T*>(pbFormat) : nullptr;
    }
};

}  // namespace orvel::dshow
