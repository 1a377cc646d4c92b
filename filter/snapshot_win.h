// Snapshots and frame copies of the video filter: a frame captured as a
// 24-bit device-independent bitmap, and its three destinations (BMP file,
// JPEG file, clipboard).
#pragma once

#include "filter/transform.h"
#include "framework/unique_handle.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// A bottom-up 24-bit bitmap: the header (with one zero colour entry, as
// GDI expects after a BITMAPINFOHEADER) and rows padded to four bytes, so
// that every width gives a valid DIB; biSizeImage holds the pixel bytes.
struct DibImage {
    BITMAPINFO info{};
    std::unique_ptr<uint8_t[]> pixels;
    size_t size = 0;

    bool Empty() const { return !pixels; }
    void Reset()
    {
        pixels.reset();
        size = 0;
        info = BITMAPINFO{};
    }
};

// Bytes of one 24-bit DIB row of `width` pixels.
size_t DibRowBytes(int32_t width);

// Converts one frame into `image`: the header from `format` (the output
// format's bitmap header) with the frame's width and height, 24 bits,
// BI_RGB. The pixel buffer is kept when the image already has the frame's
// size, else (re)allocated. False, with `image` empty, when the geometry is
// empty or memory runs out.
bool CaptureFrame(const BITMAPINFOHEADER& format, PixelFormat pixelFormat, const FrameGeometry& geometry,
                  const uint8_t* frame, DibImage& image);

// A BMP file: file header, info header, pixels. When the file cannot be
// created or written, the failing call's status (HRESULT_FROM_WIN32 of its
// error) and no file.
HRESULT WriteBmpFile(const wchar_t* path, const DibImage& image);

// A JPEG file through the GDI+ encoder whose MIME type is "image/jpeg":
// E_FAIL when the encoder fails, else the file fails as a BMP does.
HRESULT WriteJpegFile(const wchar_t* path, const DibImage& image);

// The CF_DIB form of the image: a movable global block with the info
// header, then the pixels. Empty when memory runs out.
UniqueGlobal CreateDibBlock(const DibImage& image);

// Hands `block` (from CreateDibBlock) to the clipboard as CF_DIB, owned by
// `owner`; the clipboard then owns the block, or it is freed on failure.
// E_FAIL when the clipboard cannot be opened or refuses the data.
HRESULT PutDibOnClipboard(HWND owner, UniqueGlobal block);
