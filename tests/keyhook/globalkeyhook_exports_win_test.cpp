// The five exports of globalkeyhook.dll: their answers and refusals, read
// back from the shared section, and the section shared with a second
// process.
#include "keyhook/globalkeyhook.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/keyhook/keyhook_test_messages.h"
#include "tests/keyhook/keyhook_test_peer_tables.h"
#include "tests/keyhook/shared_section_win.h"

namespace {

using namespace keyhook_test;

constexpr int kDone = 0;
constexpr int kRefused = -1;

class GlobalKeyHookExports : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, SharedSection());
        ResetHookLibrary();
        window_ =
            ::CreateWindowExW(0, L"STATIC", L"hook target", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
        message_ = ::RegisterWindowMessageW(L"ORSTUDIO");
    }
    void TearDown() override
    {
        ResetHookLibrary();
        ::DestroyWindow(window_);
    }

    uintptr_t Window() const { return reinterpret_cast<uintptr_t>(window_); }

    HWND window_ = nullptr;
    UINT message_ = 0;
};

TEST_F(GlobalKeyHookExports, SectionIsSharedAndLaidOutInOrder)
{
    DWORD characteristics = 0;
    ASSERT_NE(nullptr, SharedSection(&characteristics));
    EXPECT_NE(0u, characteristics & IMAGE_SCN_MEM_SHARED);
    EXPECT_NE(0u, characteristics & IMAGE_SCN_MEM_WRITE);

    // Every field where the layout puts it.
    const std::vector<ACCEL> holds = {{FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT, VK_PRIOR, 32910}};
    const std::vector<ACCEL> commands = {{FVIRTKEY | FNOINVERT, VK_F5, 40001}, {FVIRTKEY | FNOINVERT, 'A', 40002}};
    ASSERT_EQ(kDone, fnInitGlobalHook(window_, message_));
    ASSERT_EQ(kDone, fnSetAccelerator(commands.data(), 2, holds.data(), 1));
    const SharedFields f = ReadSharedFields();
    EXPECT_EQ(0u, f.hookHandle);
    EXPECT_EQ(Window(), f.targetWindow);
    EXPECT_EQ(message_, f.messageId);
    EXPECT_EQ(2u, f.commandKeyCount);
    EXPECT_EQ(1u, f.holdKeyCount);
    EXPECT_EQ(0, f.heldKey);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(::GetModuleHandleW(L"globalkeyhook.dll")), f.moduleHandle);
    EXPECT_TRUE(SameEntries(f.holdKeys, holds.data(), 1));
    EXPECT_TRUE(SameEntries(f.commandKeys, commands.data(), 2));
}

TEST_F(GlobalKeyHookExports, InitialiseAndUninitialise)
{
    // Nothing registered.
    EXPECT_EQ(kRefused, fnUnInitGlobalHook());

    EXPECT_EQ(kDone, fnInitGlobalHook(window_, message_));
    // Registered already: refused, the first registration stays.
    EXPECT_EQ(kRefused, fnInitGlobalHook(reinterpret_cast<HWND>(0x1234), message_ + 1));
    EXPECT_EQ(Window(), ReadSharedFields().targetWindow);
    EXPECT_EQ(message_, ReadSharedFields().messageId);
    EXPECT_EQ(kDone, fnUnInitGlobalHook());
    EXPECT_EQ(0u, ReadSharedFields().targetWindow);
    EXPECT_EQ(0u, ReadSharedFields().messageId);
    EXPECT_EQ(kRefused, fnUnInitGlobalHook());

    // Half a registration (a message without a window) counts as registered
    // for initialising and un-initialising, but is not enough for a hook.
    EXPECT_EQ(kDone, fnInitGlobalHook(nullptr, message_));
    EXPECT_EQ(kRefused, fnInitGlobalHook(window_, message_));
    EXPECT_EQ(kRefused, fnHookGlobalHook());
    EXPECT_EQ(0u, ReadSharedFields().hookHandle);
    EXPECT_EQ(kDone, fnUnInitGlobalHook());
    EXPECT_EQ(kDone, fnInitGlobalHook(window_, 0));
    EXPECT_EQ(kRefused, fnHookGlobalHook());
    EXPECT_EQ(kDone, fnUnInitGlobalHook());
}

TEST_F(GlobalKeyHookExports, HookAndUnhook)
{
    // Without a window and message, and without a hook.
    EXPECT_EQ(kRefused, fnHookGlobalHook());
    EXPECT_EQ(kRefused, fnUnHookGlobalHook());

    ASSERT_EQ(kDone, fnInitGlobalHook(window_, message_));
    EXPECT_EQ(kDone, fnHookGlobalHook());
    const uintptr_t hook = ReadSharedFields().hookHandle;
    EXPECT_NE(0u, hook);
    // Installed already: refused, the hook stays.
    EXPECT_EQ(kRefused, fnHookGlobalHook());
    EXPECT_EQ(hook, ReadSharedFields().hookHandle);
    // Un-initialising is refused while hooked.
    EXPECT_EQ(kRefused, fnUnInitGlobalHook());
    EXPECT_EQ(Window(), ReadSharedFields().targetWindow);

    EXPECT_EQ(kDone, fnUnHookGlobalHook());
    EXPECT_EQ(0u, ReadSharedFields().hookHandle);
    EXPECT_EQ(kRefused, fnUnHookGlobalHook());
    EXPECT_EQ(kDone, fnUnInitGlobalHook());
}

TEST_F(GlobalKeyHookExports, SetAcceleratorCutsAtAHundredInAnyState)
{
    std::vector<ACCEL> many;
    for (WORD i = 0; i < 150; ++i)
        many.push_back({FVIRTKEY | FNOINVERT, static_cast<WORD>(0x30 + i % 40), static_cast<WORD>(1000 + i)});

    enum class Step { None, Initialise, Hook, Unhook };
    struct Case {
        const char* state;
        Step step;  // how this state is reached from the one before
        int commandCount;
        int holdCount;
        uint32_t expectedCommands;
        uint32_t expectedHolds;
    };
    const Case cases[] = {
        {"not initialised", Step::None, 150, 3, 100, 3},
        {"initialised", Step::Initialise, 100, 101, 100, 100},
        {"hooked", Step::Hook, 0, 4, 0, 4},
        {"initialised again", Step::Unhook, -5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.step == Step::Initialise) {
            ASSERT_EQ(kDone, fnInitGlobalHook(window_, message_));
        } else if (c.step == Step::Hook) {
            ASSERT_EQ(kDone, fnHookGlobalHook());
        } else if (c.step == Step::Unhook) {
            ASSERT_EQ(kDone, fnUnHookGlobalHook());
        }
        EXPECT_EQ(kDone, fnSetAccelerator(many.data(), c.commandCount, many.data() + 10, c.holdCount));
        const SharedFields f = ReadSharedFields();
        EXPECT_EQ(c.expectedCommands, f.commandKeyCount);
        EXPECT_EQ(c.expectedHolds, f.holdKeyCount);
        EXPECT_TRUE(SameEntries(f.commandKeys, many.data(), c.expectedCommands));
        EXPECT_TRUE(SameEntries(f.holdKeys, many.data() + 10, c.expectedHolds));
    }
    // No arrays at all: empty tables, not a crash.
    EXPECT_EQ(kDone, fnSetAccelerator(nullptr, 5, nullptr, 5));
    EXPECT_EQ(0u, ReadSharedFields().commandKeyCount);
    EXPECT_EQ(0u, ReadSharedFields().holdKeyCount);
}

TEST_F(GlobalKeyHookExports, SecondProcessSharesTheState)
{
    const std::wstring peer = L"keyhook_test_peer.exe";
    ASSERT_EQ(kDone, fnInitGlobalHook(window_, message_));
    // The peer sees this process's registration and is refused.
    EXPECT_EQ(kPeerExitBase + kRefused, RunHelper(peer, L"init 0x1234 77"));
    EXPECT_EQ(Window(), ReadSharedFields().targetWindow);

    // Free again: the peer's registration and tables land here.
    ASSERT_EQ(kDone, fnUnInitGlobalHook());
    EXPECT_EQ(kPeerExitBase + kDone, RunHelper(peer, L"init 0x1234 77"));
    EXPECT_EQ(kPeerExitBase + kDone, RunHelper(peer, L"tables"));
    const SharedFields f = ReadSharedFields();
    EXPECT_EQ(0x1234u, f.targetWindow);
    EXPECT_EQ(77u, f.messageId);
    const auto commands = PeerCommandKeys();
    const auto holds = PeerHoldKeys();
    EXPECT_TRUE(SameEntries(f.commandKeys, commands.data(), commands.size()));
    EXPECT_TRUE(SameEntries(f.holdKeys, holds.data(), holds.size()));
    EXPECT_EQ(kRefused, fnInitGlobalHook(window_, message_));

    // As a later viewer does: clear the earlier registration, then register.
    EXPECT_EQ(kRefused, fnUnHookGlobalHook());
    EXPECT_EQ(kDone, fnUnInitGlobalHook());
    EXPECT_EQ(kDone, fnInitGlobalHook(window_, message_));
    // And the other way: the peer clears this registration.
    EXPECT_EQ(kPeerExitBase + kDone, RunHelper(peer, L"uninit"));
    EXPECT_EQ(0u, ReadSharedFields().targetWindow);
    EXPECT_EQ(kRefused, fnUnInitGlobalHook());
}

}  // namespace
