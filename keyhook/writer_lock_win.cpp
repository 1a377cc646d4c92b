/*
 * Holds a named system-wide mutex for the object's lifetime; callers must check Held() before
 * changing shared state.
 */
#include "keyhook/writer_lock_win.h"

namespace keyhook {

namespace {
const wchar_t kWriterLockName[] = L"OrvelGlobalKeyHookState";
}

WriterLock::WriterLock() : mutex_(::CreateMutexW(nullptr, FALSE, kWriterLockName))
{
    if (mutex_ == nullptr)
        return;
    const DWORD wait = ::WaitForSingleObject(mutex_, kWriterLockTimeoutMs);
    // After a timeout or failed wait the destructor only closes the handle.
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

WriterLock::~WriterLock()
{
    if (held_)
        ::ReleaseMutex(mutex_);
    if (mutex_ != nullptr)
        ::CloseHandle(mutex_);
}

}  // namespace keyhook
