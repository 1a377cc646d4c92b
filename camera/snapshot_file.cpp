/*
 * Works on snapshot names purely as text: it settles a typed name and its format together, builds
 * a dated name, and cuts a path down to its folder. ChooseSnapshotFile starts from the typed path
 * and the list's format and changes only what the extension calls for. SnapshotExtension supplies
 * the ending for both a completed name and a dated one.
 */
#include "camera/snapshot_file.h"

#include <cstdio>
#include <cwctype>

namespace {

bool SameLetters(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

}  // namespace

std::wstring_view SnapshotExtension(SnapshotFormat format)
{
    return format == SnapshotFormat::Jpeg ? L"jpg" : L"bmp";
}

SnapshotFile ChooseSnapshotFile(std::wstring_view typedPath, SnapshotFormat listFormat)
{
    SnapshotFile file{std::wstring(typedPath), listFormat};
    // The extension is what follows the last dot of the last path part.
    const size_t nameStart = typedPath.find_last_of(L"\\/:");
    const size_t dot = typedPath.rfind(L'.');
    // In "C:\a.b\shot" the last separator is at 6 and the dot at 4, so the dot belongs to the
    // folder.
    const bool hasDot = dot != std::wstring_view::npos && (nameStart == std::wstring_view::npos || dot > nameStart);
    const std::wstring_view extension = hasDot ? typedPath.substr(dot + 1) : std::wstring_view();
    if (extension.empty()) {
        // "shot." already has its dot and gains only "bmp"; "shot" needs both.
        if (!hasDot)
            file.path.push_back(L'.');
        file.path.append(SnapshotExtension(listFormat));
    } else if (SameLetters(extension, L"bmp")) {
        file.format = SnapshotFormat::Bmp;
    } else if (SameLetters(extension, L"jpg") || SameLetters(extension, L"jpeg")) {
        file.format = SnapshotFormat::Jpeg;
    }
    return file;
}

std::wstring DatedSnapshotName(std::wstring_view word, const SnapshotTime& time, SnapshotFormat format)
{
    // A four-digit year gives 21 characters plus the terminator.
    wchar_t stamp[32];
    std::swprintf(stamp, sizeof(stamp) / sizeof(stamp[0]), L" %04d-%02d-%02d %02d-%02d-%02d.", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    std::wstring name(word);
    name.append(stamp);
    name.append(SnapshotExtension(format));
    return name;
}

std::wstring FolderOfPath(std::wstring_view path)
{
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring_view::npos)
        return {};
    // "C:\x.bmp" lies in "C:\", not in "C:" (the current folder of drive C).
    if (separator == 2 && path[1] == L':')
        return std::wstring(path.substr(0, 3));
    // Cutting "\x.bmp" at 0 would give the empty result of a bare name.
    if (separator == 0)
        return std::wstring(path.substr(0, 1));
    return std::wstring(path.substr(0, separator));
}
