// CWnd: a window object with one static window procedure. The object is
// stored with its window at WM_NCCREATE; every message then reaches the
// object's HandleMessage, whose default is the system's default processing.
#pragma once

#include <windows.h>

#include <string>

#include "framework/command.h"

// The framework's window classes.
inline constexpr wchar_t kFrameWndClass[] = L"OrvelFrameWnd";
inline constexpr wchar_t kViewWndClass[] = L"OrvelViewWnd";
inline constexpr wchar_t kPlainWndClass[] = L"OrvelWnd";

// The icon of the frame class. The framework has no resources of its own:
// the program passes its icon before its first window is created.
void SetFrameClassIcon(HICON icon);

// Registers the framework's window classes (once per process).
void RegisterFrameworkClasses();

// The registration of one of the framework's classes, for programs that
// register a copy of it under their own name.
bool GetFrameworkClassInfo(const wchar_t* className, WNDCLASSEXW* info);

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND Handle() const { return hwnd_; }
    static CWnd* FromHandle(HWND hwnd);

    // Creates the window; false when the system refused.
    bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId);
    bool DestroyWindow();

    // Called by the message loop before a message is dispatched; true when
    // the message has been handled and must not be dispatched.
    virtual bool PreTranslateMessage(MSG* /*msg*/) { return false; }

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The system's default processing of the current message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone (WM_NCDESTROY); objects that own
    // themselves delete themselves here.
    virtual void PostNcDestroy() {}

public:
    // The window procedure of every framework class. CreateEx passes the
    // object as the creation parameter; WM_NCCREATE stores it with the window.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND hwnd_ = nullptr;
};

// The text of any window (a control's caption or contents), empty for none.
std::wstring WindowText(HWND window);
