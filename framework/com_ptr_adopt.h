// Handing a reference that is already counted to a ComPtr.
//
// ComPtr::Attach is meant to take over the caller's reference. The
// wrl/client.h of mingw-w64 10, which this program is built with, adds one
// of its own in Attach instead, so every object handed over that way (a
// `new` object's first reference, what Direct3DCreate9 or an allocation
// helper returns, the filter of QueryPinInfo) would keep one reference that
// nobody releases. Adopt writes the pointer in place, so the ComPtr then
// holds exactly the reference it was given, with every header.
#pragma once

#include <wrl/client.h>

namespace orvel::com {

// Releases what `owner` held and makes it the owner of `reference`, a
// reference the caller has counted already (null leaves `owner` empty).
template <class T, class U>
void Adopt(Microsoft::WRL::ComPtr<T>& owner, U* reference)
{
    *owner.ReleaseAndGetAddressOf() = reference;
}

}  // namespace orvel::com
