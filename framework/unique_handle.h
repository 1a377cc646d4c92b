// UniqueAny<Traits>: a move-only owner of one handle. The traits name the
// empty value and the close function, so nothing is ever closed twice.
// Beside it, scoped owners of what is given back rather than closed: a
// window's device context, a selection into a DC, a lock on global
// memory and the open clipboard.
#pragma once

#include <windows.h>

#include <utility>

template <class Traits>
class UniqueAny {
public:
    using Handle = typename Traits::Handle;

    UniqueAny() = default;
    explicit UniqueAny(Handle h) : handle_(h) {}
    ~UniqueAny() { Reset(); }

    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : handle_(other.Release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Empty(); }

    // Closes the handle held and takes the new one.
    void Reset(Handle h = Traits::Empty())
    {
        if (handle_ != Traits::Empty())
            Traits::Close(handle_);
        handle_ = h;
    }

    // Gives up ownership without closing.
    Handle Release() { return std::exchange(handle_, Traits::Empty()); }

    // For functions that return a handle through an out-parameter.
    Handle* Put()
    {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::Empty();
};

struct HandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::RegCloseKey(h); }
};
struct HookTraits {
    using Handle = HHOOK;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::UnhookWindowsHookEx(h); }
};
struct MenuTraits {
    using Handle = HMENU;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DestroyMenu(h); }
};
// Any GDI object, in the handle type it was created as.
template <class H>
struct GdiTraits {
    using Handle = H;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
using GdiObjectTraits = GdiTraits<HGDIOBJ>;
struct DcTraits {
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::FreeLibrary(h); }
};
// A global memory block (GlobalAlloc); one handed to the clipboard is
// released from its owner, not freed.
struct GlobalTraits {
    using Handle = HGLOBAL;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::GlobalFree(h); }
};

using UniqueHandle = UniqueAny<HandleTraits>;
using UniqueFile = UniqueAny<FileHandleTraits>;
using UniqueRegKey = UniqueAny<RegKeyTraits>;
using UniqueHook = UniqueAny<HookTraits>;
using UniqueMenu = UniqueAny<MenuTraits>;
using UniqueGdiObj = UniqueAny<GdiObjectTraits>;
using UniqueFont = UniqueAny<GdiTraits<HFONT>>;
using UniqueBitmap = UniqueAny<GdiTraits<HBITMAP>>;
using UniqueBrush = UniqueAny<GdiTraits<HBRUSH>>;
using UniqueRgn = UniqueAny<GdiTraits<HRGN>>;
using UniqueDc = UniqueAny<DcTraits>;
using UniqueModule = UniqueAny<ModuleTraits>;
using UniqueGlobal = UniqueAny<GlobalTraits>;

// A window's device context (GetDC; null: the screen's) for one scope,
// given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc()
    {
        if (dc_)
            ::ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC for one scope and puts the old one back.
class SelectObjectRestorer {
public:
    SelectObjectRestorer(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~SelectObjectRestorer()
    {
        if (old_ && old_ != HGDI_ERROR)
            ::SelectObject(dc_, old_);
    }
    SelectObjectRestorer(const SelectObjectRestorer&) = delete;
    SelectObjectRestorer& operator=(const SelectObjectRestorer&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A global memory block locked for one scope (GlobalLock/GlobalUnlock).
class GlobalLockScope {
public:
    explicit GlobalLockScope(HGLOBAL block) : block_(block), data_(block ? ::GlobalLock(block) : nullptr) {}
    ~GlobalLockScope()
    {
        if (data_)
            ::GlobalUnlock(block_);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;

    // The block's memory; null when it could not be locked.
    void* Data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    HGLOBAL block_;
    void* data_;
};

// The clipboard, opened by `owner` for one scope (OpenClipboard /
// CloseClipboard). Other programs cannot use the clipboard while it is
// open, so the scope is kept short.
class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~ClipboardScope()
    {
        if (open_)
            ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;

    // False when another window holds the clipboard open.
    explicit operator bool() const { return open_; }

private:
    bool open_;
};
