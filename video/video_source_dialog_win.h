// CSelectVideoSourceTarget: the dialog in which the user picks the video
// capture device the program shows (dialog 148).
//
// The list holds every video capture device the system has, sorted by
// name, with the first one whose name begins with the stored input filter
// text preselected (ignoring case). OK stores the chosen device's full
// name as the input filter text; the caller then rebuilds the video with
// it. OK with nothing selected (the system lists no device, or none that
// the stored text names and the user chose none) keeps the stored text and
// ends the dialog as Cancel does, so nothing is rebuilt in vain.
#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"

class CSelectVideoSourceTarget : public CDialog {
public:
    // `inputFilter` is the settings' text, read to preselect and written
    // when the user chooses.
    explicit CSelectVideoSourceTarget(std::wstring& inputFilter);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring& inputFilter_;
};
