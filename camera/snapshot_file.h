// Which image format a snapshot file gets, from the name the user typed in
// the save dialog and the file type chosen in the dialog's list.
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
