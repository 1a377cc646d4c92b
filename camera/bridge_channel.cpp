/*
 * Reads and writes properties of the camera bridge through port_ and builds I2C transfers out of
 * them: the address word goes to one property, then the data moves through another. The steps of a
 * transfer are reported to Remember as one status. The USB identity is read over the same calls.
 */
#include "camera/bridge_channel.h"

#include <algorithm>

BridgeStatus BridgeChannel::SetValue(uint32_t propertyId, void* data)
{
    return Remember(port_.SetValue(propertyId, data));
}

BridgeStatus BridgeChannel::GetValue(uint32_t propertyId, void* data)
{
    return Remember(port_.GetValue(propertyId, data));
}

// The address word has to go first, because the data call itself names no device or register. When
// either step fails, the address property is set back to 0, and the caller gets the status of the
// failed step, not that of the reset.
BridgeStatus BridgeChannel::I2cTransfer(uint32_t addressWord, uint8_t* data, bool write)
{
    BridgeStatus status = port_.SetValue(kPropI2cAddress, &addressWord);
    if (BridgeSucceeded(status))
        status = write ? port_.SetValue(kPropI2cData, data) : port_.GetValue(kPropI2cData, data);
    if (!BridgeSucceeded(status)) {
        uint32_t reset = 0;
        port_.SetValue(kPropI2cAddress, &reset);  // its own status says nothing new
    }
    return Remember(status);
}

BridgeStatus BridgeChannel::I2cRead(uint8_t device, uint8_t firstRegister, uint8_t count, uint8_t* data)
{
    return I2cTransfer(MakeI2cAddressWord(device, firstRegister, count), data, false);
}

BridgeStatus BridgeChannel::I2cWrite(uint8_t device, uint8_t firstRegister, uint8_t count, const uint8_t* data)
{
    // The driver takes a mutable pointer and may look at four bytes; hand it
    // a private copy so a short tail of the caller's buffer is never read
    // past its end.
    uint8_t staged[kI2cMaxTransfer] = {};
    // The copy is limited to the size of the staging buffer; with a count of 2 the bytes after the
    // second stay zero.
    std::copy_n(data, std::min<size_t>(count, kI2cMaxTransfer), staged);
    return I2cTransfer(MakeI2cAddressWord(device, firstRegister, count), staged, true);
}

BridgeStatus BridgeChannel::SelectI2cDevice(uint8_t device)
{
    uint32_t address = device;
    return SetValue(kPropSelectI2cDevice, &address);
}

// Fills `identity` only on success and leaves it untouched otherwise. The chip code is used only
// when the EEPROM cannot be selected; once it is selected, a failed read is returned as it is,
// without falling back.
BridgeStatus BridgeChannel::GetIdentity(UsbIdentity& identity)
{
    if (BridgeSucceeded(SelectI2cDevice(kEepromI2cAddress))) {
        uint8_t bytes[kI2cMaxTransfer] = {};
        const BridgeStatus status = I2cRead(kEepromI2cAddress, 4, 4, bytes);
        if (BridgeSucceeded(status))
            identity = IdentityFromEeprom(bytes);
        return status;
    }

    uint32_t bridgeRegister = 0;
    BridgeStatus status = GetValue(kPropBridgeRegister, &bridgeRegister);
    if (!BridgeSucceeded(status))
        return status;
    uint32_t chipCode = 0;
    status = GetValue(kPropChipCode, &chipCode);
    if (!BridgeSucceeded(status))
        return status;
    identity = IdentityFromChipCode(bridgeRegister, chipCode);
    return status;
}
