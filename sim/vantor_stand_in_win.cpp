// vantor-stand-in.exe: a Vantor magnifier's control window and control
// thread, as the bridge library meets them. What it answers, records and
// posts is described in sim/vantor_stand_in_win.h.
#include "sim/vantor_stand_in_win.h"

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>

#include "framework/unique_handle.h"
#include "sim/vantor_stand_in_records.h"
#include "sim/vantor_stand_in_registry_win.h"

namespace {

using namespace orvel::sim;

// The magnifier's side of the bridge's messages and names.
constexpr UINT kAskCameraThread = 1050;
// 1051 has no constant because the control thread only records it; these two requests are the ones
// it also signals.
constexpr UINT kCameraRectangle = 1052;
constexpr UINT kClearCameraRectangle = 1053;
constexpr wchar_t kProcessedEventName[] = L"RIZI_vidodaz_urodiruru";
constexpr wchar_t kNotifyKey[] = L"SOFTWARE\\Heron\\Kestrel\\zuru_notify";
constexpr DWORD kHungAnswerDelayMs = 10000;
// Limits both the wait for the control thread to start and the wait for it to end.
constexpr DWORD kThreadStartMs = 10000;

struct Options {
    std::wstring windowClass = kVantorStandInDefaultClass;
    std::wstring recordsName;  // empty: the class
    bool cameraThread = true;
    bool signal = true;
    bool hangOnAsk = false;
};

// Gives no options at all for an unknown argument, and also for --class or --records as the last
// argument, where the value is missing.
std::optional<Options> ParseOptions(int argc, wchar_t** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == L"--class" && hasValue) {
            options.windowClass = argv[++i];
        } else if (option == L"--records" && hasValue) {
            options.recordsName = argv[++i];
        } else if (option == L"--no-camera-thread") {
            options.cameraThread = false;
        } else if (option == L"--never-signal") {
            options.signal = false;
        } else if (option == L"--hang-on-ask") {
            options.hangOnAsk = true;
        } else {
            return std::nullopt;
        }
    }
    // Filled in after the loop, so that the default follows --class wherever it stands on the
    // command line.
    if (options.recordsName.empty())
        options.recordsName = options.windowClass;
    return options;
}

// Shared by the window's thread and the control thread. The options are set before the control
// thread starts and only read afterwards, so they need no lock.
struct StandIn {
    Options options;
    DWORD controlThreadId = 0;
    UniqueHandle threadReady;

    // The result is dropped on purpose of the flow: a record that cannot be written changes
    // neither the answers nor the signals.
    void Record(const std::string& line) const { AppendVantorStandInRecord(options.recordsName, line); }
};

// Keeps the low 32 bits, the width of a record's fields. In a 64-bit build 0x10000000A becomes
// 0xA; window handles lose nothing, as only their low 32 bits are significant.
uint32_t Word(uintptr_t value)
{
    return static_cast<uint32_t>(value);
}

//--------------------------------------------------------------------------
// Control thread

DWORD WINAPI ControlThread(void* parameter)
{
    const StandIn& standIn = *static_cast<const StandIn*>(parameter);
    MSG msg;
    // Gives the thread its message queue before anyone can post to it.
    ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    ::SetEvent(standIn.threadReady.Get());

    // Opened at the first request that needs it and then kept. If opening fails, the handle stays
    // empty and the next request tries again.
    UniqueHandle processed;
    // Ends on WM_QUIT, which Run posts, and on an error, where GetMessageW returns -1.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message < WM_USER)
            continue;
        // Recorded before the event is set, so whoever wakes on the event can count on the append
        // having been attempted.
        standIn.Record(FormatMagnifierMessageRecord({msg.message, Word(msg.wParam), Word(msg.lParam)}));
        const bool answered = msg.message == kCameraRectangle || msg.message == kClearCameraRectangle;
        if (!answered || !standIn.options.signal)
            continue;
        if (!processed)
            processed.Reset(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kProcessedEventName));
        if (processed)
            ::SetEvent(processed.Get());
    }
    return 0;
}

//--------------------------------------------------------------------------
// Control window

// The window and message the program published for `programWindow`.
std::optional<ProgramNotificationRecord> ReadPublishedValue(HWND programWindow, uint32_t lParam)
{
    wchar_t name[16];
    // The value is named after the window in eight lower-case hex digits: window 0x1A2B gives
    // "00001a2b". With its terminator that takes 9 of the 16 characters.
    std::swprintf(name, ARRAYSIZE(name), L"%08x",
                  static_cast<unsigned>(Word(reinterpret_cast<uintptr_t>(programWindow))));
    // The user's own value comes first. A value that is missing, not binary or not exactly 8 bytes
    // long counts as absent, and the machine-wide key is tried next.
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        uint8_t data[8] = {};
        DWORD size = sizeof data;
        if (::RegGetValueW(root, kNotifyKey, name, RRF_RT_REG_BINARY, nullptr, data, &size) != ERROR_SUCCESS ||
            size != sizeof data)
            continue;
        // Puts a word together from its lowest byte up: 34 12 00 00 gives 0x1234.
        auto word = [&data](int at) {
            return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                   static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
        };
        return ProgramNotificationRecord{word(0), word(4), lParam};
    }
    return std::nullopt;
}

// Answers 1 only when the message was posted. Posting does not wait for the program to handle it,
// so 1 says nothing about what the program did with it.
LRESULT NotifyProgram(const StandIn& standIn, HWND programWindow, uint32_t lParam)
{
    const std::optional<ProgramNotificationRecord> notification = ReadPublishedValue(programWindow, lParam);
    if (!notification)
        return 0;
    const HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(notification->window));
    if (!::PostMessageW(target, notification->message, 0, notification->lParam))
        return 0;
    // Reached only after a successful post, so the records hold no notification that was never
    // sent.
    standIn.Record(FormatProgramNotificationRecord(*notification));
    return 1;
}

LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowExW hands over the StandIn pointer here, and it is kept with the window for
    // later messages. The message then goes on to DefWindowProcW, whose nonzero answer lets the
    // creation continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    const auto* standIn = reinterpret_cast<const StandIn*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages can arrive before WM_NCCREATE, when no pointer is stored yet.
    if (!standIn)
        return ::DefWindowProcW(window, message, wParam, lParam);

    switch (message) {
    case kAskCameraThread:
        standIn->Record(FormatMagnifierMessageRecord({message, Word(wParam), Word(lParam)}));
        // The request is already recorded by now. Sleeping on the window's own thread holds up
        // every other message to the window as well, which is what makes it look hung.
        if (standIn->options.hangOnAsk)
            ::Sleep(kHungAnswerDelayMs);
        return standIn->options.cameraThread ? standIn->controlThreadId : 0;
    case kNotifyProgram:
        // The parameters change places here: wParam carries the lParam to post, lParam the
        // program's window.
        return NotifyProgram(*standIn, reinterpret_cast<HWND>(lParam), Word(wParam));
    // WM_CLOSE takes the default path, which destroys the window; the quit message posted here
    // then ends the loop in Run.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// Starts the control thread first and creates the window last, so that nobody can find the window
// and ask for a thread that is not yet ready.
int Run(StandIn& standIn)
{
    standIn.threadReady.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!standIn.threadReady)
        return kVantorStandInSetUpFailed;
    // CreateThread stores the ID that the window later gives as its answer to 1050.
    const UniqueHandle thread(::CreateThread(nullptr, 0, ControlThread, &standIn, 0, &standIn.controlThreadId));
    if (!thread || ::WaitForSingleObject(standIn.threadReady.Get(), kThreadStartMs) != WAIT_OBJECT_0)
        return kVantorStandInSetUpFailed;

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ControlWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = standIn.options.windowClass.c_str();
    // Hidden, top level (the magnifier's window is found with FindWindow,
    // which sees no message-only window).
    const HWND window = ::RegisterClassW(&windowClass)
                            ? ::CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"Vantor stand-in",
                                                WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, &standIn)
                            : nullptr;
    // Holds when the class cannot be registered or the window cannot be created; both cases still
    // go through the shutdown of the control thread below.
    int exitCode = kVantorStandInSetUpFailed;
    if (window) {
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageW(&msg);
        exitCode = 0;
    }
    ::PostThreadMessageW(standIn.controlThreadId, WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread.Get(), kThreadStartMs);
    // WM_QUIT was posted behind the messages already in the queue, so the control thread handles
    // those first, within the time the wait above allows.
    return exitCode;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
        return kVantorStandInBadCommandLine;
    StandIn standIn;
    standIn.options = *options;
    return Run(standIn);
}
