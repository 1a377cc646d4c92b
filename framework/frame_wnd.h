// CFrameWnd and CView: the main frame window and the view that fills its
// client area (less the control bars).
//
// Commands reach the frame; it routes them to the active view first, then
// to its own table, then to the application. Menu items are enabled and
// checked by their update handlers whenever their pop-up opens; a command
// that nobody handles is greyed.
#pragma once

#include <windows.h>

#include "framework/wnd.h"

class CView;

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
    // Creates the frame; a null class name gives the framework's frame class.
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

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // WM_CREATE; return -1 to stop the creation.
    virtual int OnCreate(CREATESTRUCTW* /*cs*/) { return 0; }
    // The framework's close processing: the window is destroyed.
    virtual void OnClose();
    // The client rectangle that remains for the view; bars take their part.
    virtual RECT ViewArea();
    // A destroyed main frame ends the message loop and deletes itself.
    void PostNcDestroy() override;

private:
    CView* activeView_ = nullptr;
    HACCEL accelerators_ = nullptr;
};

class CView : public CWnd {
public:
    bool Create(CFrameWnd* frame, UINT id);
    CFrameWnd* ParentFrame() const { return frame_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnDraw(HDC /*dc*/) {}
    // Views own themselves: the object goes with its window.
    void PostNcDestroy() override { delete this; }

private:
    CFrameWnd* frame_ = nullptr;
};
