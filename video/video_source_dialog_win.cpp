#include "video/video_source_dialog_win.h"

#include <dshow.h>

#include "framework/dshow/device_monikers.h"
#include "resources/resource.h"

CSelectVideoSourceTarget::CSelectVideoSourceTarget(std::wstring& inputFilter)
    : CDialog(IDD_VIDEO_SOURCE), inputFilter_(inputFilter)
{}

BOOL CSelectVideoSourceTarget::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND list = GetDlgItem(IDC_VIDEO_SOURCE_LIST);
    // No device enumerator, or no device: the list stays empty.
    for (const orvel::dshow::DeviceEntry& device : orvel::dshow::ListDevices(CLSID_VideoInputDeviceCategory)) {
        if (!device.friendlyName.empty())
            ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device.friendlyName.c_str()));
    }
    // The list is sorted: the first entry in alphabetical order that begins
    // with the stored text, whatever its case. The graph takes the first in
    // the system's order, with the case as stored; choosing here stores the
    // whole name, which settles both.
    ::SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(inputFilter_.c_str()));
    return TRUE;
}

void CSelectVideoSourceTarget::OnOK()
{
    HWND list = GetDlgItem(IDC_VIDEO_SOURCE_LIST);
    const LRESULT selected = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    const LRESULT length =
        selected == CB_ERR ? CB_ERR : ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == CB_ERR || length == 0) {
        // Nothing chosen: the stored text stays, and there is nothing new to
        // build.
        EndDialog(IDCANCEL);
        return;
    }
    std::wstring name(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied =
        ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name.data()));
    if (copied == CB_ERR) {
        EndDialog(IDCANCEL);
        return;
    }
    name.resize(static_cast<size_t>(copied));
    inputFilter_ = name;
    EndDialog(IDOK);
}
