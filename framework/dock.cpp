/*
 * Keeps the frame's bars docked in rows along its four sides, floating in small windows of their
 * own, or fixed at an edge, and lets the user drag them between these states. Docking, floating
 * and detaching change a bar's slot and ask for a layout; Layout then turns the slots into window
 * positions and leaves the rest to the view. It also records where each site and row lies, which
 * docking by rectangle reads back. A drag runs BeginDrag, DragTo, then EndDrag or CancelDrag, and
 * moves an outline until the drop. The frame's own methods at the end mostly forward to this
 * layout.
 */
#include "framework/dock.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "framework/control_bar.h"
#include "framework/frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/unique_handle.h"

namespace {

// How far outside the frame's client area, and how far into the view, a
// dragged bar is still taken for one that should dock at that side.
constexpr int kDockSnap = 24;
// Thickness of the drag frame's outline.
constexpr int kDragFrameWidth = 5;

// The order decides who owns the corners: top and bottom take the full width first, and left and
// right share the height that remains. It is also the order of preference when Dock may choose the
// site, and when the pointer lies in the drop zones of two sites at once.
constexpr UINT kLayoutOrder[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                 AFX_IDW_DOCKBAR_RIGHT};

// Index into siteOuter_ and bands_. It relies on the four site ids being consecutive, with top the
// lowest and bottom the highest. Any other id, 0 for "not docked" included, gives -1, so callers
// must have a real site before they index with the result.
int SiteIndex(UINT site)
{
    return site >= AFX_IDW_DOCKBAR_TOP && site <= AFX_IDW_DOCKBAR_BOTTOM ? static_cast<int>(site - AFX_IDW_DOCKBAR_TOP)
                                                                         : -1;
}

bool IsHorizontalSite(UINT site)
{
    return site == AFX_IDW_DOCKBAR_TOP || site == AFX_IDW_DOCKBAR_BOTTOM;
}

// The rectangle of a bar in a row: `start`..`end` across the site measured
// inwards from the outer edge, `along`/`length` along it.
RECT BandRect(UINT site, const RECT& outer, int start, int end, int along, int length)
{
    // Depth is measured inwards, so start and end swap roles at the bottom and right. With
    // outer.bottom at 600, a band from 0 to 26 at the bottom site covers 574 to 600, and the next
    // row, from 26 on, lies above it.
    switch (site) {
    case AFX_IDW_DOCKBAR_TOP:
        return {outer.left + along, outer.top + start, outer.left + along + length, outer.top + end};
    case AFX_IDW_DOCKBAR_BOTTOM:
        return {outer.left + along, outer.bottom - end, outer.left + along + length, outer.bottom - start};
    case AFX_IDW_DOCKBAR_LEFT:
        return {outer.left + start, outer.top + along, outer.left + end, outer.top + along + length};
    default:
        return {outer.right - end, outer.top + along, outer.right - start, outer.top + along + length};
    }
}

// `r` is in client coordinates of the bar's parent, so the current window rectangle is mapped
// there before the two are compared. A bar already in place is left alone: Layout passes through
// here for each bar it places, and would otherwise repaint them all every time.
void MoveBar(HWND bar, const RECT& r)
{
    RECT before{};
    ::GetWindowRect(bar, &before);
    ::MapWindowPoints(nullptr, ::GetParent(bar), reinterpret_cast<POINT*>(&before), 2);
    if (::EqualRect(&before, &r))
        return;
    // The bar is drawn anew at its new place, its buttons included: moved
    // without a change of size, a bar gets no WM_SIZE, and the system need
    // not carry the old pixels along (Wine does not), which left the row
    // that took the place of a floated bar empty until each button was
    // hovered.
    ::SetWindowPos(bar, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

RECT ToScreen(HWND window, RECT r)
{
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

//---------------------------------------------------------------------------
// The outline that shows where a dragged bar will go: a hollow rectangle,
// black edged yellow, that lets the pointer's messages through.

class CDragFrame : public CWnd {
public:
    // Created without a size and hidden; the first MoveTo gives it both. It does not take the
    // activation, so the window that holds the capture goes on getting the drag's messages.
    bool Create()
    {
        return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, kDragFrameClass, L"",
                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }

    void MoveTo(const RECT& r)
    {
        const SIZE size{r.right - r.left, r.bottom - r.top};
        // Moving alone keeps the region, since it is relative to the window's corner. It is
        // rebuilt only when the size changes, as when the bar would turn from a horizontal to a
        // vertical site.
        if (size.cx != size_.cx || size.cy != size_.cy) {
            size_ = size;
            // Only the outline belongs to the window.
            UniqueRgn outer(::CreateRectRgn(0, 0, size.cx, size.cy));
            const UniqueRgn inner(::CreateRectRgn(kDragFrameWidth, kDragFrameWidth, size.cx - kDragFrameWidth,
                                                  size.cy - kDragFrameWidth));
            ::CombineRgn(outer.Get(), outer.Get(), inner.Get(), RGN_DIFF);
            // A region the window took is the system's from then on.
            if (::SetWindowRgn(Handle(), outer.Get(), TRUE))
                outer.Release();
        }
        ::SetWindowPos(Handle(), HWND_TOPMOST, r.left, r.top, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // The paint handler fills the whole window, so erasing first would only flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(Handle(), &ps);
            // Three nested fills make the border: black, then yellow one pixel in, then black
            // another three pixels in. With a width of 5 that leaves 1 black, 3 yellow and 1 black
            // pixel; the rest of the last fill falls into the hole of the region and is not seen.
            RECT r{0, 0, size_.cx, size_.cy};
            ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ::InflateRect(&r, -1, -1);
            if (const UniqueBrush yellow(::CreateSolidBrush(RGB(0xFF, 0xE0, 0x00))); yellow)
                ::FillRect(dc, &r, yellow.Get());
            ::InflateRect(&r, -(kDragFrameWidth - 2), -(kDragFrameWidth - 2));
            ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ::EndPaint(Handle(), &ps);
            return 0;
        }
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            break;
        }
        return CWnd::HandleMessage(message, wParam, lParam);
    }

private:
    SIZE size_{};
};

//---------------------------------------------------------------------------
// CMiniDockFrame

bool CMiniDockFrame::Create(HWND owner, const wchar_t* title)
{
    RegisterControlBarClasses();
    return CreateEx(kExStyle, kMiniFrameClass, title, kStyle, 0, 0, 0, 0, owner, nullptr);
}

LRESULT CMiniDockFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For the client mouse messages, whose points are relative to this window. The drag works in
    // screen coordinates throughout; the WM_NC messages carry those already and must not be
    // converted.
    const auto screenPoint = [&] {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(Handle(), &pt);
        return pt;
    };
    switch (message) {
    // The message is not passed on, so the window is hidden with its bar rather than destroyed.
    case WM_CLOSE:
        // Closing the floating window hides the bar; the bar's show
        // command brings it back in the same place.
        if (CFrameWnd* frame = bar_->Frame())
            frame->ShowControlBar(bar_, false, false);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            // Our own drag instead of the system's move, so that the bar
            // can dock where it is dropped.
            ::SetActiveWindow(Handle());
            layout_->BeginDrag(bar_, Handle(), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION) {
            layout_->ToggleDocking(bar_);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (layout_->IsDragging(bar_)) {
            layout_->DragTo(screenPoint());
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (layout_->IsDragging(bar_)) {
            layout_->EndDrag(screenPoint());
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (layout_->IsDragging(bar_)) {
            layout_->CancelDrag();
            return 0;
        }
        break;
    // Another window took the capture, so the button's release would not arrive here and the drag
    // could not end. EndDrag and CancelDrag clear the drag state before they release the capture,
    // so the message they cause themselves finds no drag and does nothing.
    case WM_CAPTURECHANGED:
        if (layout_->IsDragging(bar_) && reinterpret_cast<HWND>(lParam) != Handle())
            layout_->CancelDrag();
        break;
    default:
        break;
    }
    return CWnd::HandleMessage(message, wParam, lParam);
}

//---------------------------------------------------------------------------
// CDockLayout

CDockLayout::CDockLayout(CFrameWnd* frame) : frame_(frame) {}

CDockLayout::~CDockLayout()
{
    // Bars that outlive the frame must not reach back into it.
    for (auto& slot : slots_)
        slot->bar->DetachFromFrame();
    dragFrame_.reset();
    slots_.clear();
}

// A null bar or one already in the list is ignored. The slots are held by pointer, so a Slot* from
// Find stays valid when the list grows. Their order is the order of creation, which Layout uses
// for the bars outside the sites.
void CDockLayout::AddBar(CControlBar* bar)
{
    if (!bar || Find(bar))
        return;
    auto slot = std::make_unique<Slot>();
    slot->bar = bar;
    slots_.push_back(std::move(slot));
}

// A drag of this bar ends first, because drag_ would otherwise keep a pointer to a bar that is
// gone. The site is read before the slot is erased, and its rows are closed up afterwards.
void CDockLayout::RemoveBar(CControlBar* bar)
{
    if (drag_.bar == bar)
        CancelDrag();
    auto it = std::find_if(slots_.begin(), slots_.end(), [bar](const auto& s) { return s->bar == bar; });
    if (it == slots_.end())
        return;
    const UINT site = (*it)->site;
    slots_.erase(it);
    if (site)
        CompactRows(site);
    RequestLayout();
}

std::vector<CControlBar*> CDockLayout::Bars() const
{
    std::vector<CControlBar*> bars;
    for (const auto& slot : slots_)
        bars.push_back(slot->bar);
    return bars;
}

CControlBar* CDockLayout::FindBar(UINT id) const
{
    for (const auto& slot : slots_)
        if (slot->bar->Handle() && slot->bar->ControlId() == id)
            return slot->bar;
    return nullptr;
}

CDockLayout::Slot* CDockLayout::Find(const CControlBar* bar)
{
    for (auto& slot : slots_)
        if (slot->bar == bar)
            return slot.get();
    return nullptr;
}

const CDockLayout::Slot* CDockLayout::Find(const CControlBar* bar) const
{
    for (const auto& slot : slots_)
        if (slot->bar == bar)
            return slot.get();
    return nullptr;
}

// Both sides have to agree: the frame must allow docking at this side and so must the bar. A null
// bar or a site without an alignment is refused.
bool CDockLayout::CanDock(const CControlBar* bar, UINT site) const
{
    const DWORD align = DockSideAlignment(site);
    return align && bar && (dockStyle_ & align) && (bar->DockStyle() & align);
}

// One more than the highest row number, hidden bars included. This equals the number of rows in
// use only because CompactRows leaves no gaps, so whatever takes a bar out of a site has to call
// it.
int CDockLayout::RowCount(UINT site) const
{
    int rows = 0;
    for (const auto& slot : slots_)
        if (slot->site == site)
            rows = std::max(rows, slot->row + 1);
    return rows;
}

// Renumbers the rows of a site from 0 without gaps, keeping their order and which bars share a
// row. Rows 0, 2, 2, 3 reduce to the list 0, 2, 3, and each bar takes the index of its old row
// there: 0, 1, 1, 2.
void CDockLayout::CompactRows(UINT site)
{
    std::vector<int> rows;
    for (const auto& slot : slots_)
        if (slot->site == site)
            rows.push_back(slot->row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto& slot : slots_)
        if (slot->site == site)
            slot->row = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), slot->row) - rows.begin());
}

// Takes the bar out of its row and remembers the place for ToggleDocking. A bar that is not docked
// returns at once, which keeps the remembered place of a floating bar from being overwritten with
// zeros.
void CDockLayout::Undock(Slot& slot)
{
    if (!slot.site)
        return;
    slot.lastSite = slot.site;
    slot.lastRow = slot.row;
    slot.lastPosition = slot.position;
    const UINT site = slot.site;
    slot.site = 0;
    slot.row = 0;
    slot.position = 0;
    CompactRows(site);
}

// The bar must be out of its old row before this, through Undock, or the old site keeps a gap.
// With `newRow` the rows from `row` on move one further in: a new row 1 among 0, 1, 2 turns the
// others into 0, 2, 3. A position before the site's start becomes 0.
void CDockLayout::PlaceDocked(Slot& slot, UINT site, int row, bool newRow, int position)
{
    if (newRow) {
        for (auto& other : slots_)
            if (other.get() != &slot && other->site == site && other->row >= row)
                ++other->row;
    }
    slot.site = site;
    slot.row = row;
    slot.position = std::max(0, position);
    slot.bar->SetPlacementStyle(DockSideAlignment(site), false);
}

// Ends floating without choosing a new place; the caller does that. The floating window is only
// hidden, so that a later Float can use it again.
void CDockLayout::ReparentToFrame(Slot& slot)
{
    if (!slot.floating)
        return;
    slot.floating = false;
    if (slot.mini && slot.mini->Handle())
        ::ShowWindow(slot.mini->Handle(), SW_HIDE);
    if (slot.bar->Handle() && frame_->Handle())
        ::SetParent(slot.bar->Handle(), frame_->Handle());
}

void CDockLayout::RequestLayout()
{
    if (frame_)
        frame_->DelayRecalcLayout();
}

// Docks at `site`, or at the first side that allows it when `site` is 0. `rect`, in screen
// coordinates, picks the row and the position along it; without it the bar gets a new innermost
// row. The tests come before any change, so a refusal leaves the bar where it was.
bool CDockLayout::Dock(CControlBar* bar, UINT site, const RECT* rect)
{
    Slot* slot = Find(bar);
    if (!slot || !bar->Handle())
        return false;
    if (site == 0) {
        for (UINT candidate : kLayoutOrder) {
            if (CanDock(bar, candidate)) {
                site = candidate;
                break;
            }
        }
    }
    if (!CanDock(bar, site))
        return false;

    ReparentToFrame(*slot);
    Undock(*slot);
    slot->bar->SetPlacementStyle(DockSideAlignment(site), false);

    if (!rect) {
        PlaceDocked(*slot, site, RowCount(site), true, 0);
        RequestLayout();
        return true;
    }

    // Where the rows are now, without this bar.
    RECT client{};
    ::GetClientRect(frame_->Handle(), &client);
    // A trial run: no window moves, but siteOuter_ and bands_ are brought up to date for the
    // search below.
    Layout(client, false);
    RECT r = *rect;
    ::MapWindowPoints(nullptr, frame_->Handle(), reinterpret_cast<POINT*>(&r), 2);
    // The centre of the rectangle, as a distance inwards from the site's outer edge, picks the
    // row. With rows at 0 to 26 and 26 to 52, a depth of 30 joins row 1, a negative depth joins
    // row 0, and 60 lies past both and opens row 2.
    const int index = SiteIndex(site);
    const RECT& outer = siteOuter_[index];
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    int depth = 0;
    switch (site) {
    case AFX_IDW_DOCKBAR_TOP:
        depth = cy - outer.top;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        depth = outer.bottom - cy;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        depth = cx - outer.left;
        break;
    default:
        depth = outer.right - cx;
        break;
    }
    const int along = IsHorizontalSite(site) ? r.left - outer.left : r.top - outer.top;

    const std::vector<RowBand>& bands = bands_[index];
    for (size_t row = 0; row < bands.size(); ++row) {
        const RowBand& band = bands[row];
        // A row without visible bars has no extent; it still takes a bar
        // aimed at or before its place.
        if (band.end > depth || (band.end == band.start && depth <= band.start)) {
            PlaceDocked(*slot, site, static_cast<int>(row), false, along);
            RequestLayout();
            return true;
        }
    }
    PlaceDocked(*slot, site, RowCount(site), true, along);
    RequestLayout();
    return true;
}

// Docks by row number instead of by rectangle. The rows are counted after Undock, since taking the
// bar out may have removed one. A row that does not exist opens a new one at the inner end: asked
// for row 2 where one row is left, the bar gets row 1.
bool CDockLayout::DockAt(CControlBar* bar, UINT site, int row, int position)
{
    Slot* slot = Find(bar);
    if (!slot || !bar->Handle() || !CanDock(bar, site))
        return false;
    ReparentToFrame(*slot);
    Undock(*slot);
    const int rows = RowCount(site);
    if (row < 0 || row >= rows)
        PlaceDocked(*slot, site, rows, true, position);
    else
        PlaceDocked(*slot, site, row, false, position);
    RequestLayout();
    return true;
}

// Leaves the bar neither docked nor floating. Layout then places it, while visible, along the edge
// that its own alignment names, if it has one.
void CDockLayout::Detach(CControlBar* bar)
{
    Slot* slot = Find(bar);
    if (!slot)
        return;
    ReparentToFrame(*slot);
    Undock(*slot);
    RequestLayout();
}

// The size of the whole floating window, caption and borders included, for a client area that just
// holds the bar. AdjustWindowRectEx moves left and top below zero, so both differences are needed.
SIZE CDockLayout::FloatingWindowSize(CControlBar* bar) const
{
    const SIZE size = bar->CalcFloatingSize();
    RECT r{0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&r, CMiniDockFrame::kStyle, FALSE, CMiniDockFrame::kExStyle);
    return {r.right - r.left, r.bottom - r.top};
}

// `point` is the screen position of the floating window's corner, not of the bar in it. If the
// window cannot be created the bar stays as it was, because undocking comes after that step. A bar
// that floats already keeps its parent and is only moved and sized again.
void CDockLayout::Float(CControlBar* bar, POINT point)
{
    Slot* slot = Find(bar);
    if (!slot || !bar->Handle() || !frame_->Handle())
        return;
    if (!slot->mini || !slot->mini->Handle()) {
        slot->mini = std::make_unique<CMiniDockFrame>(this, bar);
        if (!slot->mini->Create(frame_->Handle(), bar->Caption().c_str())) {
            slot->mini.reset();
            return;
        }
    }
    if (!slot->floating) {
        Undock(*slot);
        slot->floating = true;
        ::SetParent(bar->Handle(), slot->mini->Handle());
    }
    bar->SetPlacementStyle(CBRS_ALIGN_TOP, true);
    slot->floatPoint = point;

    const SIZE size = bar->CalcFloatingSize();
    const SIZE window = FloatingWindowSize(bar);
    ::SetWindowPos(slot->mini->Handle(), HWND_TOP, point.x, point.y, window.cx, window.cy, SWP_NOACTIVATE);
    ::SetWindowPos(bar->Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(slot->mini->Handle(), bar->IsVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    RequestLayout();
}

void CDockLayout::Show(CControlBar* bar, bool show)
{
    Slot* slot = Find(bar);
    if (!slot || !bar->Handle())
        return;
    ::ShowWindow(bar->Handle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
    // A floating bar has two windows to switch; hiding the bar alone would leave an empty frame on
    // the screen.
    if (slot->floating && slot->mini && slot->mini->Handle())
        ::ShowWindow(slot->mini->Handle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BarPlacement CDockLayout::Placement(const CControlBar* bar) const
{
    BarPlacement placement;
    const Slot* slot = Find(bar);
    if (!slot)
        return placement;
    placement.visible = bar->IsVisible();
    placement.dockSite = slot->site;
    if (slot->site) {
        placement.row = slot->row;
        placement.position = slot->position;
    }
    placement.floating = slot->floating;
    if (slot->floating) {
        placement.floatPoint = slot->floatPoint;
        // The window's real corner is preferred; floatPoint only tells where Float last put it.
        if (slot->mini && slot->mini->Handle()) {
            RECT r{};
            ::GetWindowRect(slot->mini->Handle(), &r);
            placement.floatPoint = {r.left, r.top};
        }
    }
    return placement;
}

// The floating window outlives docking as a hidden one, so its existence alone does not mean that
// the bar floats.
HWND CDockLayout::FloatingWindow(const CControlBar* bar) const
{
    const Slot* slot = Find(bar);
    return slot && slot->floating && slot->mini ? slot->mini->Handle() : nullptr;
}

// Cuts the bars' room off `client` step by step and returns what is left for the view. With
// `apply` false no window moves and no slot changes, but siteOuter_, bands_ and viewArea_ are
// still overwritten, so a caller that needs the old values must save them.
RECT CDockLayout::Layout(const RECT& client, bool apply)
{
    RECT area = client;

    // Bars outside the dock sites, along the edge their alignment names,
    // in creation order (the status bar first reaches the bottom edge).
    for (const auto& slot : slots_) {
        CControlBar* bar = slot->bar;
        if (slot->site || slot->floating || !bar->IsVisible())
            continue;
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        if (!align)
            continue;
        const bool horizontal = (align & CBRS_ORIENT_HORZ) != 0;
        const SIZE size = bar->CalcFixedLayout(horizontal);
        RECT r = area;
        if (align & CBRS_ALIGN_BOTTOM) {
            r.top = std::max(area.top, area.bottom - size.cy);
            area.bottom = r.top;
        } else if (align & CBRS_ALIGN_TOP) {
            r.bottom = std::min(area.bottom, area.top + size.cy);
            area.top = r.bottom;
        } else if (align & CBRS_ALIGN_LEFT) {
            r.right = std::min(area.right, area.left + size.cx);
            area.left = r.right;
        } else {
            r.left = std::max(area.left, area.right - size.cx);
            area.right = r.left;
        }
        if (apply)
            MoveBar(bar->Handle(), r);
    }

    for (UINT site : kLayoutOrder) {
        const int index = SiteIndex(site);
        const bool horizontal = IsHorizontalSite(site);
        // Recorded before this site takes its room. `area` then stays fixed until all rows are
        // done, so that each depth counts from the same outer edge.
        siteOuter_[index] = area;
        bands_[index].clear();
        const int rows = RowCount(site);
        int depth = 0;
        for (int row = 0; row < rows; ++row) {
            struct Item {
                Slot* slot;
                SIZE size;
            };
            std::vector<Item> items;
            for (auto& slot : slots_)
                if (slot->site == site && slot->row == row && slot->bar->IsVisible())
                    items.push_back({slot.get(), slot->bar->CalcFixedLayout(horizontal)});
            // Stable, so bars at the same position keep their creation order instead of changing
            // places from one layout to the next.
            std::stable_sort(items.begin(), items.end(),
                             [](const Item& a, const Item& b) { return a.slot->position < b.slot->position; });
            const auto lengthOf = [&](const Item& item) {
                return static_cast<int>(horizontal ? item.size.cx : item.size.cy);
            };
            const auto thicknessOf = [&](const Item& item) {
                return static_cast<int>(horizontal ? item.size.cy : item.size.cx);
            };
            const int extent = horizontal ? area.right - area.left : area.bottom - area.top;
            // Each bar at its position, pushed along past its neighbour:
            // the positions the bars keep.
            std::vector<int> kept(items.size());
            int cursor = 0;
            int total = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                // Two bars of length 100 and 50 at positions 0 and 10 would overlap; the second is
                // pushed to 100, where the first ends.
                kept[i] = std::max(items[i].slot->position, cursor);
                cursor = kept[i] + lengthOf(items[i]);
                total += lengthOf(items[i]);
            }
            // The lines the row is shown in: one when its bars fit side by
            // side, else as many as it takes, a new line where the next bar
            // would end beyond the site's far end, so that no bar is cut
            // off. Each line starts at the site's start.
            std::vector<size_t> lineStarts{0};
            if (total > extent) {
                int used = 0;
                for (size_t i = 0; i < items.size(); ++i) {
                    // The test for `used` lets a bar longer than the site have a line to itself
                    // instead of leaving an empty line before it. With an extent of 300, lengths
                    // 200, 150 and 100 give two lines: 200 alone, then 150 and 100.
                    if (used > 0 && used + lengthOf(items[i]) > extent) {
                        lineStarts.push_back(i);
                        used = 0;
                    }
                    used += lengthOf(items[i]);
                }
            }
            // The end mark makes line i run from lineStarts[i] to lineStarts[i + 1], so two
            // entries mean one line. A row with no visible bar also passes as one line, of
            // thickness 0.
            lineStarts.push_back(items.size());
            std::vector<int> shown(items.size());
            if (lineStarts.size() == 2) {
                // One line: a bar that ends beyond the site's far end is
                // shown pulled back as far as the bars before it allow, so
                // that it stays in reach; it keeps its position for a
                // larger frame.
                int limit = extent;
                // From the far end backwards. With an extent of 300, bars of length 100 at 0 and
                // 250 are shown at 0 and 200.
                for (size_t i = items.size(); i-- > 0;) {
                    shown[i] = std::min(kept[i], limit - lengthOf(items[i]));
                    limit = shown[i];
                }
                cursor = 0;
                // Forwards again, so that nothing starts before the site. A single bar of length
                // 400 in an extent of 300 came out at -100 above and is put back to 0; its far end
                // is then what sticks out.
                for (size_t i = 0; i < items.size(); ++i) {
                    shown[i] = std::max(shown[i], cursor);
                    cursor = shown[i] + lengthOf(items[i]);
                }
            } else {
                for (size_t line = 0; line + 1 < lineStarts.size(); ++line) {
                    cursor = 0;
                    for (size_t i = lineStarts[line]; i < lineStarts[line + 1]; ++i) {
                        shown[i] = cursor;
                        cursor += lengthOf(items[i]);
                    }
                }
            }
            const int rowStart = depth;
            for (size_t line = 0; line + 1 < lineStarts.size(); ++line) {
                int thickness = 0;
                for (size_t i = lineStarts[line]; i < lineStarts[line + 1]; ++i)
                    thickness = std::max(thickness, thicknessOf(items[i]));
                if (apply) {
                    for (size_t i = lineStarts[line]; i < lineStarts[line + 1]; ++i) {
                        // The slot keeps the wanted position, not the one shown, and only a real
                        // layout writes it.
                        items[i].slot->position = kept[i];
                        MoveBar(items[i].slot->bar->Handle(),
                                BandRect(site, area, depth, depth + thickness, shown[i], lengthOf(items[i])));
                    }
                }
                depth += thickness;
            }
            // A band is added even for a row without visible bars, because Dock takes the index of
            // a band as the row number. A wrapped row is one band over all its lines.
            bands_[index].push_back({rowStart, depth});
        }
        // The limits keep the area from turning inside out when the rows need more room than there
        // is; the view then gets an empty rectangle.
        switch (site) {
        case AFX_IDW_DOCKBAR_TOP:
            area.top = std::min(area.bottom, area.top + depth);
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            area.bottom = std::max(area.top, area.bottom - depth);
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            area.left = std::min(area.right, area.left + depth);
            break;
        default:
            area.right = std::max(area.left, area.right - depth);
            break;
        }
    }
    viewArea_ = area;
    return area;
}

// The smallest client area in which no visible docked bar is cut off along its site and the view
// still has `viewMinimum`. Bars outside the sites count through the room that Layout takes for
// them.
SIZE CDockLayout::MinimumClientSize(SIZE viewMinimum)
{
    // The longest bar of the top and bottom sites sets the width, that of
    // the left and right sites the height; the room the rows take across
    // follows from the size, so the size grows until both hold.
    int longestAcross = 0;
    int longestDown = 0;
    for (const auto& slot : slots_) {
        if (!slot->site || !slot->bar->IsVisible())
            continue;
        const bool horizontal = IsHorizontalSite(slot->site);
        const SIZE size = slot->bar->CalcFixedLayout(horizontal);
        if (horizontal)
            longestAcross = std::max(longestAcross, static_cast<int>(size.cx));
        else
            longestDown = std::max(longestDown, static_cast<int>(size.cy));
    }
    SIZE size{std::max<LONG>(longestAcross, viewMinimum.cx), std::max<LONG>(longestDown, viewMinimum.cy)};
    // The trial layouts leave the results of the last real one as they were.
    const auto keptOuter = std::to_array(siteOuter_);
    const auto keptBands = std::to_array(bands_);
    const RECT keptView = viewArea_;
    // Each pass only grows the size; rows wrap less as it grows, so a few
    // passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        const RECT view = Layout(RECT{0, 0, size.cx, size.cy}, false);
        const RECT& across = siteOuter_[SiteIndex(AFX_IDW_DOCKBAR_TOP)];
        const RECT& down = siteOuter_[SiteIndex(AFX_IDW_DOCKBAR_LEFT)];
        // What is still missing in this pass. With a top bar 500 long and 26 thick and a view
        // minimum of 200 by 100, the first try of 500 by 100 leaves the view 74 high, so the
        // height grows by 26; the second pass finds nothing missing.
        const int wider = std::max({0, longestAcross - static_cast<int>(across.right - across.left),
                                    static_cast<int>(viewMinimum.cx - (view.right - view.left))});
        const int taller = std::max({0, longestDown - static_cast<int>(down.bottom - down.top),
                                     static_cast<int>(viewMinimum.cy - (view.bottom - view.top))});
        if (!wider && !taller)
            break;
        size.cx += wider;
        size.cy += taller;
    }
    std::copy(keptOuter.begin(), keptOuter.end(), siteOuter_);
    std::copy(keptBands.begin(), keptBands.end(), bands_);
    viewArea_ = keptView;
    return size;
}

//---------------------------------------------------------------------------
// Dragging

RECT CDockLayout::ClientOnScreen() const
{
    RECT client{};
    ::GetClientRect(frame_->Handle(), &client);
    return ToScreen(frame_->Handle(), client);
}

// Starts a drag at the screen point `point`; `capture` is the window whose mouse messages will
// drive it. A drag still open is cancelled first. Nothing is shown yet, as this may turn out to be
// a plain click.
void CDockLayout::BeginDrag(CControlBar* bar, HWND capture, POINT point)
{
    if (IsDragging())
        CancelDrag();
    Slot* slot = Find(bar);
    if (!slot || !bar->Handle() || !frame_->Handle())
        return;
    RECT window{};
    ::GetWindowRect(slot->floating && slot->mini ? slot->mini->Handle() : bar->Handle(), &window);
    drag_.bar = bar;
    drag_.capture = capture;
    drag_.start = point;
    // Where the pointer holds the window, so that it does not jump. Gripped 12 pixels from the
    // left edge, a window dragged to x = 300 has its corner at 288.
    drag_.grab = {point.x - window.left, point.y - window.top};
    drag_.moved = false;
    ::SetCapture(capture);
}

// Returns the site and the outline for the pointer at `point`, in screen coordinates; site 0 means
// floating. A site's zone runs from kDockSnap outside the client area, over the bars there, to
// kDockSnap inside the view. DragTo and EndDrag both ask here, so the drop follows the outline
// last shown.
CDockLayout::DropTarget CDockLayout::FindDropTarget(POINT point)
{
    CControlBar* bar = drag_.bar;
    const POINT corner{point.x - drag_.grab.x, point.y - drag_.grab.y};
    // Ctrl held: never dock, so a bar can float near an edge.
    if (::GetKeyState(VK_CONTROL) >= 0) {
        RECT client{};
        ::GetClientRect(frame_->Handle(), &client);
        const RECT view = ToScreen(frame_->Handle(), Layout(client, false));
        const RECT outer = ClientOnScreen();
        for (UINT site : kLayoutOrder) {
            if (!CanDock(bar, site))
                continue;
            bool inside = false;
            switch (site) {
            case AFX_IDW_DOCKBAR_TOP:
                inside = point.x >= outer.left && point.x < outer.right && point.y >= outer.top - kDockSnap &&
                         point.y < view.top + kDockSnap;
                break;
            case AFX_IDW_DOCKBAR_BOTTOM:
                inside = point.x >= outer.left && point.x < outer.right && point.y >= view.bottom - kDockSnap &&
                         point.y < outer.bottom + kDockSnap;
                break;
            case AFX_IDW_DOCKBAR_LEFT:
                inside = point.y >= outer.top && point.y < outer.bottom && point.x >= outer.left - kDockSnap &&
                         point.x < view.left + kDockSnap;
                break;
            default:
                inside = point.y >= outer.top && point.y < outer.bottom && point.x >= view.right - kDockSnap &&
                         point.x < outer.right + kDockSnap;
                break;
            }
            if (!inside)
                continue;
            const SIZE size = bar->CalcFixedLayout(IsHorizontalSite(site));
            RECT r{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
            // The rectangle stays inside the site along its length; across
            // it, the pointer picks the row.
            if (IsHorizontalSite(site)) {
                // Only the near end is held: with outer.left at 100 and the rectangle at 80, both
                // edges move by 20. One that reaches past the far end is left to Layout, which
                // pulls the bar back.
                const int shift = std::max(0L, outer.left - r.left);
                r.left += shift;
                r.right += shift;
                // Centred on the pointer because Dock picks the row by the rectangle's centre. At
                // y = 210 a bar 26 high gives 197 to 223, whose centre is 210 again.
                const int mid = point.y;
                r.top = mid - size.cy / 2;
                r.bottom = r.top + size.cy;
            } else {
                const int shift = std::max(0L, outer.top - r.top);
                r.top += shift;
                r.bottom += shift;
                const int mid = point.x;
                r.left = mid - size.cx / 2;
                r.right = r.left + size.cx;
            }
            return {site, r};
        }
    }
    const SIZE window = FloatingWindowSize(bar);
    return {0, {corner.x, corner.y, corner.x + window.cx, corner.y + window.cy}};
}

// Without an outline window the drag goes on unseen, and the next move tries to create it again.
void CDockLayout::ShowDragFrame(const RECT& rect)
{
    if (!dragFrame_) {
        RegisterControlBarClasses();
        dragFrame_ = std::make_unique<CDragFrame>();
        if (!dragFrame_->Create()) {
            dragFrame_.reset();
            return;
        }
    }
    dragFrame_->MoveTo(rect);
}

void CDockLayout::DragTo(POINT point)
{
    if (!drag_.bar)
        return;
    // The threshold counts once: after the first real move the drag stays one, even when the
    // pointer returns to its start.
    if (!drag_.moved) {
        // A click on the gripper is not a drag.
        if (std::abs(point.x - drag_.start.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(point.y - drag_.start.y) < ::GetSystemMetrics(SM_CYDRAG))
            return;
        drag_.moved = true;
    }
    ShowDragFrame(FindDropTarget(point).rect);
}

void CDockLayout::EndDrag(POINT point)
{
    if (!drag_.bar)
        return;
    // The release may be the first point beyond the threshold, so it is treated as a move too.
    DragTo(point);
    const bool moved = drag_.moved;
    // The target is worked out while drag_ still holds the bar and the grip. Only then is drag_
    // cleared, and that before the capture is released, since the release sends WM_CAPTURECHANGED
    // to a window that would take a running drag for a broken one.
    const DropTarget target = moved ? FindDropTarget(point) : DropTarget{};
    CControlBar* bar = drag_.bar;
    const HWND capture = drag_.capture;
    drag_ = DragState{};
    if (::GetCapture() == capture)
        ::ReleaseCapture();
    dragFrame_.reset();
    if (!moved)
        return;
    if (target.site)
        Dock(bar, target.site, &target.rect);
    else
        Float(bar, POINT{target.rect.left, target.rect.top});
    frame_->RecalcLayout();
}

// The bar needs no restoring, because until the drop only the outline has moved.
void CDockLayout::CancelDrag()
{
    if (!drag_.bar)
        return;
    const HWND capture = drag_.capture;
    drag_ = DragState{};
    if (::GetCapture() == capture)
        ::ReleaseCapture();
    dragFrame_.reset();
}

// A floating bar returns to the place Undock remembered, or to the first side that allows it when
// there is none or it is no longer permitted. A docked bar floats where it now stands on the
// screen.
void CDockLayout::ToggleDocking(CControlBar* bar)
{
    Slot* slot = Find(bar);
    if (!slot || !bar->Handle())
        return;
    if (slot->floating) {
        if (slot->lastSite && CanDock(bar, slot->lastSite))
            DockAt(bar, slot->lastSite, slot->lastRow, slot->lastPosition);
        else
            Dock(bar, 0, nullptr);
    } else if (slot->site) {
        RECT r{};
        ::GetWindowRect(bar->Handle(), &r);
        Float(bar, POINT{r.left, r.top});
    }
    frame_->RecalcLayout();
}

//---------------------------------------------------------------------------
// The frame's side of the bars

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    DockLayout().EnableDocking(dockStyle & CBRS_ALIGN_ANY);
}

bool CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect)
{
    return DockLayout().Dock(bar, dockBarId, rect);
}

void CFrameWnd::FloatControlBar(CControlBar* bar, POINT point)
{
    DockLayout().Float(bar, point);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool show, bool delay)
{
    DockLayout().Show(bar, show);
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    return dockLayout_ ? dockLayout_->FindBar(id) : nullptr;
}

// Sets the lasting text. ShowPrompt can cover it for a while, and EndPrompt brings it back from
// messageText_.
void CFrameWnd::SetMessageText(const std::wstring& text)
{
    messageText_ = text;
    ShowPrompt(text);
}

void CFrameWnd::ShowPrompt(const std::wstring& prompt)
{
    // Without a status bar the lookup gives null, the cast passes it on, and the text is dropped.
    if (auto* status = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        status->SetPaneText(0, prompt);
}

void CFrameWnd::EndPrompt()
{
    ShowPrompt(messageText_);
}

void CFrameWnd::OnIdleUpdate()
{
    if (!Handle())
        return;
    // A pending layout runs before the bars update their controls.
    if (layoutPending_)
        RecalcLayout();
    if (!dockLayout_)
        return;
    // Bars() returns a copy, so a handler that adds or removes a bar does not upset this loop. A
    // bar deleted by a handler would still be in the copy, though, so bars must outlive the pass.
    for (CControlBar* bar : dockLayout_->Bars())
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this);
}

// Serves both halves of a bar's show command: with `ui` it only reports the state, as a check
// mark, and without it the bar is shown or hidden. False means that the id names no bar here, so
// the caller can look further.
bool CFrameWnd::OnBarCommand(UINT id, CCmdUI* ui)
{
    if (id < AFX_IDW_CONTROLBAR_FIRST || id > AFX_IDW_CONTROLBAR_LAST)
        return false;
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return false;
    if (ui) {
        ui->Enable(true);
        ui->SetCheck(bar->IsVisible() ? 1 : 0);
        return true;
    }
    ShowControlBar(bar, !bar->IsVisible(), false);
    return true;
}

// The active view is asked first, and the frame's own handling runs only when the view declines or
// there is none.
bool CFrameWnd::OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result)
{
    if (activeView_ && activeView_->OnNotifyMsg(id, header, result))
        return true;
    return HandleOwnNotify(id, header, result);
}
