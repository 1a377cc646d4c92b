// CameraDevice and BridgeAccess: the view's camera. BridgeAccess finds the
// USB video bridge behind the chosen capture source and holds the driver's
// IBridgeControl; CameraDevice identifies the device, decides the device
// state every camera command tests, and reaches the camera's registers
// through the register transport.
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include <memory>
#include <string>

#include "common/op_result.h"
#include "camera/bridge_channel.h"
#include "camera/bridge_control_win.h"
#include "camera/bridge_port.h"
#include "camera/register_transport.h"
#include "video/dshow_interfaces.h"

class BridgeAccess : public BridgePort {
public:
    BridgeAccess();
    ~BridgeAccess() override;

    // The bound capture filter whose FriendlyName, in the ANSI code page,
    // begins with `name` (an empty name matches the first device), or null.
    Microsoft::WRL::ComPtr<IBaseFilter> FindDevice(const std::string& name);
    // The first device found under one of the generic USB 28xx names.
    Microsoft::WRL::ComPtr<IBaseFilter> FindDefaultDevice();
    // Finds the device (by name, else by the generic names) and takes its
    // IBridgeControl; true when the driver offered it.
    bool Connect(const std::string& name);

    // BridgePort: the driver's two methods.
    BridgeStatus SetValue(uint32_t propertyId, void* data) override;
    BridgeStatus GetValue(uint32_t propertyId, void* data) override;

    BridgeChannel& Channel() { return channel_; }
    HRESULT LastStatus() const { return lastStatus_; }

private:
    Microsoft::WRL::ComPtr<IBridgeControl> control_;
    BridgeChannel channel_;
    HRESULT lastStatus_ = S_OK;
};

class CameraDevice {
public:
    CameraDevice();
    ~CameraDevice();

    // Identifies and prepares the device behind the source filter in the
    // graph (its name there and its class id). Success may come with
    // message 135 for a camera on insufficient power.
    OpResult Open(const std::wstring& name, const CLSID& sourceClassId, uint32_t suppressedVideoLines);
    OpResult Close();
    OpResult SetDeinterlace(bool byDevice);

    // None, Garnet (video only) or Nomad (full camera control).
    DeviceState GetState() const { return transport_.GetState(); }
    uint32_t GetModel() const { return transport_.GetModel(); }
    uint32_t GetControlFlags() const { return transport_.GetControlFlags(); }
    bool HasBridge() const { return bridge_ != nullptr; }

    // The camera's registers and controls.
    RegisterTransport& Registers() { return transport_; }

private:
    RegisterTransport transport_;
    std::unique_ptr<BridgeAccess> bridge_;
};

// The ANSI form of a device name, as the driver's device list has it.
std::string ToAnsiName(const std::wstring& name);
