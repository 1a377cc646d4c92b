/*
 * Fills the dialog once, while it opens. OnInitDialog asks the camera's register transport for
 * everything in turn, has MakeDeviceInfoTexts turn the answers into texts, and puts those into the
 * controls. The queries block the calling thread, and nothing refreshes the fields afterwards.
 */
#include "camera/device_info_dialog_win.h"

#include "camera/device_info_text.h"
#include "framework/resources.h"
#include "resources/resource.h"

CDialogHardwareInfo::CDialogHardwareInfo(CWnd* parent) : CDialog(IDD_HARDWARE_INFO, parent) {}

BOOL CDialogHardwareInfo::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Without a camera these start values go on unchanged, so the identity and the fields taken
    // from the block read as not available.
    std::optional<UsbIdentity> usb;
    bool hasController = false;
    std::optional<DeviceInfoBlock> block;
    SerialFetch serial;
    if (camera) {
        RegisterTransport& registers = camera->Registers();
        usb = registers.GetUsbIdentity();
        hasController = registers.HasController();
        // The serial number takes the controller up to five seconds.
        const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        block = registers.QueryDeviceInfo();
        serial = registers.FetchSerialNumber();
        ::SetCursor(previous);
    }
    // The two placeholders go in the order of DeviceInfoPlaceholders: not available first, no
    // answer second. Swapped, they would still compile.
    const DeviceInfoTexts texts =
        MakeDeviceInfoTexts(sourceName, usb, hasController, block, serial,
                            {LoadResString(IDS_INFO_NOT_AVAILABLE), LoadResString(IDS_INFO_NO_ANSWER)});
    SetItemText(IDC_DEVICE_INFO_TYPE, texts.type);
    SetItemText(IDC_DEVICE_INFO_USB_IDENTITY, texts.usbIdentity);
    SetItemText(IDC_DEVICE_INFO_IDENTIFICATION, texts.identification);
    SetItemText(IDC_DEVICE_INFO_FIRMWARE_VERSION, texts.firmwareVersion);
    SetItemText(IDC_DEVICE_INFO_FIRMWARE_DATE, texts.firmwareDate);
    SetItemText(IDC_DEVICE_INFO_SERIAL_NUMBER, texts.serialNumber);
    // The framework puts the focus on the first field.
    return TRUE;
}
