// The texts of the device information dialog, from what the camera told.
//
// Portable: the dialog (camera/device_info_dialog_win.h) reads the block and
// the serial number and shows these texts. A field whose source is not
// there (no controller, a block or serial number the controller did not
// give, no USB bridge) shows the text the caller passes for it, so the
// user can tell "not known" from a real zero.
#pragma once

#include <optional>
#include <string>

#include "camera/device_identity.h"
#include "camera/register_transport.h"

struct DeviceInfoTexts {
    std::wstring type;
    std::wstring usbIdentity;
    std::wstring identification;
    std::wstring serialNumber;
    std::wstring firmwareVersion;
    std::wstring firmwareDate;

    bool operator==(const DeviceInfoTexts&) const = default;
};

// What a field shows when its source is missing.
struct DeviceInfoPlaceholders {
    std::wstring notAvailable;  // the device cannot tell (no controller, no bridge)
    std::wstring noAnswer;      // the controller was asked and did not answer
};

// "0x1234" from bytes 29 and 30 of the block.
std::wstring FormatIdentification(const DeviceInfoBlock& block);
// "2.5.1" from bytes 0 to 2.
std::wstring FormatFirmwareVersion(const DeviceInfoBlock& block);
// The two date texts (bytes 3..19 and 20..28), each up to its first zero
// byte or the end of its field, joined by a space; bytes widen to the
// characters of the same value.
std::wstring FormatFirmwareDate(const DeviceInfoBlock& block);
// "EB1A:FE02".
std::wstring FormatUsbIdentity(const UsbIdentity& identity);

// The dialog's texts. `hasController` tells a missing block apart: without
// a controller the fields are not available, with one the block did not
// come.
DeviceInfoTexts MakeDeviceInfoTexts(const std::wstring& sourceName, const std::optional<UsbIdentity>& usb,
                                    bool hasController, const std::optional<DeviceInfoBlock>& block,
                                    const SerialFetch& serial, const DeviceInfoPlaceholders& placeholders);
