#include "framework/screen_dpi.h"

#include <windows.h>

int ScreenDpi()
{
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return kDesignDpi;
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int ScaleToScreen(int value)
{
    // The resolution does not change while the program runs.
    static const int dpi = ScreenDpi();
    return ScaleToDpi(value, dpi);
}
