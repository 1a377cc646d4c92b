/*
 * Enters the framework once static initialisation has built the application object.
 */
#include <windows.h>

#include "framework/app_base.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return AfxWinMain();
}
