// The Windows build's failure trace: one line per failed step through
// OutputDebugStringW, in the form of the HRESULT macros' trace, so a failing
// call can be followed with WINEDEBUG=+debugstr.
#include "common/op_result.h"

#include <windows.h>

#include <cstdio>

void TraceResultFailure(uint32_t code, const char* expression, const char* file, int line)
{
    wchar_t text[512];
    _snwprintf(text, ARRAYSIZE(text) - 1, L"%hs(%d): 0x%08lX from %hs\n", file, line, static_cast<unsigned long>(code),
               expression);
    text[ARRAYSIZE(text) - 1] = L'\0';
    ::OutputDebugStringW(text);
}
