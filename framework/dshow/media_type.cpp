/*
 * Owns, copies and compares AM_MEDIA_TYPE values. The free functions work on plain structures, and
 * CMediaType wraps them so that its destructor, moves and CopyFrom keep one owner for each format
 * block and each reference on pUnk. Blocks and structures are allocated with CoTaskMemAlloc, so
 * either side of a COM call can free them with CoTaskMemFree.
 */
#include "framework/dshow/media_type.h"

#include <cstring>
#include <utility>

namespace orvel::dshow {

void FreeMediaType(AM_MEDIA_TYPE& mt)
{
    if (mt.pbFormat)
        ::CoTaskMemFree(mt.pbFormat);
    if (mt.pUnk)
        mt.pUnk->Release();
    // Zeroing makes a second call harmless: the null pointers are then skipped.
    std::memset(&mt, 0, sizeof(mt));
}

void DeleteMediaType(AM_MEDIA_TYPE* mt)
{
    if (!mt)
        return;
    FreeMediaType(*mt);
    ::CoTaskMemFree(mt);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE& dst, const AM_MEDIA_TYPE& src)
{
    AM_MEDIA_TYPE copy = src;
    copy.pbFormat = nullptr;
    copy.cbFormat = 0;
    if (src.cbFormat && src.pbFormat) {
        copy.pbFormat = static_cast<BYTE*>(::CoTaskMemAlloc(src.cbFormat));
        if (!copy.pbFormat) {
            std::memset(&dst, 0, sizeof(dst));
            return E_OUTOFMEMORY;
        }
        std::memcpy(copy.pbFormat, src.pbFormat, src.cbFormat);
        copy.cbFormat = src.cbFormat;
    }
    // Both structures now point to the same object, so the copy needs a reference of its own for
    // FreeMediaType to release.
    if (copy.pUnk)
        copy.pUnk->AddRef();
    dst = copy;
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE& src)
{
    auto* mt = static_cast<AM_MEDIA_TYPE*>(::CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!mt)
        return nullptr;
    if (FAILED(CopyMediaType(*mt, src))) {
        ::CoTaskMemFree(mt);
        return nullptr;
    }
    return mt;
}

bool IsFullySpecified(const AM_MEDIA_TYPE& mt)
{
    return mt.majortype != GUID_NULL && mt.subtype != GUID_NULL && mt.formattype != GUID_NULL;
}

BITMAPINFOHEADER* VideoBitmapHeader(const AM_MEDIA_TYPE& mt)
{
    if (!mt.pbFormat)
        return nullptr;
    // The size is checked before the cast, since in a block that is too short bmiHeader could lie
    // past the end.
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    return nullptr;
}

bool MatchesPattern(const AM_MEDIA_TYPE& mt, const AM_MEDIA_TYPE& pattern)
{
    if (pattern.majortype != GUID_NULL && pattern.majortype != mt.majortype)
        return false;
    if (pattern.subtype != GUID_NULL && pattern.subtype != mt.subtype)
        return false;
    // Without a format type in the pattern, its block is not compared even if it has one.
    if (pattern.formattype == GUID_NULL)
        return true;
    if (pattern.formattype != mt.formattype)
        return false;
    if (!pattern.pbFormat || !pattern.cbFormat)
        return true;
    return mt.cbFormat == pattern.cbFormat && mt.pbFormat &&
           std::memcmp(mt.pbFormat, pattern.pbFormat, mt.cbFormat) == 0;
}

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

CMediaType::~CMediaType()
{
    Clear();
}

CMediaType::CMediaType(CMediaType&& other) noexcept : AM_MEDIA_TYPE(other)
{
    // The source gives up its pointers here, or both destructors would free them.
    std::memset(static_cast<AM_MEDIA_TYPE*>(&other), 0, sizeof(AM_MEDIA_TYPE));
}

CMediaType& CMediaType::operator=(CMediaType&& other) noexcept
{
    if (this != &other) {
        Clear();
        *static_cast<AM_MEDIA_TYPE*>(this) = other;
        std::memset(static_cast<AM_MEDIA_TYPE*>(&other), 0, sizeof(AM_MEDIA_TYPE));
    }
    return *this;
}

HRESULT CMediaType::CopyFrom(const AM_MEDIA_TYPE& src)
{
    AM_MEDIA_TYPE copy;
    const HRESULT hr = CopyMediaType(copy, src);
    if (FAILED(hr))
        return hr;
    // Clearing only after the copy has succeeded keeps the old content on failure and lets src be
    // *this.
    Clear();
    *static_cast<AM_MEDIA_TYPE*>(this) = copy;
    return S_OK;
}

void CMediaType::Clear()
{
    FreeMediaType(*this);
}

BYTE* CMediaType::AllocFormat(ULONG size)
{
    if (pbFormat)
        ::CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
    if (size == 0)
        return nullptr;
    pbFormat = static_cast<BYTE*>(::CoTaskMemAlloc(size));
    if (!pbFormat)
        return nullptr;
    std::memset(pbFormat, 0, size);
    // The size is set only once the block exists, so pointer and size agree on every way out.
    cbFormat = size;
    return pbFormat;
}

}  // namespace orvel::dshow
