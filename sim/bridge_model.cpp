/*
 * Plays the part of the capture driver and the bus behind it. Each driver call locks the model and
 * runs through Call, which answers or refuses it and appends one entry to the call trace. An I2C
 * transfer takes two calls: the first stores the address word, the second moves the data, and
 * Transfer decodes the stored word and passes the bytes to the EEPROM or the controller. The word
 * stays in force until it is replaced, so several data calls may follow one address call. The
 * trace readers take the same lock and return copies.
 */
#include "sim/bridge_model.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <ostream>

namespace {

// The driver's property ids, spelt out here rather than shared with the
// program so that a wrong id on either side shows up as a disagreement.
namespace prop {
constexpr uint32_t kDazzleInput = 0x0000;
constexpr uint32_t kDeinterlace = 0x0041;
constexpr uint32_t kSuppressedLines = 0x0042;
constexpr uint32_t kStreamingEnable = 0x0043;
constexpr uint32_t kBridgeRegister = 0x1000;
constexpr uint32_t kI2cAddress = 0x1007;
constexpr uint32_t kI2cData = 0x1008;
constexpr uint32_t kSelect = 0x100B;
constexpr uint32_t kChipCode = 0x101C;
}  // namespace prop

constexpr uint8_t kEepromAddress = 0xA0;

// What the bus reads where no device drives it: the tail of the four-byte
// receiving buffer after a short read.
constexpr uint8_t kIdleBus = 0xFF;

// Copies instead of casting, because the caller's pointer need not be aligned for a 32-bit read.
// The buffer must hold four bytes.
uint32_t Load32(const void* data)
{
    uint32_t value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

}  // namespace

//--------------------------------------------------------------------------
// EEPROM

EepromModel::EepromModel(uint16_t vendorId, uint16_t productId)
{
    // Both ids are stored low byte first: 0xEB1A puts 0x1A in byte 4 and 0xEB in byte 5.
    bytes_[4] = static_cast<uint8_t>(vendorId);
    bytes_[5] = static_cast<uint8_t>(vendorId >> 8);
    bytes_[6] = static_cast<uint8_t>(productId);
    bytes_[7] = static_cast<uint8_t>(productId >> 8);
}

bool EepromModel::Read(uint8_t firstRegister, uint8_t* data, size_t count)
{
    // The offset wraps within the 256 bytes: four bytes from 0xFE come from 0xFE, 0xFF, 0x00 and
    // 0x01.
    for (size_t i = 0; i < count; ++i)
        data[i] = bytes_[static_cast<uint8_t>(firstRegister + i)];
    return true;
}

bool EepromModel::Write(uint8_t firstRegister, const uint8_t* data, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes_[static_cast<uint8_t>(firstRegister + i)] = data[i];
    return true;
}

//--------------------------------------------------------------------------
// Trace printing (test failure messages)

std::ostream& operator<<(std::ostream& out, const TransferRecord& record)
{
    // std::hex stays set on a stream, so the caller's number format is kept here and put back at
    // the end.
    const auto flags = out.flags();
    out << std::hex << std::setfill('0') << "{0x" << std::setw(8) << record.addressWord
        << (record.write ? " write" : " read") << " [";
    // The conversion to unsigned makes the stream print a number, where a uint8_t would print as a
    // character. The width lasts for one item only and is set again for each byte.
    for (size_t i = 0; i < record.bytes.size(); ++i)
        out << (i ? " " : "") << std::setw(2) << unsigned{record.bytes[i]};
    out << "]" << (record.acknowledged ? "" : " not acknowledged") << "}";
    out.flags(flags);
    return out;
}

std::ostream& operator<<(std::ostream& out, const PropertyCall& call)
{
    const auto flags = out.flags();
    out << std::hex << "{0x" << call.propertyId << (call.set ? " set 0x" : " get 0x") << call.value << " -> 0x"
        << static_cast<uint32_t>(call.status) << "}";
    out.flags(flags);
    return out;
}

//--------------------------------------------------------------------------
// Bridge

BridgeModel::BridgeModel(BridgeConfig config) : config_(std::move(config))
{
    // Reads config_, not the parameter, which has been moved from by now.
    if (config_.hasEeprom)
        eeprom_ = std::make_unique<EepromModel>(config_.vendorId, config_.productId);
    if (config_.controllerAddress != 0)
        controller_ = std::make_unique<ControllerModel>(config_.controller);
}

// With controller address 0 no controller was created, so address 0 finds nothing here instead of
// matching the setting.
I2cDevice* BridgeModel::DeviceAt(uint8_t address)
{
    if (address == kEepromAddress && eeprom_)
        return eeprom_.get();
    if (address == config_.controllerAddress && controller_)
        return controller_.get();
    return nullptr;
}

BridgeStatus BridgeModel::SetValue(uint32_t propertyId, void* data)
{
    std::lock_guard lock(mutex_);
    return Call(propertyId, true, data);
}

BridgeStatus BridgeModel::GetValue(uint32_t propertyId, void* data)
{
    std::lock_guard lock(mutex_);
    return Call(propertyId, false, data);
}

BridgeStatus BridgeModel::Call(uint32_t propertyId, bool set, void* data)
{
    PropertyCall call{propertyId, set, 0, kBridgeOk};
    // Every way out of this function goes through here, so refused calls are traced along with
    // successful ones.
    auto finish = [&](BridgeStatus status) {
        call.status = status;
        calls_.push_back(call);
        return status;
    };
    if (!data)
        return finish(kBridgeNullPointer);
    // Read before the unplugged test, so the trace shows what the program tried to set. The data
    // property is left out because its buffer may hold fewer than four bytes.
    if (set && propertyId != prop::kI2cData)
        call.value = Load32(data);
    if (unplugged_)
        return finish(kBridgeNotConnected);

    switch (propertyId) {
    case prop::kI2cAddress:
        if (!set)
            break;
        // The word is stored unchecked; a malformed one fails only at the next data call.
        addressWord_ = call.value;
        return finish(kBridgeOk);

    case prop::kI2cData:
        return finish(Transfer(set, static_cast<uint8_t*>(data)));

    case prop::kSelect: {
        if (!set)
            break;
        // A value above one byte is refused rather than cut: 0x160 would otherwise select the
        // device at 0x60. A failed selection leaves the previous one in place.
        I2cDevice* device = call.value <= 0xFF ? DeviceAt(static_cast<uint8_t>(call.value)) : nullptr;
        if (!device || !device->Select())
            return finish(kBridgeFail);
        selected_ = static_cast<uint8_t>(call.value);
        return finish(kBridgeOk);
    }

    case prop::kBridgeRegister:
    case prop::kChipCode:
        if (set)
            break;
        call.value = propertyId == prop::kChipCode ? config_.chipCode : config_.bridgeRegister;
        std::memcpy(data, &call.value, sizeof call.value);
        return finish(kBridgeOk);

    case prop::kDazzleInput:
    case prop::kDeinterlace:
    case prop::kSuppressedLines:
    case prop::kStreamingEnable:
        // Setting has no effect beyond the trace, where LastValueSet finds the value. Reading one
        // of these properties is refused.
        if (!set)
            break;
        return finish(kBridgeOk);

    default:
        break;
    }
    return finish(kBridgeNotImplemented);
}

BridgeStatus BridgeModel::Transfer(bool write, uint8_t* data)
{
    // The word holds 0x01, device address, first register and count: 0x01602504 means four bytes
    // from register 0x25 of device 0x60. A word with another top byte, or a count outside 1 to 4,
    // fails without a transfer record.
    const uint32_t word = addressWord_;
    const size_t count = word & 0xFF;
    if ((word >> 24) != 0x01 || count < 1 || count > 4)
        return kBridgeInvalidArg;
    const auto address = static_cast<uint8_t>(word >> 16);
    const auto firstRegister = static_cast<uint8_t>(word >> 8);

    TransferRecord record{word, write, {}, true};
    I2cDevice* device = DeviceAt(address);
    if (write) {
        record.bytes.assign(data, data + count);
        record.acknowledged = device && device->Write(firstRegister, data, count);
    } else {
        // Bytes beyond the count stay at the idle value: a two-byte answer 00 80 reaches the
        // caller as 00 80 FF FF. So the caller's buffer needs four bytes even for a short read.
        // After a failed read it is left untouched.
        uint8_t received[4] = {kIdleBus, kIdleBus, kIdleBus, kIdleBus};
        record.acknowledged = device && device->Read(firstRegister, received, count);
        if (record.acknowledged) {
            record.bytes.assign(received, received + count);
            std::memcpy(data, received, sizeof received);  // the driver fills all four
        }
    }
    transfers_.push_back(record);
    return record.acknowledged ? kBridgeOk : kBridgeFail;
}

void BridgeModel::SetUnplugged(bool unplugged)
{
    std::lock_guard lock(mutex_);
    unplugged_ = unplugged;
}

std::vector<TransferRecord> BridgeModel::Transfers() const
{
    std::lock_guard lock(mutex_);
    return transfers_;
}

std::vector<PropertyCall> BridgeModel::PropertyCalls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

void BridgeModel::ClearTrace()
{
    std::lock_guard lock(mutex_);
    // Only the traces go; address word, selection and plug state stay. LastValueSet finds nothing
    // until a new value is set.
    transfers_.clear();
    calls_.clear();
}

std::optional<uint32_t> BridgeModel::LastValueSet(uint32_t propertyId) const
{
    std::lock_guard lock(mutex_);
    // Searches from the newest call back and skips failed ones. For the data property the value
    // found is 0, since its bytes are kept in the transfer trace.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->propertyId == propertyId && it->set && BridgeSucceeded(it->status))
            return it->value;
    }
    return std::nullopt;
}

uint32_t BridgeModel::AddressWord() const
{
    std::lock_guard lock(mutex_);
    return addressWord_;
}

uint8_t BridgeModel::SelectedDevice() const
{
    std::lock_guard lock(mutex_);
    return selected_;
}
