// CDockLayout: where a frame's control bars are, and the geometry that
// follows from it. Owned by the frame (CFrameWnd::DockLayout()); programs
// use the frame's functions (DockControlBar, FloatControlBar, ...).
//
// A docked bar lives in a dock site, one per side of the frame
// (AFX_IDW_DOCKBAR_TOP, _LEFT, _RIGHT, _BOTTOM), in a row, at a position
// along the row. Rows of the top site run downwards from the frame's top
// edge, rows of the bottom site upwards from the bottom edge, and the rows
// of the left and right sites (columns, really) inwards from their edges.
// Inside a row the bars keep their order by position and never overlap: a
// bar that would overlap its left (upper) neighbour is pushed along. Bars
// that then end beyond the site's far end are shown pulled back as far as
// the bars before them allow, and keep their positions for a larger frame.
// Hidden bars keep their row and position but take no room.
//
// A floating bar lives in a small tool window (CMiniDockFrame) owned by the
// frame, which keeps it above the frame.
//
// Bars that are neither docked nor floating (the status bar, and dockable
// bars before their first placement) sit along the edge their alignment
// bits name, outside all dock sites.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "framework/wnd.h"

class CControlBar;
class CFrameWnd;
class CMiniDockFrame;
class CDragFrame;

// Where one bar is: what the bar state stores.
struct BarPlacement {
    bool visible = false;
    // AFX_IDW_DOCKBAR_*, or 0 when floating or not docked.
    UINT dockSite = 0;
    int row = 0;
    // Offset along the row from the start of the site, in pixels.
    int position = 0;
    bool floating = false;
    // Top-left corner of the floating window, screen coordinates.
    POINT floatPoint{};

    bool operator==(const BarPlacement& other) const
    {
        return visible == other.visible && dockSite == other.dockSite && row == other.row &&
               position == other.position && floating == other.floating && floatPoint.x == other.floatPoint.x &&
               floatPoint.y == other.floatPoint.y;
    }
};

class CDockLayout {
public:
    explicit CDockLayout(CFrameWnd* frame);
    ~CDockLayout();
    CDockLayout(const CDockLayout&) = delete;
    CDockLayout& operator=(const CDockLayout&) = delete;

    void AddBar(CControlBar* bar);
    void RemoveBar(CControlBar* bar);
    // The bars in creation order.
    std::vector<CControlBar*> Bars() const;
    CControlBar* FindBar(UINT id) const;

    // The sides (CBRS_ALIGN_*) the frame accepts bars on.
    void EnableDocking(DWORD dockStyle) { dockStyle_ |= dockStyle; }
    DWORD DockStyle() const { return dockStyle_; }
    // True when the bar may be docked at the site: both frame and bar
    // allow that side.
    bool CanDock(const CControlBar* bar, UINT site) const;

    // Docks the bar at a site (0: the first side both allow, in the order
    // top, bottom, left, right). With a rectangle (screen coordinates) the
    // bar goes into the row its centre falls in, or a new row after the
    // last one, at the rectangle's left (top) edge; without one it gets a
    // new row after the last. False when the side is not allowed.
    bool Dock(CControlBar* bar, UINT site, const RECT* rect);
    // Docks the bar in row `row` (a new last row when there is no such
    // row) at `position`.
    bool DockAt(CControlBar* bar, UINT site, int row, int position);
    // Takes the bar out of its dock row or floating window; it then sits
    // where its alignment puts it until it is docked or floated again.
    void Detach(CControlBar* bar);
    // Moves the bar into its floating window, with the window's top-left
    // corner at `point` (screen coordinates).
    void Float(CControlBar* bar, POINT point);
    // Shows or hides the bar (and its floating window).
    void Show(CControlBar* bar, bool show);

    BarPlacement Placement(const CControlBar* bar) const;
    // The floating window of a bar, while it floats.
    HWND FloatingWindow(const CControlBar* bar) const;

    // Places the bars inside `client` (the frame's client rectangle) and
    // returns what is left for the view. With `apply` false nothing moves.
    RECT Layout(const RECT& client, bool apply);
    // The smallest client rectangle in which every shown bar is whole
    // (rows wrapped as far as they go) and the view keeps at least
    // `viewMinimum` pixels each way.
    SIZE MinimumClientSize(SIZE viewMinimum);

    //--- Dragging a bar by its gripper or its floating window's caption.
    // `capture` is the window that takes the mouse; points are screen
    // coordinates.
    void BeginDrag(CControlBar* bar, HWND capture, POINT point);
    bool IsDragging() const { return drag_.bar != nullptr; }
    bool IsDragging(const CControlBar* bar) const { return drag_.bar == bar; }
    void DragTo(POINT point);
    void EndDrag(POINT point);
    void CancelDrag();
    // Double-click on a gripper or a floating caption: a docked bar
    // floats where it is, a floating bar goes back to where it was docked.
    void ToggleDocking(CControlBar* bar);

private:
    struct Slot {
        CControlBar* bar = nullptr;
        UINT site = 0;
        int row = 0;
        int position = 0;
        bool floating = false;
        POINT floatPoint{};
        std::unique_ptr<CMiniDockFrame> mini;
        // The last place the bar was docked, for going back.
        UINT lastSite = 0;
        int lastRow = 0;
        int lastPosition = 0;
    };
    // The extent of one row across its site, measured inwards from the
    // site's outer edge.
    struct RowBand {
        int start = 0;
        int end = 0;
    };
    // Where a drag would put the bar.
    struct DropTarget {
        UINT site = 0;  // 0: floating
        RECT rect{};    // screen: the docked rectangle or the floating window
    };

    Slot* Find(const CControlBar* bar);
    const Slot* Find(const CControlBar* bar) const;
    int RowCount(UINT site) const;
    // Takes the bar out of its dock row (remembering the place) and closes
    // the gap of an emptied row.
    void Undock(Slot& slot);
    void CompactRows(UINT site);
    void PlaceDocked(Slot& slot, UINT site, int row, bool newRow, int position);
    void ReparentToFrame(Slot& slot);
    void RequestLayout();
    SIZE FloatingWindowSize(CControlBar* bar) const;
    // The client rectangle of the frame in screen coordinates, and the
    // outer rectangle of every site after the fixed bars.
    RECT ClientOnScreen() const;
    DropTarget FindDropTarget(POINT point);
    void ShowDragFrame(const RECT& rect);

    CFrameWnd* frame_;
    DWORD dockStyle_ = 0;
    std::vector<std::unique_ptr<Slot>> slots_;
    // Results of the last layout pass (client coordinates).
    RECT siteOuter_[4]{};
    std::vector<RowBand> bands_[4];
    RECT viewArea_{};

    struct DragState {
        CControlBar* bar = nullptr;
        HWND capture = nullptr;
        POINT start{};
        POINT grab{};  // the pointer's offset from the dragged window's corner
        bool moved = false;
    } drag_;
    std::unique_ptr<CDragFrame> dragFrame_;
};

// The small tool window of a floating bar.
class CMiniDockFrame : public CWnd {
public:
    CMiniDockFrame(CDockLayout* layout, CControlBar* bar) : layout_(layout), bar_(bar) {}
    bool Create(HWND owner, const wchar_t* title);

    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CDockLayout* layout_;
    CControlBar* bar_;
};
