// BridgeChannel: single I2C transfers and identity queries through the
// capture driver.
//
// This is the portable half of `BridgeAccess`: given the driver's port, it
// carries out `I2cTransfer`, `I2cRead`, `I2cWrite`, `SelectI2cDevice` and
// `GetIdentity`, and remembers the status of the last driver call, which
// every operation also returns. The Windows `BridgeAccess` finds the capture
// filter, obtains `IBridgeControl`, wraps it in a BridgePort and drives a
// BridgeChannel over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "camera/bridge_port.h"
#include "camera/device_identity.h"

class BridgeChannel {
public:
    // The port is borrowed; it must outlive the channel.
    explicit BridgeChannel(BridgePort& port) : port_(port) {}

    BridgeChannel(const BridgeChannel&) = delete;
    BridgeChannel& operator=(const BridgeChannel&) = delete;

    // The driver's two methods, with the status remembered.
    BridgeStatus SetValue(uint32_t propertyId, void* data);
    BridgeStatus GetValue(uint32_t propertyId, void* data);

    // One I2C transfer: the address word to property 0x1007, then the data
    // through property 0x1008. If either call fails, the address property
    // is reset to 0 so the driver does not keep a half-started transfer;
    // the status returned is that of the failing call. For a read, `data`
    // must have room for four bytes.
    BridgeStatus I2cTransfer(uint32_t addressWord, uint8_t* data, bool write);

    // `count` bytes (1..4) from consecutive registers starting at
    // `firstRegister`. `data` of a read must have room for four bytes; a
    // write sends exactly `count` bytes.
    BridgeStatus I2cRead(uint8_t device, uint8_t firstRegister, uint8_t count, uint8_t* data);
    BridgeStatus I2cWrite(uint8_t device, uint8_t firstRegister, uint8_t count, const uint8_t* data);

    // Property 0x100B: fails when the bridge cannot use the device.
    BridgeStatus SelectI2cDevice(uint8_t device);

    // The bridge's USB identity: from its EEPROM (bytes 4..7 of device
    // 0xA0) when the EEPROM can be selected, else from the chip code of a
    // bridge without EEPROM. `identity` is written only on success.
    BridgeStatus GetIdentity(UsbIdentity& identity);

    BridgeStatus LastStatus() const { return lastStatus_; }

private:
    BridgeStatus Remember(BridgeStatus status)
    {
        lastStatus_ = status;
        return status;
    }

    BridgePort& port_;
    BridgeStatus lastStatus_ = kBridgeOk;
};
