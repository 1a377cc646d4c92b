// I2cDevice: one device on the simulated bridge's I2C bus.
//
// The bridge model routes each transfer to the device named in the address
// word and asks the device whether it can be selected. A device answers
// false for a transfer it does not acknowledge; it then changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class I2cDevice {
public:
    virtual ~I2cDevice() = default;

    // Property 0x100B: whether the bridge can use this device.
    virtual bool Select() = 0;

    // `count` (1..4) consecutive registers from `firstRegister`; register
    // numbers wrap at 256 within a transfer.
    virtual bool Read(uint8_t firstRegister, uint8_t* data, size_t count) = 0;
    virtual bool Write(uint8_t firstRegister, const uint8_t* data, size_t count) = 0;
};
