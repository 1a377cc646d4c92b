// CDemoCamera: the capture source of the stand-in devices.
//
// One live source filter with one output pin ("Capture") that delivers the
// demo picture as YUY2 or UYVY (or, for an instance configured so, as
// NV12) with the stream time of each frame, paced by the graph's clock. The pin offers IAMStreamConfig with a fixed list
// of capabilities; the filter offers the picture controls
// (IAMVideoProcAmp) and the bridge's IBridgeControl, or, as the HD capture
// filter, neither of them but its private interface instead.
//
// Which configured instance an object is comes from the moniker's
// FriendlyName (IPersistPropertyBag::Load, which the device enumerator
// calls when it binds); an object created directly by class id takes the
// first configured instance of its kind on first use.
#pragma once

#include "framework/dshow/source_filter.h"
#include "framework/unique_handle.h"
#include "sim/demo_picture.h"
#include "sim/removal_watch_win.h"
#include "sim/simulated_device_win.h"
#include "sim/stand_in_interfaces_win.h"

#include <memory>
#include <mutex>
#include <vector>

namespace orvel::sim {

class CDemoCamera;

// One entry of the pin's capability list.
struct DemoCapability {
    GUID subtype;
    DWORD fourcc;
    WORD bitCount;  // 16 for the packed formats, 12 for NV12
    LONG width;
    LONG height;
    REFERENCE_TIME defaultInterval;
    REFERENCE_TIME minInterval;
    REFERENCE_TIME maxInterval;
};

// The capabilities of the demo camera (`hd` false) or the HD filter, in
// the instance's pixel formats.
const std::vector<DemoCapability>& DemoCapabilities(bool hd, StandInPixelFormat format = StandInPixelFormat::Packed422);

// Answers IAMStreamConfig and IKsPropertySet besides IPin.
class CDemoCameraPin final : public dshow::PinWithInterfaces<dshow::CSourceStream, IAMStreamConfig, IKsPropertySet> {
public:
    explicit CDemoCameraPin(CDemoCamera* filter);
    ~CDemoCameraPin() override;

    // IAMStreamConfig
    HRESULT STDMETHODCALLTYPE SetFormat(AM_MEDIA_TYPE* mt) override;
    HRESULT STDMETHODCALLTYPE GetFormat(AM_MEDIA_TYPE** mt) override;
    HRESULT STDMETHODCALLTYPE GetNumberOfCapabilities(int* count, int* size) override;
    HRESULT STDMETHODCALLTYPE GetStreamCaps(int index, AM_MEDIA_TYPE** mt, BYTE* caps) override;

    // IKsPropertySet: the pin category (capture), read only.
    HRESULT STDMETHODCALLTYPE Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceSize, LPVOID data,
                                  DWORD dataSize) override;
    HRESULT STDMETHODCALLTYPE Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceSize, LPVOID data,
                                  DWORD dataSize, DWORD* returned) override;
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID set, DWORD id, DWORD* support) override;

    // CBasePin / CBaseOutputPin / CSourceStream
    HRESULT CheckMediaType(AM_MEDIA_TYPE* mt) override;
    HRESULT GetMediaType(int position, dshow::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStart() override;
    void OnThreadStop() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT Run(REFERENCE_TIME start) override;

private:
    // The capabilities of the instance this pin's filter stands for.
    const std::vector<DemoCapability>& Capabilities() const;
    // The capability a media type asks for, or null.
    const DemoCapability* Match(const AM_MEDIA_TYPE& mt) const;
    HRESULT MakeMediaType(const DemoCapability& cap, REFERENCE_TIME interval, dshow::CMediaType& mt) const;
    // The stream time now: the graph's clock since Run, else the wall clock.
    REFERENCE_TIME Now();
    // Waits until the frame is due and the source is running and plugged
    // in; false when the stream stops meanwhile.
    bool WaitForFrame(REFERENCE_TIME due);

    CDemoCamera* camera_;
    const bool hd_;
    // The type SetFormat chose; empty when none was chosen.
    std::mutex formatLock_;
    dshow::CMediaType chosen_;

    // Stream timing, shared by the filter's state changes and the thread.
    // Never the filter lock here: Stop holds that while it waits for the
    // thread to end.
    std::mutex timingLock_;
    Microsoft::WRL::ComPtr<IReferenceClock> clock_;
    REFERENCE_TIME start_ = 0;
    UniqueHandle stop_;  // set while the pin is being stopped

    // Streaming thread only.
    std::shared_ptr<SimulatedDevice> device_;
    std::shared_ptr<const DemoScene> scene_;
    DemoFrameRenderer renderer_;
    std::vector<uint8_t> packedFrame_;  // an NV12 frame before it is planar
    REFERENCE_TIME nextFrame_ = 0;
    LONGLONG frameNumber_ = 0;
    ULONGLONG wallStart_ = 0;
    ULONGLONG lastPlugCheck_ = 0;
};

class CDemoCamera final
    : public dshow::WithInterfaces<dshow::CSourceFilter, IAMVideoProcAmp, IBridgeControl, IPersistPropertyBag,
                                   IAMFilterMiscFlags, IHdCaptureSourcePrivate> {
public:
    // The class factory's creation functions of the two classes: the
    // object's interface `riid` through `ppv` (see dshow::HandOutCreated).
    static HRESULT CreateDemo(IUnknown* outer, REFIID riid, void** ppv);
    static HRESULT CreateHd(IUnknown* outer, REFIID riid, void** ppv);

    // The demo camera answers the picture controls and IBridgeControl, the
    // HD filter its private interface instead; both the rest of the list.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // IPersist, for IBaseFilter and IPersistPropertyBag alike.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    // IBaseFilter: in a graph the filter tells it when its device is
    // pulled out and when it is back (EC_DEVICE_LOST), as a capture
    // driver's filter does.
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;

    bool IsLive() const override { return true; }
    bool IsHd() const { return hd_; }

    // The instance this object stands for; attached on first use.
    std::shared_ptr<SimulatedDevice> Device();
    // Reconnects the output pin after a new format, when in a graph.
    HRESULT ReconnectOutput(IPin* pin, const AM_MEDIA_TYPE* mt);

    // IAMVideoProcAmp
    HRESULT STDMETHODCALLTYPE GetRange(LONG property, LONG* minimum, LONG* maximum, LONG* step, LONG* defaultValue,
                                       LONG* capsFlags) override;
    HRESULT STDMETHODCALLTYPE Set(LONG property, LONG value, LONG flags) override;
    HRESULT STDMETHODCALLTYPE Get(LONG property, LONG* value, LONG* flags) override;

    // IBridgeControl
    HRESULT STDMETHODCALLTYPE Reserved(ULONG propertyId, void* data) override;
    HRESULT STDMETHODCALLTYPE SetValue(ULONG propertyId, void* data) override;
    HRESULT STDMETHODCALLTYPE GetValue(ULONG propertyId, void* data) override;

    // IPersistPropertyBag
    HRESULT STDMETHODCALLTYPE InitNew() override;
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

    // IAMFilterMiscFlags
    ULONG STDMETHODCALLTYPE GetMiscFlags() override;

    // IHdCaptureSourcePrivate
    HRESULT STDMETHODCALLTYPE Unused04(DWORD, DWORD, DWORD) override { return Unexpected(4); }
    HRESULT STDMETHODCALLTYPE Unused05(DWORD, DWORD, DWORD) override { return Unexpected(5); }
    HRESULT STDMETHODCALLTYPE Unused06(DWORD, DWORD, DWORD) override { return Unexpected(6); }
    HRESULT STDMETHODCALLTYPE Unused07(DWORD, DWORD, DWORD) override { return Unexpected(7); }
    HRESULT STDMETHODCALLTYPE Unused08(DWORD, DWORD, DWORD) override { return Unexpected(8); }
    HRESULT STDMETHODCALLTYPE Unused09(DWORD, DWORD, DWORD) override { return Unexpected(9); }
    HRESULT STDMETHODCALLTYPE Unused10(DWORD, DWORD, DWORD) override { return Unexpected(10); }
    HRESULT STDMETHODCALLTYPE Unused11(DWORD, DWORD, DWORD) override { return Unexpected(11); }
    HRESULT STDMETHODCALLTYPE Unused12(DWORD, DWORD, DWORD) override { return Unexpected(12); }
    HRESULT STDMETHODCALLTYPE Unused13(DWORD, DWORD, DWORD) override { return Unexpected(13); }
    HRESULT STDMETHODCALLTYPE Unused14(DWORD, DWORD, DWORD) override { return Unexpected(14); }
    HRESULT STDMETHODCALLTYPE Unused15(DWORD, DWORD, DWORD) override { return Unexpected(15); }
    HRESULT STDMETHODCALLTYPE Unused16(DWORD, DWORD, DWORD) override { return Unexpected(16); }
    HRESULT STDMETHODCALLTYPE Unused17(DWORD, DWORD, DWORD) override { return Unexpected(17); }
    HRESULT STDMETHODCALLTYPE Prepare(DWORD a, DWORD b, DWORD c) override;
    HRESULT STDMETHODCALLTYPE Unused19(DWORD, DWORD, DWORD) override { return Unexpected(19); }
    HRESULT STDMETHODCALLTYPE Unused20(DWORD, DWORD, DWORD) override { return Unexpected(20); }

private:
    CDemoCamera(IUnknown* outer, bool hd);

    HRESULT Unexpected(int place);
    // Runs `body` and turns anything it throws into a status.
    template <class F>
    HRESULT Guarded(F&& body);

    const bool hd_;
    std::mutex deviceLock_;
    std::shared_ptr<SimulatedDevice> device_;
    // Last, so that its thread has ended before anything it uses goes.
    RemovalWatch removal_;
};

}  // namespace orvel::sim
