// The snapshot file's format and name from what was typed in the save
// dialog and the file type chosen in its list; the proposed name and the
// folder the next dialog opens in.
#include <gtest/gtest.h>

#include "camera/snapshot_file.h"

namespace {

// ChooseSnapshotFile looks at the extension after the last dot of the last path component,
// ignoring case. If it is .jpg, .jpeg or .bmp, it overrides the list and the path stays as typed.
// An unknown extension also stays, but the list then decides the format, so snap.png with the BMP
// type is a BMP file named snap.png. Only a name with no extension, or with a bare last dot, gets
// the list's extension added.
TEST(SnapshotFile, TypedExtensionChoosesTheFormatElseTheListDoes)
{
    constexpr SnapshotFormat kBmp = SnapshotFormat::Bmp;
    constexpr SnapshotFormat kJpeg = SnapshotFormat::Jpeg;
    struct Case {
        const char* name;
        const wchar_t* typed;
        // The type selected in the dialog's list, which counts only when the typed extension names
        // no known format.
        SnapshotFormat list;
        const wchar_t* path;
        SnapshotFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {".jpg with the BMP type", L"C:\\pics\\snap3.jpg", kBmp, L"C:\\pics\\snap3.jpg", kJpeg},
        {".jpeg with the BMP type", L"C:\\pics\\snap.jpeg", kBmp, L"C:\\pics\\snap.jpeg", kJpeg},
        {".bmp with the JPEG type", L"C:\\pics\\snap.bmp", kJpeg, L"C:\\pics\\snap.bmp", kBmp},
        {".jpg with the JPEG type", L"snap.jpg", kJpeg, L"snap.jpg", kJpeg},
        {".bmp with the BMP type", L"snap.bmp", kBmp, L"snap.bmp", kBmp},
        {"upper-case .JPG", L"C:\\pics\\SNAP.JPG", kBmp, L"C:\\pics\\SNAP.JPG", kJpeg},
        {"mixed-case .JpEg", L"snap.JpEg", kBmp, L"snap.JpEg", kJpeg},
        {"upper-case .BMP", L"snap.BMP", kJpeg, L"snap.BMP", kBmp},
        {"no extension, BMP type", L"C:\\pics\\snap", kBmp, L"C:\\pics\\snap.bmp", kBmp},
        {"no extension, JPEG type", L"C:\\pics\\snap", kJpeg, L"C:\\pics\\snap.jpg", kJpeg},
        {"unknown extension, BMP type", L"C:\\pics\\snap.png", kBmp, L"C:\\pics\\snap.png", kBmp},
        {"unknown extension, JPEG type", L"C:\\pics\\snap.txt", kJpeg, L"C:\\pics\\snap.txt", kJpeg},
        {"an extension that only starts like one", L"snap.jpgx", kBmp, L"snap.jpgx", kBmp},
        {"a dot in a folder name", L"C:\\my.jpg\\snap", kBmp, L"C:\\my.jpg\\snap.bmp", kBmp},
        {"a dot in a folder name, forward slash", L"C:/my.pics/snap", kJpeg, L"C:/my.pics/snap.jpg", kJpeg},
        {"a dot in a folder name and an extension", L"C:\\my.bmp\\snap.jpeg", kBmp, L"C:\\my.bmp\\snap.jpeg", kJpeg},
        {"a last dot with nothing after it", L"C:\\pics\\snap.", kJpeg, L"C:\\pics\\snap.jpg", kJpeg},
        {"the name is only \".jpeg\"", L"C:\\pics\\.jpeg", kBmp, L"C:\\pics\\.jpeg", kJpeg},
        {"two dots, the last one counts", L"snap.jpg.bmp", kJpeg, L"snap.jpg.bmp", kBmp},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotFile file = ChooseSnapshotFile(c.typed, c.list);
        // The comparison is exact, so SNAP.JPG has to keep its capitals although it is recognised
        // as JPEG.
        EXPECT_TRUE(file.path == c.path);
        EXPECT_EQ(file.format, c.format);
    }
}

// The time is written with hyphens because Windows file names cannot contain colons. The extension
// follows the format passed in, .bmp or .jpg.
TEST(SnapshotFile, TheProposedNameCarriesDateAndTimeAndTheListsExtension)
{
    EXPECT_EQ(DatedSnapshotName(L"Snapshot", {2026, 12, 18, 14, 5, 33}, SnapshotFormat::Bmp),
              L"Snapshot 2026-12-18 14-05-33.bmp");
    // Month, day, hour, minute and second are all single digits here and all different, so a
    // missing zero or two swapped fields would change the name.
    EXPECT_EQ(DatedSnapshotName(L"Schnappschuss", {2027, 1, 2, 3, 4, 5}, SnapshotFormat::Jpeg),
              L"Schnappschuss 2027-01-02 03-04-05.jpg");
    // Midnight and the last second of a year keep their two digits.
    EXPECT_EQ(DatedSnapshotName(L"S", {2026, 12, 31, 23, 59, 59}, SnapshotFormat::Bmp), L"S 2026-12-31 23-59-59.bmp");
    EXPECT_EQ(DatedSnapshotName(L"S", {2027, 1, 1, 0, 0, 0}, SnapshotFormat::Bmp), L"S 2027-01-01 00-00-00.bmp");
}

// FolderOfPath cuts the path at its last separator, a backslash or a forward slash. The separator
// itself is dropped unless the folder is a root: C:\snap.bmp must give C:\, because C: alone means
// the current directory of that drive. A bare file name or an empty path gives an empty folder.
TEST(SnapshotFile, TheNextDialogOpensInTheFolderOfTheLastSavedFile)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"C:\\users\\me\\Pictures\\snap.bmp", L"C:\\users\\me\\Pictures"},
        {L"C:\\snap.bmp", L"C:\\"},
        {L"\\\\server\\share\\snap.jpg", L"\\\\server\\share"},
        {L"D:/pics/snap.jpg", L"D:/pics"},
        {L"\\snap.bmp", L"\\"},
        {L"snap.bmp", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        // These cases carry no name, so the path itself labels a failure.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_TRUE(FolderOfPath(c.path) == c.folder) << testing::PrintToString(FolderOfPath(c.path));
    }
}

}  // namespace
