/*
 * Hosts the system's status-bar control inside a control bar and keeps the pane list in panes_,
 * from which part edges and texts are sent to the control. SetIndicators builds that list with
 * fixed widths, and each layout works out the edges again for the new width. Idle updates read the
 * keyboard's toggle states and go through SetPaneText, which touches the control only on a change.
 * Create has to come first, since SetIndicators refuses to run without the control.
 */
#include "framework/status_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/accessible_status_bar_win.h"
#include "framework/resources.h"
#include "framework/screen_dpi.h"
#include "framework/unique_handle.h"

namespace {

// Room around an indicator's text inside its pane.
constexpr int kIndicatorMargin = 16;

int KeyFor(UINT id)
{
    // Zero means the pane follows no key, and OnUpdateCmdUI then leaves its text alone.
    switch (id) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return 0;
    }
}

}  // namespace

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar()
{
    // Destroying the bar takes its child control along while the members that PaneName reads still
    // exist.
    if (Handle())
        ::DestroyWindow(Handle());
}

bool CStatusBar::Create(CFrameWnd* frame, DWORD style, UINT id)
{
    SetPadding(0);
    if (!CreateBar(frame, style, id))
        return false;
    // The CCS_ styles stop the control from placing itself along the parent's edge; LayoutContent
    // gives it its size, so it starts empty.
    status_ = ::CreateWindowExW(
        0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, 0, 0,
        0, Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (!status_)
        return false;
    // The control has no text: a screen reader hears the bar by its name.
    // The object asks for pane names only while the control exists, that
    // is while this bar does.
    InstallStatusBarAccessible(status_, [this](int index) { return PaneName(index); });
    const UINT message = ID_SEPARATOR;
    return SetIndicators(&message, 1);
}

void CStatusBar::SetPaneNames(const UINT* nameIds, int count)
{
    paneNameIds_.assign(nameIds, nameIds + count);
}

std::wstring CStatusBar::PaneName(int index) const
{
    // The names are set apart from the panes, so there may be fewer of them than panes.
    if (index < 0 || index >= static_cast<int>(paneNameIds_.size()))
        return {};
    return LoadResString(paneNameIds_[static_cast<size_t>(index)]);
}

std::wstring CStatusBar::IndicatorText(UINT id)
{
    std::wstring text = LoadResString(id);
    if (!text.empty())
        return text;
    switch (id) {
    case ID_INDICATOR_CAPS:
        return L"CAP";
    case ID_INDICATOR_NUM:
        return L"NUM";
    case ID_INDICATOR_SCRL:
        return L"SCRL";
    default:
        return {};
    }
}

int CStatusBar::TextWidth(const std::wstring& text) const
{
    const WindowDc dc(status_);
    if (!dc)
        return 0;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(status_, WM_GETFONT, 0, 0));
    const SelectObjectRestorer selected(dc.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

bool CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // A refused call leaves the present panes as they were.
    if (!status_ || !ids || count <= 0)
        return false;
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        const UINT id = ids[i];
        // Width 0 marks the stretching pane. An indicator is measured with its "on" text, so
        // toggling the key never moves the edges; at 144 dpi the margin of 16 becomes 24.
        const int width = id == ID_SEPARATOR ? 0 : TextWidth(IndicatorText(id)) + ScaleToScreen(kIndicatorMargin);
        panes_.push_back({id, width, {}});
    }
    RECT client{};
    ::GetClientRect(status_, &client);
    ApplyParts(client.right - client.left);
    return true;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < PaneCount() ? panes_[static_cast<size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < PaneCount(); ++i)
        if (panes_[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

void CStatusBar::ApplyParts(int totalWidth)
{
    if (!status_ || panes_.empty())
        return;
    int fixed = 0;
    for (const Pane& pane : panes_)
        fixed += pane.width;
    // With a total of 400 and widths 0, 50 and 40, the stretch is 310 and the edges are 310, 360
    // and 400. A bar narrower than its fixed panes gives a stretch of 0.
    const int stretch = std::max(0, totalWidth - fixed);
    std::vector<int> edges;
    int x = 0;
    for (const Pane& pane : panes_) {
        x += pane.width ? pane.width : stretch;
        edges.push_back(x);
    }
    // An edge of -1 runs the last part to the control's right border, whatever the sum came to.
    edges.back() = -1;
    ::SendMessageW(status_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < panes_.size(); ++i)
        ::SendMessageW(status_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(panes_[i].text.c_str()));
}

void CStatusBar::SetPaneText(int index, const std::wstring& text)
{
    if (index < 0 || index >= PaneCount())
        return;
    Pane& pane = panes_[static_cast<size_t>(index)];
    // Idle updates call this over and over; skipping equal text avoids needless repainting.
    if (pane.text == text)
        return;
    pane.text = text;
    ::SendMessageW(status_, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(pane.text.c_str()));
}

std::wstring CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < PaneCount() ? panes_[static_cast<size_t>(index)].text : std::wstring();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* /*target*/)
{
    for (int i = 0; i < PaneCount(); ++i) {
        const UINT id = panes_[static_cast<size_t>(i)].id;
        // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key
        // is held down.
        if (const int key = KeyFor(id))
            SetPaneText(i, (::GetKeyState(key) & 1) ? IndicatorText(id) : std::wstring());
    }
}

SIZE CStatusBar::CalcContentSize(bool /*horizontal*/)
{
    int height = 20;
    if (const WindowDc dc(status_); dc) {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(status_, WM_GETFONT, 0, 0));
        const SelectObjectRestorer selected(dc.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc.Get(), &tm);
        int borders[3] = {};
        ::SendMessageW(status_, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        // borders[1] is the width of the horizontal border, counted for top and bottom. A text
        // height of 15 with border 2 gives 15 + 4 + 6 = 25; 20 is the least.
        height = std::max(height, static_cast<int>(tm.tmHeight + tm.tmExternalLeading) + 2 * borders[1] + 6);
    }
    // The stretching pane adds 0 below, so this keeps some room for messages.
    int width = 100;
    for (const Pane& pane : panes_)
        width += pane.width;
    return {width, height};
}

void CStatusBar::LayoutContent(const RECT& content)
{
    if (!status_)
        return;
    ::SetWindowPos(status_, nullptr, content.left, content.top, content.right - content.left,
                   content.bottom - content.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The edges are absolute positions, so each new width needs them computed again.
    ApplyParts(content.right - content.left);
}
