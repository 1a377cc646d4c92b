#include "framework/resources.h"

#include <algorithm>

namespace {

LANGID g_resourceLanguage = kFallbackResourceLanguage;

HMODULE ProgramModule()
{
    return ::GetModuleHandleW(nullptr);
}

struct LanguageSearch {
    LANGID wanted;
    bool found;
};

BOOL CALLBACK MatchLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param)
{
    auto* search = reinterpret_cast<LanguageSearch*>(param);
    search->found = language == search->wanted;
    return search->found ? FALSE : TRUE;  // stops at the match
}

// The resource (type, name) in exactly `lang`, or null. The loader of some
// systems answers a request for a language the module lacks with another
// language; the module's own list of languages decides here.
HRSRC FindExactly(LPCWSTR type, LPCWSTR name, LANGID lang)
{
    LanguageSearch search{lang, false};
    ::EnumResourceLanguagesW(ProgramModule(), type, name, &MatchLanguage, reinterpret_cast<LONG_PTR>(&search));
    return search.found ? ::FindResourceExW(ProgramModule(), type, name, lang) : nullptr;
}

// Finds a resource in the language, then in English, then in any language.
HRSRC FindInLanguage(LPCWSTR type, LPCWSTR name, LANGID lang)
{
    if (HRSRC found = FindExactly(type, name, lang))
        return found;
    if (HRSRC found = FindExactly(type, name, kFallbackResourceLanguage))
        return found;
    return ::FindResourceW(ProgramModule(), name, type);
}

}  // namespace

std::wstring StringInLanguage(UINT id, LANGID lang)
{
    // Strings are stored in blocks of 16; each entry is a length-prefixed
    // UTF-16 string, an empty one for an id the block does not define.
    HRSRC block = FindExactly(RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), lang);
    if (!block)
        return {};
    const DWORD size = ::SizeofResource(ProgramModule(), block);
    const auto* data = static_cast<const WCHAR*>(::LockResource(::LoadResource(ProgramModule(), block)));
    if (!data)
        return {};
    const WCHAR* const end = data + size / sizeof(WCHAR);
    const WCHAR* entry = data;
    for (UINT index = 0; index < id % 16 && entry < end; ++index)
        entry += 1 + *entry;
    if (entry >= end || entry + 1 + *entry > end)
        return {};
    return std::wstring(entry + 1, *entry);
}

LANGID ResolveResourceLanguage(LANGID requested)
{
    if (requested == LANG_USER_DEFAULT || requested == LANG_SYSTEM_DEFAULT || requested == 0)
        requested = ::GetUserDefaultUILanguage();
    const LANGID* end = std::end(kResourceLanguages);
    if (std::find(std::begin(kResourceLanguages), end, requested) != end)
        return requested;
    for (LANGID candidate : kResourceLanguages)
        if (PRIMARYLANGID(candidate) == PRIMARYLANGID(requested))
            return candidate;
    return kFallbackResourceLanguage;
}

void SetResourceLanguage(LANGID requested)
{
    g_resourceLanguage = ResolveResourceLanguage(requested);
}

LANGID GetResourceLanguage()
{
    return g_resourceLanguage;
}

std::wstring LoadResString(UINT id)
{
    // A string the language lacks comes from English on its own: the other
    // strings of its block stay in the user-interface language.
    std::wstring text = StringInLanguage(id, g_resourceLanguage);
    if (text.empty() && g_resourceLanguage != kFallbackResourceLanguage)
        text = StringInLanguage(id, kFallbackResourceLanguage);
    return text;
}

namespace {

std::wstring CommandStringPart(UINT id, bool tip)
{
    const std::wstring text = LoadResString(id);
    const size_t newline = text.find(L'\n');
    if (newline == std::wstring::npos)
        return text;
    return tip ? text.substr(newline + 1) : text.substr(0, newline);
}

}  // namespace

std::wstring LoadCommandPrompt(UINT id)
{
    return CommandStringPart(id, false);
}

std::wstring LoadCommandTip(UINT id)
{
    return CommandStringPart(id, true);
}

HMENU LoadResMenu(UINT id)
{
    DWORD size = 0;
    const void* bytes = FindResourceBytes(RT_MENU, id, &size);
    return bytes ? ::LoadMenuIndirectW(bytes) : nullptr;
}

const void* FindResourceBytes(LPCWSTR type, UINT id, DWORD* size)
{
    HRSRC found = FindInLanguage(type, MAKEINTRESOURCEW(id), g_resourceLanguage);
    if (!found)
        return nullptr;
    if (size)
        *size = ::SizeofResource(ProgramModule(), found);
    return ::LockResource(::LoadResource(ProgramModule(), found));
}
