// CDialogHardwareInfo: the "Device information" dialog (template 150). It
// shows the chosen video source, the USB identity of its bridge, and what
// the camera's controller says about itself: identification number,
// serial number, firmware version and date. A field the device cannot
// tell, or that the controller did not answer, says so.
#pragma once

#include <windows.h>

#include <string>

#include "camera/camera_device_win.h"
#include "framework/dialog.h"

class CDialogHardwareInfo : public CDialog {
public:
    // Without a parent the dialog belongs to the main window.
    explicit CDialogHardwareInfo(CWnd* parent = nullptr);

    // Set before DoModal: the camera to ask and the source's stored name.
    CameraDevice* camera = nullptr;
    std::wstring sourceName;

protected:
    BOOL OnInitDialog() override;
};
