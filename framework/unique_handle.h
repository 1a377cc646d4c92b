// UniqueAny<Traits>: a move-only owner of one handle. The traits name the
// empty value and the close function, so nothing is ever closed twice.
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
struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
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

using UniqueHandle = UniqueAny<HandleTraits>;
using UniqueFile = UniqueAny<FileHandleTraits>;
using UniqueRegKey = UniqueAny<RegKeyTraits>;
using UniqueHook = UniqueAny<HookTraits>;
using UniqueMenu = UniqueAny<MenuTraits>;
using UniqueGdiObj = UniqueAny<GdiObjectTraits>;
using UniqueDc = UniqueAny<DcTraits>;
using UniqueModule = UniqueAny<ModuleTraits>;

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
