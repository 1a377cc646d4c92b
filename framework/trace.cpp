/*
 * Sends a failed HRESULT to the debugger as one line, cut at 511 characters if it is longer.
 */
#include "framework/result_macros.h"

#include <cstdio>

void TraceFailure(HRESULT hr, const char* expression, const char* file, int line)
{
    wchar_t text[512];
    _snwprintf(text, ARRAYSIZE(text) - 1, L"%hs(%d): 0x%08lX from %hs\n", file, line, static_cast<unsigned long>(hr),
               expression);
    text[ARRAYSIZE(text) - 1] = L'\0';
    ::OutputDebugStringW(text);
}
