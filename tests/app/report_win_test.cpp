// Report texts and the resources they come from, in every language.
#include "app/report.h"

#include <windows.h>

#include <vfwmsgs.h>

#include <gtest/gtest.h>

#include "framework/resources.h"
#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "tests/support/program_constants.h"

namespace {

// A code without a known name gives the text "Unknown", not an empty string, so a report can print
// the result as it is.
TEST(StatusName, NamesKnownCodesAndUnknownForTheRest)
{
    const struct {
        uint32_t status;
        const wchar_t* name;
    } cases[] = {
        {static_cast<uint32_t>(E_FAIL), L"E_FAIL"},
        {static_cast<uint32_t>(VFW_E_NOT_FOUND), L"VFW_E_NOT_FOUND"},
        {static_cast<uint32_t>(CO_E_NOTINITIALIZED), L"CO_E_NOTINITIALIZED"},
        {static_cast<uint32_t>(E_OUTOFMEMORY), L"E_OUTOFMEMORY"},
        {0x8123ABCDu, L"Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(StatusName(c.status), c.name);
    }
}

TEST(ReportText, IsErrorColonMessageAndTheStatusName)
{
    // The resource language is state shared by the whole process and other tests change it, so the
    // English texts below depend on this call.
    SetResourceLanguage(2057);
    const struct {
        const char* name;
        OpResult result;
        const wchar_t* text;
    } cases[] = {
        {"missing camera", OpResult(IDS_NO_INPUT_FILTER, static_cast<uint32_t>(VFW_E_NOT_FOUND)),
         L"Error: Could not create the input filter. Check whether the device has been properly connected. "
         L"(VFW_E_NOT_FOUND)"},
        {"no status", OpResult(IDS_GRAPH_NOT_STARTED), L"Error: The graph can not be started."},
        {"unknown status", OpResult(IDS_DEVICE_COMMUNICATION, 0x8123ABCDu),
         L"Error: Error communicating with the device. (Unknown)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportText(c.result), c.text);
    }
}

TEST(ResourceLanguage, ResolvesToOneOfTheProgramsLanguages)
{
    // The primary language is the low ten bits of a LANGID. 0x0C07 and 1031 (0x0407) share 0x07,
    // and 0x0814 and 1044 (0x0414) share 0x14. A primary language that the program lacks, such as
    // 0x11, ends at 2057.
    const struct {
        LANGID requested, resolved;
    } cases[] = {
        {1031, 1031},    // German
        {0x0C07, 1031},  // German (Austria): same primary language
        {0x0413, 2067},  // Dutch (Netherlands)
        {0x0409, 2057},  // English (United States)
        {0x0411, 2057},  // Japanese: no resources, English
        {0x0814, 1044},  // Norwegian (Nynorsk): the Norwegian resources
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(ResolveResourceLanguage(c.requested), c.resolved);
    }
    // The user's default differs from machine to machine, so the test can only require that the
    // answer is one of the listed languages.
    const LANGID userDefault = ResolveResourceLanguage(LANG_USER_DEFAULT);
    EXPECT_NE(std::find(std::begin(kResourceLanguages), std::end(kResourceLanguages), userDefault),
              std::end(kResourceLanguages));
}

// Every command id of a menu, depth first.
void CollectMenuIds(HMENU menu, std::vector<UINT>& ids)
{
    // Items are recorded in menu order and separators add an entry too, so comparing two lists
    // also compares the layout. If the count fails it is -1 and the loop does not run.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // The submenu is looked for first because an item that opens one has no command id of its
        // own to record.
        if (HMENU sub = ::GetSubMenu(menu, i))
            CollectMenuIds(sub, ids);
        else
            ids.push_back(::GetMenuItemID(menu, i));
    }
}

// Every string id of the English string table, from the module's blocks of
// sixteen.
BOOL CALLBACK CollectStringBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    // String blocks are named by number, and the number travels in the pointer itself. A real text
    // name is skipped, as its address would be meaningless as a block number.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(param)->push_back(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    // Returning FALSE would end the enumeration after the first block.
    return TRUE;
}

std::vector<UINT> EnglishStringIds()
{
    std::vector<UINT> blocks;
    ::EnumResourceNamesW(nullptr, RT_STRING, &CollectStringBlock, reinterpret_cast<LONG_PTR>(&blocks));
    std::vector<UINT> ids;
    // Block n holds the ids from (n - 1) * 16 to n * 16 - 1, so block 7 covers 96 to 111. A block
    // may have unused slots, which read as empty and are left out.
    for (UINT block : blocks)
        for (UINT id = (block - 1) * 16; id < block * 16; ++id)
            if (!StringInLanguage(id, kFallbackResourceLanguage).empty())
                ids.push_back(id);
    return ids;
}

TEST(ResourceLanguage, EveryLanguageHasEveryStringAndTheSameMenus)
{
    // Each language's own table, without the fall-back to English that
    // the program's loading gives a missing string.
    const std::vector<UINT> strings = EnglishStringIds();
    // With an empty list the string loop below would check nothing and still pass.
    ASSERT_FALSE(strings.empty());
    SetResourceLanguage(2057);
    std::vector<UINT> englishMain, englishPopup;
    {
        // Only the ids leave this scope, so the menus need not live on while the other languages
        // are loaded.
        const UniqueMenu main(LoadResMenu(IDR_MAINFRAME));
        const UniqueMenu popup(LoadResMenu(IDR_VIEW_POPUP));
        ASSERT_TRUE(main && popup);
        CollectMenuIds(main.Get(), englishMain);
        CollectMenuIds(popup.Get(), englishPopup);
    }

    for (LANGID language : kResourceLanguages) {
        SCOPED_TRACE(language);
        SetResourceLanguage(language);
        for (UINT id : strings)
            EXPECT_FALSE(StringInLanguage(id, language).empty()) << "string " << id;
        // English is left out because it would be compared with itself. For the others this
        // catches a table that was copied but not translated.
        if (language != 2057) {
            EXPECT_NE(LoadResString(IDS_ERROR), L"Error") << "translated";
        }
        EXPECT_EQ(LoadResString(IDS_APP_TITLE), testing_support::kProgramName);

        std::vector<UINT> mainIds, popupIds;
        {
            const UniqueMenu main(LoadResMenu(IDR_MAINFRAME));
            const UniqueMenu popup(LoadResMenu(IDR_VIEW_POPUP));
            ASSERT_TRUE(main && popup);
            CollectMenuIds(main.Get(), mainIds);
            CollectMenuIds(popup.Get(), popupIds);
        }
        // The lists are not sorted, so a moved, missing or extra item fails just as a wrong id
        // does.
        EXPECT_EQ(mainIds, englishMain);
        EXPECT_EQ(popupIds, englishPopup);
    }
    // Goes back to English, so that tests run later in this process do not inherit the last
    // language of the loop.
    SetResourceLanguage(2057);
}

}  // namespace
