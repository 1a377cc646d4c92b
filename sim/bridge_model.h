// BridgeModel: a USB 28xx video bridge as seen through the capture
// driver's two methods.
//
// Properties 0x1007 and 0x1008 carry I2C transfers to the devices on the
// bridge's bus (its configuration EEPROM at 0xA0, the camera controller at
// its address); 0x100B selects a device and fails for an absent one; 0x1000
// and 0x101C answer the identity questions of a bridge without EEPROM; the
// streaming properties 0, 65, 66 and 67 are accepted and recorded; any
// other property fails. Every transfer is traced (address word, direction,
// bytes), and so is every driver call, so tests can compare them with the
// sequences the program must produce. "Unplugged", every call fails.
//
// The Windows stand-ins of the capture source put this model behind the
// real `IBridgeControl`; the presets of sim/device_presets.h configure it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "camera/bridge_port.h"
#include "sim/controller_model.h"
#include "sim/i2c_device.h"

struct BridgeConfig {
    uint16_t vendorId = 0xEB1A;
    uint16_t productId = 0xFE02;
    bool hasEeprom = true;             // the identity sits in EEPROM bytes 4..7
    uint32_t bridgeRegister = 0;       // property 0x1000; bit 6 marks a "1" variant
    uint32_t chipCode = 0x12;          // property 0x101C, chip code in the low byte
    uint8_t controllerAddress = 0x60;  // 0: no camera controller on the bus
    ControllerConfig controller;
};

// The configuration EEPROM: 256 plain bytes.
class EepromModel final : public I2cDevice {
public:
    EepromModel(uint16_t vendorId, uint16_t productId);

    bool Select() override { return true; }
    bool Read(uint8_t firstRegister, uint8_t* data, size_t count) override;
    bool Write(uint8_t firstRegister, const uint8_t* data, size_t count) override;

    uint8_t Byte(uint8_t offset) const { return bytes_[offset]; }

private:
    uint8_t bytes_[256] = {};
};

// One 0x1008 call that reached the bus.
struct TransferRecord {
    uint32_t addressWord = 0;
    bool write = false;
    std::vector<uint8_t> bytes;  // sent, or received (empty when not acknowledged)
    bool acknowledged = true;

    bool operator==(const TransferRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TransferRecord& record);

// One driver call. `value` is the 32-bit value set or answered (0 for the
// data property 0x1008, whose bytes are in the transfer trace).
struct PropertyCall {
    uint32_t propertyId = 0;
    bool set = false;
    uint32_t value = 0;
    BridgeStatus status = kBridgeOk;

    bool operator==(const PropertyCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PropertyCall& call);

class BridgeModel final : public BridgePort {
public:
    explicit BridgeModel(BridgeConfig config = {});

    // BridgePort
    BridgeStatus SetValue(uint32_t propertyId, void* data) override;
    BridgeStatus GetValue(uint32_t propertyId, void* data) override;

    const BridgeConfig& Config() const { return config_; }

    // The devices on the bus; null where the configuration has none.
    ControllerModel* Controller() { return controller_.get(); }
    EepromModel* Eeprom() { return eeprom_.get(); }

    // Pulled from the USB port: every driver call fails.
    void SetUnplugged(bool unplugged);

    std::vector<TransferRecord> Transfers() const;
    std::vector<PropertyCall> PropertyCalls() const;
    void ClearTrace();

    // The last value successfully set for a property, if any.
    std::optional<uint32_t> LastValueSet(uint32_t propertyId) const;
    // The current content of the address property 0x1007.
    uint32_t AddressWord() const;
    // The device last selected through 0x100B, 0 before any selection.
    uint8_t SelectedDevice() const;

private:
    BridgeStatus Call(uint32_t propertyId, bool set, void* data);
    BridgeStatus Transfer(bool write, uint8_t* data);
    I2cDevice* DeviceAt(uint8_t address);

    const BridgeConfig config_;
    std::unique_ptr<EepromModel> eeprom_;
    std::unique_ptr<ControllerModel> controller_;

    mutable std::mutex mutex_;
    bool unplugged_ = false;
    uint32_t addressWord_ = 0;
    uint8_t selected_ = 0;
    std::vector<TransferRecord> transfers_;
    std::vector<PropertyCall> calls_;
};
