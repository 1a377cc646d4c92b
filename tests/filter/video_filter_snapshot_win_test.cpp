// Snapshots and frame copies of the video filter: BMP and JPEG files, the
// clipboard as another process sees it, and the frame-copy signals.
#include "tests/filter/video_filter_test_util_win.h"

#include <objbase.h>
#include <propidl.h>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <cstring>

namespace orvel::test {
namespace {

using dshow::CMediaType;

using VideoFilterSnapshotTest = ComTest;

// The bottom-up 24-bit rows ConvertFrameToRgb makes of the filter's output
// frame, padded to four bytes.
std::vector<uint8_t> ExpectedDibPixels(PixelFormat format, const FilterSettings& settings, int32_t width,
                                       int32_t height, const std::vector<uint8_t>& input)
{
    // An odd number of quarter turns swaps width and height; the sizes below are those of the
    // output frame, not of the input.
    const bool turned = settings.rotation == 1 || settings.rotation == 3;
    const int32_t outWidth = turned ? height : width;
    const int32_t outHeight = turned ? width : height;
    const std::vector<uint8_t> frame = ExpectedOutput(format, settings, width, height, input);
    std::vector<uint8_t> packed(static_cast<size_t>(outWidth) * outHeight * 3);
    // Both packed 4:2:2 formats take two bytes a pixel, hence the row length of outWidth * 2. The
    // RGB rows come out without gaps; the padding is added below.
    ConvertFrameToRgb(format, FrameGeometry{outWidth, outHeight, outWidth * 2, 0}, frame.data(), packed.data());
    const size_t row = static_cast<size_t>(outWidth) * 3;
    // Rounds up to a multiple of four: 2166 + 3 = 2169, and clearing the two low bits gives 2168.
    // A row that already fits, such as 2160, stays as it is.
    const size_t padded = (row + 3) & ~size_t{3};
    // Filled with zeros first, so the padding bytes are expected to be zero too, not just ignored.
    std::vector<uint8_t> dib(padded * outHeight, 0);
    // Row k goes to row k: the converter has already put the bottom row first, so no flip is
    // needed here.
    for (int32_t k = 0; k < outHeight; ++k)
        std::memcpy(dib.data() + k * padded, packed.data() + k * row, row);
    return dib;
}

// A graph that has pushed `frames` through a filter with `settings` and a
// snapshot request.
struct SnapshotChain {
    FilterChain chain;
    // Set by Run once the graph is built, and null until then. Declared after the chain, it is
    // released before the chain is torn down.
    ComPtr<IOrvelVideoFilter> control;

    // Builds the graph, applies the settings, requests the snapshot and plays the single frame to
    // its end. Returns the first failure of building, else the result of the run. With request
    // false the frame passes without a snapshot being asked for.
    HRESULT Run(const GUID& subtype, int32_t width, int32_t height, const FilterSettings& settings,
                const std::vector<uint8_t>& frame, bool request = true)
    {
        CMediaType type = MakeVideoType(subtype, width, height);
        HRESULT hr = chain.Build(type, {{frame}}, {}, [&](IBaseFilter* filter) {
            *SettingsOf(filter) = settings;
            // Run replaces the whole settings structure from outside and then tells the filter to
            // take it over.
            ControlOf(filter)->ApplySettings();
        });
        if (FAILED(hr))
            return hr;
        control = ControlOf(chain.filter.Get());
        // Must come before the run: the snapshot is taken from a frame that passes after the
        // request, and there is just one.
        if (request)
            control->RequestSnapshot();
        return chain.graph.RunToEnd(chain.sink);
    }
};

//---------------------------------------------------------------------------

TEST_F(VideoFilterSnapshotTest, PendingFromRequestUntilAFramePassed)
{
    SnapshotChain s;
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48);
    // Built without SnapshotChain::Run, because the state before the request and between request
    // and frame is what matters here.
    ASSERT_HRESULT_SUCCEEDED(s.chain.Build(type, {{MakeFrame(64, 48, 1)}}));
    ComPtr<IOrvelVideoFilter> control = ControlOf(s.chain.filter.Get());
    EXPECT_EQ(0, control->IsSnapshotPending());
    // With no snapshot held, both ways of fetching one fail instead of producing an empty picture.
    EXPECT_EQ(E_FAIL, control->SaveSnapshot(TempPath(L"orvel_none.bmp").c_str(), FALSE));
    EXPECT_EQ(E_FAIL, control->CopySnapshotToClipboard(nullptr));
    EXPECT_EQ(S_OK, control->RequestSnapshot());
    EXPECT_EQ(1, control->IsSnapshotPending());
    EXPECT_EQ(1, control->IsSnapshotPending()) << "asking does not take it";
    ASSERT_HRESULT_SUCCEEDED(s.chain.graph.RunToEnd(s.chain.sink));
    // The frame that passed has fulfilled the request.
    EXPECT_EQ(0, control->IsSnapshotPending());
}

TEST_F(VideoFilterSnapshotTest, BmpFileHoldsTheProcessedPictureOnceAndRowsArePadded)
{
    struct Case {
        const char* name;
        GUID subtype;
        PixelFormat format;
        int32_t width;
        int32_t height;
        uint8_t rotation;
        bool negative;
        LONG bmpWidth;
        LONG bmpHeight;
        // 14 + 40 bytes of headers plus the padded rows. For 720 x 576 that is 54 + 2160 * 576 =
        // 1244214, and turned 54 + 1728 * 720, which is the same because neither row length needs
        // padding.
        uint32_t fileSize;
    };
    const Case cases[] = {
        {"720 x 576", MEDIASUBTYPE_YUY2, PixelFormat::YUY2, 720, 576, 0, false, 720, 576, 1244214},
        {"720 x 576 turned", MEDIASUBTYPE_YUY2, PixelFormat::YUY2, 720, 576, 1, false, 576, 720, 1244214},
        {"720 x 576 negative, UYVY", MEDIASUBTYPE_UYVY, PixelFormat::UYVY, 720, 576, 0, true, 720, 576, 1244214},
        // 722 * 3 = 2166 bytes, padded to 2168.
        {"722 x 10, padded rows", MEDIASUBTYPE_YUY2, PixelFormat::YUY2, 722, 10, 0, false, 722, 10, 54 + 2168 * 10},
        // Turned: 10 * 3 = 30 bytes, padded to 32.
        {"722 x 10 turned, padded rows", MEDIASUBTYPE_YUY2, PixelFormat::YUY2, 722, 10, 3, false, 10, 722,
         54 + 32 * 722},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterSettings settings;
        settings.rotation = c.rotation;
        settings.negative = c.negative ? 1 : 0;
        const std::vector<uint8_t> frame = MakeFrame(c.width, c.height, 3);
        SnapshotChain s;
        ASSERT_HRESULT_SUCCEEDED(s.Run(c.subtype, c.width, c.height, settings, frame));

        // Any file left from an earlier run is deleted before saving, so what is read back must
        // come from this snapshot.
        const std::wstring path = TempPath(L"orvel_snapshot_test.bmp");
        ::DeleteFileW(path.c_str());
        ASSERT_EQ(S_OK, s.control->SaveSnapshot(path.c_str(), FALSE));
        EXPECT_EQ(E_FAIL, s.control->SaveSnapshot(path.c_str(), FALSE)) << "saving drops the snapshot";

        const std::vector<uint8_t> bmp = ReadFileBytes(path);
        // Asserted because the checks below read at fixed offsets and would run past the end of a
        // short file.
        ASSERT_EQ(c.fileSize, bmp.size());
        EXPECT_EQ('B', bmp[0]);
        EXPECT_EQ('M', bmp[1]);
        const uint32_t imageBytes = c.fileSize - 54;
        // Values are read as 32-bit little-endian words. Two neighbouring 16-bit fields therefore
        // form one value: one plane in the low half and 24 bits in the high half give 1 | 24 << 16
        // = 0x00180001.
        struct Field {
            const char* name;
            size_t offset;
            uint32_t value;
        };
        const Field fields[] = {
            {"bfSize", 2, c.fileSize},
            {"bfReserved", 6, 0},
            {"bfOffBits", 10, 54},
            {"biSize", 14, 40},
            {"biWidth", 18, static_cast<uint32_t>(c.bmpWidth)},
            {"biHeight", 22, static_cast<uint32_t>(c.bmpHeight)},
            {"biPlanes and biBitCount", 26, 1u | 24u << 16},
            {"biCompression", 30, BI_RGB},
            {"biSizeImage", 34, imageBytes},
        };
        for (const Field& f : fields) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(f.value, Le32(bmp, f.offset));
        }
        const std::vector<uint8_t> pixels(bmp.begin() + 54, bmp.end());
        // Covers the length, the row order and the padding as well as the colours. The positive
        // biHeight checked above is what declares these rows to be bottom-up.
        EXPECT_TRUE(ExpectedDibPixels(c.format, settings, c.width, c.height, frame) == pixels);
        ::DeleteFileW(path.c_str());
    }
}

TEST_F(VideoFilterSnapshotTest, UnwritablePathFailsWithTheReasonAndKeepsTheSnapshot)
{
    const struct {
        const char* name;
        BOOLEAN jpeg;
        uint8_t first;  // the first byte of the file once it is written
    } cases[] = {{"BMP", FALSE, 'B'}, {"JPEG", TRUE, 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotChain s;
        // A new chain for each format, since the successful save further down uses up the
        // snapshot.
        ASSERT_HRESULT_SUCCEEDED(s.Run(MEDIASUBTYPE_YUY2, 64, 48, FilterSettings{}, MakeFrame(64, 48, 5)));
        const std::wstring missing = TempPath(L"no_such_folder\\x.img");
        // The caller gets the system's own reason, not a general E_FAIL, which stands for having
        // no snapshot.
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), s.control->SaveSnapshot(missing.c_str(), c.jpeg));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(missing.c_str()));
        const std::wstring path = TempPath(L"orvel_snapshot_kept.img");
        // No frame has passed since the failed attempt, so this can succeed only if that attempt
        // left the snapshot in place.
        EXPECT_EQ(S_OK, s.control->SaveSnapshot(path.c_str(), c.jpeg)) << "the snapshot was kept";
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(c.first, bytes[0]);
        if (!c.jpeg) {
            // 64 * 3 = 192 bytes a row need no padding, so the file has 54 + 9216 = 9270 bytes.
            EXPECT_EQ(54u + 64u * 48u * 3u, bytes.size());
        }
        ::DeleteFileW(path.c_str());
    }
}

TEST_F(VideoFilterSnapshotTest, JpegFileIsAJpegOfTheOutputSize)
{
    FilterSettings settings;
    settings.rotation = 1;
    SnapshotChain s;
    ASSERT_HRESULT_SUCCEEDED(s.Run(MEDIASUBTYPE_YUY2, 720, 576, settings, MakeFrame(720, 576, 9)));
    // The name says .bmp; the flag decides.
    const std::wstring path = TempPath(L"orvel_snapshot_test_jpeg.bmp");
    ::DeleteFileW(path.c_str());
    ASSERT_EQ(S_OK, s.control->SaveSnapshot(path.c_str(), TRUE));
    EXPECT_EQ(E_FAIL, s.control->SaveSnapshot(path.c_str(), TRUE));

    const std::vector<uint8_t> jpeg = ReadFileBytes(path);
    // Guards the indexing from the end, where size() - 2 would wrap around for an empty file.
    ASSERT_GT(jpeg.size(), 4u);
    // FF D8 opens a JPEG stream and FF D9 closes it. The closing pair shows that the file was
    // written to its end.
    EXPECT_EQ(0xFF, jpeg[0]);
    EXPECT_EQ(0xD8, jpeg[1]);
    EXPECT_EQ(0xFF, jpeg[jpeg.size() - 2]);
    EXPECT_EQ(0xD9, jpeg[jpeg.size() - 1]);

    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ has to be started before its other functions are used, and the test does so for itself.
    ASSERT_EQ(Ok, GdiplusStartup(&token, &input, nullptr));
    GpImage* image = nullptr;
    ASSERT_EQ(Ok, GdipLoadImageFromFile(path.c_str(), &image));
    UINT width = 0;
    UINT height = 0;
    GUID format = GUID_NULL;
    EXPECT_EQ(Ok, GdipGetImageWidth(image, &width));
    EXPECT_EQ(Ok, GdipGetImageHeight(image, &height));
    // The raw format comes from the file's content, so it is JPEG in spite of the .bmp name.
    EXPECT_EQ(Ok, GdipGetImageRawFormat(image, &format));
    EXPECT_EQ(576u, width);
    EXPECT_EQ(720u, height);
    EXPECT_EQ(ImageFormatJPEG, format);
    // GDI+ keeps the file open as long as the image exists. The image therefore goes first, then
    // GDI+ itself, and then the file can be deleted.
    GdipDisposeImage(image);
    GdiplusShutdown(token);
    ::DeleteFileW(path.c_str());
}

// Runs the clipboard reader and returns what it wrote.
std::vector<uint8_t> ReadClipboardInAnotherProcess(DWORD* exitCode)
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe(self, length);
    // The reader is expected next to the test program; the + 1 keeps the separator of the folder
    // path.
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"dshow_test_clipboard_reader.exe";
    const std::wstring out = TempPath(L"orvel_clipboard_dib.bin");
    ::DeleteFileW(out.c_str());
    // Both paths are quoted because they may contain spaces. CreateProcessW may write to the
    // command line, which is why it gets the string's own buffer and not a constant.
    std::wstring command = L"\"" + exe + L"\" \"" + out + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    *exitCode = 0xFFFFFFFF;
    if (!::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return {};
    // A bound only a hang reaches.
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Read whatever the outcome. After a timeout the exit code is still 0xFFFFFFFF, so a caller
    // has to check it before relying on the bytes.
    std::vector<uint8_t> bytes = ReadFileBytes(out);
    ::DeleteFileW(out.c_str());
    return bytes;
}

TEST_F(VideoFilterSnapshotTest, ClipboardHoldsADibThatAnotherProcessReads)
{
    FilterSettings settings;
    settings.negative = 1;
    const std::vector<uint8_t> frame = MakeFrame(720, 576, 11);
    SnapshotChain s;
    ASSERT_HRESULT_SUCCEEDED(s.Run(MEDIASUBTYPE_YUY2, 720, 576, settings, frame));

    // A message-only window is not shown on the screen, but it is a real handle that can be named
    // as clipboard owner.
    HWND owner =
        ::CreateWindowExW(0, L"STATIC", L"clipboard owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    const std::vector<uint8_t> pixels = ExpectedDibPixels(PixelFormat::YUY2, settings, 720, 576, frame);
    // Twice: the snapshot stays in the filter after a copy.
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(testing::Message() << "copy " << copy);
        ASSERT_EQ(S_OK, s.control->CopySnapshotToClipboard(owner));
        DWORD exitCode = 0;
        const std::vector<uint8_t> dib = ReadClipboardInAnotherProcess(&exitCode);
        ASSERT_EQ(0u, exitCode);
        // At least, not exactly: a global memory block can be larger than the size requested for
        // it.
        ASSERT_GE(dib.size(), 40u + pixels.size());
        // A clipboard DIB starts at the BITMAPINFOHEADER without the 14-byte file header, so the
        // offsets are 14 lower than in the BMP file: the width is at 4 instead of 18, and the
        // pixels are at 40 instead of 54.
        EXPECT_EQ(40u, Le32(dib, 0));
        EXPECT_EQ(720u, Le32(dib, 4));
        EXPECT_EQ(576u, Le32(dib, 8));
        EXPECT_EQ(1u | 24u << 16, Le32(dib, 12));
        EXPECT_EQ(static_cast<uint32_t>(BI_RGB), Le32(dib, 16));
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), dib.begin() + 40));
    }
    ::DestroyWindow(owner);
}

//---------------------------------------------------------------------------
// Frame copies

struct CallbackLog {
    int calls = 0;
};

// The filter hands back the context pointer given to SetFrameCallback, here the log of the test.
void CountCall(void* context)
{
    ++static_cast<CallbackLog*>(context)->calls;
}

TEST_F(VideoFilterSnapshotTest, FrameCopiesSignalTheEventOrCallTheCallback)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48);
    FilterChain chain;
    ASSERT_HRESULT_SUCCEEDED(chain.Build(type, {{MakeFrame(64, 48, 1)}, {MakeFrame(64, 48, 2)}}));
    ComPtr<IOrvelVideoFilter> control = ControlOf(chain.filter.Get());

    // Manual reset, initially not signalled. A wait does not clear it, so it has to be reset by
    // hand before the second run.
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_EQ(S_OK, control->SetFrameEvent(TRUE, event));
    ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
    // A timeout of zero just looks at the state; the run is over, so the signal must already be
    // there.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(event, 0));

    // The callback replaces the event.
    ::ResetEvent(event);
    CallbackLog log;
    ASSERT_EQ(S_OK, control->SetFrameCallback(TRUE, &CountCall, &log));
    ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
    // The chain plays its two frames again in each run, and the log was empty before this one.
    EXPECT_EQ(2, log.calls) << "one call per frame";
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(event, 0));

    // Disabled: neither.
    ASSERT_EQ(S_OK, control->SetFrameCallback(FALSE, &CountCall, &log));
    ASSERT_HRESULT_SUCCEEDED(chain.graph.RunToEnd(chain.sink));
    // Still two, where another pair of calls would have made it four.
    EXPECT_EQ(2, log.calls);
    ::CloseHandle(event);
}

}  // namespace
}  // namespace orvel::test
