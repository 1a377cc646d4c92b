// CDemoCrossbar: the crossbar device of the Dazzle grabber stand-in.
//
// A filter without pins that only answers IAMCrossbar: four inputs (video
// tuner, audio tuner, S-Video, composite) and two outputs (video and audio
// decoder). Routes change the grabber instance's state, so its picture
// shows "NO SIGNAL" until the video decoder is routed to the input that
// carries the camera, and every Route call is recorded.
#pragma once

#include "framework/dshow/base_filter.h"
#include "sim/simulated_device_win.h"

#include <memory>
#include <mutex>

namespace orvel::sim {

class CDemoCrossbar final : public dshow::WithInterfaces<dshow::CBaseFilter, IAMCrossbar, IPersistPropertyBag> {
public:
    // The class factory's creation function: the object's interface `riid`
    // through `ppv` (see dshow::HandOutCreated).
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;

    int GetPinCount() override { return 0; }
    dshow::CBasePin* GetPin(int) override { return nullptr; }

    // IAMCrossbar
    HRESULT STDMETHODCALLTYPE get_PinCounts(LONG* outputs, LONG* inputs) override;
    HRESULT STDMETHODCALLTYPE CanRoute(LONG output, LONG input) override;
    HRESULT STDMETHODCALLTYPE Route(LONG output, LONG input) override;
    HRESULT STDMETHODCALLTYPE get_IsRoutedTo(LONG output, LONG* input) override;
    HRESULT STDMETHODCALLTYPE get_CrossbarPinInfo(BOOL isInput, LONG index, LONG* related, LONG* type) override;

    // IPersistPropertyBag
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag*, BOOL, BOOL) override { return E_NOTIMPL; }

private:
    explicit CDemoCrossbar(IUnknown* outer);

    std::shared_ptr<SimulatedDevice> Device();

    std::mutex deviceLock_;
    std::shared_ptr<SimulatedDevice> device_;
};

}  // namespace orvel::sim
