// COrvelVideoFilter: the DirectShow transform filter that applies the
// reading modes and turns to packed YUV 4:2:2 video, with its control
// interface, persistent settings and snapshots.
#pragma once

#include "filter/orvel_filter_statistics_win.h"
#include "filter/orvel_video_filter_win.h"
#include "filter/snapshot_win.h"
#include "filter/transform.h"
#include "framework/dshow/persist_stream.h"
#include "framework/dshow/transform_filter.h"

#include <atomic>
#include <memory>

// Writes (true) or removes (false) the filter's COM class and DirectShow
// registration; implemented by the DLL, which knows its module.
HRESULT UpdateOrvelVideoFilterRegistration(bool registering);

// IPersist is answered with the IPersistStream, as a filter that persists
// its settings does.
class COrvelVideoFilter final
    : public orvel::dshow::WithInterfaces<orvel::dshow::CTransformFilter, IOrvelVideoFilter,
                                          orvel::com::Via<orvel::dshow::CPersistStream, IPersistStream, IPersist>,
                                          IAMovieSetup, IOrvelFilterStatistics> {
public:
    // The class factory's creation function: the object's interface `riid`
    // through `ppv` (see orvel::dshow::HandOutCreated).
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

    ~COrvelVideoFilter() override;

    // IPersist, for IBaseFilter and IPersistStream alike.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;

    // IOrvelVideoFilter
    HRESULT STDMETHODCALLTYPE GetSettingsBlock(FilterSettings** settings) override;
    HRESULT STDMETHODCALLTYPE ApplySettings() override;
    HRESULT STDMETHODCALLTYPE RequestSnapshot() override;
    int STDMETHODCALLTYPE IsSnapshotPending() override;
    HRESULT STDMETHODCALLTYPE SaveSnapshot(const wchar_t* path, BOOLEAN jpeg) override;
    HRESULT STDMETHODCALLTYPE CopySnapshotToClipboard(HWND owner) override;
    HRESULT STDMETHODCALLTYPE SetFrameCallback(BOOLEAN enable, OrvelFrameCallback callback, void* context) override;
    HRESULT STDMETHODCALLTYPE SetFrameEvent(BOOLEAN enable, HANDLE event) override;

    // IOrvelFilterStatistics
    HRESULT STDMETHODCALLTYPE GetFrameStatistics(ULONG* frames, ULONGLONG* processing100ns) override;

    // IAMovieSetup
    HRESULT STDMETHODCALLTYPE Register() override;
    HRESULT STDMETHODCALLTYPE Unregister() override;

    // CTransformFilter
    HRESULT CheckInputType(AM_MEDIA_TYPE* mt) override;
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, AM_MEDIA_TYPE* out) override;
    HRESULT GetMediaType(int position, orvel::dshow::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* mt) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

protected:
    // CPersistStream
    int SizeMax() override;
    HRESULT WriteToStream(IStream* stream) override;
    HRESULT ReadFromStream(IStream* stream) override;

private:
    explicit COrvelVideoFilter(IUnknown* outer);

    const BITMAPINFOHEADER& OutputBitmap() const;
    // Transform's work on one frame; Transform times it for the counters.
    HRESULT TransformSample(IMediaSample* in, IMediaSample* out);
    // Called by Transform: the snapshot and the frame copy of one output
    // frame.
    void CaptureOutputFrame(PixelFormat format, const FrameGeometry& geometry, const uint8_t* frame);
    void DebugLine(const wchar_t* format, const FrameGeometry& geometry) const;
    // Builds tables for the current settings in fresh heap storage and puts
    // them in force; E_OUTOFMEMORY (tables unchanged) when none is left.
    HRESULT RebuildTables();
    // Frame copies on or off with one way of telling (an event or a
    // callback), under the receive lock; any pending copy is dropped.
    void SetFrameCopy(BOOLEAN enable, HANDLE event, OrvelFrameCallback callback, void* context);

    VIDEOINFOHEADER inputFormat_{};
    VIDEOINFOHEADER outputFormat_{};
    VIDEOINFOHEADER2 outputFormat2_{};
    BYTE outputIsVideoInfo2_ = 0;
    // The level tables the frames use (about 520 KiB, so on the heap).
    // Replaced whole, by a pointer swap under the receive lock, with tables
    // built beforehand in a heap instance of their own: a frame sees either
    // the old tables or the new ones, never a half-built one, and the lock
    // is held for the swap only. Never null once the filter is created.
    std::unique_ptr<LevelTables> tables_;
    FilterSettings settings_{};
    FrameGeometry inputGeometry_{};
    FrameGeometry outputGeometry_{};
    LONG outputSampleSize_ = 0;

    // Frame copies. Replaced only under the receive lock.
    DibImage frameCopy_;
    HANDLE frameEvent_ = nullptr;  // the caller's; not closed by us
    OrvelFrameCallback frameCallback_ = nullptr;
    void* frameContext_ = nullptr;
    BYTE frameCopyEnabled_ = 0;

    // Frame counters (IOrvelFilterStatistics): written by the streaming
    // thread once per frame, read by any thread.
    std::atomic<ULONG> framesProcessed_{0};
    std::atomic<ULONGLONG> processingTicks_{0};  // performance-counter ticks

    // Snapshots. The request flag is the handshake with the streaming
    // thread: it fills the image first and clears the flag last.
    std::atomic<bool> snapshotRequested_{false};
    DibImage snapshot_;
};
