// Access keys of the program's menus, in every language: every item of every
// level has one, and no two items of one level share one, so that each menu
// can be worked from the keyboard alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/resources.h"
#include "framework/unique_handle.h"
#include "resources/resource.h"

namespace {

// The access key of a menu text: the character after the first single '&'
// ("&&" stands for a literal ampersand), upper-cased by the system's case
// rules; 0 when the text has none.
wchar_t AccessKey(const std::wstring& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        wchar_t key[2] = {text[i + 1], L'\0'};
        ::CharUpperW(key);
        return key[0];
    }
    return 0;
}

struct MenuEntry {
    std::wstring text;
    HMENU subMenu;
};

// The items of one menu level, separators left out.
std::vector<MenuEntry> MenuEntries(HMENU menu)
{
    std::vector<MenuEntry> entries;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        if (!::GetMenuItemInfoW(menu, i, TRUE, &info) || (info.fType & MFT_SEPARATOR))
            continue;
        std::wstring text(info.cch + 1, L'\0');
        info.dwTypeData = text.data();
        ++info.cch;
        ::GetMenuItemInfoW(menu, i, TRUE, &info);
        text.resize(info.cch);
        entries.push_back({text, info.hSubMenu});
    }
    return entries;
}

// Checks one level and every pop-up below it; each fault is one line that
// names the path to the level and the item.
void CheckAccessKeys(HMENU menu, const std::wstring& path, std::vector<std::wstring>& faults)
{
    std::map<wchar_t, std::wstring> taken;
    for (const MenuEntry& entry : MenuEntries(menu)) {
        const std::wstring itemPath = path + L" > " + entry.text;
        if (const wchar_t key = AccessKey(entry.text); key == 0) {
            faults.push_back(L"no access key: " + itemPath);
        } else if (const auto [first, inserted] = taken.emplace(key, entry.text); !inserted) {
            faults.push_back(L"access key " + std::wstring(1, key) + L" twice in " + path + L": \"" + first->second +
                             L"\" and \"" + entry.text + L"\"");
        }
        if (entry.subMenu)
            CheckAccessKeys(entry.subMenu, itemPath, faults);
    }
}

TEST(MenuAccessKeys, EveryItemOfEveryLevelHasOneOfItsOwnInEveryLanguage)
{
    const struct {
        LANGID language;
        const wchar_t* name;
    } languages[] = {
        {1030, L"da"}, {1031, L"de"},    {1040, L"it"},    {1044, L"nb"},
        {1053, L"sv"}, {2057, L"en_gb"}, {2060, L"fr_be"}, {2067, L"nl_be"},
    };
    const struct {
        UINT id;
        const wchar_t* name;
    } menus[] = {
        {IDR_MAINFRAME, L"IDR_MAINFRAME"},
        {IDR_VIEW_POPUP, L"IDR_VIEW_POPUP"},
    };
    ASSERT_EQ(std::size(languages), std::size(kResourceLanguages));

    for (const auto& language : languages) {
        SetResourceLanguage(language.language);
        ASSERT_EQ(GetResourceLanguage(), language.language) << "a resource language of the program";
        for (const auto& menu : menus) {
            // The language's own menu, not the English one it would fall back to.
            ASSERT_NE(
                ::FindResourceExW(::GetModuleHandleW(nullptr), RT_MENU, MAKEINTRESOURCEW(menu.id), language.language),
                nullptr)
                << menu.id << " in " << language.language;
            const UniqueMenu loaded(LoadResMenu(menu.id));
            ASSERT_TRUE(loaded);
            std::vector<std::wstring> faults;
            CheckAccessKeys(loaded.Get(), std::wstring(language.name) + L": " + menu.name, faults);
            for (const std::wstring& fault : faults)
                ADD_FAILURE() << fault;
        }
    }
    SetResourceLanguage(kFallbackResourceLanguage);
}

}  // namespace
