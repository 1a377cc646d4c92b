// CControlBar: the base of the frame's bars (toolbars, dialog bars, the
// status bar). A bar is a child window that the frame places along one of
// its edges, in a dock row, or in a small floating tool window.
//
// A bar keeps two style words of its own, in the classic CBRS_* layout:
// the bar style (current alignment, borders, gripper, tooltips, ...) and the
// docking style (the sides it may be docked to). The window style of the
// bar's window carries only the WS_* part; the CBRS_* bits never reach the
// system, where some of them would mean something else (CBRS_GRIPPER is the
// bit of WS_DLGFRAME).
//
// Commands of a bar's controls (toolbar buttons, dialog-bar buttons) go to
// the frame and take the frame's route (view, frame, application). The
// frame runs the update handlers of every visible bar at idle time.
#pragma once

#include <windows.h>

#include <string>

#include "framework/wnd.h"

class CFrameWnd;

//---------------------------------------------------------------------------
// Bar styles (the low word and the gripper bit of a bar's style word)

inline constexpr DWORD CBRS_NOALIGN = 0x00000000;
inline constexpr DWORD CBRS_FLOATING = 0x00000001;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x00000002;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x00000004;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x00000008;
inline constexpr DWORD CBRS_TOOLTIPS = 0x00000010;
inline constexpr DWORD CBRS_FLYBY = 0x00000020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x00000040;
inline constexpr DWORD CBRS_BORDER_3D = 0x00000080;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x00000100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x00000200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x00000400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x00000800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x00000F00;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x00001000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x00002000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x00004000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x00008000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0x0000F000;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;

inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Every bit of a style word that belongs to the bar, not to its window.
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;

//---------------------------------------------------------------------------
// Control ids of bars and dock sites

inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;  // 59392
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;         // 59392
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;      // 59393
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;     // 59419
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;    // 59420
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;   // 59421
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;  // 59422

// The command that shows and hides the status bar is the bar's own id.
inline constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;

// The alignment bit (CBRS_ALIGN_*) of a dock site id, and back; 0 for
// anything else.
DWORD DockSideAlignment(UINT dockBarId);
UINT DockSideFromAlignment(DWORD align);

class CControlBar : public CWnd {
public:
    ~CControlBar() override;

    CFrameWnd* Frame() const { return frame_; }
    UINT ControlId() const;

    // The bar's style word (CBRS_* bits; WS_* bits are the window's).
    DWORD GetBarStyle() const { return barStyle_; }
    void SetBarStyle(DWORD style);

    // The sides (CBRS_ALIGN_*) the bar may be docked to; 0 keeps it where
    // its alignment puts it.
    void EnableDocking(DWORD dockStyle);
    DWORD DockStyle() const { return dockStyle_; }

    // Shown: the bar's window has WS_VISIBLE.
    bool IsVisible() const;
    bool IsFloating() const { return (barStyle_ & CBRS_FLOATING) != 0; }
    // The bar lies horizontally: docked at the top or bottom, or floating.
    bool IsHorizontal() const;
    // The dock site the bar is in (AFX_IDW_DOCKBAR_*), 0 when it is not
    // docked.
    UINT DockSite() const;

    // The caption: the bar window's text, shown in the title of the
    // floating window.
    void SetCaption(const std::wstring& caption);
    std::wstring Caption() const;

    // The size the bar needs laid out horizontally or vertically, with its
    // gripper and border.
    SIZE CalcFixedLayout(bool horizontal);
    // The size of the bar inside a floating window (no gripper, no border).
    SIZE CalcFloatingSize();

    // Runs the update handlers of the bar's items against the frame's
    // command route; called at idle time for visible bars.
    virtual void OnUpdateCmdUI(CFrameWnd* /*target*/) {}

    // The dock machinery tells the bar how it now lies (alignment bits,
    // floating bit) and where it lives.
    void SetPlacementStyle(DWORD alignment, bool floating);

    // The frame's layout calls this when the frame goes before the bar.
    void DetachFromFrame()
    {
        frame_ = nullptr;
        registered_ = false;
    }

    // The strip of the bar that starts a drag, in client coordinates;
    // empty when the bar has no gripper or cannot be docked.
    RECT GripperRect() const;

protected:
    CControlBar() = default;

    // Creates the bar's window as a child of the frame and registers the
    // bar with the frame. `style` holds WS_* and CBRS_* bits.
    bool CreateBar(CFrameWnd* frame, DWORD style, UINT id);

    // The size of the bar's content (without gripper and border).
    virtual SIZE CalcContentSize(bool horizontal) = 0;
    // Places the bar's own control(s) in `content` (client coordinates).
    virtual void LayoutContent(const RECT& /*content*/) {}
    // Notifications from the bar's own controls; true when handled.
    virtual bool OnChildNotify(NMHDR* /*header*/, LRESULT* /*result*/) { return false; }
    // Draws on the bar's background after gripper and border.
    virtual void OnPaintBar(HDC /*dc*/) {}

    // The client rectangle less gripper and border.
    RECT ContentRect() const;
    // The free margin around the content, in pixels (2 unless set).
    void SetPadding(int padding) { padding_ = padding; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Sizes of the frame parts of a bar, in pixels.
    int GripperSize() const;
    // The edge that faces the view, as a BF_* flag; 0 for none.
    UINT BorderEdge() const;
    RECT InsetsFor(bool horizontal) const;
    void Paint();

    CFrameWnd* frame_ = nullptr;
    DWORD barStyle_ = 0;
    DWORD dockStyle_ = 0;
    int padding_ = 2;
    bool registered_ = false;
};

// Registers the window classes of bars, floating frames and the drag frame
// (once per process) and the common controls the bars use.
void RegisterControlBarClasses();

inline constexpr wchar_t kControlBarClass[] = L"OrvelControlBar";
inline constexpr wchar_t kMiniFrameClass[] = L"OrvelMiniDockFrame";
inline constexpr wchar_t kDragFrameClass[] = L"OrvelDragFrame";
