// Serialises the library's exports across processes: two viewers starting
// at once must not interleave their changes of the shared state (two table
// replacements at the same time would mix their tables). Only the exports
// take it; the hook procedure never waits for anything.
#pragma once

#include <windows.h>

namespace keyhook {

class WriterLock {
public:
    // Waits up to kWriterLockTimeoutMs for the lock. A lock whose owner
    // ended without releasing it is taken over.
    WriterLock();
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool Held() const { return held_; }

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

// Other holders keep it for a few microseconds; this bound is reached only
// when a holder is stopped inside an export (a debugger, a suspended process).
inline constexpr DWORD kWriterLockTimeoutMs = 5000;

}  // namespace keyhook
