#include "magnifier/zoomtext_detection_win.h"

namespace {

// Long enough for a busy ZoomText, short enough that a hung one costs the
// user interface little; SMTO_ABORTIFHUNG skips the wait for a window the
// system already knows to be hung.
constexpr UINT kVersionAnswerMs = 2000;

// ZoomText's mutexes are looked for the way it checks them itself: a
// creation that finds the mutex there already. The handle is closed at
// once, so a mutex created here (no ZoomText) is gone again.
bool NamedMutexExists(const char* name)
{
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    const bool exists = mutex && ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex)
        ::CloseHandle(mutex);
    return exists;
}

}  // namespace

int RunningZoomTextGeneration()
{
    if (NamedMutexExists("zxMutex9"))
        return 9;
    if (NamedMutexExists("zxMutex8"))
        return 8;
    if (::FindWindowA("Ztwin", "Ztwin"))
        return 1;
    if (::FindWindowA("Ztwin", nullptr))
        return 5;
    if (::FindWindowA("Zxwin", nullptr))
        return 6;
    if (::FindWindowA("ZXWIN32", nullptr))
        return 7;
    return 0;
}

HWND FindZoomTextMainWindow(int generation)
{
    return ::FindWindowA(generation == 8 ? "ZT8MainWindow" : "Zt9MainWindow", nullptr);
}

std::optional<uint32_t> AskZoomTextVersion(HWND mainWindow)
{
    static const UINT message = ::RegisterWindowMessageA("WM_GETVER_ZXP");
    if (!mainWindow || !message)
        return std::nullopt;
    DWORD_PTR reply = 0;
    if (!::SendMessageTimeoutA(mainWindow, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kVersionAnswerMs, &reply))
        return std::nullopt;
    return static_cast<uint32_t>(reply);
}
