// Replacing the hook's tables: the held key across a replacement, an
// interrupted replacement, and keystrokes matched while another thread
// replaces the tables, which must always see one whole pair of tables.
#include "keyhook/key_tables.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "keyhook/keystroke_match.h"
#include "tests/keyhook/keyhook_test_tables.h"

namespace {

using keyhook::HookState;
using keyhook::HotkeyEvent;
using keyhook::KeyEntry;
using keyhook::kMaxTableEntries;
using keyhook::TableSnapshot;
using namespace keyhook_test;

keyhook::KeystrokeOutcome PressCtrlShift(HookState& state, uint32_t key)
{
    ScriptedKeyboard keys;
    keys.down = {keyhook::kVkControl, keyhook::kVkShift};
    return keyhook::MatchKeystroke(state, key, PressFlags(false), keys);
}

keyhook::KeystrokeOutcome ReleaseKey(HookState& state, uint32_t key)
{
    ScriptedKeyboard keys;
    return keyhook::MatchKeystroke(state, key, ReleaseFlags(false), keys);
}

std::vector<KeyEntry> Read(const TableSnapshot& tables, keyhook::KeyTable table)
{
    std::vector<KeyEntry> entries;
    for (uint32_t i = 0; i < tables.Count(table); ++i)
        entries.push_back(tables.Entry(table, i));
    return entries;
}

//---------------------------------------------------------------------------
// The held key across a replacement

TEST(ReplaceTables, KeepsAHeldKeyThatStaysInTheTable)
{
    auto state = std::make_unique<HookState>();
    keyhook::ReplaceTables(*state, {}, ViewerHoldKeys());
    ASSERT_TRUE(PressCtrlShift(*state, kVkPageUp).matched);

    // Same key, now at another place and with another command.
    const std::vector<KeyEntry> moved = {{kCtrlShift, kVkHome, 1}, {kCtrlShift, kVkPageUp, 2}};
    EXPECT_FALSE(keyhook::ReplaceTables(*state, {}, moved).has_value());
    EXPECT_EQ(static_cast<int32_t>(kVkPageUp), state->heldKey.load());
    const keyhook::KeystrokeOutcome release = ReleaseKey(*state, kVkPageUp);
    EXPECT_TRUE(release.matched);
    EXPECT_EQ(2, release.command);
}

TEST(ReplaceTables, LetsGoOfAHeldKeyThatLeftTheTable)
{
    auto state = std::make_unique<HookState>();
    keyhook::ReplaceTables(*state, {}, ViewerHoldKeys());
    ASSERT_TRUE(PressCtrlShift(*state, kVkPageUp).matched);

    // The zoom key moved from Page Up to Home: the old one's release could
    // never be recognised, so the replacement reports it and frees the hook.
    const std::vector<KeyEntry> moved = {{kCtrlShift, kVkHome, 32910}};
    const std::optional<uint16_t> released = keyhook::ReplaceTables(*state, {}, moved);
    ASSERT_TRUE(released.has_value());
    EXPECT_EQ(32910, *released);
    EXPECT_EQ(0, state->heldKey.load());
    EXPECT_FALSE(ReleaseKey(*state, kVkPageUp).matched);
    EXPECT_TRUE(PressCtrlShift(*state, kVkHome).matched);

    // Nothing held: nothing to report.
    auto idle = std::make_unique<HookState>();
    keyhook::ReplaceTables(*idle, {}, ViewerHoldKeys());
    EXPECT_FALSE(keyhook::ReplaceTables(*idle, {}, {}).has_value());
}

//---------------------------------------------------------------------------
// Interrupted replacement

TEST(ReplaceTables, FinishesAReplacementThatStoppedBetweenItsCopies)
{
    auto state = std::make_unique<HookState>();
    const std::vector<KeyEntry> first = {{kCtrlShift, kVkInsert, 1}};
    const std::vector<KeyEntry> second = {{kCtrlShift, kVkDelete, 2}, {kCtrlShift, kVkHome, 3}};
    keyhook::ReplaceTables(*state, first, first);

    // What a replacement of `second` leaves when its process ends right
    // after the staged copy: the sequence odd, the published tables half
    // written.
    state->staged.commandKeyCount = 2;
    state->staged.holdKeyCount = 2;
    std::copy(second.begin(), second.end(), state->staged.commandKeys);
    std::copy(second.begin(), second.end(), state->staged.holdKeys);
    state->tableSequence.fetch_add(1);
    state->holdKeyCount = 2;
    state->holdKeys[0] = second[0];
    state->holdKeys[1] = {kCtrlShift, 0x4242, 4242};

    {
        const TableSnapshot tables(*state);
        EXPECT_EQ(second, Read(tables, keyhook::KeyTable::Hold)) << "keystrokes read the staged copy meanwhile";
        EXPECT_TRUE(tables.StillWhole());
    }

    const std::vector<KeyEntry> third = {{kCtrlShift, kVkF5, 5}};
    keyhook::ReplaceTables(*state, third, second);
    EXPECT_EQ(0u, state->tableSequence.load() % 2);
    const TableSnapshot tables(*state);
    EXPECT_EQ(third, Read(tables, keyhook::KeyTable::Command));
    EXPECT_EQ(second, Read(tables, keyhook::KeyTable::Hold));
}

TEST(TableSnapshot, NoticesAReplacementDuringTheScan)
{
    auto state = std::make_unique<HookState>();
    keyhook::ReplaceTables(*state, {}, ViewerHoldKeys());
    const TableSnapshot before(*state);
    EXPECT_TRUE(before.StillWhole());
    keyhook::ReplaceTables(*state, {}, ViewerHoldKeys());
    EXPECT_FALSE(before.StillWhole());
    EXPECT_TRUE(TableSnapshot(*state).StillWhole());
}

//---------------------------------------------------------------------------
// Keystrokes while the tables are replaced

// Generation g of the tables the writer publishes (g in 0..255). Every entry
// names its generation, table and place in its command, so a reader can tell
// whether what it matched came from one whole pair of tables:
// - the hold table has 60 + g % 40 entries, the command table 60 + g * 7 % 40;
// - hold entry i has key kHoldBase + (i + g) % 100, command entry i
//   kCommandBase + (i + 3g) % 100, and the places beyond the count are
//   filled the same way, so a scan that mixes a count with the entries of
//   another generation can find a key where no whole table has it.
constexpr uint16_t kHoldBase = 0x100;
constexpr uint16_t kCommandBase = 0x300;

uint32_t HoldCount(uint32_t g)
{
    return 60 + g % 40;
}
uint32_t CommandCount(uint32_t g)
{
    return 60 + g * 7 % 40;
}
uint16_t Encode(uint32_t g, bool command, uint32_t place)
{
    return static_cast<uint16_t>(g << 8 | (command ? 0x80 : 0) | place);
}

struct Generation {
    std::vector<KeyEntry> hold;
    std::vector<KeyEntry> command;
};

Generation MakeGeneration(uint32_t g)
{
    Generation tables;
    for (uint32_t i = 0; i < kMaxTableEntries; ++i) {
        if (i < HoldCount(g))
            tables.hold.push_back({kCtrlShift, static_cast<uint16_t>(kHoldBase + (i + g) % 100), Encode(g, false, i)});
        if (i < CommandCount(g))
            tables.command.push_back(
                {kCtrlShift, static_cast<uint16_t>(kCommandBase + (i + 3 * g) % 100), Encode(g, true, i)});
    }
    return tables;
}

// Fills the places beyond the counts as the comment above says; the
// replacement itself only writes the entries in use.
void FillBeyondCounts(HookState& state)
{
    for (uint32_t i = 0; i < kMaxTableEntries; ++i) {
        state.holdKeys[i] = state.staged.holdKeys[i] = {kCtrlShift, static_cast<uint16_t>(kHoldBase + i), 0xFFFF};
        state.commandKeys[i] =
            state.staged.commandKeys[i] = {kCtrlShift, static_cast<uint16_t>(kCommandBase + i), 0xFFFF};
    }
}

// Whether a match for `key` can come from one whole generation's tables.
bool BelongsToOneGeneration(uint16_t command, uint32_t key, bool commandTable)
{
    const uint32_t g = command >> 8;
    const bool fromCommandTable = (command & 0x80) != 0;
    const uint32_t place = command & 0x7F;
    if (fromCommandTable != commandTable)
        return false;
    if (commandTable)
        return place < CommandCount(g) && (place + 3 * g) % 100 == key - kCommandBase;
    return place < HoldCount(g) && (place + g) % 100 == key - kHoldBase;
}

TEST(ReplaceTables, KeystrokesDuringReplacementsMatchOnlyWholeTables)
{
    auto state = std::make_unique<HookState>();
    FillBeyondCounts(*state);
    std::vector<Generation> generations;
    for (uint32_t g = 0; g < 256; ++g)
        generations.push_back(MakeGeneration(g));
    keyhook::ReplaceTables(*state, generations[0].command, generations[0].hold);

    std::atomic<bool> stop{false};
    std::atomic<int> replacements{0};
    std::atomic<int> writerFaults{0};
    std::thread writer([&] {
        for (uint32_t g = 1; !stop.load(std::memory_order_relaxed); g = (g + 1) % 256) {
            const std::optional<uint16_t> released =
                keyhook::ReplaceTables(*state, generations[g].command, generations[g].hold);
            // A held key that left the table is reported with its old command.
            if (released && (*released & 0x80) != 0)
                writerFaults.fetch_add(1);
            replacements.fetch_add(1, std::memory_order_relaxed);
        }
    });

    int matches = 0;
    int faults = 0;
    ScriptedKeyboard keys;
    keys.down = {keyhook::kVkControl, keyhook::kVkShift};
    constexpr int kRounds = 200000;
    for (int round = 0; round < kRounds; ++round) {
        const uint32_t holdKey = kHoldBase + round % 100;
        const uint32_t commandKey = kCommandBase + (round * 37) % 100;

        // A hold key (or the press of a key while it is held, which matches
        // nothing), its release, and a command key.
        const keyhook::KeystrokeOutcome press = keyhook::MatchKeystroke(*state, holdKey, PressFlags(false), keys);
        if (press.matched) {
            ++matches;
            faults +=
                !(press.event == HotkeyEvent::HoldPressed && BelongsToOneGeneration(press.command, holdKey, false));
        }
        const int32_t held = state->heldKey.load();
        if (held != 0) {
            const keyhook::KeystrokeOutcome release =
                keyhook::MatchKeystroke(*state, static_cast<uint32_t>(held), ReleaseFlags(false), keys);
            if (release.matched) {
                ++matches;
                faults += !(release.event == HotkeyEvent::HoldReleased &&
                            BelongsToOneGeneration(release.command, static_cast<uint32_t>(held), false));
            }
        }
        if (state->heldKey.load() == 0) {
            const keyhook::KeystrokeOutcome command =
                keyhook::MatchKeystroke(*state, commandKey, PressFlags(false), keys);
            if (command.matched) {
                ++matches;
                faults += !(command.event == HotkeyEvent::CommandPressed &&
                            BelongsToOneGeneration(command.command, commandKey, true));
            }
        }
        EXPECT_LE(press.holdKeyScans, keyhook::kMaxTableScans);
    }
    stop = true;
    writer.join();

    EXPECT_EQ(0, faults) << "of " << matches << " matches during " << replacements.load() << " replacements";
    EXPECT_EQ(0, writerFaults.load());
    EXPECT_GT(matches, kRounds / 4) << "the check needs matches to look at";
    EXPECT_GT(replacements.load(), 100) << "the check needs replacements during the keystrokes";
}

}  // namespace
