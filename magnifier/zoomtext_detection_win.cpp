#include "magnifier/zoomtext_detection_win.h"

namespace {

// Long enough for a busy ZoomText, short enough that a hung one costs the
// user interface little; SMTO_ABORTIFHUNG skips the wait for a window the
// system already knows to be hung.
constexpr UINT kVersionAnswerMs = 2000;

// A mutex of ZoomText's is looked for by opening it, never by creating
// it: a mutex created here for a moment (while ZoomText is not there)
// could meet a ZoomText that is just starting, which would take it for a
// second instance of itself, or another process detecting at the same
// moment, which would take it for ZoomText. A mutex whose security keeps
// us out exists all the same.
bool NamedMutexExists(const char* name)
{
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    ::CloseHandle(mutex);
    return true;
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
