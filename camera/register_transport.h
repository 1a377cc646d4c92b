// RegisterTransport: the camera controller's registers, reached through the
// USB bridge's I2C bus.
//
// This is the portable part of `CameraDevice`: identification of the opened
// source, the program's copy of the camera's control word, block transfers
// of consecutive registers, the busy wait, the 27-byte mailbox, the zoom,
// aperture and converter controls, and the controller's information block
// with its serial-number mailbox. The Windows `CameraDevice` owns the
// `BridgeAccess` (and through it the BridgeChannel) and one RegisterTransport,
// and forwards its register operations here.
//
// Everything runs on the user-interface thread. Waits for the controller
// block that thread in pauses of 200 ms, but never longer than the busy
// timeout (10 s unless changed): a controller that stops answering ends in
// "Error communicating with the device." instead of a frozen window. The
// pauses and the clock come from a WaitClock so tests need not wait.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/op_result.h"
#include "camera/bridge_channel.h"
#include "camera/device_identity.h"

//--------------------------------------------------------------------------
// The controller's register map (multi-byte values are big-endian)

enum ControllerRegister : uint8_t {
    kRegInfoBlock = 0x00,      // 33 bytes, read: device information block
    kRegPowerWord = 0x21,      // 4 bytes, read
    kRegOpticalZoom = 0x25,    // 2 bytes, read: current optical position
    kRegDigitalZoom = 0x27,    // 1 byte, read: current digital position
    kRegControl = 0x80,        // 4 bytes: control word (write) / busy status (read)
    kRegOpticalLower = 0x84,   // 2 bytes
    kRegOpticalUpper = 0x86,   // 2 bytes
    kRegOpticalTarget = 0x88,  // 2 bytes
    kRegDigitalLower = 0x8A,   // 1 byte
    kRegDigitalUpper = 0x8B,   // 1 byte
    kRegDigitalTarget = 0x8C,  // 1 byte
    kRegIqSwitch1 = 0x8D,      // 2 bytes
    kRegIqSwitch2 = 0x8F,      // 2 bytes
    kRegMailbox = 0x91,        // 27 bytes, 0x91..0xAB
};

constexpr size_t kInfoBlockSize = 33;
constexpr size_t kMailboxSize = 27;
constexpr size_t kMemoryTransferMax = kMailboxSize - 3;  // after page, offset, count
constexpr size_t kAdcBlockSize = 24;
constexpr uint8_t kConverterPage = 74;
// Registers of the video converter page that the advanced settings set.
constexpr uint8_t kConverterPreamplifier = 4;
constexpr uint8_t kConverterBrightness = 10;
constexpr uint8_t kConverterContrast = 11;
constexpr uint8_t kConverterSaturation = 12;
constexpr uint8_t kApertureParameter = 0x42;

// Information block offsets.
constexpr size_t kInfoFirmwareVersion = 0;  // 3 bytes
constexpr size_t kInfoFirmwareDate = 3;     // 17 bytes of zero-terminated text
constexpr size_t kInfoFirmwareTime = 20;    // 9 bytes of zero-terminated text
constexpr size_t kInfoIdentification = 29;  // 2 bytes
constexpr size_t kInfoSerialMailbox = 32;   // 1 byte: register of the serial mailbox

// The serial-number mailbox: a command and status byte, then 20 characters.
constexpr size_t kSerialNumberLength = 20;
constexpr size_t kSerialMailboxSize = 1 + kSerialNumberLength;
constexpr uint8_t kSerialStore = 0x01;
constexpr uint8_t kSerialFetch = 0x02;  // also the busy bit while fetching
constexpr uint8_t kSerialReprogramEeprom = 0x04;

using DeviceInfoBlock = std::array<uint8_t, kInfoBlockSize>;

// The outcome of fetching the serial number.
enum class SerialFetchStatus {
    Read,          // the controller gave its serial number (may be empty)
    NoController,  // no bridge, device state None or no controller address
    NoAnswer,      // the controller did not answer, or not within the bound
};

struct SerialFetch {
    SerialFetchStatus status = SerialFetchStatus::NoController;
    std::wstring text;
};

//--------------------------------------------------------------------------
// Control word bits

constexpr uint32_t kCtlViewerActive = 0x00000001;
constexpr uint32_t kCtlLights = 0x00000002;
constexpr uint32_t kCtlZoomIn = 0x00000004;
constexpr uint32_t kCtlZoomOut = 0x00000008;
constexpr uint32_t kCtlAutofocus = 0x00000010;
constexpr uint32_t kCtlGoToTarget = 0x00000040;
constexpr uint32_t kCtlCmdAperture = 0x00000080;
constexpr uint32_t kCtlCmdReadParameter = 0x00000100;
constexpr uint32_t kCtlCmdWriteMemory = 0x00002000;
constexpr uint32_t kCtlCmdReadMemory = 0x00004000;
constexpr uint32_t kCtlZoomFar = 0x08000000;
constexpr uint32_t kCtlZoomNear = 0x80000000;

// What the four continuous zoom commands set while held.
constexpr uint32_t kZoomOutNearMask = kCtlZoomNear | kCtlZoomOut;  // 0x80000008
constexpr uint32_t kZoomInNearMask = kCtlZoomNear | kCtlZoomIn;    // 0x80000004
constexpr uint32_t kZoomOutFarMask = kCtlZoomFar | kCtlZoomOut;    // 0x08000008
constexpr uint32_t kZoomInFarMask = kCtlZoomFar | kCtlZoomIn;      // 0x08000004

//--------------------------------------------------------------------------
// Waiting

// The pause between two polls of a busy controller and the clock that
// bounds the whole wait.
class WaitClock {
public:
    virtual ~WaitClock() = default;
    // A monotonic time; only differences are used.
    virtual std::chrono::milliseconds Now() = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// std::chrono::steady_clock and std::this_thread::sleep_for.
WaitClock& SystemWaitClock();

//--------------------------------------------------------------------------
// The transport

class RegisterTransport {
public:
    static constexpr std::chrono::milliseconds kBusyPollPause{200};
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{10000};
    // A fetch of the serial number polls at most this often (5 s): the
    // user waits for it in front of a dialog.
    static constexpr int kSerialFetchPolls = 25;

    explicit RegisterTransport(WaitClock& clock = SystemWaitClock()) : clock_(clock) {}

    RegisterTransport(const RegisterTransport&) = delete;
    RegisterTransport& operator=(const RegisterTransport&) = delete;

    // How long a busy wait may last before it gives up with message 120.
    void SetBusyTimeout(std::chrono::milliseconds timeout) { busyTimeout_ = timeout; }

    //--- Opening and closing ------------------------------------------------

    // Identifies the device behind a connected bridge and prepares it for
    // streaming: identity, model, device state, selection of the
    // controller, the power check of a Nomad camera, then the driver
    // properties 66 (suppressed lines), 67 and 65 (no deinterlacing) and,
    // for the Dazzle grabber, property 0. The bridge is borrowed until
    // Close; after a failed identity query (message 119, with the driver's
    // status) it is dropped at once and HasBridge() says so, so the owner
    // can destroy it. Other results: 102 for an identity outside the model
    // table (state None, bridge kept), 120 when the controller cannot be
    // selected (the model's state, bridge kept), 135 for a Nomad camera on
    // insufficient power (state Nomad, streaming prepared). Only after
    // success or 135 does the owner route the Dazzle grabber's crossbar.
    OpResult OpenBridge(BridgeChannel& bridge, uint32_t suppressedVideoLines);

    // The HD desktop camera: model 7, video only, no bridge.
    void OpenHdCaptureSource();

    // Drops the bridge and sets the state to None. The control word copy
    // and the model stay as they are: the copy lives as long as the view.
    void Close();

    // Property 65: 2 for deinterlacing by the device, else 1. Status ignored.
    void SetDeinterlace(bool byDevice);

    DeviceState GetState() const { return state_; }
    uint32_t GetModel() const { return model_; }
    uint32_t GetControlFlags() const { return controlFlags_; }
    bool HasBridge() const { return bridge_ != nullptr; }
    // The USB identity the open bridge reported; nothing without a bridge.
    std::optional<UsbIdentity> GetUsbIdentity() const { return usbIdentity_; }
    // A bridge, a device state other than None and a controller address:
    // the information block and the serial mailbox can be reached.
    bool HasController() const { return ControllerReady(); }
    // The model's controller address, 0 when it has none.
    uint8_t ControllerAddress() const { return ::GetModel(model_).controllerAddress; }

    //--- Transfers ------------------------------------------------------------

    // `count` bytes of consecutive registers, four per transfer; each
    // transfer's first register wraps at 256. On failure (120; 122 without
    // a bridge) `out` is left untouched. A count of 0 succeeds at once.
    OpResult ReadBlock(uint8_t device, uint8_t firstRegister, size_t count, uint8_t* out);

    // As ReadBlock, writing; the transfers before a failure stay done.
    OpResult WriteBlock(uint8_t device, uint8_t firstRegister, size_t count, const uint8_t* data);

    // Sets (or clears) `mask` in the control word copy and writes the whole
    // word to register 0x80. On failure (120) the copy keeps the new value.
    OpResult SetControlFlags(uint32_t mask, bool set);

    // Polls the busy status (the first two bytes of register 0x80) every
    // 200 ms until `bit` is clear, and returns the result of that last read.
    // A failed read leaves the status as it was, so a busy status keeps the
    // wait going. Gives up with 120 once the busy timeout has passed.
    OpResult WaitWhileBusy(uint16_t bit);

    //--- Mailbox (a bridge and a Nomad camera, else 122) ----------------------

    // `value` is written only on success; a reply that marks the value
    // invalid gives 120.
    OpResult ReadParameter(uint8_t id, uint32_t& value, bool wide);
    // `count` is at most 24.
    OpResult ReadMemory(uint8_t page, uint8_t offset, uint8_t* out, size_t count);
    OpResult WriteMemory(uint8_t page, uint8_t offset, const uint8_t* data, size_t count);

    //--- Camera controls ------------------------------------------------------

    // The low 16 (optical, IQ switch points) or 8 (digital) bits of each
    // limit, written in register order; the first failure gives 120 and the
    // writes before it stay done.
    OpResult SetZoomLimits(uint32_t opticalLower, uint32_t opticalUpper, uint32_t digitalLower, uint32_t digitalUpper,
                           uint32_t iqSwitch1, uint32_t iqSwitch2);

    // Current positions; 0 without a bridge or when the read fails.
    uint16_t GetOpticalZoom();
    uint8_t GetDigitalZoom();

    // Sends the targets and the go-to bit, waits while the camera moves,
    // then clears the go-to and near bits in the copy (without writing, so
    // the next word sent carries neither). The result is that of writing
    // the control word.
    OpResult SetZoomPosition(uint16_t optical, uint8_t digital);

    // Aperture 0..15, through the mailbox; the result of the last status read.
    OpResult SetAperture(uint8_t value);

    // Bytes 0..23 of the video converter page.
    OpResult ReadAdcBlock(uint8_t (&out)[kAdcBlockSize]);

    //--- Information block and serial number -----------------------------------
    // These need a bridge, a device state other than None and a controller.

    // 122 when the preconditions fail; otherwise success even when the read
    // fails, which leaves `out` untouched.
    OpResult ReadDeviceInfo(uint8_t (&out)[kInfoBlockSize]);

    // The information block, or nothing when the preconditions fail or the
    // controller does not answer: for a reader that must tell a block of
    // zeros from no block at all.
    std::optional<DeviceInfoBlock> QueryDeviceInfo();

    // Fetches the serial number, polling the mailbox's status at most
    // kSerialFetchPolls times; says whether it was read, whether there is
    // no controller to ask, or whether the controller did not answer.
    SerialFetch FetchSerialNumber();

    // The controller's serial number (up to 20 characters), empty when the
    // preconditions fail, the controller does not answer or the fetch does
    // not finish within its bound. Bytes widen to the characters of the
    // same value, the inverse of SetSerialNumber.
    std::wstring GetSerialNumber() { return FetchSerialNumber().text; }

    // Stores the first 20 characters, each as its low 8 bits. Nothing is
    // waited for or read back; true when the text and the store command
    // reached the controller.
    bool SetSerialNumber(std::wstring_view text);

    // The text SetSerialNumber stores for `text`: its first 20 characters,
    // each cut to its low 8 bits and widened again.
    static std::wstring StoredSerialNumber(std::wstring_view text);

    // Asks the controller to reprogram the bridge's EEPROM; true when the
    // command reached it. The controller does not confirm it.
    bool ReprogramUsbEeprom();

private:
    bool MailboxReady() const { return bridge_ && state_ == DeviceState::Nomad; }
    bool ControllerReady() const { return bridge_ && state_ != DeviceState::None && ControllerAddress() != 0; }

    // Starts a memory request in `block` (page, offset, count), once the
    // mailbox is there and `count` fits behind that header.
    OpResult BeginMemoryRequest(uint8_t page, uint8_t offset, size_t count, uint8_t (&block)[kMailboxSize]) const;

    // Writes the request, raises the command bit for one control word,
    // waits, and reads the reply back into `block` when `wantReply`.
    OpResult MailboxExchange(uint8_t (&block)[kMailboxSize], uint32_t commandBit, bool wantReply);

    // Sleeps, reads `count` (1..4) bytes at `reg` into `status` (kept on a
    // failed read) until `stillBusy(status)` is false or `limit` has passed
    // (then 120).
    template <typename StillBusy>
    OpResult PollWhile(uint8_t reg, size_t count, uint8_t* status, std::chrono::milliseconds limit,
                       StillBusy stillBusy);

    // The serial mailbox register named by the information block, or
    // nothing when the block cannot be read.
    bool FindSerialMailbox(uint8_t& reg);

    WaitClock& clock_;
    std::chrono::milliseconds busyTimeout_ = kDefaultBusyTimeout;

    BridgeChannel* bridge_ = nullptr;
    DeviceState state_ = DeviceState::None;
    uint32_t model_ = kNoModel;
    std::optional<UsbIdentity> usbIdentity_;
    uint32_t controlFlags_ = 0;
};
