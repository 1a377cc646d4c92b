/*
 * Keeps one shared device per instance name and answers the bridge, picture and crossbar calls
 * made on it. The lookup functions read the configurations afresh and go through DeviceFor, which
 * hands out the existing device or replaces it when its configuration has changed. Bridge calls
 * run one at a time under a mutex, while picture values, routes and the unplugged flag are atomics
 * that can be read without it. Property writes, routings and bridge calls leave lines in the
 * instance's records.
 */
#include "sim/simulated_device_win.h"

#include <strmif.h>
#include <vfwmsgs.h>

#include <map>

#include "sim/stand_in_records.h"
#include "sim/stand_in_registry_win.h"

namespace orvel::sim {

namespace {

constexpr ULONG kDataProperty = 0x1008;

// Guards g_devices. The map holds a reference of its own, so a device and its settings outlast the
// filters bound to it.
std::mutex g_devicesLock;
std::map<std::string, std::shared_ptr<SimulatedDevice>> g_devices;

// The one device of an instance; a new one when its configuration changed
// since it was made.
std::shared_ptr<SimulatedDevice> DeviceFor(const StandInConfig& config)
{
    std::lock_guard lock(g_devicesLock);
    // A name seen for the first time gets an empty pointer here, which the next test fills.
    auto& device = g_devices[config.name];
    // Filters that hold the old device keep it alive and go on using it; later lookups get the new
    // one, which starts from default settings.
    if (!device || !(device->Config() == config))
        device = std::make_shared<SimulatedDevice>(config);
    return device;
}

bool IsVideoPin(bool input, LONG index)
{
    // The video connector types are numbered below PhysConn_Audio_Tuner. The -1 of an unknown pin
    // would also pass as video, so the index must be checked first.
    return SimulatedDevice::CrossbarPinType(input, index) < PhysConn_Audio_Tuner;
}

}  // namespace

//--------------------------------------------------------------------------
// Construction

SimulatedDevice::SimulatedDevice(StandInConfig config) : config_(std::move(config))
{
    for (int32_t i = 0; i < kDemoProcAmpCount; ++i)
        procAmp_[i].store(ProcAmpRange(i).defaultValue);
    // The grabber starts on its tuner input, which carries nothing.
    routes_[0].store(0);
    // The audio output starts on input 1, the one audio input it can take.
    routes_[1].store(1);
    if (config_.HasBridge()) {
        bridge_ = std::make_unique<BridgeModel>(MakeBridgeConfig(config_));
        if (ControllerModel* controller = bridge_->Controller()) {
            // The camera runs in real time: zoom motion and commands move
            // on with the wall clock, whoever looks.
            const auto start = created_;
            controller->FollowClock([start] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            });
        }
    }
    // Gives Unplugged() a true answer before the first bridge call.
    RefreshUnplugged();
}

//--------------------------------------------------------------------------
// Bridge

HRESULT SimulatedDevice::BridgeCall(bool set, ULONG propertyId, void* data)
{
    // The hd kind has no bridge; its calls are refused without a record.
    if (!bridge_)
        return E_NOTIMPL;
    // Held until the record is written, so the trace contains one call and the records keep the
    // order of the calls.
    std::lock_guard lock(bridgeLock_);
    // The switch is read again for each call, so a change shows in the very next one.
    bridge_->SetUnplugged(RefreshUnplugged());
    const BridgeStatus status = set ? bridge_->SetValue(propertyId, data) : bridge_->GetValue(propertyId, data);
    // The model's own trace holds just this call; it moves to the records.
    const std::vector<PropertyCall> calls = bridge_->PropertyCalls();
    const std::vector<TransferRecord> transfers = bridge_->Transfers();
    bridge_->ClearTrace();
    // A call on the data property is recorded as the transfer it caused, together with its status;
    // without a transfer it falls back to the plain property record.
    if (propertyId == kDataProperty && !transfers.empty())
        Record(FormatTransferRecord(transfers.back(), status));
    else if (!calls.empty())
        Record(FormatPropertyRecord(calls.back()));
    return static_cast<HRESULT>(status);
}

ControllerModel* SimulatedDevice::Controller()
{
    return bridge_ ? bridge_->Controller() : nullptr;
}

//--------------------------------------------------------------------------
// Picture controls

const DemoProcAmpRange& SimulatedDevice::ProcAmpRange(LONG property) const
{
    return DemoProcAmpRangeOf(property, config_.signedProcAmpRanges);
}

HRESULT SimulatedDevice::GetProcAmp(LONG property, LONG* value, LONG* flags) const
{
    if (!value || !flags)
        return E_POINTER;
    if (property < 0 || property >= kDemoProcAmpCount)
        return E_PROP_ID_UNSUPPORTED;
    *value = procAmp_[property].load();
    *flags = VideoProcAmp_Flags_Manual;
    return S_OK;
}

HRESULT SimulatedDevice::SetProcAmp(LONG property, LONG value, LONG flags)
{
    HRESULT hr = S_OK;
    // Checked before ProcAmpRange and the array are used, since the property serves as the index.
    // A refused call still reaches the record below, with the value that was asked for.
    if (property < 0 || property >= kDemoProcAmpCount) {
        hr = E_PROP_ID_UNSUPPORTED;
    } else {
        const DemoProcAmpRange& range = ProcAmpRange(property);
        // Only manual control exists; any value inside the range is taken
        // (a slider can land between two steps).
        if (flags != VideoProcAmp_Flags_Manual || value < range.minimum || value > range.maximum)
            hr = E_INVALIDARG;
        else
            procAmp_[property].store(value);
    }
    Record(FormatProcAmpRecord({property, value, flags, hr}));
    return hr;
}

//--------------------------------------------------------------------------
// Crossbar

LONG SimulatedDevice::CrossbarPinType(bool input, LONG index)
{
    if (input) {
        switch (index) {
        case 0:
            return PhysConn_Video_Tuner;
        case 1:
            return PhysConn_Audio_Tuner;
        case 2:
            return PhysConn_Video_SVideo;
        case 3:
            return PhysConn_Video_Composite;
        default:
            return -1;
        }
    }
    switch (index) {
    case 0:
        return PhysConn_Video_VideoDecoder;
    case 1:
        return PhysConn_Audio_AudioDecoder;
    default:
        return -1;
    }
}

// Pairs the video tuner with the tuner's audio, and the video output with the audio output.
// S-Video and composite have no related pin and give -1.
LONG SimulatedDevice::CrossbarRelatedPin(bool input, LONG index)
{
    if (input)
        return index == 0 ? 1 : index == 1 ? 0 : -1;
    return index == 0 ? 1 : index == 1 ? 0 : -1;
}

HRESULT SimulatedDevice::CanRoute(LONG output, LONG input) const
{
    if (output < 0 || output >= kCrossbarOutputs || input < 0 || input >= kCrossbarInputs)
        return S_FALSE;
    // Video goes to video and audio to audio: output 0 takes inputs 0, 2 and 3, output 1 takes
    // input 1. The range check above keeps unknown pins, whose type is -1, from counting as video.
    return IsVideoPin(false, output) == IsVideoPin(true, input) ? S_OK : S_FALSE;
}

HRESULT SimulatedDevice::Route(LONG output, LONG input)
{
    HRESULT hr = S_OK;
    // CanRoute refuses with S_FALSE, which is a success code, so the test is against S_OK and not
    // FAILED(). It also keeps a bad output from indexing routes_.
    if (CanRoute(output, input) != S_OK)
        hr = E_INVALIDARG;
    else
        routes_[output].store(input);
    Record(FormatRouteRecord({output, input, hr}));
    return hr;
}

LONG SimulatedDevice::RoutedTo(LONG output) const
{
    return output >= 0 && output < kCrossbarOutputs ? routes_[output].load() : -1;
}

//--------------------------------------------------------------------------
// Unplugging, frames, records

bool SimulatedDevice::RefreshUnplugged()
{
    // A device pulled out of the computer is unplugged as well.
    const bool unplugged = IsStandInUnplugged(config_.name) || IsStandInRemoved(config_.name);
    // Kept so that Unplugged() can answer without reading the registry.
    unplugged_.store(unplugged);
    return unplugged;
}

// Shifts each value from this instance's range to the one that starts at 0. On a signed range with
// default 0, a brightness of -10 becomes the unsigned default minus 10. A camera controller's own
// picture state is applied after that.
DemoPictureControls SimulatedDevice::PictureControls()
{
    DemoPictureControls controls;
    // The picture takes values on the ranges from 0 up: a value keeps its
    // distance from the default.
    for (int32_t i = 0; i < kDemoProcAmpCount; ++i)
        controls.procAmp[i] = procAmp_[i].load() - ProcAmpRange(i).defaultValue + DemoProcAmpRangeOf(i).defaultValue;
    if (ControllerModel* controller = Controller())
        ApplyCameraToControls(controller->Picture(), controls);
    // A grabber shows the camera only while its video output, 0, is routed to the configured
    // camera input; the audio route has no part in it.
    controls.noSignal = config_.kind == StandInKind::Dazzle && routes_[0].load() != config_.cameraInput;
    return controls;
}

void SimulatedDevice::Record(const std::string& line)
{
    AppendStandInRecord(config_.name, line);
}

//--------------------------------------------------------------------------
// Directory

std::shared_ptr<SimulatedDevice> FindSimulatedDevice(const std::string& friendlyName)
{
    for (const StandInConfig& config : ReadStandInConfigs()) {
        // When two instances are listed under the same name, the first one wins.
        if (config.ListedName() == friendlyName)
            return DeviceFor(config);
    }
    return nullptr;
}

std::shared_ptr<SimulatedDevice> DefaultSimulatedDevice(bool hd)
{
    for (const StandInConfig& config : ReadStandInConfigs()) {
        // One comparison serves both requests: with `hd` false it accepts demo and dazzle alike.
        if ((config.kind == StandInKind::Hd) == hd)
            return DeviceFor(config);
    }
    // The built-in configuration goes through the same map, so repeated calls share one device.
    return DeviceFor(hd ? HdStandIn() : DefaultDemoStandIn());
}

std::shared_ptr<SimulatedDevice> FindDeviceByCrossbarName(const std::string& crossbarName)
{
    for (const StandInConfig& config : ReadStandInConfigs()) {
        if (config.kind == StandInKind::Dazzle && config.crossbarName == crossbarName)
            return DeviceFor(config);
    }
    return nullptr;
}

HRESULT ReadFriendlyName(IPropertyBag* bag, IErrorLog* log, std::string& name)
{
    VARIANT value;
    ::VariantInit(&value);
    // The type set before Read tells the bag to deliver the value as a string.
    value.vt = VT_BSTR;
    const HRESULT hr = bag->Read(L"FriendlyName", &value, log);
    // Replaces the caller's text on failure too, so no old name stays behind. A successful result
    // can still come with an empty name.
    name = SUCCEEDED(hr) && value.vt == VT_BSTR && value.bstrVal ? NarrowUtf8(value.bstrVal) : std::string();
    ::VariantClear(&value);
    return hr;
}

}  // namespace orvel::sim
