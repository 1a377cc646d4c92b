// Which image format a snapshot file gets, from the name the user typed in
// the save dialog and the file type chosen in the dialog's list; the name
// the dialog proposes, and the folder the next snapshot starts in.
//
// Portable: the name is only looked at, never opened.
#pragma once

#include <string>
#include <string_view>

enum class SnapshotFormat { Bmp, Jpeg };

struct SnapshotFile {
    std::wstring path;
    SnapshotFormat format = SnapshotFormat::Bmp;

    bool operator==(const SnapshotFile&) const = default;
};

// The extension the list's file type stands for, without the dot.
std::wstring_view SnapshotExtension(SnapshotFormat format);

// The typed extension decides: .bmp writes a BMP, .jpg and .jpeg a JPEG,
// in any case of letters. Another extension keeps the name and takes the
// list's format; a name without one (a dot in a folder's name does not
// count, nor does a last dot with nothing after it) gets the list's
// extension appended.
SnapshotFile ChooseSnapshotFile(std::wstring_view typedPath, SnapshotFormat listFormat);

// A moment of the local clock, as the system gives it.
struct SnapshotTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The name the save dialog proposes: the word (the string table's
// "Snapshot"), the date and the time, and the list's extension, as in
// "Snapshot 2026-12-18 14-05-33.bmp". Sorting such names sorts them by
// time, and they hold no character a file name must not have.
std::wstring DatedSnapshotName(std::wstring_view word, const SnapshotTime& time, SnapshotFormat format);

// The folder part of a saved file's path, without the last separator; empty
// for a bare name. "C:\" keeps its separator, as a drive root needs it.
std::wstring FolderOfPath(std::wstring_view path);
