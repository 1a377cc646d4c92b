// The video filter's frame counters, for a diagnostic display: how many
// frames it has processed and how long its processing took. A second
// interface beside IOrvelVideoFilter, so that clients compiled against that
// one are unaffected; it is answered by QueryInterface on the filter.
#pragma once

#include <windows.h>
#include <unknwn.h>

// {C7A5A3F1-2B0E-4E55-9D0B-6F1E2A7C4B93}
inline constexpr IID IID_IOrvelFilterStatistics = {
    0xc7a5a3f1, 0x2b0e, 0x4e55, {0x9d, 0x0b, 0x6f, 0x1e, 0x2a, 0x7c, 0x4b, 0x93}};

MIDL_INTERFACE("C7A5A3F1-2B0E-4E55-9D0B-6F1E2A7C4B93")
IOrvelFilterStatistics : public IUnknown
{
    // Frames processed since the filter was created, and the time their
    // processing took together, in 100-nanosecond units. Both only grow
    // (the frame count wraps after 2^32 frames); a client takes the
    // differences between two calls. Cheap: two counters read.
    virtual HRESULT STDMETHODCALLTYPE GetFrameStatistics(ULONG * frames, ULONGLONG * processing100ns) = 0;
};
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IOrvelFilterStatistics, 0xc7a5a3f1, 0x2b0e, 0x4e55, 0x9d, 0x0b, 0x6f, 0x1e, 0x2a, 0x7c, 0x4b, 0x93)
#endif
