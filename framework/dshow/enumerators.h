// IEnumPins over a CBaseFilter and IEnumMediaTypes over a CBasePin's
// preferred types. Each enumerator holds one reference on what it walks.
#pragma once

#include "framework/dshow/base_filter.h"

namespace orvel::dshow {

// Creates an enumerator positioned at `position`, with one reference.
HRESULT CreatePinEnumerator(CBaseFilter* filter, ULONG position, IEnumPins** result);
HRESULT CreateMediaTypeEnumerator(CBasePin* pin, ULONG position, IEnumMediaTypes** result);

}  // namespace orvel::dshow
