/*
 * Turns the raw answers of the bridge and the controller into display texts. MakeDeviceInfoTexts
 * decides for each source whether there is something to format or which placeholder stands in, and
 * the Format functions do the conversion. They take a block or identity that is already there, so
 * the check for a missing one has to come first.
 */
#include "camera/device_info_text.h"

#include <cwchar>

namespace {

// A zero-terminated text of a fixed field; without a zero, the whole field.
std::wstring FieldText(const DeviceInfoBlock& block, size_t offset, size_t size)
{
    std::wstring text;
    // The bound is tested before the byte is read, so a field without a zero ends at its own last
    // byte and does not run into the next one.
    for (size_t i = offset; i < offset + size && block[i] != 0; ++i)
        text.push_back(static_cast<wchar_t>(block[i]));
    return text;
}

}  // namespace

std::wstring FormatIdentification(const DeviceInfoBlock& block)
{
    wchar_t text[16];
    // Bytes 0x12 and 0x34 give 0x1234: the first is the high byte.
    std::swprintf(text, sizeof text / sizeof text[0], L"0x%04x",
                  static_cast<unsigned>(block[kInfoIdentification] << 8 | block[kInfoIdentification + 1]));
    return text;
}

std::wstring FormatFirmwareVersion(const DeviceInfoBlock& block)
{
    wchar_t text[16];
    // The longest result, "255.255.255", takes 12 characters with its terminator and fits the
    // buffer.
    std::swprintf(text, sizeof text / sizeof text[0], L"%d.%d.%d", block[kInfoFirmwareVersion],
                  block[kInfoFirmwareVersion + 1], block[kInfoFirmwareVersion + 2]);
    return text;
}

std::wstring FormatFirmwareDate(const DeviceInfoBlock& block)
{
    // Each field's size is the distance to the next field's offset: 20 - 3 = 17 bytes, then 29 -
    // 20 = 9. Two empty fields still give the single space.
    return FieldText(block, kInfoFirmwareDate, kInfoFirmwareTime - kInfoFirmwareDate) + L" " +
           FieldText(block, kInfoFirmwareTime, kInfoIdentification - kInfoFirmwareTime);
}

std::wstring FormatUsbIdentity(const UsbIdentity& identity)
{
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"%04X:%04X", static_cast<unsigned>(identity.vendorId),
                  static_cast<unsigned>(identity.productId));
    return text;
}

DeviceInfoTexts MakeDeviceInfoTexts(const std::wstring& sourceName, const std::optional<UsbIdentity>& usb,
                                    bool hasController, const std::optional<DeviceInfoBlock>& block,
                                    const SerialFetch& serial, const DeviceInfoPlaceholders& placeholders)
{
    DeviceInfoTexts texts;
    texts.type = sourceName;
    texts.usbIdentity = usb ? FormatUsbIdentity(*usb) : placeholders.notAvailable;
    if (block) {
        texts.identification = FormatIdentification(*block);
        texts.firmwareVersion = FormatFirmwareVersion(*block);
        texts.firmwareDate = FormatFirmwareDate(*block);
    } else {
        const std::wstring& missing = hasController ? placeholders.noAnswer : placeholders.notAvailable;
        texts.identification = texts.firmwareVersion = texts.firmwareDate = missing;
    }
    // The serial number has a status of its own, apart from the block's, so it can be missing
    // while the firmware fields are filled, or the other way round.
    switch (serial.status) {
    case SerialFetchStatus::Read:
        texts.serialNumber = serial.text;
        break;
    case SerialFetchStatus::NoAnswer:
        texts.serialNumber = placeholders.noAnswer;
        break;
    case SerialFetchStatus::NoController:
        texts.serialNumber = placeholders.notAvailable;
        break;
    }
    return texts;
}
