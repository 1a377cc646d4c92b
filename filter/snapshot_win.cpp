#include "filter/snapshot_win.h"

#include "framework/result_macros.h"
#include "framework/unique_handle.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

// GDI+'s C++ headers expect min and max in scope (NOMINMAX keeps the
// macros out) and the COM property types that WIN32_LEAN_AND_MEAN leaves out.
#include <objbase.h>
#include <propidl.h>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
#include <wrl/client.h>

namespace {

// A frame larger than this is no video frame of ours; it also keeps the
// size arithmetic far from overflow.
constexpr uint64_t kMaxImageBytes = 256u * 1024u * 1024u;

void PutLe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v)
{
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

// A GDI+ session (GdiplusStartup's token) and a GDI+ image, each ended
// when its owner goes out of scope; the image before the session.
struct GdiplusSessionTraits {
    using Handle = ULONG_PTR;
    static Handle Empty() { return 0; }
    static void Close(Handle token) { Gdiplus::GdiplusShutdown(token); }
};
struct GdiplusImageTraits {
    using Handle = Gdiplus::GpBitmap*;
    static Handle Empty() { return nullptr; }
    static void Close(Handle image) { Gdiplus::DllExports::GdipDisposeImage(image); }
};

bool WriteAll(HANDLE file, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, p, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        size -= written;
    }
    return true;
}

// The status of the system call that just failed.
HRESULT LastErrorStatus()
{
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

struct Bytes {
    const void* data;
    size_t size;
};

// Creates (or replaces) the file at `path` with `parts` one after the
// other. A failed write removes what was written, so no cut-off picture is
// left behind; the result is the failing call's status (the folder that is
// not there, no write access, a full disk).
HRESULT WriteWholeFile(const wchar_t* path, std::initializer_list<Bytes> parts)
{
    HRESULT hr = S_OK;
    {
        UniqueFile file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return LastErrorStatus();
        for (const Bytes& part : parts) {
            if (!WriteAll(file.Get(), part.data, part.size)) {
                hr = LastErrorStatus();
                break;
            }
        }
    }
    if (FAILED(hr))
        ::DeleteFileW(path);
    return hr;
}

}  // namespace

size_t DibRowBytes(int32_t width)
{
    return ((static_cast<size_t>(width) * 3) + 3) & ~static_cast<size_t>(3);
}

bool CaptureFrame(const BITMAPINFOHEADER& format, PixelFormat pixelFormat, const FrameGeometry& geometry,
                  const uint8_t* frame, DibImage& image)
{
    const int32_t width = geometry.width;
    const int32_t height = geometry.height;
    const uint64_t rowBytes = width > 0 ? DibRowBytes(width) : 0;
    const uint64_t bytes = rowBytes * static_cast<uint64_t>(height > 0 ? height : 0);
    if (bytes == 0 || bytes > kMaxImageBytes) {
        image.Reset();
        return false;
    }

    const bool sameSize =
        !image.Empty() && image.info.bmiHeader.biWidth == width && image.info.bmiHeader.biHeight == height;
    if (!sameSize) {
        image.Reset();
        image.pixels.reset(new (std::nothrow) uint8_t[bytes]());
        if (!image.pixels)
            return false;
        image.size = static_cast<size_t>(bytes);
    }

    image.info = BITMAPINFO{};
    BITMAPINFOHEADER& h = image.info.bmiHeader;
    h = format;
    // Forced to what the pixels are, whatever the video format said: a
    // 40-byte header, one plane, 24 bits, no colour table.
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(bytes);
    h.biClrUsed = 0;
    h.biClrImportant = 0;

    uint8_t* pixels = image.pixels.get();
    const size_t packedRow = static_cast<size_t>(width) * 3;
    // A last odd column is not converted; zero it rather than leave what a
    // previous frame left there.
    if (width % 2 != 0)
        std::memset(pixels, 0, image.size);
    ConvertFrameToRgb(pixelFormat, geometry, frame, pixels);

    // The conversion packs rows at width * 3 bytes; spread them to the
    // padded DIB rows from the last one down, so no row overwrites one that
    // has not moved yet.
    if (packedRow != rowBytes) {
        for (int32_t k = height - 1; k >= 0; --k) {
            uint8_t* row = pixels + static_cast<size_t>(k) * rowBytes;
            std::memmove(row, pixels + static_cast<size_t>(k) * packedRow, packedRow);
            std::memset(row + packedRow, 0, rowBytes - packedRow);
        }
    }
    return true;
}

HRESULT WriteBmpFile(const wchar_t* path, const DibImage& image)
{
    RETURN_HR_IF(E_FAIL, image.Empty() || !path);
    const BITMAPINFOHEADER& h = image.info.bmiHeader;
    constexpr uint32_t kFileHeaderBytes = 14;
    uint8_t fileHeader[kFileHeaderBytes] = {};
    PutLe16(fileHeader + 0, 0x4D42);  // "BM"
    PutLe32(fileHeader + 2, static_cast<uint32_t>(kFileHeaderBytes + h.biSize + image.size));
    PutLe32(fileHeader + 10, kFileHeaderBytes + h.biSize);

    return WriteWholeFile(path, {{fileHeader, sizeof(fileHeader)}, {&h, sizeof(h)}, {image.pixels.get(), image.size}});
}

HRESULT WriteJpegFile(const wchar_t* path, const DibImage& image)
{
    RETURN_HR_IF(E_FAIL, image.Empty() || !path);
    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;

    GdiplusStartupInput input;  // version 1, no debug callback, background thread, codecs
    ULONG_PTR token = 0;
    RETURN_HR_IF(E_FAIL, GdiplusStartup(&token, &input, nullptr) != Ok);
    const UniqueAny<GdiplusSessionTraits> session(token);

    GpBitmap* created = nullptr;
    RETURN_HR_IF(E_FAIL, GdipCreateBitmapFromGdiDib(&image.info, image.pixels.get(), &created) != Ok);
    const UniqueAny<GdiplusImageTraits> bitmap(created);
    UINT count = 0;
    UINT bytes = 0;
    RETURN_HR_IF(E_FAIL, GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0);
    // ImageCodecInfo entries plus the strings they point to.
    std::vector<ImageCodecInfo> codecs(bytes / sizeof(ImageCodecInfo) + 1);
    RETURN_HR_IF(E_FAIL, GdipGetImageEncoders(count, bytes, codecs.data()) != Ok);
    const ImageCodecInfo* jpeg = nullptr;
    for (UINT i = 0; i < count && !jpeg; ++i)
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, L"image/jpeg") == 0)
            jpeg = &codecs[i];
    RETURN_HR_IF(E_FAIL, !jpeg);

    // Encoded in memory and written by us, so a file that cannot be written
    // fails with the system's reason, as a BMP does.
    Microsoft::WRL::ComPtr<IStream> stream;
    RETURN_IF_FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    RETURN_HR_IF(E_FAIL, GdipSaveImageToStream(bitmap.Get(), stream.Get(), &jpeg->Clsid, nullptr) != Ok);
    HGLOBAL memory = nullptr;
    RETURN_IF_FAILED(::GetHGlobalFromStream(stream.Get(), &memory));
    STATSTG stat{};
    RETURN_IF_FAILED(stream->Stat(&stat, STATFLAG_NONAME));
    GlobalLockScope lock(memory);
    RETURN_HR_IF(E_OUTOFMEMORY, !lock);
    return WriteWholeFile(path, {{lock.Data(), static_cast<size_t>(stat.cbSize.QuadPart)}});
}

UniqueGlobal CreateDibBlock(const DibImage& image)
{
    if (image.Empty())
        return {};
    const BITMAPINFOHEADER& h = image.info.bmiHeader;
    UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, h.biSize + image.size));
    if (!block)
        return {};
    {
        GlobalLockScope lock(block.Get());
        if (!lock)
            return {};
        auto* p = static_cast<uint8_t*>(lock.Data());
        std::memcpy(p, &h, h.biSize);
        std::memcpy(p + h.biSize, image.pixels.get(), image.size);
    }
    return block;
}

HRESULT PutDibOnClipboard(HWND owner, UniqueGlobal block)
{
    RETURN_HR_IF(E_FAIL, !block);
    ClipboardScope clipboard(owner);
    if (!clipboard)
        return E_FAIL;
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_DIB, block.Get()))
        return E_FAIL;
    // The clipboard owns the block now.
    block.Release();
    return S_OK;
}
