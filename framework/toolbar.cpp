#include "framework/toolbar.h"

#include <algorithm>

#include "framework/accessible_toolbar_win.h"
#include "framework/frame_wnd.h"
#include "framework/resources.h"
#include "framework/screen_dpi.h"

namespace {

// Room of the toolbar control around each image.
constexpr int kButtonPadX = 8;
constexpr int kButtonPadY = 7;
// A separator between groups of buttons.
constexpr int kSeparatorWidth = 10;
// Wide enough for any row of buttons.
constexpr int kUnboundedLength = 30000;

// A 24-bit copy of a strip of `count` images scaled from `from` to `to`
// each, nearest pixel (no blending, which would smear the transparent
// colour into the pictures' edges).
HBITMAP ScaleStrip(HBITMAP strip, int count, SIZE from, SIZE to)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), count * to.cx, -to.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP scaled = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!scaled)
        return nullptr;
    const UniqueDc source(::CreateCompatibleDC(nullptr));
    const UniqueDc target(::CreateCompatibleDC(nullptr));
    bool drawn = false;
    if (source && target) {
        const SelectObjectRestorer fromStrip(source.Get(), strip);
        const SelectObjectRestorer toStrip(target.Get(), scaled);
        ::SetStretchBltMode(target.Get(), COLORONCOLOR);
        drawn = ::StretchBlt(target.Get(), 0, 0, count * to.cx, to.cy, source.Get(), 0, 0, count * from.cx, from.cy,
                             SRCCOPY) != FALSE;
    }
    if (!drawn) {
        ::DeleteObject(scaled);
        return nullptr;
    }
    return scaled;
}

// Maps the dark parts of a 24-bit strip's pictures (their black outlines and
// shapes) to the system's button-text colour, as the system's own toolbar
// colour mapping maps black: under a scheme with a dark button face (high
// contrast) they would vanish into the face, under the usual one they stay
// black. A pixel is moved towards the text colour the more the darker it
// is, so the blended edges between an outline and its fill follow; colours
// at least half as bright as white keep theirs.
void MapDarkToButtonText(HBITMAP strip, COLORREF transparent)
{
    DIBSECTION ds{};
    if (::GetObjectW(strip, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 24 || !ds.dsBm.bmBits)
        return;
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    if (text == RGB(0, 0, 0))
        return;
    const int target[3] = {GetBValue(text), GetGValue(text), GetRValue(text)};
    constexpr int kDarkLimit = 0x80;
    auto* bits = static_cast<BYTE*>(ds.dsBm.bmBits);
    for (int y = 0; y < ds.dsBm.bmHeight; ++y) {
        for (int x = 0; x < ds.dsBm.bmWidth; ++x) {
            BYTE* p = bits + y * ds.dsBm.bmWidthBytes + x * 3;
            if (RGB(p[2], p[1], p[0]) == transparent)
                continue;
            const int brightest = std::max({p[0], p[1], p[2]});
            if (brightest >= kDarkLimit)
                continue;
            // 1 for black, falling to 0 at the limit, in 1/kDarkLimit.
            const int darkness = kDarkLimit - brightest;
            for (int channel = 0; channel < 3; ++channel)
                p[channel] =
                    static_cast<BYTE>((p[channel] * (kDarkLimit - darkness) + target[channel] * darkness) / kDarkLimit);
        }
    }
    ::GdiFlush();
}

// A copy of a 24-bit strip with every picture pixel washed halfway towards
// a light grey: the images of disabled buttons keep their shapes and their
// colours (a colour pair still shows its two colours) but lose half their
// contrast, which reads as disabled without telling colours apart.
HBITMAP MakeDisabledStrip(HBITMAP strip, COLORREF transparent)
{
    DIBSECTION ds{};
    if (::GetObjectW(strip, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 24 || !ds.dsBm.bmBits)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader = ds.dsBmih;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP copy = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!copy)
        return nullptr;
    const int width = ds.dsBm.bmWidth;
    const int height = ds.dsBm.bmHeight;
    const int stride = ds.dsBm.bmWidthBytes;
    const auto* source = static_cast<const BYTE*>(ds.dsBm.bmBits);
    auto* target = static_cast<BYTE*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BYTE* s = source + y * stride + x * 3;
            BYTE* t = target + y * stride + x * 3;
            const COLORREF colour = RGB(s[2], s[1], s[0]);
            if (colour == transparent) {
                t[0] = s[0];
                t[1] = s[1];
                t[2] = s[2];
                continue;
            }
            constexpr int kWash = 176;
            for (int channel = 0; channel < 3; ++channel)
                t[channel] = static_cast<BYTE>((s[channel] + kWash) / 2);
        }
    }
    return copy;
}

}  // namespace

std::vector<UINT> LoadToolbarResource(UINT id, SIZE* imageSize)
{
    DWORD size = 0;
    const auto* words = static_cast<const WORD*>(FindResourceBytes(kToolbarResourceType, id, &size));
    if (!words || size < 4 * sizeof(WORD) || words[0] != 1)
        return {};
    const size_t count = words[3];
    if (size < (4 + count) * sizeof(WORD))
        return {};
    if (imageSize)
        *imageSize = {words[1], words[2]};
    return std::vector<UINT>(words + 4, words + 4 + count);
}

//---------------------------------------------------------------------------
// CToolCmdUI

void CToolCmdUI::Enable(bool on)
{
    CCmdUI::Enable(on);
    const bool enabled = ::SendMessageW(toolbar_, TB_ISBUTTONENABLED, Id(), 0) != 0;
    if (enabled != on)
        ::SendMessageW(toolbar_, TB_ENABLEBUTTON, Id(), MAKELPARAM(on ? TRUE : FALSE, 0));
}

void CToolCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    const bool checked = ::SendMessageW(toolbar_, TB_ISBUTTONCHECKED, Id(), 0) != 0;
    if (checked != (check != 0))
        ::SendMessageW(toolbar_, TB_CHECKBUTTON, Id(), MAKELPARAM(check ? TRUE : FALSE, 0));
}

//---------------------------------------------------------------------------
// CToolBar

CToolBar::CToolBar() = default;

CToolBar::~CToolBar()
{
    // The control goes before the image lists it draws from.
    if (Handle())
        ::DestroyWindow(Handle());
}

bool CToolBar::Create(CFrameWnd* frame, DWORD style, UINT id)
{
    return CreateEx(frame, TBSTYLE_FLAT, style, RECT{}, id);
}

bool CToolBar::CreateEx(CFrameWnd* frame, DWORD ctrlStyle, DWORD style, const RECT& borders, UINT id)
{
    if (!CreateBar(frame, style, id))
        return false;
    borders_ = borders;
    DWORD controlStyle = WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_WRAPABLE |
                         (ctrlStyle & 0xFFFF);
    if (style & CBRS_TOOLTIPS)
        controlStyle |= TBSTYLE_TOOLTIPS;
    toolbar_ =
        ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, controlStyle, 0, 0, 0, 0, Handle(),
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (!toolbar_)
        return false;
    ::SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The buttons show only images: a screen reader hears each by its
    // tooltip. Without the object the bar still works, only less well told.
    auto* accessible = new ToolbarAccessible(&LoadCommandTip, &LoadCommandPrompt);
    InstallAccessible(toolbar_, accessible);
    accessible->Release();
    return true;
}

bool CToolBar::LoadToolBar(UINT id)
{
    SIZE imageSize{};
    const std::vector<UINT> ids = LoadToolbarResource(id, &imageSize);
    if (ids.empty())
        return false;
    if (!LoadBitmap(id, imageSize))
        return false;
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

bool CToolBar::LoadBitmap(UINT id, SIZE imageSize, COLORREF transparent, int dpi)
{
    if (!toolbar_ || imageSize.cx <= 0 || imageSize.cy <= 0)
        return false;
    loadedBitmap_ = {id, imageSize, transparent, dpi};
    UniqueGdiObj strip(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip)
        return false;
    BITMAP bm{};
    ::GetObjectW(strip.Get(), sizeof(bm), &bm);
    const int count = bm.bmWidth / imageSize.cx;
    if (count <= 0 || bm.bmHeight < imageSize.cy)
        return false;
    dpi_ = dpi > 0 ? dpi : ScreenDpi();
    if (dpi_ != kDesignDpi) {
        const SIZE scaledSize{ScaleToDpi(imageSize.cx, dpi_), ScaleToDpi(imageSize.cy, dpi_)};
        UniqueGdiObj scaled(ScaleStrip(static_cast<HBITMAP>(strip.Get()), count, imageSize, scaledSize));
        if (!scaled)
            return false;
        strip = std::move(scaled);
        imageSize = scaledSize;
    }
    // The strip is a section of our own (loaded or scaled): its colours
    // can be mapped in place.
    MapDarkToButtonText(static_cast<HBITMAP>(strip.Get()), transparent);
    // The grey copy first: adding a strip to an image list turns its
    // transparent pixels black.
    UniqueGdiObj grey(MakeDisabledStrip(static_cast<HBITMAP>(strip.Get()), transparent));
    UniqueImageList images(::ImageList_Create(imageSize.cx, imageSize.cy, ILC_COLOR24 | ILC_MASK, count, 0));
    if (!images || ::ImageList_AddMasked(images.Get(), static_cast<HBITMAP>(strip.Get()), transparent) < 0)
        return false;
    UniqueImageList disabled;
    if (grey) {
        disabled.Reset(::ImageList_Create(imageSize.cx, imageSize.cy, ILC_COLOR24 | ILC_MASK, count, 0));
        if (disabled && ::ImageList_AddMasked(disabled.Get(), static_cast<HBITMAP>(grey.Get()), transparent) < 0)
            disabled.Reset();
    }

    ::SendMessageW(toolbar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(imageSize.cx, imageSize.cy));
    ::SendMessageW(
        toolbar_, TB_SETBUTTONSIZE, 0,
        MAKELPARAM(imageSize.cx + ScaleToDpi(kButtonPadX, dpi_), imageSize.cy + ScaleToDpi(kButtonPadY, dpi_)));
    ::SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Get()));
    ::SendMessageW(toolbar_, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled.Get()));
    // The control keeps using the lists; the old ones may go now.
    images_ = std::move(images);
    disabledImages_ = std::move(disabled);
    InvalidateSizes();
    return true;
}

bool CToolBar::SetButtons(const UINT* ids, int count)
{
    if (!toolbar_ || (!ids && count > 0))
        return false;
    ReleaseHeld();
    while (::SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0) > 0)
        ::SendMessageW(toolbar_, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        if (ids[i] == 0) {
            button.iBitmap = ScaleToDpi(kSeparatorWidth, dpi_);
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = static_cast<int>(ids[i]);
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
        button.iString = -1;
        buttons.push_back(button);
    }
    if (!buttons.empty() &&
        !::SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())))
        return false;
    InvalidateSizes();
    return true;
}

int CToolBar::GetButtonCount() const
{
    return toolbar_ ? static_cast<int>(::SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0)) : 0;
}

bool CToolBar::GetButton(int index, TBBUTTON* button) const
{
    return toolbar_ && ::SendMessageW(toolbar_, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button)) != 0;
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON button{};
    if (!GetButton(index, &button) || (button.fsStyle & BTNS_SEP))
        return 0;
    return static_cast<UINT>(button.idCommand);
}

int CToolBar::CommandToIndex(UINT id) const
{
    return toolbar_ ? static_cast<int>(::SendMessageW(toolbar_, TB_COMMANDTOINDEX, id, 0)) : -1;
}

RECT CToolBar::GetItemRect(int index) const
{
    RECT r{};
    if (toolbar_)
        ::SendMessageW(toolbar_, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

bool CToolBar::IsButtonPressed(UINT id) const
{
    return toolbar_ && ::SendMessageW(toolbar_, TB_ISBUTTONPRESSED, id, 0) != 0;
}

bool CToolBar::IsButtonEnabled(UINT id) const
{
    return toolbar_ && ::SendMessageW(toolbar_, TB_ISBUTTONENABLED, id, 0) != 0;
}

bool CToolBar::IsButtonChecked(UINT id) const
{
    return toolbar_ && ::SendMessageW(toolbar_, TB_ISBUTTONCHECKED, id, 0) != 0;
}

void CToolBar::ReleaseHeld()
{
    if (!held_)
        return;
    const UINT id = held_;
    held_ = 0;
    OnButtonReleased(id);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target)
{
    // The toolbar gives the mouse up without telling when another window
    // takes the capture; a held button is then over.
    if (held_ && ::GetCapture() != toolbar_)
        ReleaseHeld();
    if (!target)
        return;
    const int count = GetButtonCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = GetItemID(i);
        if (!id)
            continue;
        CToolCmdUI ui(toolbar_, id);
        if (!target->OnCmdMsg(id, &ui))
            ui.Enable(false);
    }
}

LRESULT CToolBar::OnCustomDraw(NMTBCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return (draw->nmcd.uItemState & CDIS_CHECKED) ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    case CDDS_ITEMPOSTPAINT: {
        // The control marks a checked button with a light outline that a
        // user with low vision, or without colour vision, cannot tell from
        // the others. A thick frame in the button text colour stands out in
        // every colour scheme, high contrast included.
        const int thickness = std::max(2, ::GetSystemMetrics(SM_CXEDGE) + 1);
        const RECT button = draw->nmcd.rc;
        const HBRUSH mark = ::GetSysColorBrush(COLOR_BTNTEXT);
        for (int i = 0; i < thickness; ++i) {
            const RECT ring{button.left + i, button.top + i, button.right - i, button.bottom - i};
            ::FrameRect(draw->nmcd.hdc, &ring, mark);
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

bool CToolBar::OnChildNotify(NMHDR* header, LRESULT* result)
{
    if (!header || header->hwndFrom != toolbar_) {
        // Tooltips of the toolbar come from its own tooltip control.
        if (header && header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
            tipBuffer_ = LoadCommandTip(static_cast<UINT>(header->idFrom));
            info->lpszText = tipBuffer_.data();
            info->hinst = nullptr;
            *result = 0;
            return true;
        }
        return false;
    }
    switch (header->code) {
    case NM_CUSTOMDRAW:
        *result = OnCustomDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(header));
        return true;
    case NM_LDOWN: {
        // The control marks the button pressed before it tells us.
        const int count = GetButtonCount();
        for (int i = 0; i < count; ++i) {
            const UINT id = GetItemID(i);
            if (id && IsButtonPressed(id)) {
                if (IsButtonEnabled(id)) {
                    ReleaseHeld();
                    held_ = id;
                    OnButtonPressed(id);
                }
                break;
            }
        }
        *result = 0;
        return true;
    }
    case NM_RELEASEDCAPTURE:
        ReleaseHeld();
        *result = 0;
        return true;
    case TBN_GETINFOTIPW: {
        auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(header);
        if (tip->pszText && tip->cchTextMax > 0) {
            const std::wstring text = LoadCommandTip(static_cast<UINT>(tip->iItem));
            lstrcpynW(tip->pszText, text.c_str(), tip->cchTextMax);
        }
        *result = 0;
        return true;
    }
    case TBN_HOTITEMCHANGE: {
        if ((GetBarStyle() & CBRS_FLYBY) && Frame()) {
            const auto* hot = reinterpret_cast<const NMTBHOTITEM*>(header);
            const bool leaving = (hot->dwFlags & HICF_LEAVING) != 0;
            if (leaving)
                Frame()->EndPrompt();
            else
                Frame()->ShowPrompt(LoadCommandPrompt(static_cast<UINT>(hot->idNew)));
        }
        *result = 0;
        return true;
    }
    default:
        return false;
    }
}

SIZE CToolBar::ButtonsExtent() const
{
    SIZE extent{0, 0};
    const int count = GetButtonCount();
    for (int i = 0; i < count; ++i) {
        const RECT r = GetItemRect(i);
        extent.cx = std::max(extent.cx, r.right);
        extent.cy = std::max(extent.cy, r.bottom);
    }
    return extent;
}

void CToolBar::Arrange(bool horizontal)
{
    if (!toolbar_)
        return;
    // The control wraps its buttons to its width: very wide gives one row,
    // one button wide gives one column (separators become gaps).
    const DWORD buttonSize = static_cast<DWORD>(::SendMessageW(toolbar_, TB_GETBUTTONSIZE, 0, 0));
    const int width = horizontal ? kUnboundedLength : LOWORD(buttonSize);
    ::SetWindowPos(toolbar_, nullptr, 0, 0, width, kUnboundedLength, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
    arranged_ = horizontal ? 1 : 0;
    arrangedWidth_ = width;
}

void CToolBar::InvalidateSizes()
{
    sizeValid_[0] = sizeValid_[1] = false;
    arranged_ = -1;
}

SIZE CToolBar::CalcContentSize(bool horizontal)
{
    const int index = horizontal ? 1 : 0;
    if (!sizeValid_[index]) {
        Arrange(horizontal);
        size_[index] = ButtonsExtent();
        sizeValid_[index] = true;
    }
    // Measuring one orientation must not leave the control in it.
    if (arranged_ != (IsHorizontal() ? 1 : 0))
        Arrange(IsHorizontal());
    return {size_[index].cx + borders_.left + borders_.right, size_[index].cy + borders_.top + borders_.bottom};
}

void CToolBar::LayoutContent(const RECT& content)
{
    if (!toolbar_)
        return;
    const bool horizontal = IsHorizontal();
    if (arranged_ != (horizontal ? 1 : 0))
        Arrange(horizontal);
    const int index = horizontal ? 1 : 0;
    if (!sizeValid_[index]) {
        size_[index] = ButtonsExtent();
        sizeValid_[index] = true;
    }
    // The control keeps the width it was arranged with (the bar clips it):
    // a wider row or column must not make it wrap differently.
    ::SetWindowPos(toolbar_, nullptr, content.left + borders_.left, content.top + borders_.top, arrangedWidth_,
                   size_[index].cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CToolBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The images' dark parts follow the button-text colour (see
    // MapDarkToButtonText): a new scheme loads them again.
    if (message == WM_SYSCOLORCHANGE && loadedBitmap_.id)
        LoadBitmap(loadedBitmap_.id, loadedBitmap_.imageSize, loadedBitmap_.transparent, loadedBitmap_.dpi);
    // A hidden toolbar cannot be let go of: a held button is over.
    if (message == WM_SHOWWINDOW && !wParam && lParam == 0)
        ReleaseHeld();
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos->flags & SWP_HIDEWINDOW)
            ReleaseHeld();
    }
    return CControlBar::HandleMessage(message, wParam, lParam);
}
