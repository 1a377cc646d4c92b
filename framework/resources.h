// Resources in the user-interface language.
//
// Every menu, dialog and string table of the program exists once per
// supported language. The language is chosen once at start-up; from then on
// everything is loaded in it, falling back to English (United Kingdom) for
// a menu or dialog that a language lacks, and for each single string that a
// language's string table lacks or leaves empty.
#pragma once

#include <windows.h>

#include <string>

// The languages the program's resources come in.
inline constexpr LANGID kResourceLanguages[] = {1030, 1031, 1040, 1044, 1053, 2057, 2060, 2067};
inline constexpr LANGID kFallbackResourceLanguage = 2057;

// The resource language for a requested language: the same language, else
// one with the same primary language, else English. LANG_USER_DEFAULT (1024)
// and LANG_SYSTEM_DEFAULT stand for the user's own user-interface language.
LANGID ResolveResourceLanguage(LANGID requested);

// Sets and reads the language in which resources are loaded.
void SetResourceLanguage(LANGID requested);
LANGID GetResourceLanguage();

// The string `id` in the user-interface language; one that language lacks
// (or has empty) in English; an empty string when English lacks it too.
std::wstring LoadResString(UINT id);

// String `id` as the string table of exactly `lang` has it, without falling
// back to another language; empty when that language has no block for it or
// leaves the entry empty.
std::wstring StringInLanguage(UINT id, LANGID lang);

// The two parts of a command's string "prompt\ntip": the prompt for the
// status bar and the tooltip. A string without a line break serves as both.
std::wstring LoadCommandPrompt(UINT id);
std::wstring LoadCommandTip(UINT id);

// Menu `id`, owned by the caller (DestroyMenu), or nullptr.
HMENU LoadResMenu(UINT id);

// The raw bytes of resource (type, id) in the user-interface language, for
// dialog templates; nullptr when the program has no such resource.
const void* FindResourceBytes(LPCWSTR type, UINT id, DWORD* size);
