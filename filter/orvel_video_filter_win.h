// The video filter's COM identity and control interface, as the program
// and any other client see it. The filter itself lives in
// OrvelVideoFilter.dll and is created by CLSID_OrvelVideoFilter.
#pragma once

#include "filter/transform.h"

#include <windows.h>
#include <unknwn.h>

// {2C246204-78C1-47DD-8899-A5BBADC7BAE8}
inline constexpr CLSID CLSID_OrvelVideoFilter = {
    0x2c246204, 0x78c1, 0x47dd, {0x88, 0x99, 0xa5, 0xbb, 0xad, 0xc7, 0xba, 0xe8}};

// {6BE5DA38-A37F-4091-9286-A2EF771D2F16}
inline constexpr IID IID_IOrvelVideoFilter = {
    0x6be5da38, 0xa37f, 0x4091, {0x92, 0x86, 0xa2, 0xef, 0x77, 0x1d, 0x2f, 0x16}};

// The name of the filter in the DirectShow registry and in graphs.
inline constexpr wchar_t kOrvelVideoFilterName[] = L"Orvel Video Filter";

// Called on the streaming thread after every frame copy, with the context
// given to SetFrameCallback.
typedef void (*OrvelFrameCallback)(void* context);

// The control interface. The method order is the vtable layout that clients
// are compiled against; do not reorder.
MIDL_INTERFACE("6BE5DA38-A37F-4091-9286-A2EF771D2F16")
IOrvelVideoFilter : public IUnknown
{
    // The filter's settings record, valid for the filter's life; the caller
    // reads and writes its fields in place, then calls ApplySettings.
    virtual HRESULT STDMETHODCALLTYPE GetSettingsBlock(FilterSettings * *settings) = 0;
    // Rebuilds the level tables from the current settings.
    virtual HRESULT STDMETHODCALLTYPE ApplySettings() = 0;
    // Asks for a snapshot of the next output frame.
    virtual HRESULT STDMETHODCALLTYPE RequestSnapshot() = 0;
    // 1 while a requested snapshot has not been taken yet, else 0 (not a
    // status).
    virtual int STDMETHODCALLTYPE IsSnapshotPending() = 0;
    // Writes the snapshot to a BMP file, or to a JPEG file when `jpeg` is
    // set, and then drops it: E_FAIL without a snapshot. A file that cannot
    // be written fails with the system's status (HRESULT_FROM_WIN32 of the
    // error) and keeps the snapshot for another try.
    virtual HRESULT STDMETHODCALLTYPE SaveSnapshot(const wchar_t* path, BOOLEAN jpeg) = 0;
    // Puts the snapshot on the clipboard as CF_DIB (it stays in the filter).
    virtual HRESULT STDMETHODCALLTYPE CopySnapshotToClipboard(HWND owner) = 0;
    // Frame copies announced by a callback, or by an event; each replaces
    // the other.
    virtual HRESULT STDMETHODCALLTYPE SetFrameCallback(BOOLEAN enable, OrvelFrameCallback callback, void* context) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFrameEvent(BOOLEAN enable, HANDLE event) = 0;
};
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IOrvelVideoFilter, 0x6be5da38, 0xa37f, 0x4091, 0x92, 0x86, 0xa2, 0xef, 0x77, 0x1d, 0x2f, 0x16)
#endif
