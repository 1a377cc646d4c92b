/*
 * Turns a packed version number into display text, with one of three layouts chosen by its range.
 */
#include "mainwindow/zoomtext_version.h"

#include <cwchar>

std::wstring FormatZoomTextVersion(unsigned version)
{
    if (version == 0)
        return {};
    wchar_t text[48] = L"";
    // 950 gives 9 and 50, so "v9.50"; 10048 gives 10048 / 1000 = 10, then 48 / 10 = 4 and 8, so
    // "v10.04.08".
    if (version < 904)
        std::swprintf(text, sizeof text / sizeof text[0], L"v%u", version / 100);
    else if (version < 1000)
        std::swprintf(text, sizeof text / sizeof text[0], L"v%u.%02u", version / 100, version % 100);
    else
        std::swprintf(text, sizeof text / sizeof text[0], L"v%u.%02u.%02u", version / 1000, (version % 1000) / 10,
                      version % 10);
    return text;
}
