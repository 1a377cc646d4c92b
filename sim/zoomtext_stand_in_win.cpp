// zoomtext-stand-in.exe: ZoomText's mutex, main window and installation,
// as the program's ZoomText client meets them. What it answers and writes
// is described in sim/zoomtext_stand_in_win.h.
#include "sim/zoomtext_stand_in_win.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/unique_handle.h"
#include "sim/stand_in_registry_win.h"
#include "sim/zoomtext_stand_in_records.h"
#include "sim/zoomtext_stand_in_registry_win.h"

namespace {

using namespace orvel::sim;

// Turns the command line into one Options value, writes the configuration and installation it
// describes, and then answers window messages until told to stop. Run keeps a fixed order: clear
// what an earlier run left, write the configuration, install, and only then create the mutex and
// windows by which others notice it. A single StandIn, held by wmain, carries the options and the
// registered message number to the main window's procedure through the window's user data. The
// installation is left in place at exit.
constexpr DWORD kHungAnswerMs = 60000;

struct Options {
    ZoomTextStandInConfig config;
    std::string softwareVersion;  // empty: from the version word
    int generation = 9;
    bool mainWindow = true;
    bool neverAnswer = false;
    bool installation = true;
    bool trailingBackslash = false;
    enum class Library { Complete, Missing, Incomplete } library = Library::Complete;
    std::wstring directory;  // empty: beside the executable
};

// Accepts the text only if all of it is a number that fits 32 bits. Empty text and trailing
// characters ("12x" stops at x) give nullopt; so does overflow, which wcstoull returns as its
// largest value.
std::optional<uint32_t> ParseNumber(const wchar_t* text, int base)
{
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(text, &end, base);
    if (!*text || *end || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<Rect> ParseRect(const wchar_t* text)
{
    long parts[4];
    wchar_t rest = 0;
    // The fifth conversion only catches leftovers: "0,0,800,600" converts four fields and passes,
    // "0,0,800,600x" converts five and "0,0,800" three, so both are refused.
    if (std::swscanf(text, L"%ld,%ld,%ld,%ld%lc", &parts[0], &parts[1], &parts[2], &parts[3], &rest) != 4)
        return std::nullopt;
    return Rect{static_cast<int32_t>(parts[0]), static_cast<int32_t>(parts[1]), static_cast<int32_t>(parts[2]),
                static_cast<int32_t>(parts[3])};
}

std::optional<Options> ParseOptions(int argc, wchar_t** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        // Null for the last argument: an option that needs a value then fails its test and falls
        // through to the final else, just as a malformed number does.
        const wchar_t* value = i + 1 < argc ? argv[i + 1] : nullptr;
        std::optional<uint32_t> number;
        if (option == L"--version" && value && (number = ParseNumber(value, 16))) {
            options.config.versionWord = *number;
            ++i;
        } else if (option == L"--software-version" && value) {
            options.softwareVersion = NarrowUtf8(value);
            ++i;
        } else if (option == L"--generation" && value && (number = ParseNumber(value, 10)) &&
                   (*number == 8 || *number == 9)) {
            options.generation = static_cast<int>(*number);
            ++i;
        } else if (option == L"--no-main-window") {
            options.mainWindow = false;
        } else if (option == L"--never-answer") {
            options.neverAnswer = true;
        } else if (option == L"--no-installation") {
            options.installation = false;
        } else if (option == L"--trailing-backslash") {
            options.trailingBackslash = true;
        } else if (option == L"--no-library") {
            options.library = Options::Library::Missing;
        } else if (option == L"--incomplete-library") {
            options.library = Options::Library::Incomplete;
        } else if (option == L"--directory" && value) {
            options.directory = value;
            ++i;
        } else if (option == L"--not-magnifying") {
            options.config.magnifying = 0;
        } else if (option == L"--no-camera-feature") {
            options.config.cameraFeature = 0;
        } else if (option == L"--result" && value && (number = ParseNumber(value, 10))) {
            options.config.result = *number;
            ++i;
        } else if (option == L"--leave-result") {
            options.config.leaveResult = true;
        } else if (option == L"--return" && value && (number = ParseNumber(value, 10))) {
            options.config.returnValue = *number;
            ++i;
        } else if (option == L"--answer-api" && value && (number = ParseNumber(value, 10))) {
            options.config.answerApi = *number;
            ++i;
        } else if (option == L"--area" && value && ParseRect(value)) {
            options.config.cameraArea = ParseRect(value);
            ++i;
        } else if (option == L"--gap" && value && (number = ParseNumber(value, 10))) {
            options.config.gap = static_cast<int32_t>(*number);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::wstring ExecutableDirectory()
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path, length);
    const size_t slash = directory.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : directory.substr(0, slash);
}

//--------------------------------------------------------------------------
// Installation

bool CreateEmptyFile(const std::wstring& path)
{
    const UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

// Fills the program directory, then writes the registry entries that point to it. The directory
// may exist already, so the result of creating it is not looked at; if it is not there, creating
// zt.exe fails instead.
bool Install(const Options& options)
{
    const std::wstring beside = ExecutableDirectory();
    const std::wstring directory =
        options.directory.empty() ? beside + L"\\" + kZoomTextStandInDirectory : options.directory;
    ::CreateDirectoryW(directory.c_str(), nullptr);
    // The program only checks that ZoomText's program file is there.
    if (!CreateEmptyFile(directory + L"\\zt.exe"))
        return false;
    // The old copy is deleted in every case, since one from an earlier run would otherwise remain
    // when the library is to be missing.
    const std::wstring library = directory + L"\\zxcmdset.dll";
    ::DeleteFileW(library.c_str());
    if (options.library != Options::Library::Missing) {
        const wchar_t* source =
            options.library == Options::Library::Complete ? kZxCmdSetStandInFile : kZxCmdSetIncompleteStandInFile;
        if (!::CopyFileW((beside + L"\\" + source).c_str(), library.c_str(), FALSE))
            return false;
    }

    // Only the top two bytes count here. 0x09040000 gives 9 and 4: version "9.04", key "9.0",
    // "LastRun" 0x00090000. 0x0A0C0000 gives 10 and 12: "10.12", "10.1" and 0x000A0100.
    const uint32_t word = options.config.versionWord;
    const int major = static_cast<int>(word >> 24 & 0xFF);
    const int minor = static_cast<int>(word >> 16 & 0xFF);
    char softwareVersion[32];
    std::snprintf(softwareVersion, sizeof softwareVersion, "%d.%02d", major, minor);
    char versionKey[32];
    std::snprintf(versionKey, sizeof versionKey, "%d.%d", major, minor / 10);
    ZoomTextInstallation installation;
    installation.versionKey = versionKey;
    // A given software version replaces this one value; the key name and "LastRun" still follow
    // the version word.
    installation.softwareVersion = options.softwareVersion.empty() ? softwareVersion : options.softwareVersion;
    installation.programDirectory = NarrowUtf8(directory) + (options.trailingBackslash ? "\\" : "");
    return SUCCEEDED(WriteZoomTextInstallation(installation)) &&
           SUCCEEDED(WriteZoomTextLastRun(static_cast<uint32_t>(major) << 16 | static_cast<uint32_t>(minor / 10) << 8));
}

//--------------------------------------------------------------------------
// Windows

struct StandIn {
    Options options;
    UINT versionMessage = 0;
};

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer given to CreateWindowExW arrives with this message, which still goes on to
    // DefWindowProcW so that the creation continues.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    const auto* standIn = reinterpret_cast<const StandIn*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // The user data is null until the pointer is stored. A failed registration leaves
    // versionMessage 0, which is also WM_NULL; the last test keeps WM_NULL from being answered
    // with the version.
    if (standIn && message == standIn->versionMessage && message != 0) {
        // Sleeping blocks the one thread that serves both windows, so a WM_CLOSE to the control
        // window waits too. The late message is still recorded and answered.
        if (standIn->options.neverAnswer)
            ::Sleep(kHungAnswerMs);
        AppendZoomTextStandInRecord(FormatZoomTextReplyRecord(standIn->options.config.versionWord));
        return static_cast<LRESULT>(standIn->options.config.versionWord);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE leads here through DefWindowProcW, which destroys the window. The quit message then
    // ends the loop in Run; closing the main window alone does not.
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateWindowOfClass(const wchar_t* className, WNDPROC procedure, HWND parent, StandIn* standIn)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    if (!::RegisterClassW(&windowClass))
        return nullptr;
    return ::CreateWindowExW(WS_EX_TOOLWINDOW, className, L"ZoomText stand-in", WS_POPUP, 0, 0, 0, 0, parent, nullptr,
                             instance, standIn);
}

int Run(StandIn& standIn)
{
    const Options& options = standIn.options;
    // Clearing does not depend on the options: with --no-installation, registry entries left by an
    // earlier run must be gone too.
    ResetZoomTextStandInRecords();
    RemoveZoomTextInstallations();
    if (FAILED(WriteZoomTextStandInConfig(options.config)))
        return kZoomTextStandInSetUpFailed;
    if (options.installation && !Install(options))
        return kZoomTextStandInSetUpFailed;

    // Only its existence matters, so it is created unowned. A named mutex vanishes with its last
    // handle, so this one stays open until Run returns. It follows the configuration, which the
    // library reads once it finds the mutex.
    const UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, options.generation == 8 ? L"zxMutex8" : L"zxMutex9"));
    if (!mutex)
        return kZoomTextStandInSetUpFailed;
    // Set before the main window exists, as its procedure compares messages with it. Processes
    // that register the same string get the same number.
    standIn.versionMessage = ::RegisterWindowMessageW(L"WM_GETVER_ZXP");
    // Hidden, top level: the program finds it with FindWindow.
    if (options.mainWindow && !CreateWindowOfClass(options.generation == 8 ? L"ZT8MainWindow" : L"Zt9MainWindow",
                                                   MainWindowProc, nullptr, &standIn))
        return kZoomTextStandInSetUpFailed;
    if (!CreateWindowOfClass(kZoomTextStandInControlClass, ControlWindowProc, HWND_MESSAGE, &standIn))
        return kZoomTextStandInSetUpFailed;

    MSG msg;
    // Messages sent from other processes are delivered inside GetMessageW, so the version query is
    // answered while this waits. Both the quit message (0) and an error (-1) end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Parsed in full before anything is touched, so a bad command line leaves the registry and
    // files of an earlier run as they were.
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
        return kZoomTextStandInBadCommandLine;
    StandIn standIn;
    standIn.options = *options;
    return Run(standIn);
}
