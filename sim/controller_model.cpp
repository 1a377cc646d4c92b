/*
 * Simulates the camera controller as a set of registers that change with time. Reads and writes
 * first catch up with the clock, if one is set, and then work on the registers. A completed
 * control word starts zoom moves and mailbox commands, and a write to the serial mailbox starts a
 * serial command. Tick advances everything by one millisecond, finishing commands whose time has
 * run out and moving the zoom. Busy bits show what is still pending, so a program polls them
 * before it uses a result. Fault settings can refuse transfers or keep the busy bits standing.
 */
#include "sim/controller_model.h"

#include <algorithm>
#include <cstring>

// The model spells out its register numbers and bits instead of sharing the
// program's constants, so a wrong constant on the program's side shows up
// as a disagreement with the model rather than being copied into it.
namespace {

constexpr uint8_t kPowerWord = 0x21;
constexpr uint8_t kOpticalZoom = 0x25;
constexpr uint8_t kDigitalZoom = 0x27;
constexpr uint8_t kReadOnlyEnd = 0x28;  // 0x00..0x27: information, power, positions
constexpr uint8_t kControl = 0x80;
constexpr uint8_t kOpticalLower = 0x84;
constexpr uint8_t kOpticalUpper = 0x86;
constexpr uint8_t kOpticalTarget = 0x88;
constexpr uint8_t kDigitalLower = 0x8A;
constexpr uint8_t kDigitalUpper = 0x8B;
constexpr uint8_t kDigitalTarget = 0x8C;
constexpr uint8_t kIqSwitch1 = 0x8D;
constexpr uint8_t kIqSwitch2 = 0x8F;
constexpr uint8_t kMailbox = 0x91;
constexpr size_t kMailboxSize = 27;

constexpr uint32_t kViewerActive = 0x00000001;
constexpr uint32_t kLights = 0x00000002;
constexpr uint32_t kZoomIn = 0x00000004;
constexpr uint32_t kZoomOut = 0x00000008;
constexpr uint32_t kAutofocus = 0x00000010;
constexpr uint32_t kGoTo = 0x00000040;
constexpr uint32_t kZoomFar = 0x08000000;
constexpr uint16_t kCmdAperture = 0x0080;
constexpr uint16_t kCmdReadParameter = 0x0100;
constexpr uint16_t kCmdWriteMemory = 0x2000;
constexpr uint16_t kCmdReadMemory = 0x4000;
// When one control word carries several of these bits, they are handled in this order.
constexpr uint16_t kMailboxCommands[] = {kCmdAperture, kCmdReadParameter, kCmdWriteMemory, kCmdReadMemory};

constexpr uint8_t kParamAperture = 0x42;
constexpr uint8_t kConverterPage = 74;
// Page, offset and count take three bytes of the mailbox, and 24 data bytes fill the rest of its
// 27.
constexpr size_t kMemoryMax = 24;

constexpr uint8_t kSerialStore = 0x01;
constexpr uint8_t kSerialFetch = 0x02;
constexpr uint8_t kSerialReprogram = 0x04;
constexpr size_t kSerialLength = 20;

// Never passes the target: from 95000 towards 96000 with a step of 3000 the result is 96000. At
// the target it stays there.
int64_t MoveTowards(int64_t position, int64_t target, int64_t step)
{
    if (position < target)
        return std::min(target, position + step);
    return std::max(target, position - step);
}

// If the limits are crossed, the lower one wins: value 5 between 10 and 3 gives 10.
int64_t Bound(int64_t value, int64_t lower, int64_t upper)
{
    return std::max(lower, std::min(upper, value));
}

void CopyText(const std::string& text, uint8_t* field, size_t size)
{
    // Zero-terminated within the field.
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

ControllerModel::ControllerModel(ControllerConfig config) : config_(std::move(config)), powerWord_(config_.powerWord)
{
    std::copy(config_.firmwareVersion.begin(), config_.firmwareVersion.end(), info_.begin());
    // The text fields meet without a gap: the date covers bytes 3 to 19 and the time 20 to 28, so
    // the identification starts at 29, high byte first. At most 16 characters of the date and 8 of
    // the time are copied.
    CopyText(config_.firmwareDate, &info_[3], 17);
    CopyText(config_.firmwareTime, &info_[20], 9);
    info_[29] = static_cast<uint8_t>(config_.identification >> 8);
    info_[30] = static_cast<uint8_t>(config_.identification);
    // Tells the program where the serial mailbox starts. It is the last byte that ReadRegister
    // serves from info_.
    info_[32] = config_.serialMailboxRegister;

    std::memcpy(serial_.data(), config_.serialNumber.data(), std::min(config_.serialNumber.size(), serial_.size()));

    // The limits the controller starts with, the same as the program's
    // defaults, so a camera that was never given limits still zooms.
    registers_[kOpticalLower] = 0x00;
    registers_[kOpticalLower + 1] = 0x00;
    // Optical limits are 16 bits, high byte first, so this is 0x8000 = 32768. The digital limits
    // are single bytes.
    registers_[kOpticalUpper] = 0x80;
    registers_[kOpticalUpper + 1] = 0x00;
    registers_[kDigitalLower] = 0x00;
    registers_[kDigitalUpper] = 0xC0;
    registers_[kIqSwitch1] = 0x24;
    registers_[kIqSwitch2] = 0x40;

    // The video converter page as the camera leaves the factory.
    auto& converter = memory_[kConverterPage];
    converter[3] = 0x24;
    converter[4] = 128;   // pre-amplifier
    converter[10] = 128;  // brightness
    converter[11] = 71;   // contrast
    converter[12] = 64;   // saturation
}

//--------------------------------------------------------------------------
// I2C

bool ControllerModel::Select()
{
    std::lock_guard lock(mutex_);
    return !faults_.refuseSelection;
}

bool ControllerModel::Read(uint8_t firstRegister, uint8_t* data, size_t count)
{
    std::lock_guard lock(mutex_);
    // Comes before the fault test, so time passes for a refused transfer as well, and a read sees
    // positions and busy bits as of now.
    CatchUp();
    if (faults_.failTransfer && faults_.failTransfer(firstRegister, false))
        return false;
    for (size_t i = 0; i < count; ++i)
        data[i] = ReadRegister(static_cast<uint8_t>(firstRegister + i));
    return true;
}

bool ControllerModel::Write(uint8_t firstRegister, const uint8_t* data, size_t count)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    // Tested before any byte is stored, so a refused write changes no register.
    if (faults_.failTransfer && faults_.failTransfer(firstRegister, true))
        return false;
    const uint8_t serialRegister = config_.serialMailboxRegister;
    bool controlComplete = false;
    bool serialCommand = false;
    for (size_t i = 0; i < count; ++i) {
        const auto reg = static_cast<uint8_t>(firstRegister + i);
        // Bytes for the read-only range are dropped, yet the write is still acknowledged and any
        // later bytes in it count.
        if (reg < kReadOnlyEnd)
            continue;
        // The bytes are collected apart from registers_, so a control word sent in pieces has no
        // effect until its fourth byte arrives.
        if (reg >= kControl && reg < kControl + 4) {
            controlBytes_[reg - kControl] = data[i];
            // The word takes effect with its last byte.
            controlComplete |= reg == kControl + 3;
            continue;
        }
        registers_[reg] = data[i];
        serialCommand |= reg == serialRegister;
    }
    // Commands start after the loop, once every byte of this write is stored. A serial command
    // sent together with its first characters therefore finds them in the mailbox.
    if (controlComplete) {
        ApplyControlWord(uint32_t{controlBytes_[0]} << 24 | uint32_t{controlBytes_[1]} << 16 |
                         uint32_t{controlBytes_[2]} << 8 | controlBytes_[3]);
    }
    if (serialCommand)
        ApplySerialCommand(registers_[serialRegister]);
    return true;
}

uint8_t ControllerModel::ReadRegister(uint8_t reg) const
{
    if (reg < kPowerWord)
        return info_[reg];
    // The power word is read high byte first: register 0x21 shifts by 24, 0x22 by 16 and 0x24 by
    // 0.
    if (reg < kOpticalZoom)
        return static_cast<uint8_t>(powerWord_ >> (8 * (3 - (reg - kPowerWord))));
    // Positions are kept in thousandths so that slow zoom steps add up. A position of 300500 reads
    // as 300 = 0x012C, that is 0x01 here and 0x2C in the next register.
    if (reg == kOpticalZoom)
        return static_cast<uint8_t>((opticalMilli_ / 1000) >> 8);
    if (reg == kOpticalZoom + 1)
        return static_cast<uint8_t>(opticalMilli_ / 1000);
    if (reg == kDigitalZoom)
        return static_cast<uint8_t>(digitalMilli_ / 1000);
    if (reg >= kControl && reg < kControl + 4) {
        // The busy status, then the low half of the last control word: a
        // reader that looks for a busy bit in the wrong half finds the
        // command bit it sent still standing there.
        const uint32_t status = uint32_t{busy_} << 16 | (controlWord_ & 0xFFFF);
        // While a go-to sent as 0x00000041 is running, the four bytes read 00 40 00 41; once it
        // has finished, 00 00 00 41.
        return static_cast<uint8_t>(status >> (8 * (3 - (reg - kControl))));
    }
    return registers_[reg];
}

uint16_t ControllerModel::Register16(uint8_t reg) const
{
    return static_cast<uint16_t>(registers_[reg] << 8 | registers_[static_cast<uint8_t>(reg + 1)]);
}

//--------------------------------------------------------------------------
// Control word and commands

void ControllerModel::ApplyControlWord(uint32_t word)
{
    controlWord_ = word;

    // A go-to bit that arrives during a move is ignored. The targets are fixed here, so later
    // writes to the target or limit registers do not redirect a running move. A target of 36864
    // with an upper limit of 32768 becomes 32768.
    if ((word & kGoTo) && !goTo_) {
        const int64_t optical = Register16(kOpticalTarget);
        const int64_t digital = registers_[kDigitalTarget];
        opticalTargetMilli_ = Bound(optical, Register16(kOpticalLower), Register16(kOpticalUpper)) * 1000;
        digitalTargetMilli_ = Bound(digital, registers_[kDigitalLower], registers_[kDigitalUpper]) * 1000;
        goTo_ = true;
        busy_ |= kGoTo;
    }

    for (const uint16_t bit : kMailboxCommands) {
        // A command whose busy bit still stands is not started a second time.
        if (!(word & bit) || (busy_ & bit))
            continue;
        busy_ |= bit;
        // Without a delay the command is complete before the write returns, so its busy bit never
        // shows. The busy fault sends it to the queue instead, where it waits as long as the fault
        // is set.
        if (config_.mailboxCommandMs == 0 && !faults_.busyNeverClears) {
            ExecuteMailboxCommand(bit);
            busy_ &= static_cast<uint16_t>(~bit);
        } else {
            commands_.push_back({bit, config_.mailboxCommandMs});
        }
    }
}

// Reads the mailbox when the command finishes, not when it was sent. With a delay, changing the
// mailbox before the busy bit clears changes what the command does.
void ControllerModel::ExecuteMailboxCommand(uint16_t bit)
{
    uint8_t* box = &registers_[kMailbox];
    switch (bit) {
    case kCmdAperture:
        // The value is put together from two half bytes: box[4] = 0x0A and box[5] = 0x07 give
        // 0xA7. With any other length or parameter number the aperture stays as it was.
        if (box[0] == 5 && box[1] == kParamAperture)
            aperture_ = static_cast<uint8_t>(box[4] << 4 | (box[5] & 0x0F));
        break;
    case kCmdReadParameter: {
        const uint8_t size = box[1];
        const bool known = box[0] == kParamAperture && (size == 1 || size == 2);
        // The answer area is cleared first and box[5] is set to 1 only for a known parameter and
        // size, so a refused request reads as zeros. Size 1 answers in box[2]; size 2 uses box[3]
        // for the high byte and box[4] for the low one.
        std::fill(box + 2, box + 6, uint8_t{0});
        if (known) {
            const uint16_t value = aperture_;
            if (size == 1) {
                box[2] = static_cast<uint8_t>(value);
            } else {
                box[3] = static_cast<uint8_t>(value >> 8);
                box[4] = static_cast<uint8_t>(value);
            }
            box[5] = 1;
        }
        break;
    }
    case kCmdReadMemory: {
        const size_t n = box[2];
        // A count above 24 would run past the mailbox, so nothing is copied. The busy bit clears
        // all the same.
        if (n > kMemoryMax)
            break;
        auto& page = Page(box[0]);
        for (size_t i = 0; i < n; ++i)
            box[3 + i] = page[static_cast<uint8_t>(box[1] + i)];
        break;
    }
    case kCmdWriteMemory: {
        const size_t n = box[2];
        if (n > kMemoryMax)
            break;
        // The offset wraps within the page: eight bytes from offset 250 go to 250 to 255 and then
        // 0 and 1.
        auto& page = Page(box[0]);
        for (size_t i = 0; i < n; ++i)
            page[static_cast<uint8_t>(box[1] + i)] = box[3 + i];
        break;
    }
    default:
        break;
    }
}

void ControllerModel::ApplySerialCommand(uint8_t command)
{
    uint8_t* mailbox = &registers_[config_.serialMailboxRegister];
    // The first mailbox byte is both command and status, and the text follows it. Store and
    // reprogram finish at once and set it to 0; an unknown command is left standing.
    switch (command) {
    case kSerialFetch:
        // Bit 0x02 stays set until the text is in the mailbox.
        if (config_.serialFetchMs == 0 && !faults_.busyNeverClears)
            FinishSerialFetch();
        else
            serialFetchRemainingMs_ = config_.serialFetchMs;
        break;
    case kSerialStore:
        std::copy_n(mailbox + 1, kSerialLength, serial_.begin());
        mailbox[0] = 0;
        break;
    case kSerialReprogram:
        eepromReprogramRequested_ = true;
        mailbox[0] = 0;
        break;
    default:
        break;
    }
}

void ControllerModel::FinishSerialFetch()
{
    uint8_t* mailbox = &registers_[config_.serialMailboxRegister];
    // The text goes in before the busy bit is cleared. Resetting the timer keeps later ticks from
    // repeating the fetch and overwriting the mailbox.
    std::copy(serial_.begin(), serial_.end(), mailbox + 1);
    mailbox[0] &= static_cast<uint8_t>(~kSerialFetch);
    serialFetchRemainingMs_.reset();
}

std::array<uint8_t, 256>& ControllerModel::Page(uint8_t page)
{
    return memory_[page];  // pages never written read as zeros
}

//--------------------------------------------------------------------------
// Time

void ControllerModel::Advance(std::chrono::milliseconds elapsed)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    // Time passes in single milliseconds, so one long step gives the same result as many short
    // ones, including the order in which commands finish.
    for (auto ms = elapsed.count(); ms > 0; --ms)
        Tick();
}

void ControllerModel::FollowClock(std::function<std::chrono::milliseconds()> now)
{
    std::lock_guard lock(mutex_);
    clock_ = std::move(now);
    // Counting starts at the clock's present value, so earlier time is not made up. An empty
    // function detaches the clock and leaves Advance as the only source of time.
    clockSeen_.reset();
    if (clock_)
        clockSeen_ = clock_();
}

void ControllerModel::CatchUp()
{
    if (!clock_)
        return;
    const auto now = clock_();
    for (auto ms = (now - *clockSeen_).count(); ms > 0; --ms)
        Tick();
    // Never goes back: if 100 was seen and the clock then says 90, 100 is kept, and a later 110
    // counts as 10 ticks rather than 20.
    clockSeen_ = std::max(now, *clockSeen_);
}

void ControllerModel::Tick()
{
    // The busy fault freezes commands and serial fetches, but the zoom below keeps moving.
    if (!faults_.busyNeverClears) {
        for (auto it = commands_.begin(); it != commands_.end();) {
            // A command queued with no delay during the busy fault already stands at 0; it is not
            // counted below that and finishes in the first tick after the fault is lifted.
            if (it->remainingMs > 0)
                --it->remainingMs;
            if (it->remainingMs == 0) {
                ExecuteMailboxCommand(it->bit);
                busy_ &= static_cast<uint16_t>(~it->bit);
                it = commands_.erase(it);
            } else {
                ++it;
            }
        }
        if (serialFetchRemainingMs_) {
            if (*serialFetchRemainingMs_ > 0)
                --*serialFetchRemainingMs_;
            if (*serialFetchRemainingMs_ == 0)
                FinishSerialFetch();
        }
    }
    MoveZoom();
}

void ControllerModel::MoveZoom()
{
    const ZoomSpeeds& speeds = config_.zoomSpeeds;
    // A go-to takes precedence over the zoom in and out bits. Both zooms move at once at the far
    // speed, and the move ends when both have arrived.
    if (goTo_) {
        opticalMilli_ = MoveTowards(opticalMilli_, opticalTargetMilli_, speeds.opticalFar);
        digitalMilli_ = MoveTowards(digitalMilli_, digitalTargetMilli_, speeds.digitalFar);
        if (opticalMilli_ == opticalTargetMilli_ && digitalMilli_ == digitalTargetMilli_) {
            // Cleared even when the busy fault keeps the status bit up, so the next go-to is still
            // accepted.
            goTo_ = false;
            if (!faults_.busyNeverClears)
                busy_ &= static_cast<uint16_t>(~kGoTo);
        }
        return;
    }

    const bool in = controlWord_ & kZoomIn;
    const bool out = controlWord_ & kZoomOut;
    // Both bits or neither mean no movement. Otherwise the zoom runs on with every tick until a
    // new control word changes the bits.
    if (in == out)
        return;
    const bool far = controlWord_ & kZoomFar;
    const int64_t opticalStep = far ? speeds.opticalFar : speeds.opticalNear;
    const int64_t digitalStep = far ? speeds.digitalFar : speeds.digitalNear;
    // The limits are read afresh in each tick, so a new limit takes effect during a running zoom.
    const int64_t opticalLower = int64_t{Register16(kOpticalLower)} * 1000;
    const int64_t opticalUpper = int64_t{Register16(kOpticalUpper)} * 1000;
    const int64_t digitalLower = int64_t{registers_[kDigitalLower]} * 1000;
    const int64_t digitalUpper = int64_t{registers_[kDigitalUpper]} * 1000;

    // Zooming in uses the optics up to their limit before the digital zoom;
    // zooming out gives up the digital zoom first.
    if (in) {
        // The optical step is cut at the limit, and what is left of it is not passed on: the
        // digital zoom starts with the following tick.
        if (opticalMilli_ < opticalUpper)
            opticalMilli_ = std::min(opticalUpper, opticalMilli_ + opticalStep);
        else if (digitalMilli_ < digitalUpper)
            digitalMilli_ = std::min(digitalUpper, digitalMilli_ + digitalStep);
    } else {
        if (digitalMilli_ > digitalLower)
            digitalMilli_ = std::max(digitalLower, digitalMilli_ - digitalStep);
        else if (opticalMilli_ > opticalLower)
            opticalMilli_ = std::max(opticalLower, opticalMilli_ - opticalStep);
    }
}

//--------------------------------------------------------------------------
// Set-up and state

void ControllerModel::SetFaults(ControllerFaults faults)
{
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
}

void ControllerModel::SetPowerWord(uint32_t word)
{
    std::lock_guard lock(mutex_);
    powerWord_ = word;
}

void ControllerModel::SetZoomPositions(uint16_t optical, uint8_t digital)
{
    std::lock_guard lock(mutex_);
    // The positions are taken as given, without applying the limits, and a running go-to continues
    // from the new place.
    opticalMilli_ = int64_t{optical} * 1000;
    digitalMilli_ = int64_t{digital} * 1000;
}

ControllerPicture ControllerModel::Picture()
{
    std::lock_guard lock(mutex_);
    CatchUp();
    const auto& converter = memory_[kConverterPage];
    ControllerPicture picture;
    // The division cuts off fractions, so the picture agrees with what the position registers
    // report.
    picture.opticalZoom = static_cast<uint16_t>(opticalMilli_ / 1000);
    picture.opticalLower = Register16(kOpticalLower);
    picture.opticalUpper = Register16(kOpticalUpper);
    picture.digitalZoom = static_cast<uint8_t>(digitalMilli_ / 1000);
    picture.digitalLower = registers_[kDigitalLower];
    picture.digitalUpper = registers_[kDigitalUpper];
    picture.viewerActive = controlWord_ & kViewerActive;
    picture.lightsOn = controlWord_ & kLights;
    picture.autofocusOn = controlWord_ & kAutofocus;
    picture.aperture = aperture_;
    picture.gain = converter[4];
    picture.brightness = converter[10];
    picture.contrast = converter[11];
    picture.saturation = converter[12];
    return picture;
}

uint32_t ControllerModel::ControlWord()
{
    // Needs no catching up, because only a write changes the control word.
    std::lock_guard lock(mutex_);
    return controlWord_;
}

uint16_t ControllerModel::BusyStatus()
{
    std::lock_guard lock(mutex_);
    CatchUp();
    return busy_;
}

std::string ControllerModel::SerialNumber()
{
    std::lock_guard lock(mutex_);
    // Ends at the first zero byte; a number that fills all the bytes is returned whole.
    const auto end = std::find(serial_.begin(), serial_.end(), uint8_t{0});
    return std::string(serial_.begin(), end);
}

uint8_t ControllerModel::MemoryByte(uint8_t page, uint8_t offset)
{
    std::lock_guard lock(mutex_);
    return Page(page)[offset];
}

bool ControllerModel::EepromReprogramRequested()
{
    std::lock_guard lock(mutex_);
    // Set by the reprogram command and not cleared again here, so it tells whether one was ever
    // sent.
    return eepromReprogramRequested_;
}
