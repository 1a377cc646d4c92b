// The hotkey tables without the system: the catalogue and its defaults,
// stored values merged over the defaults, storing, the zoom keys and the
// texts.
#include "hotkeys/hotkey_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hotkeys/command_catalogue.h"
#include "resources/resource.h"

namespace {

using namespace hotkeys;

// A settings store in memory; every write is recorded in order.
class FakeProfile : public HotkeyProfile {
public:
    std::optional<uint32_t> ReadInt(const std::wstring& section, const wchar_t* entry) const override
    {
        // Noted before the lookup, so a section counts as read even when it holds nothing.
        reads.insert(section);
        const auto it = values.find({section, entry});
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    // Keeps the value even when it answers failure, which lets a test see that storing went on
    // after a failed write.
    bool WriteInt(const std::wstring& section, const wchar_t* entry, uint32_t value) override
    {
        writes.emplace_back(section + L":" + entry);
        values[{section, entry}] = value;
        return !failWrites;
    }

    std::map<std::pair<std::wstring, std::wstring>, uint32_t> values;
    // A set of sections, so reading both key and fVirt of a command counts once. Mutable because
    // ReadInt is const.
    mutable std::set<std::wstring> reads;
    std::vector<std::wstring> writes;
    bool failWrites = false;
};

// Returns a fresh copy in catalogue order, which tests may change freely.
std::vector<HotkeyEntry> Defaults(HotkeyKind kind)
{
    std::vector<HotkeyEntry> table;
    for (const DefaultHotkeys& d : DefaultHotkeyTable())
        table.push_back(kind == HotkeyKind::Global ? d.global : d.inProgram);
    return table;
}

// The reference points into `table`. A temporary table is fine as long as the result is used
// within the same expression, as some tests below do.
const HotkeyEntry& Of(const std::vector<HotkeyEntry>& table, uint16_t cmd)
{
    for (const HotkeyEntry& e : table)
        if (e.cmd == cmd)
            return e;
    // Static, so the reference stays valid after a miss. The miss fails the test without ending
    // it.
    static const HotkeyEntry none{};
    ADD_FAILURE() << "no entry for " << cmd;
    return none;
}

constexpr uint8_t kCtrlShift = kPlainKey | kControl | kShift;

//---------------------------------------------------------------------------
// Catalogue

TEST(CommandCatalogue, HoldsSixtyFourDistinctCommandsInTheOrderOfTheDefaults)
{
    // The catalogue and the defaults are parallel lists: index i must mean the same command in
    // both, and in both kinds of default.
    const auto table = CommandTable();
    ASSERT_EQ(table.size(), kCommandCount);
    ASSERT_EQ(DefaultHotkeyTable().size(), kCommandCount);
    std::set<uint32_t> ids;
    std::set<std::wstring> names;
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        ids.insert(table[i].id);
        names.insert(table[i].name);
        EXPECT_LE(std::wstring(table[i].name).size(), 63u);
        // Compares addresses, so FindCommand must return the catalogue's own entry. A repeated id
        // would fail here too, as the search could return just one of the two.
        EXPECT_EQ(FindCommand(table[i].id), &table[i]);
        EXPECT_EQ(DefaultHotkeyTable()[i].inProgram.cmd, table[i].id);
        EXPECT_EQ(DefaultHotkeyTable()[i].global.cmd, table[i].id);
        // Every default carries the virtual-key and no-invert bits.
        EXPECT_EQ(DefaultHotkeyTable()[i].inProgram.fVirt & kPlainKey, kPlainKey);
        EXPECT_EQ(DefaultHotkeyTable()[i].global.fVirt & kPlainKey, kPlainKey);
    }
    // The sets drop duplicates, so full size means that no id and no name occurs twice.
    EXPECT_EQ(ids.size(), kCommandCount);
    EXPECT_EQ(names.size(), kCommandCount);
}

TEST(CommandCatalogue, FindsByIdAndOnlyTheAdvancedSlidersAreHidden)
{
    const struct {
        uint32_t id;
        // The catalogue's name need not match the identifier: ID_AUTOFOCUS is called ID_AF. The
        // settings sections are built from this name, so changing it would cut users off from
        // their stored hotkeys.
        const wchar_t* name;
        uint32_t flags;
    } cases[] = {
        {ID_AUTOFOCUS, L"ID_AF", kCommandNomad},
        {ID_ZOOM_IN_NEAR, L"ID_CAMERA_NEAR_TELE", kCommandNomad},
        {ID_VIEW_BAR_ADVANCED_SETTINGS, L"ID_TOOLBAR_ADVANCED_SLIDERS", kCommandHidden | kCommandNomad},
        {59393, L"ID_VIEW_STATUS_BAR", 0},
        {ID_WINDOWPOSITION_SAVE_4, L"ID_WINDOWPOSITION_SAVE_4", 0},
        {ID_ACTIVATEANDMINIMIZE_APPLICATION, L"ID_ACTIVATEANDMINIMIZE_APPLICATION", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const CommandInfo* info = FindCommand(c.id);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->name, c.name);
        EXPECT_EQ(info->flags, c.flags);
    }
    EXPECT_EQ(FindCommand(ID_SETTINGS_HOTKEYS), nullptr) << "menu-only commands carry no hotkeys";
    EXPECT_EQ(FindCommand(0), nullptr);
    // Counted over the whole catalogue, because the cases above cover just a few commands.
    int hidden = 0;
    for (const CommandInfo& info : CommandTable())
        hidden += (info.flags & kCommandHidden) ? 1 : 0;
    EXPECT_EQ(hidden, 1);
}

TEST(CommandCatalogue, DefaultsOfSomeCommands)
{
    const struct {
        uint16_t cmd;
        // The flags are sums: 3 for a plain key (virtual key and no invert), 4 for Shift, 8 for
        // Ctrl and 16 for Alt. So 11 is Ctrl, 23 Alt + Shift and 31 all three. Key 0 means no
        // hotkey, and the plain flags stay in place.
        HotkeyEntry inProgram;
        HotkeyEntry global;
    } cases[] = {
        {ID_ZOOM_IN_FAR, {kPlainKey, 0x21, ID_ZOOM_IN_FAR}, {kCtrlShift, 0x21, ID_ZOOM_IN_FAR}},
        {ID_SNAPSHOT_CLIPBOARD, {11, 'C', ID_SNAPSHOT_CLIPBOARD}, {kPlainKey, 0, ID_SNAPSHOT_CLIPBOARD}},
        {ID_TOGGLEMAGNIFICATIONMODE,
         {kPlainKey, 0x20, ID_TOGGLEMAGNIFICATIONMODE},
         {11, 0x20, ID_TOGGLEMAGNIFICATIONMODE}},
        {ID_VIEW_BAR_ADVANCED_SETTINGS,
         {31, 'S', ID_VIEW_BAR_ADVANCED_SETTINGS},
         {kPlainKey, 0, ID_VIEW_BAR_ADVANCED_SETTINGS}},
        {ID_VIDEOSETTINGS_LOAD_1, {kPlainKey, 0x7B, ID_VIDEOSETTINGS_LOAD_1}, {kPlainKey, 0, ID_VIDEOSETTINGS_LOAD_1}},
        {ID_WINDOWPOSITION_SAVE_4,
         {kCtrlShift, 0x73, ID_WINDOWPOSITION_SAVE_4},
         {kPlainKey, 0, ID_WINDOWPOSITION_SAVE_4}},
        {ID_ACTIVATE_APPLICATION, {kPlainKey, 0, ID_ACTIVATE_APPLICATION}, {kCtrlShift, 'X', ID_ACTIVATE_APPLICATION}},
        {ID_ACTIVATEANDSHOW_APPLICATION,
         {kPlainKey, 0, ID_ACTIVATEANDSHOW_APPLICATION},
         {23, 'Y', ID_ACTIVATEANDSHOW_APPLICATION}},
    };
    const auto local = Defaults(HotkeyKind::InProgram);
    const auto global = Defaults(HotkeyKind::Global);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(Of(local, c.cmd), c.inProgram);
        EXPECT_EQ(Of(global, c.cmd), c.global);
    }
}

//---------------------------------------------------------------------------
// Stored hotkeys over the defaults

TEST(StoredHotkeys, AnEmptyProfileGivesExactlyTheDefaults)
{
    for (HotkeyKind kind : {HotkeyKind::InProgram, HotkeyKind::Global}) {
        FakeProfile profile;
        auto table = Defaults(kind);
        ApplyStoredHotkeys(table, kind, profile);
        EXPECT_EQ(table, Defaults(kind));
        // Every stored command was looked for, the hidden one was not.
        EXPECT_EQ(profile.reads.size(), kCommandCount - 1);
        EXPECT_EQ(profile.reads.count(HotkeySection(kind, L"ID_TOOLBAR_ADVANCED_SLIDERS")), 0u);
    }
}

TEST(StoredHotkeys, ValuesReplaceTheDefaultOnlyWhenTheyCanBeAHotkey)
{
    const auto defaults = Defaults(HotkeyKind::InProgram);
    // The untouched default, which is also the expected result wherever the stored values are
    // refused.
    const HotkeyEntry af = Of(defaults, ID_AUTOFOCUS);
    const struct {
        const char* name;
        // An empty optional leaves the value out of the profile, which differs from storing 0.
        std::optional<uint32_t> key;
        std::optional<uint32_t> fVirt;
        // Key and flags are taken or refused together: a good key 0x41 with the unknown bit in
        // 0x23 changes nothing. The range check has to come before any narrowing, since 0x10041
        // would shrink to 0x41 and 0x103 to 3, both of which look valid.
        HotkeyEntry expected;
    } cases[] = {
        {"Ctrl+Shift+Home", 36, 15, {15, 36, ID_AUTOFOCUS}},
        {"key 0 removes the hotkey", 0, 3, {3, 0, ID_AUTOFOCUS}},
        {"key 0 with any valid flags", 0, std::nullopt, {af.fVirt, 0, ID_AUTOFOCUS}},
        {"only the key stored keeps the flags", 0x70, std::nullopt, {af.fVirt, 0x70, ID_AUTOFOCUS}},
        {"only the flags stored keep the key", std::nullopt, 11, {11, af.key, ID_AUTOFOCUS}},
        {"highest virtual key", 0xFE, 3, {3, 0xFE, ID_AUTOFOCUS}},
        {"key beyond the virtual keys", 0x100, 3, af},
        {"key with high bits", 0x10041, 3, af},
        {"key -1", 0xFFFFFFFF, 3, af},
        {"unknown flag bit", 0x41, 0x23, af},
        {"flags beyond a byte", 0x41, 0x103, af},
        {"no virtual-key bit", 0x41, 0x0A, af},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProfile profile;
        const std::wstring section = HotkeySection(HotkeyKind::InProgram, L"ID_AF");
        if (c.key)
            profile.values[{section, L"key"}] = *c.key;
        if (c.fVirt)
            profile.values[{section, L"fVirt"}] = *c.fVirt;
        // Each case starts from a new copy of the defaults, so no case inherits the result of the
        // one before.
        auto table = defaults;
        ApplyStoredHotkeys(table, HotkeyKind::InProgram, profile);
        EXPECT_EQ(Of(table, ID_AUTOFOCUS), c.expected);
        // Nothing else moved.
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].cmd != ID_AUTOFOCUS) {
                EXPECT_EQ(table[i], defaults[i]);
            }
        }
        EXPECT_TRUE(profile.writes.empty()) << "loading writes nothing";
    }
}

TEST(StoredHotkeys, EachKindReadsItsOwnSectionAndTheHiddenCommandIsNeverRead)
{
    FakeProfile profile;
    profile.values[{L"Accelerators\\ID_CAMERA_NEAR_TELE", L"key"}] = 120;
    profile.values[{L"Accelerators\\ID_CAMERA_NEAR_TELE", L"fVirt"}] = 11;
    profile.values[{L"GlobalAccelerators\\ID_ACTIVATE_APPLICATION", L"key"}] = 0;
    profile.values[{L"Accelerators\\ID_TOOLBAR_ADVANCED_SLIDERS", L"key"}] = 0;
    // Gives the hidden command a usable key, and the line above stores a removal for it; neither
    // may have any effect.
    profile.values[{L"GlobalAccelerators\\ID_TOOLBAR_ADVANCED_SLIDERS", L"key"}] = 0x41;

    auto local = Defaults(HotkeyKind::InProgram);
    auto global = Defaults(HotkeyKind::Global);
    ApplyStoredHotkeys(local, HotkeyKind::InProgram, profile);
    ApplyStoredHotkeys(global, HotkeyKind::Global, profile);
    EXPECT_EQ(Of(local, ID_ZOOM_IN_NEAR), (HotkeyEntry{11, 120, ID_ZOOM_IN_NEAR}));
    // The values stored for this command lie under Accelerators, so its global hotkey must still
    // be the default.
    EXPECT_EQ(Of(global, ID_ZOOM_IN_NEAR), Of(Defaults(HotkeyKind::Global), ID_ZOOM_IN_NEAR));
    // A stored key of 0 takes away the default Ctrl + Shift + X.
    EXPECT_FALSE(Of(global, ID_ACTIVATE_APPLICATION).HasKey());
    EXPECT_TRUE(Of(local, ID_ACTIVATE_APPLICATION) == Of(Defaults(HotkeyKind::InProgram), ID_ACTIVATE_APPLICATION));
    EXPECT_EQ(Of(local, ID_VIEW_BAR_ADVANCED_SETTINGS), (HotkeyEntry{31, 'S', ID_VIEW_BAR_ADVANCED_SETTINGS}));
    EXPECT_FALSE(Of(global, ID_VIEW_BAR_ADVANCED_SETTINGS).HasKey());
}

TEST(StoredHotkeys, EntriesOutsideTheCatalogueKeepTheirKeys)
{
    FakeProfile profile;
    // The table need not be complete or in catalogue order. Command 12345 is unknown to the
    // catalogue, so there is no section to read for it and its entry passes through unchanged.
    std::vector<HotkeyEntry> table = {{3, 'Z', 12345}, {3, 'A', ID_AUTOFOCUS}};
    profile.values[{L"Accelerators\\ID_AF", L"key"}] = 'B';
    ApplyStoredHotkeys(table, HotkeyKind::InProgram, profile);
    EXPECT_EQ(table[0], (HotkeyEntry{3, 'Z', 12345}));
    EXPECT_EQ(table[1].key, 'B');
}

TEST(StoredHotkeys, StoringWritesKeyThenFlagsOfEveryListedCommandAndReadsBack)
{
    for (HotkeyKind kind : {HotkeyKind::InProgram, HotkeyKind::Global}) {
        FakeProfile profile;
        auto table = Defaults(kind);
        // Moves one key away from its default. Otherwise a store that wrote nothing would still
        // read back as equal.
        table[0].key = 0x70;
        ASSERT_TRUE(StoreHotkeys(table, kind, profile));
        ASSERT_EQ(profile.writes.size(), 2 * (kCommandCount - 1));
        // Walks through the recorded writes in step with the catalogue, which checks the order as
        // well as the names.
        size_t w = 0;
        for (const CommandInfo& info : CommandTable()) {
            if (info.flags & kCommandHidden)
                continue;
            const std::wstring section = HotkeySection(kind, info.name);
            EXPECT_EQ(profile.writes[w++], section + L":key");
            EXPECT_EQ(profile.writes[w++], section + L":fVirt");
        }
        auto reloaded = Defaults(kind);
        ApplyStoredHotkeys(reloaded, kind, profile);
        // The hidden command is not stored, yet it matches because both tables hold its default.
        EXPECT_EQ(reloaded, table);
    }
}

TEST(StoredHotkeys, AFailedWriteIsAnsweredAndTheRestIsStillWritten)
{
    FakeProfile profile;
    profile.failWrites = true;
    EXPECT_FALSE(StoreHotkeys(Defaults(HotkeyKind::Global), HotkeyKind::Global, profile));
    // Both values of every listed command were still attempted, so one failure does not stop the
    // rest.
    EXPECT_EQ(profile.writes.size(), 2 * (kCommandCount - 1));
}

//---------------------------------------------------------------------------
// Zoom keys

TEST(ZoomKeys, RefreshCopiesTheZoomCommandsOfATable)
{
    // New ZoomKeys already know their four commands in a fixed order and have no keys yet; the
    // checks below rely on that order.
    ZoomKeys keys;
    for (const HotkeyEntry& slot : keys.slots)
        EXPECT_FALSE(slot.HasKey());
    EXPECT_EQ(keys.slots[0].cmd, ID_ZOOM_IN_NEAR);
    EXPECT_EQ(keys.slots[1].cmd, ID_ZOOM_OUT_NEAR);
    EXPECT_EQ(keys.slots[2].cmd, ID_ZOOM_IN_FAR);
    EXPECT_EQ(keys.slots[3].cmd, ID_ZOOM_OUT_FAR);

    auto table = Defaults(HotkeyKind::InProgram);
    RefreshZoomKeys(table, keys);
    // 0x2D is Insert and 0x22 is Page Down, both without modifiers.
    EXPECT_EQ(keys.slots[0], (HotkeyEntry{3, 0x2D, ID_ZOOM_IN_NEAR}));
    EXPECT_EQ(keys.slots[3], (HotkeyEntry{3, 0x22, ID_ZOOM_OUT_FAR}));

    // F9 for zoom in (near) moves the hold key there.
    for (HotkeyEntry& e : table)
        if (e.cmd == ID_ZOOM_IN_NEAR)
            e.key = 0x78;
    RefreshZoomKeys(table, keys);
    EXPECT_EQ(keys.slots[0].key, 0x78);

    // A table without a command leaves its slot; the last entry wins.
    const std::vector<HotkeyEntry> partial = {{3, 'A', ID_ZOOM_IN_FAR}, {3, 'B', ID_ZOOM_IN_FAR}};
    // The table names one command twice and the other three not at all. Slot 2 takes the later key
    // 'B', and slot 0 keeps the F9 from before.
    RefreshZoomKeys(partial, keys);
    EXPECT_EQ(keys.slots[2].key, 'B');
    EXPECT_EQ(keys.slots[0].key, 0x78);
}

TEST(ZoomKeys, KeystrokeFlags)
{
    const struct {
        uint16_t vk;
        // Alt can be reported in two ways, and either is enough: the two rows for 0x59 differ just
        // in that and both give 23.
        bool shift, ctrl, alt, contextAlt;
        // 3 plus 4 for Shift, 8 for Ctrl and 16 for Alt. The keys 0x10 to 0x12 are Shift, Ctrl and
        // Alt themselves; pressed as the main key they give the plain 3, whatever is held.
        uint8_t expected;
    } cases[] = {
        {0x21, false, false, false, false, 3}, {0x21, true, true, false, false, 15},
        {0x21, false, true, false, false, 11}, {0x59, true, false, true, false, 23},
        {0x59, true, false, false, true, 23},  {0x53, true, true, true, true, 31},
        {0x10, true, true, true, false, 3},    {0x11, false, true, false, false, 3},
        {0x12, false, false, true, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(KeystrokeFlags(c.vk, c.shift, c.ctrl, c.alt, c.contextAlt), c.expected);
    }
}

struct Stroke {
    bool down;
    uint16_t vk;
    // Handed to Press alone. Release does not take flags, so a key stops zooming even if modifiers
    // went down in the meantime.
    uint8_t flags;
    bool repeat;
    std::optional<uint16_t> command;  // what the stroke starts or stops
};

// Plays strokes one by one and compares what each starts or stops. In the second case Page Up does
// nothing while Insert is held, neither going down nor coming up, and works once Insert has been
// let go.
TEST(ZoomKeys, OneHeldKeyAtATime)
{
    ZoomKeys keys;
    RefreshZoomKeys(Defaults(HotkeyKind::InProgram), keys);
    const struct {
        const char* name;
        std::vector<Stroke> strokes;
    } cases[] = {
        {"Insert held and let go",
         {{true, 0x2D, 3, false, ID_ZOOM_IN_NEAR},
          {true, 0x2D, 3, true, std::nullopt},
          {false, 0x2D, 3, false, ID_ZOOM_IN_NEAR}}},
        {"a second zoom key meanwhile does nothing",
         {{true, 0x2D, 3, false, ID_ZOOM_IN_NEAR},
          {true, 0x21, 3, false, std::nullopt},
          {false, 0x21, 3, false, std::nullopt},
          {false, 0x2D, 3, false, ID_ZOOM_IN_NEAR},
          {true, 0x21, 3, false, ID_ZOOM_IN_FAR},
          {false, 0x21, 3, false, ID_ZOOM_IN_FAR}}},
        {"release with other modifiers still stops",
         {{true, 0x22, 3, false, ID_ZOOM_OUT_FAR}, {false, 0x22, 15, false, ID_ZOOM_OUT_FAR}}},
        {"Ctrl+Insert does not start", {{true, 0x2D, 11, false, std::nullopt}, {false, 0x2D, 3, false, std::nullopt}}},
        {"an auto-repeat does not start", {{true, 0x2E, 3, true, std::nullopt}, {false, 0x2E, 3, false, std::nullopt}}},
        {"other keys are not zoom keys", {{true, 'A', 3, false, std::nullopt}, {false, 'A', 3, false, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, while the zoom keys are shared and not changed.
        HeldZoomKey held;
        for (size_t i = 0; i < c.strokes.size(); ++i) {
            SCOPED_TRACE(i);
            const Stroke& s = c.strokes[i];
            const auto got = s.down ? held.Press(keys, s.vk, s.flags, s.repeat) : held.Release(keys, s.vk);
            EXPECT_EQ(got, s.command);
        }
        // 0 means that no key is held; every case must end that way, including those that started
        // nothing.
        EXPECT_EQ(held.Held(), 0);
    }
}

TEST(ZoomKeys, ASlotWithoutAKeyMatchesNoKeystroke)
{
    ZoomKeys keys;  // nothing refreshed: every key 0
    HeldZoomKey held;
    // Key code 0 equals the empty slots' key, so a bare comparison would start a zoom here.
    EXPECT_EQ(held.Press(keys, 0, 3, false), std::nullopt);
    EXPECT_EQ(held.Press(keys, 0x2D, 3, false), std::nullopt);
}

//---------------------------------------------------------------------------
// System hot keys

TEST(SystemHotkeys, TheDefaultsAskForTheNonZoomGlobalKeysWithMappedModifiers)
{
    const auto global = Defaults(HotkeyKind::Global);
    ZoomKeys zoom;
    RefreshZoomKeys(global, zoom);
    // Besides leaving out entries without a key, the list leaves out the zoom commands, although
    // they have global keys. Flags become modifiers of the system's own kind: 11 turns into
    // kModControl, 23 into kModAlt | kModShift. The order counts in the comparison.
    const std::vector<SystemHotkey> expected = {
        {ID_TOGGLEMAGNIFICATIONMODE, kModControl, 0x20},
        {ID_ACTIVATE_APPLICATION, kModControl | kModShift, 'X'},
        {ID_ACTIVATEANDSHOW_APPLICATION, kModAlt | kModShift, 'Y'},
        {ID_ACTIVATEANDMINIMIZE_APPLICATION, kModAlt | kModShift, 'U'},
    };
    EXPECT_EQ(SystemHotkeysOf(global, zoom), expected);

    // A cleared hotkey asks for nothing.
    auto cleared = global;
    for (HotkeyEntry& e : cleared)
        if (e.cmd == ID_ACTIVATE_APPLICATION)
            e.key = 0;
    // Four requests less the cleared one; the others are unaffected.
    EXPECT_EQ(SystemHotkeysOf(cleared, zoom).size(), 3u);
}

//---------------------------------------------------------------------------
// Texts

class EnglishNames : public KeyNames {
public:
    std::optional<std::wstring> Control() const override { return L"Ctrl"; }
    std::optional<std::wstring> Alt() const override { return L"Alt"; }
    std::optional<std::wstring> Shift() const override
    {
        // Lets a test play a keyboard layout that has no name for Shift.
        if (noShift)
            return std::nullopt;
        return L"Shift";
    }
    std::optional<std::wstring> Key(uint16_t vk) const override
    {
        switch (vk) {
        case 0x70:
            return L"F1";
        case 0x2D:
            return L"Insert";
        case 0x59:
            return L"Y";
        default:
            return std::nullopt;
        }
    }
    bool noShift = false;
};

TEST(HotkeyTexts, FormatHotkey)
{
    EnglishNames names;
    const struct {
        HotkeyEntry entry;
        const wchar_t* expected;
    } cases[] = {
        {{15, 0x70, 1}, L"Ctrl + Shift + F1"},
        {{3, 0x2D, 1}, L"Insert"},
        {{23, 0x59, 1}, L"Alt + Shift + Y"},
        {{31, 0x59, 1}, L"Ctrl + Alt + Shift + Y"},
        {{11, 0x59, 1}, L"Ctrl + Y"},
        {{3, 0, 1}, L""},
        {{15, 0, 1}, L""},
        {{3, 0xE8, 1}, L"???"},
        {{11, 0xE8, 1}, L"???"},
        {{0x0A, 'q', 1}, L"Ctrl + q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.entry.key));
        EXPECT_EQ(FormatHotkey(c.entry, names), c.expected);
    }
    names.noShift = true;
    // A missing modifier name spoils the whole text too, so no shorter and misleading hotkey is
    // shown.
    EXPECT_EQ(FormatHotkey({15, 0x70, 1}, names), L"???");
    EXPECT_EQ(FormatHotkey({15, 0x70, 1}, EnglishNames{}, L"+"), L"Ctrl+Shift+F1");
}

TEST(HotkeyTexts, MenuTextAndDescription)
{
    EXPECT_EQ(MenuTextWithHotkey(L"&Full screen", L"O"), L"&Full screen\tO");
    EXPECT_EQ(MenuTextWithHotkey(L"&Full screen\tO", L"F11"), L"&Full screen\tF11");
    // Without a hotkey the tab goes as well, leaving the bare menu text.
    EXPECT_EQ(MenuTextWithHotkey(L"&Full screen\tO", L""), L"&Full screen");
    EXPECT_EQ(CommandDescription(L"Zoom in (near)\nZoom in"), L"Zoom in (near)");
    EXPECT_EQ(CommandDescription(L"Activate application"), L"Activate application");
    EXPECT_EQ(CommandDescription(L""), L"");
}

TEST(HotkeyTexts, TheEditorListsAllButTheHiddenCommandAndGarnetHidesNomadOnes)
{
    const auto local = Defaults(HotkeyKind::InProgram);
    const auto all = ListedPositions(local, false);
    EXPECT_EQ(all.size(), kCommandCount - 1);
    const auto garnet = ListedPositions(local, true);
    // The results are positions in the table passed in, not command ids.
    for (size_t position : garnet) {
        const CommandInfo* info = FindCommand(local[position].cmd);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->flags & (kCommandNomad | kCommandHidden), 0u) << position;
    }
    // Window, snapshot, acceleration, aspect, split-screen, status bar,
    // window presets and activation.
    EXPECT_EQ(garnet.size(), 27u);
}

TEST(HotkeyTexts, EntryForCommandPrefersItsPosition)
{
    // Command 1 is there twice. Position 2 holds it and is preferred over the earlier entry;
    // position 1 holds another command, so the search falls back to the first match at 0. Position
    // 7 lies past the end and falls back the same way.
    const std::vector<HotkeyEntry> table = {{3, 'A', 1}, {3, 'B', 2}, {3, 'C', 1}};
    EXPECT_EQ(EntryForCommand(table, 2, 1), &table[2]);
    EXPECT_EQ(EntryForCommand(table, 1, 1), &table[0]);
    EXPECT_EQ(EntryForCommand(table, 7, 2), &table[1]);
    EXPECT_EQ(EntryForCommand(table, 0, 9), nullptr);
}

TEST(HotkeyTexts, CommandsSharingKeys)
{
    auto table = Defaults(HotkeyKind::InProgram);
    // Several commands have no key by default and the same plain flags, so entries with key 0 must
    // not count as sharing.
    EXPECT_TRUE(CommandsSharingKeys(table).empty()) << "the defaults are free of clashes";
    for (HotkeyEntry& e : table)
        if (e.cmd == ID_LIGHTS)
            e.key = 'A';
    const auto shared = CommandsSharingKeys(table);
    // Both commands on the key are reported, not just the one that was moved there.
    EXPECT_EQ(shared, (std::vector<uint16_t>{ID_AUTOFOCUS, ID_LIGHTS}));
}

}  // namespace
