// The keystroke rules of the keyboard hook, played as tables of keystrokes
// against the viewer's tables, with the cost of each keystroke checked.
#include "keyhook/keystroke_match.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keyhook/key_tables.h"
#include "tests/keyhook/keyhook_test_tables.h"

namespace {

using keyhook::HookState;
using keyhook::HotkeyEvent;
using keyhook::KeyEntry;
using keyhook::kVkControl;
using keyhook::kVkMenu;
using keyhook::kVkShift;
using namespace keyhook_test;

//---------------------------------------------------------------------------
// Modifier byte

TEST(ModifierByte, FollowsTheModifiersDownAndTheAltContext)
{
    // The byte starts at 3 and gains 4 for Shift, 8 for Ctrl and 16 for Alt, so Ctrl+Shift gives 3
    // + 4 + 8 = 15. Alt can show as a key state or as the context bit. Both set the same bit, so
    // Alt seen both ways with Shift gives 23, not 39. When the key is itself a modifier the byte
    // stays 3, whatever else is down.
    struct Case {
        const char* what;
        uint32_t key;
        std::set<uint32_t> down;
        bool altContext;
        uint8_t expected;
    };
    const Case cases[] = {
        {"plain key", 'A', {}, false, 3},
        {"Ctrl+Shift", 'A', {kVkControl, kVkShift}, false, 15},
        {"Ctrl", 'A', {kVkControl}, false, 11},
        {"Alt as a key state only", 'A', {kVkMenu}, false, 19},
        {"Alt as the context bit only", 'A', {}, true, 19},
        {"Alt both ways counts once", 'A', {kVkMenu, kVkShift}, true, 23},
        {"all three", 'A', {kVkMenu, kVkShift, kVkControl}, true, 31},
        {"Shift itself, Ctrl down", kVkShift, {kVkControl, kVkShift}, false, 3},
        {"Ctrl itself, Shift down", kVkControl, {kVkShift, kVkControl}, false, 3},
        {"Alt itself", kVkMenu, {kVkMenu}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedKeyboard keys;
        keys.down = c.down;
        EXPECT_EQ(c.expected, keyhook::ModifierByte(c.key, c.altContext ? keyhook::kKeystrokeAltContext : 0, keys));
        // One read at most for each of Shift, Ctrl and Alt.
        EXPECT_LE(keys.reads, 3);
        if (c.key == kVkShift || c.key == kVkControl || c.key == kVkMenu) {
            EXPECT_EQ(0, keys.reads) << "a modifier key itself needs no key state";
        }
    }
}

//---------------------------------------------------------------------------
// Keystroke tables

enum class Stroke { Press, Repeat, Release };

// One keystroke with the answer MatchKeystroke must give for it. The helpers below build it, and
// the overload chosen says whether a post is expected.
struct Step {
    Stroke stroke;
    uint32_t key;
    // What the hook posts; nothing means the keystroke goes on.
    std::optional<std::pair<uint16_t, HotkeyEvent>> posted;
};

// Without a command the step expects no match, so a stray post fails the scenario.
Step Press(uint32_t key)
{
    return {Stroke::Press, key, std::nullopt};
}
Step Press(uint32_t key, uint16_t command, HotkeyEvent event)
{
    return {Stroke::Press, key, std::make_pair(command, event)};
}
// Has no overload with a command, because a repeat posts nothing, even for the key that is held.
Step Repeat(uint32_t key)
{
    return {Stroke::Repeat, key, std::nullopt};
}
Step Release(uint32_t key)
{
    return {Stroke::Release, key, std::nullopt};
}
// Takes no event, since the release of a command key is not posted and HoldReleased is the one
// event left.
Step Release(uint32_t key, uint16_t command)
{
    return {Stroke::Release, key, std::make_pair(command, HotkeyEvent::HoldReleased)};
}

constexpr HotkeyEvent kHold = HotkeyEvent::HoldPressed;
constexpr HotkeyEvent kCommand = HotkeyEvent::CommandPressed;

// Both tables have the same type, so swapping them still compiles. The command keys come first, as
// in the arguments of ReplaceTables.
struct Scenario {
    const char* what;
    std::vector<KeyEntry> commandKeys;
    std::vector<KeyEntry> holdKeys;
    std::vector<Step> steps;
};

const char* StrokeName(Stroke stroke)
{
    return stroke == Stroke::Press ? "press" : stroke == Stroke::Repeat ? "repeat" : "release";
}

// Plays a scenario from a fresh state; every keystroke must give what the
// step says and stay within the hook's budget: three key-state reads and
// one linear scan of each table.
void Play(const Scenario& scenario)
{
    SCOPED_TRACE(scenario.what);
    // A new state for each scenario, so that a key still held at the end of one cannot block the
    // hotkeys of the next.
    auto state = std::make_unique<HookState>();
    keyhook::ReplaceTables(*state, scenario.commandKeys, scenario.holdKeys);
    ScriptedKeyboard keys;
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ": " << StrokeName(step.stroke) << " of 0x" << std::hex
                                        << step.key);
        // The key joins keys.down only after the match, so a press of Alt has to set the context
        // bit here by itself.
        const bool altHeld = keys.AltHeld() || (step.key == kVkMenu && step.stroke != Stroke::Release);
        const uint32_t flags = step.stroke == Stroke::Press    ? PressFlags(altHeld)
                               : step.stroke == Stroke::Repeat ? RepeatFlags(altHeld)
                                                               : ReleaseFlags(altHeld);
        // Reset for each step, so that the limit below applies to a single keystroke and not to
        // the whole scenario.
        keys.reads = 0;
        const keyhook::KeystrokeOutcome outcome = keyhook::MatchKeystroke(*state, step.key, flags, keys);
        EXPECT_EQ(step.posted.has_value(), outcome.matched);
        // A wrong match is already reported by the line above. This test keeps an empty
        // expectation from being dereferenced.
        if (step.posted && outcome.matched) {
            EXPECT_EQ(step.posted->first, outcome.command);
            EXPECT_EQ(static_cast<int>(step.posted->second), static_cast<int>(outcome.event));
        }
        EXPECT_LE(keys.reads, 3);
        // Nothing replaces the tables while a scenario plays, so no scan has to be repeated.
        EXPECT_LE(outcome.holdKeyScans, 1);
        EXPECT_LE(outcome.commandKeyScans, 1);
        // Changed after the match, so the hook reads the keyboard as it was before this keystroke.
        // A released key still counts as down during its own match.
        if (step.stroke == Stroke::Release)
            keys.down.erase(step.key);
        else
            keys.down.insert(step.key);
    }
}

TEST(KeystrokeMatch, ViewerZoomKeys)
{
    // A press matches when its modifier byte equals the entry's exactly: Page Up has 15 with
    // Ctrl+Shift and posts 32910, but 11 with Ctrl alone and 31 with Alt added, and both of those
    // go on. A release is compared with the held key instead, so it still posts after the
    // modifiers went up, while the release of Insert goes on when Delete is the key held.
    const Scenario scenarios[] = {
        {"a hold key posts its press and the release after the modifiers; its auto-repeats go on",
         {},
         ViewerHoldKeys(),
         {Press(kVkControl), Press(kVkShift), Press(kVkPageUp, 32910, kHold), Repeat(kVkPageUp), Repeat(kVkPageUp),
          Release(kVkControl), Release(kVkShift), Release(kVkPageUp, 32910),
          // and afterwards the key alone is an ordinary key
          Press(kVkPageUp), Release(kVkPageUp)}},
        {"the release with the modifiers still down",
         {},
         ViewerHoldKeys(),
         {Press(kVkShift), Press(kVkControl), Press(kVkInsert, 32908, kHold), Release(kVkInsert, 32908),
          Press(kVkInsert, 32908, kHold), Release(kVkInsert, 32908), Release(kVkShift), Release(kVkControl)}},
        {"the key alone or with other modifiers than its entry goes on",
         {},
         ViewerHoldKeys(),
         {Press(kVkPageUp), Release(kVkPageUp), Press(kVkControl), Press(kVkPageUp), Release(kVkPageUp),
          Press(kVkShift), Press(kVkMenu), Press(kVkPageUp), Release(kVkPageUp), Release(kVkMenu), Release(kVkShift),
          Release(kVkControl)}},
        {"while one hold key is down another posts nothing, also after the first one's modifiers went",
         {},
         ViewerHoldKeys(),
         {Press(kVkControl), Press(kVkShift), Press(kVkPageUp, 32910, kHold), Press(kVkPageDown), Release(kVkPageDown),
          Press(kVkDelete), Release(kVkDelete), Release(kVkPageUp, 32910), Press(kVkPageDown, 32909, kHold),
          Release(kVkPageDown, 32909), Release(kVkShift), Release(kVkControl)}},
        {"a release of a hold entry's key that is not the held key goes on",
         {},
         ViewerHoldKeys(),
         {Press(kVkControl), Press(kVkShift), Release(kVkInsert), Press(kVkDelete, 32907, kHold), Release(kVkInsert),
          Release(kVkDelete, 32907), Release(kVkShift), Release(kVkControl)}},
    };
    for (const Scenario& scenario : scenarios)
        Play(scenario);
}

TEST(KeystrokeMatch, CommandKeys)
{
    // Ctrl+Space has the byte 3 + 8 = 11, so Space alone, with 3, goes on. Alt+Shift+Y has 3 + 16
    // + 4 = 23. The entry for Alt has a bare 3, because a modifier key pressed itself carries no
    // modifiers.
    const std::vector<KeyEntry> commands = {
        {keyhook::kPlainKey, kVkF5, 40001},
        {keyhook::kPlainKey | keyhook::kControl, kVkSpace, 40302},
        {keyhook::kPlainKey | keyhook::kAlt | keyhook::kShift, 'Y', 32933},
        {keyhook::kPlainKey, kVkMenu, 40010},  // Alt on its own
        {kCtrlShift, kVkPageUp, 40020},        // shadowed by the hold key
        {keyhook::kPlainKey, 'Q', 40030},
        {keyhook::kPlainKey, 'Q', 40031},  // the first of equal entries wins
    };
    // In the last scenario Page Up is in both tables and posts the hold entry's 32910, not 40020.
    // Ctrl and Shift are then released, so F5 would match 40001, but it goes on until Page Up is
    // released. The same press posts 40001 afterwards.
    const Scenario scenarios[] = {
        {"a command key posts its press; its repeats and its release go on",
         commands,
         {},
         {Press(kVkF5, 40001, kCommand), Repeat(kVkF5), Repeat(kVkF5), Release(kVkF5), Press('Q', 40030, kCommand),
          Release('Q')}},
        {"Ctrl+Space, and Space alone",
         commands,
         {},
         {Press(kVkControl), Press(kVkSpace, 40302, kCommand), Release(kVkSpace), Release(kVkControl), Press(kVkSpace),
          Release(kVkSpace)}},
        {"Alt pressed alone carries no modifiers; Alt+Shift+Y counts Alt once",
         commands,
         {},
         {Press(kVkMenu, 40010, kCommand), Press(kVkShift), Press('Y', 32933, kCommand), Release('Y'),
          Release(kVkShift), Release(kVkMenu)}},
        {"the hold keys come first; command keys wait while a hold key is down",
         commands,
         ViewerHoldKeys(),
         {Press(kVkControl), Press(kVkShift), Press(kVkPageUp, 32910, kHold), Release(kVkControl), Release(kVkShift),
          Press(kVkF5), Release(kVkF5), Release(kVkPageUp, 32910), Press(kVkF5, 40001, kCommand), Release(kVkF5)}},
    };
    for (const Scenario& scenario : scenarios)
        Play(scenario);
}

TEST(KeystrokeMatch, TablesCutAtAHundredEntries)
{
    // 101 entries, each its own key: the last one is cut.
    std::vector<KeyEntry> commands;
    // The last entry that fits is i = 99, with key 0x163 and command 1099. The one that is cut is
    // i = 100, with key 0x164.
    for (uint16_t i = 0; i < 101; ++i)
        commands.push_back({keyhook::kPlainKey, static_cast<uint16_t>(0x100 + i), static_cast<uint16_t>(1000 + i)});
    // The first key needs no release before the second press, since a command key does not become
    // the held key.
    Play({"commands", commands, {}, {Press(0x100 + 99, 1099, kCommand), Press(0x100 + 100)}});
    // The key that was cut is pressed first. After the press of 0x163 that key would be held and
    // any other press would go on, so the check would pass even if the entry had not been cut.
    Play({"holds", {}, commands, {Press(0x100 + 100), Press(0x100 + 99, 1099, kHold), Release(0x100 + 99, 1099)}});
}

TEST(KeystrokeMatch, AutoRepeatAndReleaseNeedNoKeyState)
{
    auto state = std::make_unique<HookState>();
    keyhook::ReplaceTables(*state, {}, ViewerHoldKeys());
    ScriptedKeyboard keys;
    // With Ctrl and Shift down a first press of Page Up would match, so these two strokes are let
    // off reading the keyboard by their flags and not by the lack of an entry.
    keys.down = {kVkControl, kVkShift};
    keyhook::MatchKeystroke(*state, kVkPageUp, RepeatFlags(false), keys);
    keyhook::MatchKeystroke(*state, kVkPageUp, ReleaseFlags(false), keys);
    // Counts both calls together. Nothing was pressed before them, so the release is handled
    // without key states even when no key is held.
    EXPECT_EQ(0, keys.reads);
}

}  // namespace
