/*
 * Finds the save dialog among the windows that the program's MessageBoxes() lists, telling it from
 * a report by its file-type list, and works it with window messages to its controls. A test takes
 * the handle from WaitForSaveDialog, hands it to SaveAs and then polls for the written file with
 * WaitForFile. Nothing is kept between calls, so the handle is good only while the dialog is open.
 */
#include "tests/support/save_dialog.h"

#include "framework/unique_handle.h"

namespace testing_support {

namespace {

// The common dialog's controls: the file-type list, and the file name (a
// combo box on Windows, an edit box in Wine).
constexpr int kFileTypeList = 0x470;
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;

// Null when the dialog has neither control; FileNameField and SaveAs both check for that.
HWND FileNameControl(HWND dialog)
{
    HWND name = ::GetDlgItem(dialog, kFileNameCombo);
    return name ? name : ::GetDlgItem(dialog, kFileNameEdit);
}

}  // namespace

bool IsSaveDialog(HWND window)
{
    return ::GetDlgItem(window, kFileTypeList) != nullptr;
}

HWND WaitForSaveDialog(const ProgramUnderTest& program, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (const MessageBoxInfo& box : program.MessageBoxes())
                if (IsSaveDialog(box.window))
                    found = box.window;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

std::optional<MessageBoxInfo> WaitForReportBesideSaveDialog(const ProgramUnderTest& program, DWORD timeoutMs)
{
    std::optional<MessageBoxInfo> found;
    WaitFor(
        [&] {
            for (const MessageBoxInfo& box : program.MessageBoxes())
                if (!IsSaveDialog(box.window))
                    found = box;
            return found.has_value();
        },
        timeoutMs);
    return found;
}

// Counts from zero; CB_ERR (-1) when the list has no chosen entry.
LRESULT FileTypeIndex(HWND dialog)
{
    return ::SendMessageW(::GetDlgItem(dialog, kFileTypeList), CB_GETCURSEL, 0, 0);
}

std::wstring FileNameField(HWND dialog)
{
    // Starts empty, so a dialog without the field gives an empty string. WM_GETTEXT counts the
    // terminator, so a longer text is cut to MAX_PATH - 1 characters.
    wchar_t text[MAX_PATH] = L"";
    if (HWND name = FileNameControl(dialog))
        ::SendMessageW(name, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// The name is sent, so it is in the field before the button press is handled. The press is posted,
// so a further dialog it opens cannot block this thread and the timeout still counts.
bool SaveAs(HWND dialog, const std::wstring& path, DWORD timeoutMs)
{
    HWND name = FileNameControl(dialog);
    if (!name)
        return false;
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return WaitFor([&] { return !::IsWindow(dialog); }, timeoutMs);
}

std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    // Sharing for reading only makes the open fail while another handle has the file open for
    // writing, so a file still being written reads as empty.
    const UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<uint8_t> bytes;
    if (!file)
        return bytes;
    bytes.resize(::GetFileSize(file.Get(), nullptr));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        read = 0;
    bytes.resize(read);
    return bytes;
}

std::vector<uint8_t> WaitForFile(const std::wstring& path, DWORD timeoutMs)
{
    std::vector<uint8_t> bytes;
    WaitFor(
        [&] {
            // Missing, locked and zero-length files all come back empty and are tried again.
            bytes = FileBytes(path);
            return !bytes.empty();
        },
        timeoutMs);
    return bytes;
}

}  // namespace testing_support
