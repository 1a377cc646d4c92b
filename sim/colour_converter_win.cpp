/*
 * Converts packed YUV frames to RGB with integer tables. The base class CFrameConverter asks this
 * class which input subtypes it takes, how large a row and a frame are and which output formats it
 * offers; Convert then does the work on one frame. The tables are built once and shared by all
 * converters.
 */
#include "sim/colour_converter_win.h"

#include <new>

namespace orvel::sim {

namespace {

// Studio-range BT.601 in fixed point (8 fractional bits).
struct ConversionTables {
    int y[256];   // 298 * (Y - 16)
    int rv[256];  // 409 * (V - 128)
    int gu[256];  // -100 * (U - 128)
    int gv[256];  // -208 * (V - 128)
    int bu[256];  // 516 * (U - 128)
    ConversionTables()
    {
        for (int i = 0; i < 256; ++i) {
            // The added 128 is half of 256, so the later shift by 8 rounds instead of cutting.
            // Each colour sum contains one y entry, so it is added exactly once. White, Y = 235,
            // gives 298 * 219 + 128 = 65390, and 65390 >> 8 = 255.
            y[i] = 298 * (i - 16) + 128;
            rv[i] = 409 * (i - 128);
            gu[i] = -100 * (i - 128);
            gv[i] = -208 * (i - 128);
            bu[i] = 516 * (i - 128);
        }
    }
};

const ConversionTables& Tables()
{
    static const ConversionTables tables;
    return tables;
}

inline BYTE Clamp8(int value)
{
    // Sums may be negative or too large, so the limits are applied after the shift and before the
    // narrowing, which would wrap.
    value >>= 8;
    return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

HRESULT CColourConverter::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    return dshow::HandOutCreated(new (std::nothrow) CColourConverter(outer), riid, ppv);
}

CColourConverter::CColourConverter(IUnknown* outer) : CFrameConverter(outer, CLSID_OrvelColourConverter)
{
    // Builds the tables now, so the first frame does not have to.
    Tables();
}

bool CColourConverter::AcceptsInput(const GUID& subtype) const
{
    return subtype == MEDIASUBTYPE_YUY2 || subtype == MEDIASUBTYPE_UYVY;
}

LONG CColourConverter::InputStride(LONG width) const
{
    return RowBytes(width, 16);
}

size_t CColourConverter::InputFrameBytes(LONG stride, LONG height) const
{
    return static_cast<size_t>(stride) * static_cast<size_t>(height);
}

const CFrameConverter::OutputFormat* CColourConverter::OutputFormats(int* count) const
{
    // Static, because the caller receives a pointer into it.
    static const OutputFormat kFormats[] = {{MEDIASUBTYPE_RGB32, 32, BI_RGB}, {MEDIASUBTYPE_RGB24, 24, BI_RGB}};
    *count = 2;
    return kFormats;
}

void CColourConverter::Convert(const BYTE* source, const Layout& src, BYTE* target, const Layout& dst) const
{
    const bool uyvy = src.subtype == MEDIASUBTYPE_UYVY;
    const ConversionTables& t = Tables();
    // Byte offsets of Y0, U, Y1, V in one macropixel.
    const int y0 = uyvy ? 1 : 0, u = uyvy ? 0 : 1, y1 = uyvy ? 3 : 2, v = uyvy ? 2 : 3;
    const int bpp = dst.bytesPerPixel;
    for (LONG row = 0; row < src.height; ++row) {
        const BYTE* s = source + static_cast<size_t>(row) * src.stride;
        // In a bottom-up picture of 240 rows, source row 0 goes to row 239.
        const LONG outRow = dst.topDown ? row : src.height - 1 - row;
        BYTE* d = target + static_cast<size_t>(outRow) * dst.stride;
        // Four source bytes carry two pixels, which share one U and one V; only the luma differs
        // between them.
        for (LONG x = 0; x < src.width; x += 2, s += 4) {
            const int r = t.rv[s[v]];
            const int g = t.gu[s[u]] + t.gv[s[v]];
            const int b = t.bu[s[u]];
            for (int k = 0; k < 2; ++k) {
                const int luma = t.y[s[k == 0 ? y0 : y1]];
                // RGB frames in memory hold blue first, then green and red.
                d[0] = Clamp8(luma + b);
                d[1] = Clamp8(luma + g);
                d[2] = Clamp8(luma + r);
                if (bpp == 4)
                    d[3] = 0;
                d += bpp;
            }
        }
    }
}

}  // namespace orvel::sim
