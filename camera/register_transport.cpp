/*
 * Carries camera operations to the controller as short I2C transfers over a borrowed bridge.
 * OpenBridge comes first: it settles the model, which supplies the controller address, and the
 * state that decides which operations are allowed. Plain registers go straight through ReadBlock
 * and WriteBlock; mailbox commands write a request block, raise one bit in the control word, poll
 * until it clears and may then read a reply. The control word's register reads back as busy
 * status, so controlFlags_ is the one record of what was last asked for. The serial number has its
 * own small mailbox, whose register is looked up in the information block.
 */
#include "camera/register_transport.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "resources/resource.h"

namespace {

// The steady clock does not follow changes to the system time, so setting the PC's clock during a
// wait neither ends it early nor prolongs it.
class SteadyWaitClock final : public WaitClock {
public:
    std::chrono::milliseconds Now() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void Sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// Shifting makes the result independent of the host's byte order: 0x80000040 becomes 80 00 00 40.
void PutBigEndian32(uint32_t value, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

uint32_t GetBigEndian32(const uint8_t* in)
{
    // The bytes are widened to unsigned before shifting; a plain uint8_t would promote to signed
    // int, and a first byte of 0x80 or more would run into the sign bit.
    return uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | in[3];
}

OpResult CommunicationError()
{
    return OpResult(IDS_DEVICE_COMMUNICATION);
}
OpResult NotInitialized()
{
    return OpResult(IDS_NOT_INITIALIZED);
}

}  // namespace

WaitClock& SystemWaitClock()
{
    // Being local, the clock is built on first use, so a transport constructed during static
    // initialisation can already take it as its default argument.
    static SteadyWaitClock clock;
    return clock;
}

//--------------------------------------------------------------------------
// Opening and closing

OpResult RegisterTransport::OpenBridge(BridgeChannel& bridge, uint32_t suppressedVideoLines)
{
    // The state is cleared before the query, so a failure leaves None and not the state of the
    // device opened before. The bridge is stored this early because the power check below already
    // reads through ReadBlock.
    state_ = DeviceState::None;
    bridge_ = &bridge;
    usbIdentity_.reset();

    UsbIdentity identity;
    const BridgeStatus status = bridge.GetIdentity(identity);
    if (!BridgeSucceeded(status)) {
        bridge_ = nullptr;
        return OpResult(IDS_DEVICE_QUERY_FAILED, static_cast<uint32_t>(status));
    }
    usbIdentity_ = identity;
    model_ = FindModel(identity);
    // The global GetModel has to be qualified, since the member function of the same name hides it
    // here.
    const CameraModel& model = ::GetModel(model_);
    state_ = model.state;
    if (state_ == DeviceState::None)
        return OpResult(IDS_NOT_ORVEL_DEVICE);

    // Anything but a plain S_OK means the driver could not take the device.
    if (model.controllerAddress != 0 && bridge.SelectI2cDevice(model.controllerAddress) != kBridgeOk)
        return CommunicationError();

    // Low power is held as a result and not returned at once, because the driver properties below
    // must still be set for the picture to run.
    OpResult result;
    if (state_ == DeviceState::Nomad) {
        uint8_t word[4] = {};
        std::optional<uint32_t> powerWord;
        // A failed read leaves the power word empty, not zero, so IsSufficientlyPowered can tell
        // an unknown supply from a reported one.
        if (ReadBlock(kNomadControllerI2cAddress, kRegPowerWord, sizeof word, word).IsOk())
            powerWord = GetBigEndian32(word);
        if (!IsSufficientlyPowered(powerWord))
            result = OpResult(IDS_INSUFFICIENT_POWER);
    }

    // What the driver makes of these is its own business; a camera that
    // does not take them still shows a picture, so their statuses are not
    // looked at.
    uint32_t lines = suppressedVideoLines;
    uint32_t one = 1;
    bridge.SetValue(kPropSuppressedLines, &lines);
    bridge.SetValue(kPropStreamingEnable, &one);
    bridge.SetValue(kPropDeinterlace, &one);
    if (model_ == kDazzleModel) {
        uint32_t inputMode = 3;
        bridge.SetValue(kPropDazzleInput, &inputMode);
    }
    return result;
}

void RegisterTransport::OpenHdCaptureSource()
{
    // Without a bridge, block transfers of one byte or more, mailbox commands and serial-number
    // calls are refused, although the state may be other than None.
    bridge_ = nullptr;
    usbIdentity_.reset();
    model_ = kHdCaptureSourceModel;
    state_ = ::GetModel(model_).state;
}

void RegisterTransport::Close()
{
    // Only the pointer is dropped, as the owner destroys the bridge itself. Later operations test
    // this pointer before they use it.
    bridge_ = nullptr;
    usbIdentity_.reset();
    state_ = DeviceState::None;
}

void RegisterTransport::SetDeinterlace(bool byDevice)
{
    if (!bridge_)
        return;
    uint32_t mode = byDevice ? 2 : 1;
    bridge_->SetValue(kPropDeinterlace, &mode);
}

//--------------------------------------------------------------------------
// Transfers

OpResult RegisterTransport::ReadBlock(uint8_t device, uint8_t firstRegister, size_t count, uint8_t* out)
{
    // The count is tested before the bridge, so an empty transfer succeeds even when nothing is
    // open.
    if (count == 0)
        return OpResult::Success();
    if (!bridge_)
        return NotInitialized();
    // The driver may fill four bytes whatever the count, so the last
    // transfer needs room beyond the block.
    std::vector<uint8_t> staged(count + kI2cMaxTransfer);
    // With four bytes per transfer, the 33-byte information block takes eight full transfers and a
    // ninth of one byte at register 32.
    for (size_t offset = 0; offset < count; offset += kI2cMaxTransfer) {
        const auto n = static_cast<uint8_t>(std::min<size_t>(kI2cMaxTransfer, count - offset));
        // The cast wraps the register number: starting at 0xFE, the second transfer goes to 0x02.
        const auto reg = static_cast<uint8_t>(firstRegister + offset);
        if (!BridgeSucceeded(bridge_->I2cRead(device, reg, n, staged.data() + offset)))
            return CommunicationError();
    }
    // The caller's buffer is touched only once every transfer has succeeded. PollWhile relies on
    // this to keep the last good status when a read fails.
    std::copy_n(staged.begin(), count, out);
    return OpResult::Success();
}

OpResult RegisterTransport::WriteBlock(uint8_t device, uint8_t firstRegister, size_t count, const uint8_t* data)
{
    if (count == 0)
        return OpResult::Success();
    if (!bridge_)
        return NotInitialized();
    // Data goes out directly from the caller's buffer; no spare room is needed, because n never
    // reaches past count.
    for (size_t offset = 0; offset < count; offset += kI2cMaxTransfer) {
        const auto n = static_cast<uint8_t>(std::min<size_t>(kI2cMaxTransfer, count - offset));
        const auto reg = static_cast<uint8_t>(firstRegister + offset);
        if (!BridgeSucceeded(bridge_->I2cWrite(device, reg, n, data + offset)))
            return CommunicationError();
    }
    return OpResult::Success();
}

OpResult RegisterTransport::SetControlFlags(uint32_t mask, bool set)
{
    // The copy changes before the write and is not rolled back, so a word that failed to arrive is
    // made good by the next one sent. With a copy of 0x10, setting 0x02 sends 00 00 00 12;
    // clearing 0x10 afterwards sends 00 00 00 02.
    controlFlags_ = set ? (controlFlags_ | mask) : (controlFlags_ & ~mask);
    uint8_t word[4];
    PutBigEndian32(controlFlags_, word);
    return WriteBlock(ControllerAddress(), kRegControl, sizeof word, word);
}

// The caller must initialise the status, because stillBusy examines it even when the first read
// fails. That starting value decides whether an early failure ends the wait or lets it go on. The
// pause comes before the read, so even a command that finishes at once costs one pause.
template <typename StillBusy>
OpResult RegisterTransport::PollWhile(uint8_t reg, size_t count, uint8_t* status, std::chrono::milliseconds limit,
                                      StillBusy stillBusy)
{
    const auto start = clock_.Now();
    for (;;) {
        clock_.Sleep(kBusyPollPause);
        const OpResult result = ReadBlock(ControllerAddress(), reg, count, status);
        if (!stillBusy(status))
            return result;
        // The limit is checked after the status, so an operation found finished on the last poll
        // still counts. The wait can therefore overrun the limit by about one pause and one read.
        if (clock_.Now() - start >= limit)
            return CommunicationError();
    }
}

OpResult RegisterTransport::WaitWhileBusy(uint16_t bit)
{
    // Only the first two bytes carry the busy status: a command bit 0x40 is
    // bit 6 of the second byte read, not of the fourth byte of the word.
    uint8_t status[4] = {};
    // The status starts at zero, so a failed first read counts as not busy and its error is
    // returned at once; a failure after a busy reading keeps the polling going. The two bytes are
    // joined high byte first: 40 00 gives 0x4000, the bit of a memory read.
    return PollWhile(kRegControl, sizeof status, status, busyTimeout_,
                     [bit](const uint8_t* s) { return ((s[0] << 8 | s[1]) & bit) != 0; });
}

//--------------------------------------------------------------------------
// Mailbox

OpResult RegisterTransport::MailboxExchange(uint8_t (&block)[kMailboxSize], uint32_t commandBit, bool wantReply)
{
    // The request must be in the mailbox before the command bit is raised, since the bit sets the
    // controller to work on what the mailbox holds. Callers check MailboxReady first.
    const uint8_t device = ControllerAddress();
    RETURN_IF_NOT_OK(WriteBlock(device, kRegMailbox, kMailboxSize, block));

    // The command bit goes out with this one word only; the copy never
    // keeps it, so the next word sent ends the command request.
    uint8_t word[4];
    // With a copy of 0x12, the aperture command 0x80 sends 0x92 while the copy stays 0x12.
    // SetControlFlags would store the bit, and later words would repeat the command.
    PutBigEndian32(controlFlags_ | commandBit, word);
    if (!BridgeSucceeded(bridge_->I2cWrite(device, kRegControl, sizeof word, word)))
        return CommunicationError();

    const OpResult result = WaitWhileBusy(static_cast<uint16_t>(commandBit));
    // A wait that did not end on a good read of a clear status gives no
    // trustworthy reply: the controller may still be writing it.
    if (!wantReply || !result.IsOk())
        return result;
    // The reply comes back through the same registers and overwrites the request in the caller's
    // block.
    return ReadBlock(device, kRegMailbox, kMailboxSize, block);
}

OpResult RegisterTransport::ReadParameter(uint8_t id, uint32_t& value, bool wide)
{
    if (!MailboxReady())
        return NotInitialized();
    uint8_t block[kMailboxSize] = {};
    block[0] = id;
    block[1] = wide ? 2 : 1;
    RETURN_IF_NOT_OK(MailboxExchange(block, kCtlCmdReadParameter, true));
    // Byte 5 of the reply is the validity mark; zero means that the value bytes must not be used.
    if (block[5] == 0)
        return CommunicationError();
    // A wide value sits in bytes 3 and 4, high byte first, so 01 2C gives 300. A narrow one is
    // byte 2 alone.
    value = wide ? (uint32_t{block[3]} << 8 | block[4]) : block[2];
    return OpResult::Success();
}

OpResult RegisterTransport::BeginMemoryRequest(uint8_t page, uint8_t offset, size_t count,
                                               uint8_t (&block)[kMailboxSize]) const
{
    if (!MailboxReady())
        return NotInitialized();
    // The header takes 3 of the 27 mailbox bytes, leaving 24. Both memory functions copy count
    // bytes from offset 3 on the strength of this check, so it must come before either copy.
    if (count > kMemoryTransferMax)
        return OpResult(IDS_DEVICE_COMMUNICATION, static_cast<uint32_t>(kBridgeInvalidArg));
    block[0] = page;
    block[1] = offset;
    block[2] = static_cast<uint8_t>(count);
    return OpResult::Success();
}

OpResult RegisterTransport::ReadMemory(uint8_t page, uint8_t offset, uint8_t* out, size_t count)
{
    uint8_t block[kMailboxSize] = {};
    OpResult result = BeginMemoryRequest(page, offset, count, block);
    if (result.IsOk())
        result = MailboxExchange(block, kCtlCmdReadMemory, true);
    if (!result.IsOk())
        return result;
    // The data follows the three header bytes in the reply as well; the caller's buffer is left
    // alone unless the exchange succeeded.
    std::copy_n(block + 3, count, out);
    return OpResult::Success();
}

OpResult RegisterTransport::WriteMemory(uint8_t page, uint8_t offset, const uint8_t* data, size_t count)
{
    uint8_t block[kMailboxSize] = {};
    RETURN_IF_NOT_OK(BeginMemoryRequest(page, offset, count, block));
    // The bytes behind the data stay zero, but the whole mailbox is sent whatever the count.
    std::copy_n(data, count, block + 3);
    return MailboxExchange(block, kCtlCmdWriteMemory, false);
}

//--------------------------------------------------------------------------
// Camera controls

OpResult RegisterTransport::SetZoomLimits(uint32_t opticalLower, uint32_t opticalUpper, uint32_t digitalLower,
                                          uint32_t digitalUpper, uint32_t iqSwitch1, uint32_t iqSwitch2)
{
    struct Limit {
        uint8_t reg;
        uint32_t value;
        size_t width;
    };
    // clang-format off
    const Limit limits[] = {
        {kRegOpticalLower, opticalLower, 2}, {kRegOpticalUpper, opticalUpper, 2},
        {kRegDigitalLower, digitalLower, 1}, {kRegDigitalUpper, digitalUpper, 1},
        {kRegIqSwitch1, iqSwitch1, 2},       {kRegIqSwitch2, iqSwitch2, 2},
    };
    // clang-format on
    for (const Limit& limit : limits) {
        // A two-byte limit goes out high byte first, 0x1234 as 12 34. For a one-byte limit the
        // first element already holds the low 8 bits and the second is not sent.
        const uint8_t bytes[2] = {static_cast<uint8_t>(limit.width == 2 ? limit.value >> 8 : limit.value),
                                  static_cast<uint8_t>(limit.value)};
        RETURN_IF_NOT_OK(WriteBlock(ControllerAddress(), limit.reg, limit.width, bytes));
    }
    return OpResult::Success();
}

uint16_t RegisterTransport::GetOpticalZoom()
{
    uint8_t bytes[2];
    // The buffer is read only after a successful transfer, so it needs no initial value. A result
    // of 0 may be the real position or a failed read.
    if (!bridge_ || !ReadBlock(ControllerAddress(), kRegOpticalZoom, 2, bytes).IsOk())
        return 0;
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint8_t RegisterTransport::GetDigitalZoom()
{
    uint8_t position;
    if (!bridge_ || !ReadBlock(ControllerAddress(), kRegDigitalZoom, 1, &position).IsOk())
        return 0;
    return position;
}

OpResult RegisterTransport::SetZoomPosition(uint16_t optical, uint8_t digital)
{
    const uint8_t device = ControllerAddress();
    const uint8_t target[2] = {static_cast<uint8_t>(optical >> 8), static_cast<uint8_t>(optical)};
    // Both targets are sent before the go-to bit, so the camera does not set off towards an old
    // position; if either write fails, no movement is requested.
    RETURN_IF_NOT_OK(WriteBlock(device, kRegOpticalTarget, 2, target));
    RETURN_IF_NOT_OK(WriteBlock(device, kRegDigitalTarget, 1, &digital));

    constexpr uint32_t kGoTo = kCtlZoomNear | kCtlGoToTarget;
    const OpResult result = SetControlFlags(kGoTo, true);
    // The camera moves on its own; whether the wait saw it arrive changes
    // nothing for the caller, which only wanted the positions sent.
    IgnoreResult(WaitWhileBusy(static_cast<uint16_t>(kCtlGoToTarget)));
    // SetControlFlags keeps the bits even when its write fails, so they are cleared on every path
    // from there. Left in the copy, they would ask for the move again with the next change of the
    // lights or the autofocus. A copy of 0x80000052 goes back to 0x12.
    controlFlags_ &= ~kGoTo;
    return result;
}

OpResult RegisterTransport::SetAperture(uint8_t value)
{
    if (!MailboxReady())
        return NotInitialized();
    uint8_t block[kMailboxSize] = {};
    block[0] = 5;
    block[1] = kApertureParameter;
    // The value travels as two half bytes, high one first: 11 becomes 00 0B.
    block[4] = static_cast<uint8_t>(value >> 4);
    block[5] = static_cast<uint8_t>(value & 0x0F);
    return MailboxExchange(block, kCtlCmdAperture, false);
}

OpResult RegisterTransport::ReadAdcBlock(uint8_t (&out)[kAdcBlockSize])
{
    // The 24 bytes are exactly what one mailbox exchange can carry, so the block arrives in a
    // single request.
    return ReadMemory(kConverterPage, 0, out, kAdcBlockSize);
}

//--------------------------------------------------------------------------
// Information block and serial number

OpResult RegisterTransport::ReadDeviceInfo(uint8_t (&out)[kInfoBlockSize])
{
    if (!ControllerReady())
        return NotInitialized();
    // A failed read leaves `out` as the caller filled it; the caller shows
    // whatever it holds.
    IgnoreResult(ReadBlock(ControllerAddress(), kRegInfoBlock, kInfoBlockSize, out));
    return OpResult::Success();
}

bool RegisterTransport::FindSerialMailbox(uint8_t& reg)
{
    // Without the block the mailbox register is unknown; writing a command
    // to a guessed register could hit the control word.
    uint8_t info[kInfoBlockSize];
    if (!ReadBlock(ControllerAddress(), kRegInfoBlock, kInfoBlockSize, info).IsOk())
        return false;
    // The register is set only when the result is true, which is why callers may pass an
    // uninitialised variable.
    reg = info[kInfoSerialMailbox];
    return true;
}

std::optional<DeviceInfoBlock> RegisterTransport::QueryDeviceInfo()
{
    DeviceInfoBlock block{};
    if (!ControllerReady() || !ReadBlock(ControllerAddress(), kRegInfoBlock, block.size(), block.data()).IsOk())
        return std::nullopt;
    return block;
}

SerialFetch RegisterTransport::FetchSerialNumber()
{
    if (!ControllerReady())
        return {SerialFetchStatus::NoController, {}};
    const SerialFetch noAnswer{SerialFetchStatus::NoAnswer, {}};
    uint8_t reg;
    if (!FindSerialMailbox(reg))
        return noAnswer;
    const uint8_t device = ControllerAddress();
    uint8_t status = kSerialFetch;
    if (!WriteBlock(device, reg, 1, &status).IsOk())
        return noAnswer;
    // The status starts as the written command, so reads that all fail keep
    // the wait going until the bound rather than ending it early.
    constexpr auto kLimit = kSerialFetchPolls * kBusyPollPause;
    // The bound is 25 polls of 200 ms, 5000 ms in all, and does not follow SetBusyTimeout. The
    // controller signals the end by clearing the fetch bit in the register the command was written
    // to.
    const OpResult waited =
        PollWhile(reg, 1, &status, kLimit, [](const uint8_t* s) { return (*s & kSerialFetch) != 0; });
    if (!waited.IsOk())
        return noAnswer;

    uint8_t mailbox[kSerialMailboxSize];
    if (!ReadBlock(device, reg, kSerialMailboxSize, mailbox).IsOk())
        return noAnswer;
    SerialFetch fetch{SerialFetchStatus::Read, {}};
    // Byte 0 is the status, so the text starts at 1. It ends at a zero byte or after 20
    // characters, so a full-length number needs no terminator. A zero in byte 1 gives an empty
    // text that still counts as read.
    for (size_t i = 1; i < kSerialMailboxSize && mailbox[i] != 0; ++i)
        fetch.text.push_back(static_cast<wchar_t>(mailbox[i]));
    return fetch;
}

std::wstring RegisterTransport::StoredSerialNumber(std::wstring_view text)
{
    std::wstring stored;
    // The same cut as in SetSerialNumber, made without touching the device: a character 0x0141
    // becomes 0x41. The two must be changed together.
    for (size_t i = 0; i < std::min(text.size(), kSerialNumberLength); ++i)
        stored.push_back(static_cast<wchar_t>(text[i] & 0xFF));
    return stored;
}

bool RegisterTransport::SetSerialNumber(std::wstring_view text)
{
    uint8_t reg;
    if (!ControllerReady() || !FindSerialMailbox(reg))
        return false;
    // Zeros pad a short text and leave the command byte empty, so sending the characters triggers
    // nothing by itself. The 21 bytes need six transfers, and the store command follows only after
    // the last of them.
    uint8_t mailbox[kSerialMailboxSize] = {};
    const size_t length = std::min(text.size(), kSerialNumberLength);
    for (size_t i = 0; i < length; ++i)
        mailbox[1 + i] = static_cast<uint8_t>(text[i] & 0xFF);
    const uint8_t device = ControllerAddress();
    // A text that did not arrive whole must not be stored.
    if (!WriteBlock(device, reg, kSerialMailboxSize, mailbox).IsOk())
        return false;
    const uint8_t command = kSerialStore;
    // The controller does not confirm the store; only the command's
    // arrival can be told.
    return WriteBlock(device, reg, 1, &command).IsOk();
}

bool RegisterTransport::ReprogramUsbEeprom()
{
    uint8_t reg;
    if (!ControllerReady() || !FindSerialMailbox(reg))
        return false;
    // Only the command byte is written; the characters in the mailbox are left as they are.
    const uint8_t command = kSerialReprogramEeprom;
    // Not confirmed by the controller either.
    return WriteBlock(ControllerAddress(), reg, 1, &command).IsOk();
}
