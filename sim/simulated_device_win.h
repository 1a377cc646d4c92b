// SimulatedDevice: the live state of one configured stand-in instance in
// this process.
//
// The program binds its capture device twice, once for the graph and once
// for the bridge interface, and binds it again for every open; all those
// filter objects must see one camera. So the state (bridge and controller
// models, picture controls, crossbar route, unplugged switch) lives here,
// one object per instance name per process, and every filter object bound
// to the instance shares it. It changes only when the instance's
// configuration does.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "sim/bridge_model.h"
#include "sim/demo_picture.h"
#include "sim/stand_in_config.h"

namespace orvel::sim {

class SimulatedDevice {
public:
    explicit SimulatedDevice(StandInConfig config);
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    const StandInConfig& Config() const { return config_; }
    const std::string& Name() const { return config_.name; }

    //--- Bridge (demo and dazzle kinds) -----------------------------------

    // One IBridgeControl call: answered by the bridge model after the
    // unplugged switch has been looked at, and recorded.
    HRESULT BridgeCall(bool set, ULONG propertyId, void* data);
    // The camera controller, null when the bus has none.
    ControllerModel* Controller();

    //--- Picture controls (IAMVideoProcAmp) --------------------------------

    // The range of a property (0..4) as this instance's driver reports it.
    const DemoProcAmpRange& ProcAmpRange(LONG property) const;
    HRESULT GetProcAmp(LONG property, LONG* value, LONG* flags) const;
    // Recorded, whatever the outcome.
    HRESULT SetProcAmp(LONG property, LONG value, LONG flags);

    //--- Crossbar (dazzle kind) --------------------------------------------

    static constexpr LONG kCrossbarOutputs = 2;
    static constexpr LONG kCrossbarInputs = 4;
    // Physical connector types of the crossbar's pins.
    static LONG CrossbarPinType(bool input, LONG index);
    static LONG CrossbarRelatedPin(bool input, LONG index);
    HRESULT CanRoute(LONG output, LONG input) const;
    // Recorded, whatever the outcome.
    HRESULT Route(LONG output, LONG input);
    LONG RoutedTo(LONG output) const;

    //--- Unplugging ----------------------------------------------------------

    // Reads the instance's "Unplugged" switch from the registry again.
    bool RefreshUnplugged();
    bool Unplugged() const { return unplugged_.load(); }

    //--- Frames ----------------------------------------------------------------

    // Everything the picture of a frame depends on, at this moment.
    DemoPictureControls PictureControls();

    //--- Records ---------------------------------------------------------------

    void Record(const std::string& line);

private:
    const StandInConfig config_;
    const std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();

    std::mutex bridgeLock_;  // one driver call at a time, with its record
    std::unique_ptr<BridgeModel> bridge_;

    std::atomic<LONG> procAmp_[kDemoProcAmpCount];
    std::atomic<LONG> routes_[kCrossbarOutputs];
    std::atomic<bool> unplugged_{false};
};

// The device of the configured instance listed as `friendlyName`, created
// on first use; null when no configured instance has that name.
std::shared_ptr<SimulatedDevice> FindSimulatedDevice(const std::string& friendlyName);
// The device of the first configured instance of the HD kind (`hd`) or of
// a bridge kind, for a filter created without a moniker; the built-in
// default of that kind when none is configured.
std::shared_ptr<SimulatedDevice> DefaultSimulatedDevice(bool hd);
// The dazzle instance whose crossbar is listed as `crossbarName`.
std::shared_ptr<SimulatedDevice> FindDeviceByCrossbarName(const std::string& crossbarName);

// The "FriendlyName" of the moniker's property bag a stand-in is loaded
// from (IPersistPropertyBag::Load); empty when the bag holds no text.
HRESULT ReadFriendlyName(IPropertyBag* bag, IErrorLog* log, std::string& name);

}  // namespace orvel::sim
