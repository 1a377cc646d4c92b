// ControllerModel: a Nomad camera controller as the program uses it.
//
// The register map behind the bridge's I2C bus: the 33-byte information
// block, the power word, the zoom positions, the control word and busy
// status, the zoom limits and targets, the 27-byte mailbox with its four
// commands (aperture, read parameter, read and write memory) and the
// serial-number mailbox the information block points to.
//
// Time is simulated: zoom motion, go-to moves and running commands advance
// only in Advance(), or with FollowClock() on every access from a clock the
// owner supplies, so tests are deterministic and the demo camera can drive
// the model from its frame clock. The model locks itself: the program's
// thread makes transfers while the demo camera's streaming thread advances
// time and reads Picture().
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/i2c_device.h"

// Zoom speeds in position units per second while a zoom command is held;
// a go-to move travels at the far speeds.
struct ZoomSpeeds {
    uint32_t opticalNear = 8192;
    uint32_t opticalFar = 16384;
    uint32_t digitalNear = 64;
    uint32_t digitalFar = 128;
};

struct ControllerConfig {
    std::array<uint8_t, 3> firmwareVersion{2, 5, 1};
    std::string firmwareDate = "Nov 21 2011";  // up to 16 characters
    std::string firmwareTime = "14:05:37";     // up to 8 characters
    uint16_t identification = 0x1234;
    uint8_t serialMailboxRegister = 0xB0;     // r..r+20 must not overlap the map
    std::string serialNumber = "NMD1100001";  // up to 20 characters
    // Registers 0x21..0x24, big-endian; both low bits set = enough power.
    uint32_t powerWord = 0x00000003;
    ZoomSpeeds zoomSpeeds;
    // How long a mailbox command shows its busy bit, and how long a fetch
    // of the serial number keeps bit 0x02 set. A fetch longer than one
    // 200 ms poll makes a reader that does not wait see no serial number.
    uint32_t mailboxCommandMs = 40;
    uint32_t serialFetchMs = 300;
};

struct ControllerFaults {
    bool refuseSelection = false;  // the bridge cannot select the controller
    bool busyNeverClears = false;  // commands, go-to moves and fetches never finish
    // Transfers for which this answers true are not acknowledged.
    std::function<bool(uint8_t firstRegister, bool write)> failTransfer;
};

// What the picture of the demo camera depends on.
struct ControllerPicture {
    uint16_t opticalZoom = 0;
    uint16_t opticalLower = 0;
    uint16_t opticalUpper = 0;
    uint8_t digitalZoom = 0;
    uint8_t digitalLower = 0;
    uint8_t digitalUpper = 0;
    bool viewerActive = false;
    bool lightsOn = false;
    bool autofocusOn = false;
    uint8_t aperture = 0;
    // Video converter page 74.
    uint8_t gain = 0;        // byte 4, the pre-amplifier
    uint8_t brightness = 0;  // byte 10
    uint8_t contrast = 0;    // byte 11
    uint8_t saturation = 0;  // byte 12
};

class ControllerModel final : public I2cDevice {
public:
    explicit ControllerModel(ControllerConfig config = {});

    // I2cDevice
    bool Select() override;
    bool Read(uint8_t firstRegister, uint8_t* data, size_t count) override;
    bool Write(uint8_t firstRegister, const uint8_t* data, size_t count) override;

    //--- Time -----------------------------------------------------------------

    // Moves simulated time on, in steps of one millisecond.
    void Advance(std::chrono::milliseconds elapsed);

    // From now on, every access first advances the model to `now()`. An
    // empty function turns this off. `now` runs under the model's lock and
    // must not call back into the model.
    void FollowClock(std::function<std::chrono::milliseconds()> now);

    //--- Set-up and faults ------------------------------------------------------

    void SetFaults(ControllerFaults faults);
    void SetPowerWord(uint32_t word);
    void SetZoomPositions(uint16_t optical, uint8_t digital);

    //--- State ------------------------------------------------------------------

    ControllerPicture Picture();
    uint32_t ControlWord();
    uint16_t BusyStatus();
    // The stored serial number, up to its first zero byte.
    std::string SerialNumber();
    uint8_t MemoryByte(uint8_t page, uint8_t offset);
    bool EepromReprogramRequested();

private:
    struct RunningCommand {
        uint16_t bit;
        uint32_t remainingMs;
    };

    void CatchUp();
    void Tick();
    void MoveZoom();
    void ApplyControlWord(uint32_t word);
    void ExecuteMailboxCommand(uint16_t bit);
    void ApplySerialCommand(uint8_t command);
    void FinishSerialFetch();
    uint8_t ReadRegister(uint8_t reg) const;
    uint16_t Register16(uint8_t reg) const;
    std::array<uint8_t, 256>& Page(uint8_t page);

    std::mutex mutex_;
    const ControllerConfig config_;
    ControllerFaults faults_;

    std::function<std::chrono::milliseconds()> clock_;
    std::optional<std::chrono::milliseconds> clockSeen_;

    std::array<uint8_t, 33> info_{};
    uint32_t powerWord_;
    std::array<uint8_t, 256> registers_{};  // the plain read/write registers
    std::array<uint8_t, 4> controlBytes_{};
    uint32_t controlWord_ = 0;
    uint16_t busy_ = 0;

    // Positions in thousandths of a unit, so integer speeds per second
    // advance exactly per millisecond.
    int64_t opticalMilli_ = 0;
    int64_t digitalMilli_ = 0;
    bool goTo_ = false;
    int64_t opticalTargetMilli_ = 0;
    int64_t digitalTargetMilli_ = 0;

    std::vector<RunningCommand> commands_;
    std::optional<uint32_t> serialFetchRemainingMs_;
    std::array<uint8_t, 20> serial_{};
    bool eepromReprogramRequested_ = false;

    uint8_t aperture_ = 4;
    std::map<uint8_t, std::array<uint8_t, 256>> memory_;
};
