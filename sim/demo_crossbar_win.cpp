/*
 * Answers crossbar calls for one SimulatedDevice, which holds the routes. Load binds the object to
 * the device named in the property bag; without it, the first call that needs a device has
 * Device() choose one. Pin counts and pin details come from the device class itself, so asking for
 * them binds nothing.
 */
#include "sim/demo_crossbar_win.h"

#include "framework/result_macros.h"
#include "sim/stand_in_interfaces_win.h"
#include "sim/stand_in_registry_win.h"

#include <new>

namespace orvel::sim {

HRESULT CDemoCrossbar::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    // The nothrow form turns a failed allocation into a null pointer for HandOutCreated instead of
    // an exception.
    return dshow::HandOutCreated(new (std::nothrow) CDemoCrossbar(outer), riid, ppv);
}

CDemoCrossbar::CDemoCrossbar(IUnknown* outer) : WithInterfaces(outer, CLSID_OrvelDemoCrossbar) {}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::GetClassID(CLSID* clsid)
{
    return CBaseFilter::GetClassID(clsid);
}

// The lock spans the whole choice, so concurrent first calls get the same device. Callers receive
// their own reference, which stays valid if Load swaps device_ meanwhile.
std::shared_ptr<SimulatedDevice> CDemoCrossbar::Device()
{
    std::lock_guard lock(deviceLock_);
    if (!device_) {
        // Created by class id: the first grabber configured, else the
        // built-in one.
        for (const StandInConfig& config : ReadStandInConfigs()) {
            if (config.kind == StandInKind::Dazzle) {
                device_ = FindDeviceByCrossbarName(config.crossbarName);
                // Only the first grabber entry is tried; if its lookup gives null, the built-in
                // preset below is used.
                break;
            }
        }
        if (!device_)
            device_ = std::make_shared<SimulatedDevice>(StandInFromPreset(DevicePreset::DazzleGrabber));
    }
    return device_;
}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::get_PinCounts(LONG* outputs, LONG* inputs)
{
    RETURN_HR_IF(E_POINTER, !outputs || !inputs);
    *outputs = SimulatedDevice::kCrossbarOutputs;
    *inputs = SimulatedDevice::kCrossbarInputs;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::CanRoute(LONG output, LONG input)
{
    try {
        return Device()->CanRoute(output, input);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::Route(LONG output, LONG input)
{
    try {
        return Device()->Route(output, input);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::get_IsRoutedTo(LONG output, LONG* input)
{
    RETURN_HR_IF(E_POINTER, !input);
    RETURN_HR_IF(E_INVALIDARG, output < 0 || output >= SimulatedDevice::kCrossbarOutputs);
    try {
        *input = Device()->RoutedTo(output);
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::get_CrossbarPinInfo(BOOL isInput, LONG index, LONG* related, LONG* type)
{
    RETURN_HR_IF(E_POINTER, !related || !type);
    // The limit depends on the side: with four inputs and two outputs, index 3 passes for an input
    // but gives E_INVALIDARG for an output.
    const LONG count = isInput ? SimulatedDevice::kCrossbarInputs : SimulatedDevice::kCrossbarOutputs;
    RETURN_HR_IF(E_INVALIDARG, index < 0 || index >= count);
    *related = SimulatedDevice::CrossbarRelatedPin(isInput != FALSE, index);
    *type = SimulatedDevice::CrossbarPinType(isInput != FALSE, index);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDemoCrossbar::Load(IPropertyBag* bag, IErrorLog* log)
{
    RETURN_HR_IF(E_POINTER, !bag);
    try {
        std::string friendlyName;
        RETURN_IF_FAILED(ReadFriendlyName(bag, log, friendlyName));
        std::shared_ptr<SimulatedDevice> device = FindDeviceByCrossbarName(friendlyName);
        // Failing here leaves a previously bound device in place, since device_ changes only after
        // a successful lookup.
        RETURN_HR_IF(HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED), !device);
        std::lock_guard lock(deviceLock_);
        device_ = std::move(device);
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace orvel::sim
