// CFrameWnd and CView: the main frame window and the view that fills its
// client area (less the control bars).
//
// Commands reach the frame; it routes them to the active view first, then
// to its own table, then to the application. The frame also holds the
// control bars (toolbars, dialog bars, status bar), docked along its edges
// or floating; the view gets the client area the bars leave. Menu items are enabled and
// checked by their update handlers whenever their pop-up opens; a command
// that nobody handles is greyed.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/wnd.h"

class CView;
class CControlBar;
class CDockLayout;

// The class of a view that a frame creates: a factory for the object.
struct CRuntimeClass {
    const wchar_t* className;
    CView* (*createObject)();
};

struct CCreateContext {
    const CRuntimeClass* newViewClass = nullptr;
};

// The control id of the view inside its frame.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// The system's default position and size for a new window.
inline constexpr RECT kRectDefault = {static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT), 0, 0};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame: the parameters go through PreCreateWindow first;
    // a null class name gives the framework's frame class.
    bool Create(const wchar_t* className, const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = kRectDefault, CWnd* parent = nullptr, const wchar_t* menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);

    // Creates a view of the context's class as a child with the given id.
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    void SetActiveView(CView* view, bool notify = true);
    CView* GetActiveView() const { return activeView_; }

    // Places the view in the client area left by the bars.
    virtual void RecalcLayout();

    // Keyboard accelerators translated for this frame; not owned.
    void SetAccelerators(HACCEL accelerators) { accelerators_ = accelerators; }
    HACCEL Accelerators() const { return accelerators_; }

    bool OnCmdMsg(UINT id, CCmdUI* ui) override;
    bool PreTranslateMessage(MSG* msg) override;

    // Runs the update handlers of the items of a pop-up menu.
    void UpdateMenuItems(HMENU popup);

    //--- Control bars (control_bar.h, dock.h)

    // The sides (CBRS_ALIGN_*) bars may be docked to.
    void EnableDocking(DWORD dockStyle);
    // Docks a bar at a dock site (AFX_IDW_DOCKBAR_*; 0 for the first side
    // allowed). `rect`, in screen coordinates, picks the row (the one its
    // centre falls in, else a new last row) and the position along it (its
    // left or top edge); without it the bar gets a new last row. The
    // layout follows at the next RecalcLayout or idle time.
    bool DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    // Floats a bar in a small tool window whose top-left corner is `point`
    // (screen coordinates).
    void FloatControlBar(CControlBar* bar, POINT point);
    // Shows or hides a bar; with `delay` the frame's layout follows at idle
    // time (or the next RecalcLayout), else at once.
    void ShowControlBar(CControlBar* bar, bool show, bool delay);
    // The bar with control id `id`, or nullptr.
    CControlBar* GetControlBar(UINT id) const;
    // Asks for a RecalcLayout at the next idle time.
    void DelayRecalcLayout();
    bool IsLayoutPending() const { return layoutPending_; }

    // Stores, for every bar with an id, its visibility, dock site, row and
    // position or floating position, under the profile section
    // `profileName` of the application (one sub-section per bar).
    void SaveBarState(const wchar_t* profileName) const;
    // Restores what SaveBarState stored; a value that is missing leaves
    // that part of the bar as it is.
    void LoadBarState(const wchar_t* profileName);

    // The program's note in the first pane of the status bar (id
    // AFX_IDW_STATUS_BAR); it stays there until the next note.
    void SetMessageText(const std::wstring& text);
    // A highlighted command's prompt (menu item, toolbar button) in the
    // first pane, over the note; EndPrompt shows the note again.
    void ShowPrompt(const std::wstring& prompt);
    void EndPrompt();

    // Idle processing: the delayed layout, then the update handlers of
    // every visible bar's items. CWinApp::OnIdle calls it for the main
    // window.
    virtual void OnIdleUpdate();

    CDockLayout& DockLayout();

    // Notifications (WM_NOTIFY) that reach the frame take the command
    // route's first two steps: the active view, then the frame's own
    // HandleOwnNotify. True when handled; `result` is the answer.
    virtual bool OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Adjusts the class, styles and place of the window before it is
    // created (a null class becomes the framework's frame class); false
    // stops the creation.
    virtual bool PreCreateWindow(CREATESTRUCTW& cs);
    // WM_CREATE; return -1 to stop the creation.
    virtual int OnCreate(CREATESTRUCTW* /*cs*/) { return 0; }
    // The framework's close processing: the window is destroyed.
    virtual void OnClose();
    // WM_MENUSELECT: the highlighted command's prompt in the status bar.
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    // The client rectangle that remains for the view; bars take their part.
    virtual RECT ViewArea();
    // WM_GETMINMAXINFO: the smallest tracking size keeps every shown bar
    // whole and at least kMinimumViewSize (at 96 dpi) for the view.
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    static constexpr int kMinimumViewSize = 64;
    // A destroyed main frame ends the message loop and deletes itself.
    void PostNcDestroy() override;
    // The frame's own notification handlers; true when handled.
    virtual bool HandleOwnNotify(UINT /*id*/, NMHDR* /*header*/, LRESULT* /*result*/) { return false; }

private:
    // Commands whose id is a bar's id (AFX_IDW_CONTROLBAR_FIRST..LAST):
    // show or hide that bar; checked while it is visible.
    bool OnBarCommand(UINT id, CCmdUI* ui);

    CView* activeView_ = nullptr;
    HACCEL accelerators_ = nullptr;
    std::unique_ptr<CDockLayout> dockLayout_;
    bool layoutPending_ = false;
    bool inLayout_ = false;
    std::wstring messageText_;
};

class CView : public CWnd {
public:
    bool Create(CFrameWnd* frame, UINT id);
    CFrameWnd* ParentFrame() const { return frame_; }

    // Notifications routed by the frame (controls of bars send theirs to
    // the frame); true when handled, `result` is the answer.
    virtual bool OnNotifyMsg(UINT /*id*/, NMHDR* /*header*/, LRESULT* /*result*/) { return false; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnDraw(HDC /*dc*/) {}
    // Views own themselves: the object goes with its window.
    void PostNcDestroy() override { delete this; }

private:
    CFrameWnd* frame_ = nullptr;
};
