// Early-return helpers for HRESULT and Win32 error paths. Each failure is
// traced (expression, file, line) through OutputDebugStringW, so a failing
// call can be followed under a debugger or with WINEDEBUG=+debugstr.
#pragma once

#include <windows.h>

void TraceFailure(HRESULT hr, const char* expression, const char* file, int line);

#define RETURN_IF_FAILED(expr)                            \
    do {                                                  \
        const HRESULT hr_ = (expr);                       \
        if (FAILED(hr_)) {                                \
            TraceFailure(hr_, #expr, __FILE__, __LINE__); \
            return hr_;                                   \
        }                                                 \
    } while (0)

#define RETURN_HR_IF(hr, cond)                             \
    do {                                                   \
        if (cond) {                                        \
            TraceFailure((hr), #cond, __FILE__, __LINE__); \
            return (hr);                                   \
        }                                                  \
    } while (0)

#define RETURN_LAST_ERROR_IF(cond)                                    \
    do {                                                              \
        if (cond) {                                                   \
            const HRESULT hr_ = HRESULT_FROM_WIN32(::GetLastError()); \
            TraceFailure(hr_, #cond, __FILE__, __LINE__);             \
            return FAILED(hr_) ? hr_ : E_FAIL;                        \
        }                                                             \
    } while (0)
