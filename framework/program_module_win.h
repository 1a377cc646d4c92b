// Libraries of our own loaded at run time from the program's folder: the
// folder, and the entry points looked up by name.
#pragma once

#include <windows.h>

#include <string>

// The folder of the program file, with its final backslash; empty when the
// system does not say.
std::wstring ProgramFolder();

// The entry point `name` of `module` as a function of type `Fn`, or null.
template <class Fn>
Fn ExportOf(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}
