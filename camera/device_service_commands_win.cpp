#include "camera/device_service_commands_win.h"

#include "camera/device_info_dialog_win.h"
#include "framework/message_box.h"
#include "framework/resources.h"
#include "framework/wnd.h"
#include "resources/resource.h"

namespace {

// The string with its "%s" replaced by `value`; the value is never read as
// a format.
std::wstring WithValue(UINT stringId, const std::wstring& value)
{
    std::wstring text = LoadResString(stringId);
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos)
        text.replace(at, 2, value);
    return text;
}

}  // namespace

const CommandEntry<DeviceServiceCommands> DeviceServiceCommands::kCommands[] = {
    OnCommand(ID_HELP_DEVICE_INFO, &DeviceServiceCommands::OnDeviceInfo, &DeviceServiceCommands::OnUpdateDeviceInfo),
    OnCommand(ID_SERIAL_NUMBER_SET, &DeviceServiceCommands::OnSetSerialNumber),
    OnCommand(ID_SERIAL_NUMBER_GET, &DeviceServiceCommands::OnGetSerialNumber),
    OnCommand(ID_REPROGRAM_USB_EEPROM, &DeviceServiceCommands::OnReprogramEeprom),
};

void DeviceServiceCommands::Attach(CFrameWnd* frame, CDialogBar* advancedBar, const SettingsRecord* settings)
{
    frame_ = frame;
    advancedBar_ = advancedBar;
    settings_ = settings;
    if (HWND field = SerialField())
        ::SendMessageW(field, EM_LIMITTEXT, kSerialNumberLength, 0);
}

bool DeviceServiceCommands::HandleCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui);
}

HWND DeviceServiceCommands::SerialField() const
{
    return advancedBar_ ? advancedBar_->GetDlgItem(IDC_SERIAL_NUMBER) : nullptr;
}

bool DeviceServiceCommands::Confirm(const std::wstring& question)
{
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void DeviceServiceCommands::ShowStatus(UINT stringId) const
{
    if (frame_)
        frame_->SetMessageText(LoadResString(stringId));
}

//---------------------------------------------------------------------------
// Device information

void DeviceServiceCommands::OnUpdateDeviceInfo(CCmdUI* ui)
{
    ui->Enable(camera_.GetState() != DeviceState::None);
}

// The dialog only reads, so it also comes up for a device the program
// does not drive (a command sent while the menu item is disabled): it then
// shows what the bridge told and says what it cannot know.
void DeviceServiceCommands::OnDeviceInfo()
{
    CDialogHardwareInfo dialog;
    dialog.camera = &camera_;
    const SettingsRecord defaults;
    dialog.sourceName = (settings_ ? *settings_ : defaults).inputFilter;
    dialog.DoModal();
}

//---------------------------------------------------------------------------
// Service controls

void DeviceServiceCommands::OnSetSerialNumber()
{
    RegisterTransport& registers = camera_.Registers();
    if (!registers.HasController()) {
        ShowStatus(IDS_SERVICE_NO_CONTROLLER);
        return;
    }
    const std::wstring text = WindowText(SerialField());
    // The field takes 20 characters; a longer text came some other way and
    // is not cut short behind the user's back.
    if (text.size() > kSerialNumberLength) {
        ShowStatus(IDS_SERIAL_TOO_LONG);
        return;
    }
    // The question shows what the camera will keep: characters beyond
    // 8 bits keep only their low 8 bits.
    if (!Confirm(WithValue(IDS_CONFIRM_SERIAL_SET, RegisterTransport::StoredSerialNumber(text)))) {
        ShowStatus(IDS_SERVICE_CANCELLED);
        return;
    }
    ShowStatus(registers.SetSerialNumber(text) ? IDS_SERIAL_STORED : IDS_SERIAL_NOT_STORED);
}

void DeviceServiceCommands::OnGetSerialNumber()
{
    HWND field = SerialField();
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const SerialFetch fetch = camera_.Registers().FetchSerialNumber();
    ::SetCursor(previous);
    switch (fetch.status) {
    case SerialFetchStatus::Read:
        if (field)
            ::SetWindowTextW(field, fetch.text.c_str());
        ShowStatus(IDS_SERIAL_READ);
        break;
    case SerialFetchStatus::NoController:
        if (field)
            ::SetWindowTextW(field, L"");
        ShowStatus(IDS_SERVICE_NO_CONTROLLER);
        break;
    case SerialFetchStatus::NoAnswer:
        // What the user typed stays: nothing came to put there instead.
        ShowStatus(IDS_SERIAL_NO_ANSWER);
        break;
    }
}

void DeviceServiceCommands::OnReprogramEeprom()
{
    RegisterTransport& registers = camera_.Registers();
    if (!registers.HasController()) {
        ShowStatus(IDS_SERVICE_NO_CONTROLLER);
        return;
    }
    if (!Confirm(LoadResString(IDS_CONFIRM_EEPROM))) {
        ShowStatus(IDS_SERVICE_CANCELLED);
        return;
    }
    ShowStatus(registers.ReprogramUsbEeprom() ? IDS_EEPROM_REQUESTED : IDS_EEPROM_NOT_REQUESTED);
}
