// The screen's resolution in dots per inch, and sizes the framework draws
// in pixels scaled to it. 96 dpi is the size the images and margins were
// made for; a program that declares itself DPI-aware gets the real value
// and must scale what it draws itself (fonts, dialogs and the system's own
// controls scale by themselves).
#pragma once

inline constexpr int kDesignDpi = 96;

// The screen's dots per inch (LOGPIXELSY), 96 when it cannot be read.
int ScreenDpi();

// A length made for 96 dpi at `dpi`, rounded to the nearest pixel.
constexpr int ScaleToDpi(int value, int dpi)
{
    return dpi == kDesignDpi ? value : (value * dpi + kDesignDpi / 2) / kDesignDpi;
}

// The same at the screen's resolution.
int ScaleToScreen(int value);
