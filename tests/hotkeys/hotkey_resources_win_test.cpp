// The hotkeys' resources as the program carries them: the two default
// accelerator tables hold exactly the catalogue's defaults, and every
// language has a description for each listed command, the editor's texts
// and both dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/resources.h"
#include "hotkeys/command_catalogue.h"
#include "hotkeys/hotkey_tables.h"
#include "resources/resource.h"

namespace {

using namespace hotkeys;

// Reads an accelerator table from the test program's own resources, in resource order, since the
// comparison goes entry by entry. A missing table gives an empty vector, which the caller's size
// check turns into a failure.
std::vector<HotkeyEntry> ResourceTable(UINT id)
{
    HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (!table)
        return {};
    // With no destination the call returns the number of entries, which sizes the buffer for the
    // second call.
    const int count = ::CopyAcceleratorTableW(table, nullptr, 0);
    std::vector<ACCEL> accel(static_cast<size_t>(count));
    ::CopyAcceleratorTableW(table, accel.data(), count);
    ::DestroyAcceleratorTable(table);
    std::vector<HotkeyEntry> entries;
    for (const ACCEL& a : accel)
        entries.push_back(HotkeyEntry{a.fVirt, a.key, a.cmd});
    return entries;
}

// String `id` exactly in `language` (no fallback); nothing when that
// language's table lacks it.
std::optional<std::wstring> StringIn(UINT id, LANGID language)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    // Strings are stored in blocks of 16, numbered from 1. Id 100 lies in block 100 / 16 + 1 = 7,
    // at place 100 % 16 = 4.
    HRSRC info = ::FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!info)
        return std::nullopt;
    const auto* block = static_cast<const WCHAR*>(::LockResource(::LoadResource(module, info)));
    if (!block)
        return std::nullopt;
    // Each place holds a length followed by that many characters, so one step skips 1 + length
    // units. An unused place is a single 0 and is skipped the same way.
    for (UINT i = 0; i < id % 16; ++i)
        block += 1 + *block;
    // A block exists as soon as one of its 16 strings does, so an absent string shows up as length
    // 0.
    if (*block == 0)
        return std::nullopt;
    // The stored text has no terminating null; the length must be passed along.
    return std::wstring(block + 1, *block);
}

TEST(HotkeyResources, TheDefaultTablesHoldTheCatalogueDefaultsEntryForEntry)
{
    const auto local = ResourceTable(IDR_ACCELERATORS);
    const auto global = ResourceTable(IDR_GLOBAL_ACCELERATORS);
    // Fatal size checks, because the loop indexes both tables up to kCommandCount.
    ASSERT_EQ(local.size(), kCommandCount);
    ASSERT_EQ(global.size(), kCommandCount);
    for (size_t i = 0; i < kCommandCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(local[i], DefaultHotkeyTable()[i].inProgram);
        EXPECT_EQ(global[i], DefaultHotkeyTable()[i].global);
    }
}

TEST(HotkeyResources, EveryLanguageDescribesEachListedCommandAndHasTheEditorsTexts)
{
    const UINT editorTexts[] = {IDS_COLUMN_DESCRIPTION,         IDS_COLUMN_HOTKEY, IDS_COLUMN_GLOBAL_HOTKEY,
                                IDS_CONFIRM_DEFAULT_HOTKEYS,    IDS_FAMILY_GARNET, IDS_FAMILY_NOMAD,
                                IDS_GLOBAL_HOTKEYS_UNAVAILABLE, IDS_HOTKEY_IN_USE, IDS_HOTKEY_SHARED};
    for (LANGID language : kResourceLanguages) {
        SCOPED_TRACE(language);
        // Starts empty for each language, since descriptions have to differ within one list, not
        // between languages.
        std::set<std::wstring> descriptions;
        for (const CommandInfo& info : CommandTable()) {
            // The hidden command is not listed in the editor and so needs no description.
            if (info.flags & kCommandHidden)
                continue;
            SCOPED_TRACE(info.id);
            const auto text = StringIn(info.id, language);
            // Fatal, because the text is dereferenced next.
            ASSERT_TRUE(text.has_value()) << "no description";
            const std::wstring description = CommandDescription(*text);
            EXPECT_FALSE(description.empty());
            EXPECT_TRUE(descriptions.insert(description).second) << "two commands read the same in the list";
        }
        for (UINT id : editorTexts)
            EXPECT_TRUE(StringIn(id, language).has_value()) << id;
        for (UINT dialog : {IDD_SHORTCUTS, IDD_CHANGE_SHORTCUT})
            EXPECT_NE(::FindResourceExW(::GetModuleHandleW(nullptr), RT_DIALOG, MAKEINTRESOURCEW(dialog), language),
                      nullptr)
                << "dialog " << dialog;
    }
}

}  // namespace
