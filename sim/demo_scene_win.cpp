/*
 * Paints the demo scene of one output size and keeps it for later callers. GetDemoScene looks the
 * size up in a map under a mutex and calls PaintScene when there is no scene yet. PaintScene fills
 * an oversized 32-bit bitmap, first through PaintDemoScene writing straight to its memory, then
 * with GDI setting the text on top. DemoScene::FromRgb turns the finished pixels into the scene,
 * so bitmap, fonts and device context last no longer than the painting.
 */
#include "sim/demo_scene_win.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <utility>

#include "framework/unique_handle.h"

namespace orvel::sim {

namespace {

// What the page says. It is what a new user reads first, so it explains
// what they are looking at.
constexpr const wchar_t* kHeading = L"Reading with Orvel Studio";
constexpr const wchar_t* kParagraphs[] = {
    L"This page comes from the demo camera. Put a letter, a book or a "
    L"newspaper under a real camera and it appears here in the same way.",
    L"Zoom in and out to find the size that suits you. Positive and "
    L"negative reading turn the page into crisp text, in black and white "
    L"or in the colour pair that is easiest on your eyes.",
    L"Brightness, contrast, colour, tint and sharpness change the "
    L"photograph beside this text as well.",
    L"The quick brown fox jumps over the lazy dog. 0 1 2 3 4 5 6 7 8 9",
};
constexpr const wchar_t* kCaption = L"Fig. 1  A summer day in the hills";

// A serif face if the system has one, else whatever the font mapper gives
// for the roman family.
UniqueFont MakeFont(HDC dc, int32_t height, int weight, bool italic)
{
    const wchar_t* faces[] = {L"Liberation Serif", L"DejaVu Serif", L"Times New Roman"};
    for (const wchar_t* face : faces) {
        // GDI normally substitutes another face for a missing one instead of failing, so a valid
        // handle does not show that the face exists.
        UniqueFont font(::CreateFontW(-height, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_ROMAN, face));
        if (!font)
            continue;
        wchar_t chosen[LF_FACESIZE] = {};
        {
            // GetTextFaceW reports on the font selected in the device context. The inner scope
            // takes the font out again before it is returned or deleted.
            SelectObjectRestorer select(dc, font.Get());
            ::GetTextFaceW(dc, LF_FACESIZE, chosen);
        }
        if (_wcsicmp(chosen, face) == 0)
            return font;
    }
    return UniqueFont(::CreateFontW(-height, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_ROMAN, nullptr));
}

// Sets `text` in `font` from the top of `area` with word wrap; moves the
// area's top below it.
void DrawParagraph(HDC dc, HFONT font, const wchar_t* text, RECT& area, int32_t spaceAfter)
{
    SelectObjectRestorer select(dc, font);
    // DT_CALCRECT draws nothing and sets the bottom to fit the wrapped text; it works on a copy so
    // that the area keeps its width.
    RECT measure = area;
    ::DrawTextW(dc, text, -1, &measure, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    RECT target = area;
    // Text past the area's bottom is cut off. The top still advances by the full measured height,
    // so after an overflow the next paragraph has an empty target and is not drawn.
    target.bottom = std::min(area.bottom, measure.bottom);
    if (target.bottom > target.top)
        ::DrawTextW(dc, text, -1, &target, DT_WORDBREAK | DT_NOPREFIX);
    area.top = measure.bottom + spaceAfter;
}

std::shared_ptr<const DemoScene> PaintScene(int32_t width, int32_t height)
{
    const int32_t scale = DemoSceneScale(width);
    const int32_t masterWidth = width * scale, masterHeight = height * scale;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = masterWidth;
    info.bmiHeader.biHeight = -masterHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels need no padding, so they lie exactly masterWidth pixels apart, as
    // PaintDemoScene expects.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    if (!dc)
        return nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return nullptr;
    auto* pixels = static_cast<uint32_t*>(bits);
    PaintDemoScene(pixels, masterWidth, masterHeight);

    {
        // The bitmap has to leave the device context before it is deleted, hence the scope. The
        // flush at its end completes batched GDI drawing before FromRgb reads the memory directly.
        SelectObjectRestorer selectBitmap(dc.Get(), bitmap.Get());
        ::SetBkMode(dc.Get(), TRANSPARENT);
        const DemoSceneLayout layout = LayoutDemoScene(masterWidth, masterHeight);
        // Type sizes follow the master's height: at 960 rows the body is 43 pixels, the heading
        // 73, the caption 32 and the gap between paragraphs 28.
        const int32_t body = masterHeight / 22;
        UniqueFont heading = MakeFont(dc.Get(), masterHeight / 13, FW_BOLD, false);
        UniqueFont text = MakeFont(dc.Get(), body, FW_NORMAL, false);
        UniqueFont caption = MakeFont(dc.Get(), masterHeight / 30, FW_NORMAL, true);

        RECT area{layout.text.left, layout.text.top, layout.text.right, layout.text.bottom};
        ::SetTextColor(dc.Get(), RGB(20, 30, 80));
        DrawParagraph(dc.Get(), heading.Get(), kHeading, area, body);
        ::SetTextColor(dc.Get(), RGB(15, 15, 20));
        for (const wchar_t* paragraph : kParagraphs)
            DrawParagraph(dc.Get(), text.Get(), paragraph, area, body * 2 / 3);

        RECT captionArea{layout.caption.left, layout.caption.top + layout.caption.Height() / 4, layout.caption.right,
                         layout.caption.bottom};
        ::SetTextColor(dc.Get(), RGB(40, 40, 40));
        {
            SelectObjectRestorer selectCaption(dc.Get(), caption.Get());
            ::DrawTextW(dc.Get(), kCaption, -1, &captionArea, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
        ::GdiFlush();
    }

    // GDI leaves the unused top byte alone or zero; the scene ignores it.
    return DemoScene::FromRgb(pixels, width, height, scale);
}

}  // namespace

std::shared_ptr<const DemoScene> GetDemoScene(int32_t width, int32_t height)
{
    static std::mutex lock;
    static std::map<std::pair<int32_t, int32_t>, std::shared_ptr<const DemoScene>> scenes;
    if (width <= 0 || height <= 0 || width % 2 != 0)
        return nullptr;
    // Held while painting too, so two streams that ask for the same new size at once paint it a
    // single time.
    std::lock_guard guard(lock);
    // A new size starts as a null entry. If painting fails the entry stays null, and the next call
    // tries again.
    auto& scene = scenes[{width, height}];
    if (!scene)
        scene = PaintScene(width, height);
    return scene;
}

}  // namespace orvel::sim
