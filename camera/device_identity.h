// Which of the maker's devices sits behind a capture source.
//
// Pure data and decisions, no transfers: the model table that maps a USB
// identity onto a device state and the controller's I2C address, the two
// ways a bridge reports its identity (EEPROM bytes, or the chip code of a
// bridge without EEPROM), and the test of the camera's power word.
#pragma once

#include <cstdint>
#include <optional>

// What the rest of the program may do with the open source.
enum class DeviceState : uint32_t {
    None = 0,    // no device of the maker (also: closed)
    Garnet = 1,  // a Garnet-family source: video only
    Nomad = 2,   // a Nomad-family camera: full camera control
};

struct UsbIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;

    bool operator==(const UsbIdentity&) const = default;
};

// One row of the model table.
struct CameraModel {
    uint32_t index;   // 1..7; 0 is "no model"
    UsbIdentity usb;  // 0:0 where the model has no USB identity
    DeviceState state;
    uint8_t controllerAddress;  // the controller's I2C address; 0: no controller
};

constexpr uint32_t kNoModel = 0;
constexpr uint32_t kDazzleModel = 6;
// The HD desktop camera, recognised by its capture filter's class id.
constexpr uint32_t kHdCaptureSourceModel = 7;

// The model whose USB identity matches (rows 6 down to 1, first match), or
// kNoModel. Model 7 has no USB identity and is never found this way.
uint32_t FindModel(UsbIdentity identity);

// The row of a model index; index 0 and unknown indices give the "no model"
// row (state None, no controller).
const CameraModel& GetModel(uint32_t index);

// The identity stored in EEPROM bytes 4..7: vendor then product id, each
// little-endian.
UsbIdentity IdentityFromEeprom(const uint8_t bytes[4]);

// The identity of a bridge without EEPROM, from driver property 0x1000
// (bit 6) and the chip code of property 0x101C (low byte). These generic
// identities are in no row of the model table.
UsbIdentity IdentityFromChipCode(uint32_t bridgeRegister, uint32_t chipCode);

// The camera's power word (registers 0x21..0x24, big-endian) says the
// camera is sufficiently powered when both of its lowest bits are set. A
// word that could not be read (nullopt) counts as insufficient power: the
// user is then told to check the USB ports, which is the likely cause.
bool IsSufficientlyPowered(std::optional<uint32_t> powerWord);
