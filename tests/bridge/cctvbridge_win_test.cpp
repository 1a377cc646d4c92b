// cctvbridge.dll as the program will meet it: loaded at run time and bound
// by name, talking to a Vantor magnifier stand-in (vantor-stand-in.exe) in
// a process of its own, which records what reached it.
#include "bridge/cctvbridge.h"

#include <cstdint>
#include <cwchar>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "sim/vantor_stand_in_registry_win.h"
#include "sim/vantor_stand_in_win.h"
#include "tests/bridge/vantor_stand_in_process_win.h"
#include "tests/support/program_driver.h"

namespace {

using bridge_test::VantorStandInProcess;

// The same path is read below two roots: HKEY_CURRENT_USER, where the value must appear, and
// HKEY_LOCAL_MACHINE, where it must not.
constexpr wchar_t kNotifyKey[] = L"SOFTWARE\\Heron\\Kestrel\\zuru_notify";
constexpr wchar_t kDefaultClass[] = L"VANTORCTRLWINDOW";

// What Init is expected to answer. SetViewport and ClearViewport have answers of their own: 1 and
// 0 even when there is no magnifier.
constexpr int kNoMagnifier = 0;
constexpr int kNoCameraThread = 1;
constexpr int kReady = 2;

const MagnifierMessageRecord kAsked = {1050, 0, 0};
const MagnifierMessageRecord kCleared = {1053, 0, 0};

// The option goes first here, while SetViewport takes the gap before the option: setViewport_(...,
// 8, 0) must arrive as Options(0, 8).
MagnifierMessageRecord Options(uint32_t option, uint32_t gap)
{
    return {1051, option, gap};
}

// Each parameter packs two 16-bit coordinates, the first in the low half: left and top in wParam,
// right and bottom in lParam. For (0, 384, 1024, 768), 384 is 0x180 and gives wParam 0x01800000;
// 768 is 0x300 and 1024 is 0x400, which gives lParam 0x03000400.
MagnifierMessageRecord Rectangle(uint32_t wParam, uint32_t lParam)
{
    return {1052, wParam, lParam};
}

// Eight lower-case hex digits, padded with zeros, from the low 32 bits of the handle: 0x1A2B
// becomes "00001a2b".
std::wstring ValueName(HWND window)
{
    wchar_t name[16];
    std::swprintf(name, ARRAYSIZE(name), L"%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)));
    return name;
}

// The notification value named after `window` below `root`; nullopt when
// there is none.
struct RegistryValue {
    DWORD type = 0;
    std::vector<uint8_t> bytes;
};
std::optional<RegistryValue> ReadNotifyValue(HKEY root, HWND window)
{
    RegistryValue value;
    // Room for far more than the eight bytes expected, so a value that is somewhat too long is
    // still read and fails the comparison. One above 64 bytes makes the call fail and reads as
    // nullopt.
    value.bytes.resize(64);
    DWORD size = static_cast<DWORD>(value.bytes.size());
    // RRF_RT_ANY lets a value of any type through, so a wrong type shows up in `type` instead of
    // looking like a missing value.
    if (::RegGetValueW(root, kNotifyKey, ValueName(window).c_str(), RRF_RT_ANY, &value.type, value.bytes.data(),
                       &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The call has replaced the capacity in `size` with the number of bytes stored, so an
    // eight-byte value shrinks the buffer from 64 to 8.
    value.bytes.resize(size);
    return value;
}

// The names of every value of the notification key (none when it is
// missing).
std::set<std::wstring> NotifyValueNames()
{
    std::set<std::wstring> names;
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kNotifyKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // The length goes in as the capacity of the buffer and comes back as the length of the
        // name without its terminator. It must be set anew for every value, or a short name would
        // leave too little room for the next one.
        DWORD length = ARRAYSIZE(name);
        if (::RegEnumValueW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace(name, length);
    }
    return names;
}

// Builds the expected bytes by shifting, lowest byte first: 0xABCDEF12 gives 12 EF CD AB, followed
// by the four bytes of the second word.
std::vector<uint8_t> LittleEndianPair(uint32_t first, uint32_t second)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : {first, second})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

class CctvBridge : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        library_.Reset(::LoadLibraryW(testing_support::BesideTestExecutable(L"cctvbridge.dll").c_str()));
        ASSERT_TRUE(library_) << "cctvbridge.dll not found beside the test";
        ASSERT_TRUE(Bind(init_, "VantorZURU_Init"));
        ASSERT_TRUE(Bind(setViewport_, "VantorZURU_SetViewport"));
        ASSERT_TRUE(Bind(clearViewport_, "VantorZURU_ClearViewport"));
        ASSERT_TRUE(Bind(startRender_, "VantorZURU_StartRender"));
        ASSERT_TRUE(Bind(stopRender_, "VantorZURU_StopRender"));
        ASSERT_TRUE(Bind(close_, "VantorZURU_Close"));

        // A message-only window is not shown and is not found among the top-level windows, but it
        // has a real handle and receives posted messages. The system class STATIC saves
        // registering one.
        window_ = ::CreateWindowExW(0, L"STATIC", L"bridge notification target", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
        // Every process that registers the same string in a session gets the same message number;
        // 0 means that the registration failed.
        message_ = ::RegisterWindowMessageW(L"ORSTUDIOHERON");
        ASSERT_NE(0u, message_);
    }

    void TearDown() override
    {
        // The stand-ins end first, so that closing the bridge does not
        // wait for one that never answers.
        for (auto& standIn : standIns_)
            standIn->Stop();
        standIns_.clear();
        // TearDown also runs when an ASSERT has ended SetUp early, so the pointer may still be
        // null. The call has to come before the library is released, because the pointer leads
        // into the DLL.
        if (close_)
            close_();
        library_.Reset();
        if (window_)
            ::DestroyWindow(window_);
    }

    template <class Function>
    bool Bind(Function& function, const char* name)
    {
        // The function type comes from the bridge's header, and nothing checks it against the
        // export that was found. A missing name leaves the pointer null, which SetUp turns into a
        // fatal failure before a test can call it.
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library_.Get(), name)));
        return function != nullptr;
    }

    // A started stand-in, kept until the test ends.
    VantorStandInProcess* StartStandIn(const std::wstring& windowClass = kDefaultClass,
                                       const std::wstring& options = {})
    {
        standIns_.push_back(std::make_unique<VantorStandInProcess>(windowClass, options));
        VantorStandInProcess* standIn = standIns_.back().get();
        EXPECT_TRUE(standIn->Start()) << "the stand-in " << testing::PrintToString(windowClass) << " did not start";
        return standIn;
    }

    void StopStandIns()
    {
        for (auto& standIn : standIns_)
            EXPECT_EQ(std::optional<DWORD>(0), standIn->Stop());
        standIns_.clear();
    }

    // The notification the stand-in posts to `window_`, waited for while
    // this thread's messages are pumped; nullopt when none came.
    std::optional<MSG> WaitForNotification(DWORD timeoutMs = 10000)
    {
        // The unsigned difference stays right when the tick counter wraps: a start at 0xFFFFFFF0
        // and a reading of 0x10 give 32 ms. The loop looks at the queue at least once, even with a
        // timeout of 0.
        const DWORD start = ::GetTickCount();
        do {
            MSG msg;
            // The filter takes this one message and leaves others in the queue.
            if (::PeekMessageW(&msg, window_, message_, message_, PM_REMOVE))
                return msg;
            ::Sleep(20);
        } while (::GetTickCount() - start < timeoutMs);
        return std::nullopt;
    }

    // The function pointers below lead into this module and must not be called after it is
    // released.
    UniqueModule library_;
    decltype(&VantorZURU_Init) init_ = nullptr;
    decltype(&VantorZURU_SetViewport) setViewport_ = nullptr;
    decltype(&VantorZURU_ClearViewport) clearViewport_ = nullptr;
    decltype(&VantorZURU_StartRender) startRender_ = nullptr;
    decltype(&VantorZURU_StopRender) stopRender_ = nullptr;
    decltype(&VantorZURU_Close) close_ = nullptr;
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::vector<std::unique_ptr<VantorStandInProcess>> standIns_;
};

//---------------------------------------------------------------------------
// Exports

TEST_F(CctvBridge, ExportsTheSixFunctionsUnderTheirPlainNamesOnly)
{
    // SetUp bound the plain names; the stdcall decorations stay inside.
    const char* const decorated[] = {
        "_VantorZURU_Init@8",          "VantorZURU_Init@8",         "_VantorZURU_SetViewport@24",
        "_VantorZURU_ClearViewport@0", "_VantorZURU_StartRender@4", "_VantorZURU_StopRender@0",
        "_VantorZURU_Close@0",
    };
    // A 32-bit stdcall decoration ends in the size of the arguments in bytes: six four-byte
    // arguments for SetViewport give @24, two for Init give @8.
    for (const char* name : decorated) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nullptr, reinterpret_cast<void*>(::GetProcAddress(library_.Get(), name)));
    }
}

//---------------------------------------------------------------------------
// Finding the magnifier

TEST_F(CctvBridge, InitAnswersWhatTheMagnifierOffers)
{
    struct Case {
        const char* what;
        bool standIn;
        const wchar_t* options;
        int result;
    };
    const Case cases[] = {
        {"no magnifier", false, L"", kNoMagnifier},
        {"a magnifier without a camera thread", true, L"--no-camera-thread", kNoCameraThread},
        {"a magnifier with a camera thread", true, L"", kReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use one window class, so without this reset the third case would also see the
        // question recorded in the second.
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        VantorStandInProcess* standIn = c.standIn ? StartStandIn(kDefaultClass, c.options) : nullptr;
        EXPECT_EQ(c.result, init_(window_, message_));
        if (standIn) {
            // Asked once for the camera thread, nothing else.
            EXPECT_EQ(std::vector<MagnifierMessageRecord>{kAsked}, standIn->Records().messages);
        }
        // The records are read before this call, because Close sends a message of its own to a
        // known camera thread. It also makes the next Init search again instead of answering from
        // what it remembers.
        close_();
        StopStandIns();
    }
}

TEST_F(CctvBridge, FindsTheControlWindowOfEveryMagnifier)
{
    const wchar_t* const classes[] = {
        L"VANTORCTRLWINDOW", L"VPLUSCTRLWINDOW",    L"QSARCTRLWINDOW",
        L"QSAR_SCTRLWINDOW", L"VANTOR_SCTRLWINDOW", L"VPLUS_SCTRLWINDOW",
    };
    for (const wchar_t* windowClass : classes) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(windowClass)));
        VantorStandInProcess* standIn = StartStandIn(windowClass);
        EXPECT_EQ(kReady, init_(window_, message_));
        // No reset is needed between the rounds: the records go by class, and no class comes up
        // twice.
        EXPECT_EQ(std::vector<MagnifierMessageRecord>{kAsked}, standIn->Records().messages);
        close_();
        StopStandIns();
    }
}

TEST_F(CctvBridge, TheFirstClassInTheSearchOrderIsTheOneAsked)
{
    struct StandInLaunch {
        const wchar_t* windowClass;
        const wchar_t* options;
        bool asked;
    };
    struct Case {
        const char* what;
        std::vector<StandInLaunch> standIns;
        int result;
    };
    const Case cases[] = {
        // The earlier class names no camera thread: no fall-back to the
        // later one that would.
        {"an earlier class without a thread",
         {{L"VPLUS_SCTRLWINDOW", L"", false}, {L"VPLUSCTRLWINDOW", L"--no-camera-thread", true}},
         kNoCameraThread},
        {"the third class before the fourth and fifth",
         {{L"VANTOR_SCTRLWINDOW", L"", false}, {L"QSAR_SCTRLWINDOW", L"", false}, {L"QSARCTRLWINDOW", L"", true}},
         kReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        std::vector<VantorStandInProcess*> started;
        for (const StandInLaunch& launch : c.standIns)
            started.push_back(StartStandIn(launch.windowClass, launch.options));
        EXPECT_EQ(c.result, init_(window_, message_));
        for (size_t i = 0; i < started.size(); ++i) {
            SCOPED_TRACE(testing::PrintToString(started[i]->WindowClass()));
            const auto expected = c.standIns[i].asked ? std::vector<MagnifierMessageRecord>{kAsked}
                                                      : std::vector<MagnifierMessageRecord>{};
            EXPECT_EQ(expected, started[i]->Records().messages);
        }
        close_();
        StopStandIns();
    }
}

TEST_F(CctvBridge, AKnownCameraThreadIsNotAskedForAgainUntilClose)
{
    VantorStandInProcess* standIn = StartStandIn();
    EXPECT_EQ(kReady, init_(window_, message_));
    EXPECT_EQ(kReady, init_(window_, message_));
    EXPECT_EQ(std::vector<MagnifierMessageRecord>{kAsked}, standIn->Records().messages);

    // Close forgets it: the next Init asks again.
    close_();
    EXPECT_EQ(kReady, init_(window_, message_));
    // Three messages in all: the question of the first Init, the clearing by Close, and the
    // question of the Init after it. The second Init adds none.
    EXPECT_EQ((std::vector<MagnifierMessageRecord>{kAsked, kCleared, kAsked}), standIn->WaitForMessages(3).messages);
}

TEST_F(CctvBridge, AMagnifierThatDoesNotAnswerNamesNoCameraThread)
{
    // Answers after 10 s; the bridge gives up after its 5-s wait.
    VantorStandInProcess* standIn = StartStandIn(kDefaultClass, L"--hang-on-ask");
    EXPECT_EQ(kNoCameraThread, init_(window_, message_));
    // Stop would ask with WM_CLOSE and wait for a process that is still hanging. Clearing the list
    // afterwards keeps TearDown from trying that.
    standIn->Kill();
    standIns_.clear();
}

//---------------------------------------------------------------------------
// The notification value

TEST_F(CctvBridge, InitPublishesTheWindowAndMessageAndCloseWithdrawsThem)
{
    struct Case {
        const char* what;
        HWND window;
    };
    const Case cases[] = {
        {"the test's window", window_},
        // The bridge only names the window: any handle value will do, and
        // this one shows the digits in lower case.
        {"a handle with letters", reinterpret_cast<HWND>(static_cast<uintptr_t>(0xABCDEF12))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One left by a run that ended without closing the bridge.
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kNotifyKey, ValueName(c.window).c_str());
        ASSERT_FALSE(ReadNotifyValue(HKEY_CURRENT_USER, c.window).has_value());
        EXPECT_EQ(kNoMagnifier, init_(c.window, message_));

        const std::optional<RegistryValue> value = ReadNotifyValue(HKEY_CURRENT_USER, c.window);
        ASSERT_TRUE(value.has_value()) << "no value " << testing::PrintToString(ValueName(c.window));
        EXPECT_EQ(static_cast<DWORD>(REG_BINARY), value->type);
        // Eight bytes, the window and then the message. For the second case the value is named
        // "abcdef12" and starts with 12 EF CD AB.
        EXPECT_EQ(LittleEndianPair(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.window)), message_),
                  value->bytes);
        EXPECT_TRUE(NotifyValueNames().count(ValueName(c.window)));
        // From Vista on, below the current user only.
        EXPECT_FALSE(ReadNotifyValue(HKEY_LOCAL_MACHINE, c.window).has_value());

        close_();
        EXPECT_FALSE(ReadNotifyValue(HKEY_CURRENT_USER, c.window).has_value());
    }
}

TEST_F(CctvBridge, TheNotificationKeyIsVolatile)
{
    // The bridge creates the key only when it is missing; one that an
    // earlier writer made to stay would stay.
    const LONG deleted = ::RegDeleteTreeW(HKEY_CURRENT_USER, kNotifyKey);
    ASSERT_TRUE(deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) << deleted;
    init_(window_, message_);
    UniqueRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kNotifyKey, 0, KEY_CREATE_SUB_KEY, key.Put()));
    // Below a volatile key only volatile keys can be made.
    UniqueRegKey probe;
    const LONG status =
        ::RegCreateKeyExW(key.Get(), L"stable probe", 0, nullptr, 0, KEY_WRITE, nullptr, probe.Put(), nullptr);
    // Reached when the key is not volatile. The probe is removed again so that it does not outlast
    // the test, and its handle is closed first.
    if (status == ERROR_SUCCESS) {
        probe.Reset();
        ::RegDeleteKeyW(key.Get(), L"stable probe");
    }
    EXPECT_EQ(ERROR_CHILD_MUST_BE_VOLATILE, status);
}

TEST_F(CctvBridge, InitWithoutAWindowPublishesNothingButFindsTheMagnifier)
{
    VantorStandInProcess* standIn = StartStandIn();
    // Other values may be there already, so the test compares the names before and after instead
    // of expecting an empty key.
    const std::set<std::wstring> before = NotifyValueNames();
    EXPECT_EQ(kReady, init_(nullptr, message_));
    EXPECT_EQ(before, NotifyValueNames());
    EXPECT_FALSE(ReadNotifyValue(HKEY_CURRENT_USER, nullptr).has_value());
    EXPECT_EQ(std::vector<MagnifierMessageRecord>{kAsked}, standIn->Records().messages);
    // And there is nothing to withdraw.
    close_();
    EXPECT_EQ(before, NotifyValueNames());
}

TEST_F(CctvBridge, TheMagnifierNotifiesTheProgramThroughThePublishedValue)
{
    VantorStandInProcess* standIn = StartStandIn();
    ASSERT_EQ(kReady, init_(window_, message_));
    const auto window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_));
    for (const uint32_t lParam : {1u, 0u}) {
        SCOPED_TRACE(lParam);
        EXPECT_EQ(1, ::SendMessageW(standIn->ControlWindow(), orvel::sim::kNotifyProgram, lParam,
                                    reinterpret_cast<LPARAM>(window_)));
        const std::optional<MSG> msg = WaitForNotification();
        ASSERT_TRUE(msg.has_value());
        EXPECT_EQ(static_cast<LPARAM>(lParam), msg->lParam);
    }
    EXPECT_EQ((std::vector<ProgramNotificationRecord>{{window, message_, 1}, {window, message_, 0}}),
              standIn->Records().notifications);

    // Withdrawn: the magnifier finds no window to notify.
    close_();
    EXPECT_EQ(
        0, ::SendMessageW(standIn->ControlWindow(), orvel::sim::kNotifyProgram, 1, reinterpret_cast<LPARAM>(window_)));
}

//---------------------------------------------------------------------------
// Viewports

TEST_F(CctvBridge, ViewportOptionsGoOnlyWhenOptionOrGapChange)
{
    VantorStandInProcess* standIn = StartStandIn();
    ASSERT_EQ(kReady, init_(window_, message_));
    struct Call {
        int gap;
        int option;
    };
    // The first call sends options and rectangle, the second repeats both values and sends the
    // rectangle alone. The third changes the gap and the fourth the option, so both send options
    // again; the fifth repeats. With the question that makes 1 + 3 + 5 = 9 messages.
    const Call calls[] = {{8, 0}, {8, 0}, {10, 0}, {10, 1}, {10, 1}};
    for (const Call& call : calls)
        EXPECT_EQ(1, setViewport_(0, 384, 1024, 768, call.gap, call.option));

    const MagnifierMessageRecord bottom = Rectangle(0x01800000, 0x03000400);
    const std::vector<MagnifierMessageRecord> expected = {
        kAsked, Options(0, 8), bottom, bottom, Options(0, 10), bottom, Options(1, 10), bottom, bottom,
    };
    EXPECT_EQ(expected, standIn->WaitForMessages(expected.size()).messages);
}

TEST_F(CctvBridge, InitForgetsTheOptionsSentBefore)
{
    VantorStandInProcess* standIn = StartStandIn();
    ASSERT_EQ(kReady, init_(window_, message_));
    EXPECT_EQ(1, setViewport_(0, 0, 512, 768, 8, 0));
    close_();
    ASSERT_EQ(kReady, init_(window_, message_));
    EXPECT_EQ(1, setViewport_(0, 0, 512, 768, 8, 0));

    const MagnifierMessageRecord left = Rectangle(0x00000000, 0x03000200);
    // The second Options(0, 8) is the point: the values have not changed, but after Close and Init
    // they must go out again.
    const std::vector<MagnifierMessageRecord> expected = {
        kAsked, Options(0, 8), left, kCleared, kAsked, Options(0, 8), left,
    };
    EXPECT_EQ(expected, standIn->WaitForMessages(expected.size()).messages);
}

TEST_F(CctvBridge, RectanglesArriveWithSixteenBitsPerCoordinate)
{
    VantorStandInProcess* standIn = StartStandIn();
    ASSERT_EQ(kReady, init_(window_, message_));
    struct Case {
        const char* what;
        int left, top, right, bottom;
        uint32_t wParam, lParam;
    };
    // Negative values arrive as two's complement: -10 is 0xFFF6, -20 is 0xFFEC and -1280 is
    // 0xFB00. Larger ones lose their upper bits: 70000 is 0x11170 and arrives as 0x1170, and
    // -70000 arrives as 0xEE90.
    const Case cases[] = {
        {"camera bottom on 1024 x 768", 0, 384, 1024, 768, 0x01800000, 0x03000400},
        {"negative left and top", -10, -20, 500, 300, 0xFFECFFF6, 0x012C01F4},
        {"a monitor left of the primary one", -1280, 0, 0, 1024, 0x0000FB00, 0x04000000},
        {"beyond 16 bits", 70000, 2, 3, -70000, 0x00021170, 0xEE900003},
    };
    size_t expectedCount = 2;  // the question and the options
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(1, setViewport_(c.left, c.top, c.right, c.bottom, 8, 0));
        // Gap and option stay at 8 and 0, so each call adds one rectangle and no options: three
        // messages after the first case, six after the fourth.
        const VantorStandInRecords records = standIn->WaitForMessages(++expectedCount);
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_EQ(expectedCount, records.messages.size());
        EXPECT_EQ(Rectangle(c.wParam, c.lParam), records.messages.back());
    }
}

TEST_F(CctvBridge, ViewportCallsWithoutACameraThreadSendNothing)
{
    struct Case {
        const char* what;
        bool standIn;
        int result;
    };
    const Case cases[] = {
        {"no magnifier", false, kNoMagnifier},
        {"a magnifier without a camera thread", true, kNoCameraThread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        VantorStandInProcess* standIn = c.standIn ? StartStandIn(kDefaultClass, L"--no-camera-thread") : nullptr;
        ASSERT_EQ(c.result, init_(window_, message_));
        // The answer 1 does not mean that anything was sent; the records compared below show that
        // nothing was.
        EXPECT_EQ(1, setViewport_(0, 384, 1024, 768, 8, 0));
        EXPECT_EQ(0, clearViewport_());
        close_();
        if (standIn) {
            EXPECT_EQ(std::vector<MagnifierMessageRecord>{kAsked}, standIn->Records().messages);
        }
        StopStandIns();
    }
}

TEST_F(CctvBridge, ClearViewportAnswersZeroWhenProcessedOrWhenTheMagnifierHasEnded)
{
    struct Case {
        const char* what;
        bool endsFirst;
    };
    const Case cases[] = {
        {"the magnifier signals", false},
        {"the magnifier has ended", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(S_OK, orvel::sim::ResetVantorStandInRecords());
        VantorStandInProcess* standIn = StartStandIn();
        ASSERT_EQ(kReady, init_(window_, message_));
        if (c.endsFirst) {
            // The bridge is not told of this end and still holds the camera thread it got from
            // Init, so the calls below go to a thread that is gone.
            ASSERT_EQ(std::optional<DWORD>(0), standIn->Stop());
            // Posting fails: no wait, and the rectangle call still answers 1.
            EXPECT_EQ(1, setViewport_(0, 384, 1024, 768, 8, 0));
        }
        EXPECT_EQ(0, clearViewport_());
        if (!c.endsFirst) {
            EXPECT_EQ((std::vector<MagnifierMessageRecord>{kAsked, kCleared}), standIn->WaitForMessages(2).messages);
        }
        close_();
        StopStandIns();
    }
}

TEST_F(CctvBridge, ClearViewportTimesOutWhenTheMagnifierNeverSignals)
{
    // The event starts signalled: only the reset before posting makes
    // this wait for the magnifier. Takes the bridge's 5 s.
    VantorStandInProcess* standIn = StartStandIn(kDefaultClass, L"--never-signal");
    ASSERT_EQ(kReady, init_(window_, message_));
    // ClearViewport hands on the result of its wait, so a timeout comes back as WAIT_TIMEOUT and
    // not as a plain failure flag.
    EXPECT_EQ(static_cast<int>(WAIT_TIMEOUT), clearViewport_());
    EXPECT_EQ((std::vector<MagnifierMessageRecord>{kAsked, kCleared}), standIn->WaitForMessages(2).messages);
    // Ended before Close, which would wait again.
    StopStandIns();
}

//---------------------------------------------------------------------------
// Close

TEST_F(CctvBridge, CloseClearsTheRectangleWithdrawsTheValueAndForgetsTheMagnifier)
{
    VantorStandInProcess* standIn = StartStandIn();
    ASSERT_EQ(kReady, init_(window_, message_));
    EXPECT_EQ(1, setViewport_(0, 384, 1024, 768, 8, 0));
    ASSERT_TRUE(ReadNotifyValue(HKEY_CURRENT_USER, window_).has_value());

    close_();
    const std::vector<MagnifierMessageRecord> expected = {kAsked, Options(0, 8), Rectangle(0x01800000, 0x03000400),
                                                          kCleared};
    EXPECT_EQ(expected, standIn->WaitForMessages(expected.size()).messages);
    EXPECT_FALSE(ReadNotifyValue(HKEY_CURRENT_USER, window_).has_value());

    // Forgotten: nothing more reaches the magnifier.
    EXPECT_EQ(1, setViewport_(0, 384, 1024, 768, 8, 0));
    EXPECT_EQ(0, clearViewport_());
    close_();
    ASSERT_EQ(std::optional<DWORD>(0), standIn->Stop());
    EXPECT_EQ(expected, standIn->Records().messages);
    standIns_.clear();
}

//---------------------------------------------------------------------------
// The named event and the display escapes

TEST_F(CctvBridge, TheProcessedEventIsCreatedAutoResetAndSignalled)
{
    const UniqueHandle earlier(::OpenEventW(SYNCHRONIZE, FALSE, L"RIZI_vidodaz_urodiruru"));
    if (earlier)
        GTEST_SKIP() << "the event exists already in this session; its state is not the bridge's first";

    init_(window_, message_);
    const UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, L"RIZI_vidodaz_urodiruru"));
    ASSERT_TRUE(event);
    // A wait of 0 ms only tests the state. With a manual-reset event the second wait would succeed
    // as well.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(event.Get(), 0));
    // Auto-reset: the wait took the signal.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(event.Get(), 0));
}

TEST_F(CctvBridge, RenderNotificationsWithAndWithoutTheDisplay)
{
    enum class Step { Nothing, Init, Close };
    struct Case {
        const char* what;
        Step before;
    };
    // The order matters, since the cases share one loaded bridge: the third closes what the second
    // has opened.
    const Case cases[] = {
        {"before Init: no display", Step::Nothing},
        {"after Init: the display is open", Step::Init},
        {"after Close: the display is closed", Step::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before == Step::Init)
            init_(window_, message_);
        if (c.before == Step::Close)
            close_();
        // No result is checked here. The test is that both calls return in each state and that
        // Init still works after them.
        startRender_(::GetCurrentThreadId());
        stopRender_();
    }
    // Still usable afterwards.
    EXPECT_EQ(kNoMagnifier, init_(window_, message_));
}

}  // namespace
