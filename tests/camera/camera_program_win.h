// What the tests of the real program with the demo camera share: starting
// it on a device with or without the registry of an earlier run, finding
// the controls of its bars, moving a slider as the user does, and reading
// the stand-in controller's trace.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/stand_in_config.h"
#include "sim/stand_in_registry_win.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace camera_program {

using namespace testing_support;

// Bytes written to a controller register, in the order they were written.
using RegisterWrite = std::pair<uint8_t, std::vector<uint8_t>>;
inline std::vector<RegisterWrite> RegisterWrites(const StandInRecords& records, uint8_t device = 0x60)
{
    std::vector<RegisterWrite> writes;
    for (const TransferRecord& transfer : records.transfers) {
        if (!transfer.write || ((transfer.addressWord >> 16) & 0xFF) != device)
            continue;
        writes.emplace_back(static_cast<uint8_t>((transfer.addressWord >> 8) & 0xFF), transfer.bytes);
    }
    return writes;
}

// The first four bytes of every mailbox request (register 0x91).
inline std::vector<std::vector<uint8_t>> MailboxRequests(const StandInRecords& records)
{
    std::vector<std::vector<uint8_t>> requests;
    for (const RegisterWrite& write : RegisterWrites(records))
        if (write.first == 0x91)
            requests.push_back(write.second);
    return requests;
}

// A preset load sends the converter page's byte 3 as 0x24 first; nothing
// else does.
inline bool PresetWasLoaded(const StandInRecords& records)
{
    for (const std::vector<uint8_t>& request : MailboxRequests(records))
        if (request == std::vector<uint8_t>{74, 3, 1, 0x24})
            return true;
    return false;
}

// Presents exactly this device, with the registry as a new user has it
// (or, with keepSettings, as the last run left it).
inline void PresentDevice(const StandInConfig& device, bool keepSettings = false)
{
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs({device}));
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
    if (!keepSettings) {
        DeleteSettings();
        ASSERT_TRUE(WriteDword(L"", L"Version", kThisVersion));
        ASSERT_TRUE(WriteString(L"Settings", L"InputFilter", orvel::sim::WidenUtf8(device.ListedName())));
    }
}

// Starts the program and waits until the last run's image settings are
// back (the start-up timer, five seconds after start).
inline void StartAndWaitForRestore(ProgramUnderTest& program, const std::string& device = kDemoCamera)
{
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return PresetWasLoaded(orvel::sim::ReadStandInRecords(device)); }, 20000))
        << "the last run's image settings were not loaded";
    // The load runs to its end (the sliders filled in) before the program
    // takes the next message.
    program.SendCommand(0);
}

struct FindById {
    int id;
    HWND found;
};
inline BOOL CALLBACK MatchId(HWND child, LPARAM lParam)
{
    auto* find = reinterpret_cast<FindById*>(lParam);
    if (::GetDlgCtrlID(child) == find->id) {
        find->found = child;
        return FALSE;
    }
    return TRUE;
}

// The control with this id anywhere inside the main window (bars included).
inline HWND FindControl(HWND window, int id)
{
    FindById find{id, nullptr};
    ::EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

inline int SliderPos(HWND window, int id)
{
    HWND slider = FindControl(window, id);
    return slider ? static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0)) : -1;
}

// Moves a slider and tells its bar, as dragging it does.
inline void MoveSlider(HWND window, int id, int position)
{
    HWND slider = FindControl(window, id);
    ASSERT_NE(slider, nullptr) << "slider " << id;
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(::GetParent(slider), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider),
                          SMTO_NORMAL, 10000, &ignored);
}

inline std::wstring ControlText(HWND control)
{
    wchar_t text[256] = L"";
    ::SendMessageTimeoutW(control, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                          nullptr);
    return text;
}

}  // namespace camera_program
