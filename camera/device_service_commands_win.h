// DeviceServiceCommands: "Device information ..." and the service controls
// of the advanced-settings bar (group "EEPROM"): set and get the camera's
// serial number through edit field 1028, and reprogram the USB bridge's
// EEPROM.
//
// Setting the serial number and reprogramming the EEPROM change the camera
// for good, so each asks first (Yes/No, No by default) and tells its outcome
// in the status bar, as does a Get that gets no answer.
//
// The view owns one and routes the four command ids here; the object
// borrows the view's camera, the advanced-settings bar, the frame (for its
// status bar) and the settings (the source's stored name).
#pragma once

#include <windows.h>

#include "camera/camera_bars_win.h"
#include "camera/camera_device_win.h"
#include "common/settings_record.h"
#include "framework/command.h"
#include "framework/frame_wnd.h"

class DeviceServiceCommands {
public:
    explicit DeviceServiceCommands(CameraDevice& camera) : camera_(camera) {}
    DeviceServiceCommands(const DeviceServiceCommands&) = delete;
    DeviceServiceCommands& operator=(const DeviceServiceCommands&) = delete;

    // The frame, the advanced-settings bar and the settings; null until the
    // host has them. The bar's serial-number field takes at most 20
    // characters from then on.
    void Attach(CFrameWnd* frame, CDialogBar* advancedBar, const SettingsRecord* settings);

    // A command or update request for one of the four ids; false for any
    // other id.
    bool HandleCommand(UINT id, CCmdUI* ui);

private:
    static const CommandEntry<DeviceServiceCommands> kCommands[];

    void OnDeviceInfo();
    void OnUpdateDeviceInfo(CCmdUI* ui);
    void OnSetSerialNumber();
    void OnGetSerialNumber();
    void OnReprogramEeprom();

    // Asks Yes/No, No being the default; true for Yes.
    static bool Confirm(const std::wstring& question);
    void ShowStatus(UINT stringId) const;
    HWND SerialField() const;

    CameraDevice& camera_;
    CFrameWnd* frame_ = nullptr;
    CDialogBar* advancedBar_ = nullptr;
    const SettingsRecord* settings_ = nullptr;
};
