// BridgePort: the two methods of the USB 28xx capture driver's private
// control interface, as everything above it sees them.
//
// The driver exposes its properties and the bridge's I2C bus through
// `IBridgeControl::SetValue` and `GetValue`, each taking a 32-bit property id
// and a pointer to the value, and answering an HRESULT. The register
// transport is written against this abstract port so that it builds without
// <windows.h>: on Windows the port forwards to the real interface; natively,
// and in the demo camera, the bridge model of sim/ answers it.
#pragma once

#include <cstdint>

//--------------------------------------------------------------------------
// Status values

// An HRESULT, kept as a plain 32-bit integer so portable code can pass the
// driver's answer through unchanged. The names avoid the <windows.h> macros
// (S_OK, E_FAIL, ...) so both can be included in one translation unit.
using BridgeStatus = int32_t;

constexpr BridgeStatus kBridgeOk = 0;                                              // S_OK
constexpr BridgeStatus kBridgeNotImplemented = static_cast<int32_t>(0x80004001u);  // E_NOTIMPL
constexpr BridgeStatus kBridgeNullPointer = static_cast<int32_t>(0x80004003u);     // E_POINTER
constexpr BridgeStatus kBridgeFail = static_cast<int32_t>(0x80004005u);            // E_FAIL
constexpr BridgeStatus kBridgeInvalidArg = static_cast<int32_t>(0x80070057u);      // E_INVALIDARG
// HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED): what a bridge that has
// been unplugged answers.
constexpr BridgeStatus kBridgeNotConnected = static_cast<int32_t>(0x8007048Fu);

// The SUCCEEDED test: any non-negative status.
constexpr bool BridgeSucceeded(BridgeStatus status)
{
    return status >= 0;
}

//--------------------------------------------------------------------------
// Driver properties

enum BridgeProperty : uint32_t {
    kPropDazzleInput = 0x0000,      // set 3: the Dazzle grabber's input mode
    kPropDeinterlace = 0x0041,      // set 1 (off) or 2 (deinterlacing by the device)
    kPropSuppressedLines = 0x0042,  // set: number of suppressed video lines
    kPropStreamingEnable = 0x0043,  // set 1
    kPropBridgeRegister = 0x1000,   // get: bridge register, bit 6 refines the identity
    kPropI2cAddress = 0x1007,       // set: I2C address word; 0 resets after a failure
    kPropI2cData = 0x1008,          // set or get: up to 4 bytes of the transfer
    kPropSelectI2cDevice = 0x100B,  // set: I2C device address; fails for an absent device
    kPropChipCode = 0x101C,         // get: chip code in the low byte
};

// Bit 6 of property 0x1000: the "1" variant of a generic bridge (0x2821, ...).
constexpr uint32_t kBridgeRegisterVariantBit = 0x40;

//--------------------------------------------------------------------------
// I2C

// Well-known device addresses, in the 8-bit form the bridge takes.
constexpr uint8_t kEepromI2cAddress = 0xA0;
constexpr uint8_t kNomadControllerI2cAddress = 0x60;

// The address word of property 0x1007: 0x01, device address, first
// register, byte count (1..4), most significant byte first. Reading 2 bytes
// from register 0x25 of device 0x60 is 0x01602502.
constexpr uint32_t MakeI2cAddressWord(uint8_t device, uint8_t firstRegister, uint8_t count)
{
    return 0x01000000u | (uint32_t{device} << 16) | (uint32_t{firstRegister} << 8) | count;
}

// The largest transfer the driver carries in one 0x1008 call.
constexpr uint8_t kI2cMaxTransfer = 4;

//--------------------------------------------------------------------------
// The port

class BridgePort {
public:
    virtual ~BridgePort() = default;

    // Hands the value behind `data` to the driver (IBridgeControl::SetValue).
    virtual BridgeStatus SetValue(uint32_t propertyId, void* data) = 0;

    // Fetches a value from the driver into `data` (IBridgeControl::GetValue).
    // For property 0x1008 the buffer must have room for four bytes, whatever
    // the count in the address word.
    virtual BridgeStatus GetValue(uint32_t propertyId, void* data) = 0;
};
