// The camera and image commands in the real program with the demo camera,
// where the camera is not the easy kind: picture controls whose ranges
// reach below zero, a controller that takes its time over every mailbox
// command, and a stream that is slow or stops.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <strmif.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "camera_program_win.h"
#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "tests/support/save_dialog.h"
#include "tests/support/status_bar_text.h"

namespace {

using namespace camera_program;
using orvel::sim::ReadStandInRecords;

class CameraCommandsProgram : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::WriteStandInConfigs(DefaultStandInConfigs()));
        EXPECT_HRESULT_SUCCEEDED(orvel::sim::RegisterStandInDevices());
        DeleteSettings();
    }
};

// The picture controls this instance's source set successfully, of one
// property, oldest first.
std::vector<int32_t> ValuesSet(const std::string& device, int32_t property)
{
    std::vector<int32_t> values;
    for (const ProcAmpSetRecord& set : ReadStandInRecords(device).procAmpSets)
        if (set.property == property && set.status == 0 && set.flags == VideoProcAmp_Flags_Manual)
            values.push_back(set.value);
    return values;
}

//---------------------------------------------------------------------------
// Picture controls below zero

TEST_F(CameraCommandsProgram, ControlsBelowZeroReachTheSourceSignedFromSliderStepAndPreset)
{
    StandInConfig camera = DefaultDemoStandIn();
    camera.signedProcAmpRanges = true;
    ASSERT_NO_FATAL_FAILURE(PresentDevice(camera));
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));
    HWND w = program.MainWindow();

    const struct {
        const char* name;
        int slider;
        UINT less;
        int32_t property;
        int32_t below;  // a few steps down from the default 0
    } cases[] = {
        {"brightness (-64..64, step 1)", IDC_SLIDER_BRIGHTNESS, ID_LESS_BRIGHTNESS, VideoProcAmp_Brightness, -3},
        {"tint (-180..180, step 4)", IDC_SLIDER_TINT, ID_LESS_TINT, VideoProcAmp_Hue, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SliderPos(w, c.slider), 0) << "the source's default";
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
        for (int step = 0; step < 100 && SliderPos(w, c.slider) > c.below; ++step)
            program.SendCommand(c.less);
        ASSERT_EQ(SliderPos(w, c.slider), c.below);
        const std::vector<int32_t> stepped = ValuesSet(kDemoCamera, c.property);
        ASSERT_FALSE(stepped.empty());
        EXPECT_EQ(stepped.back(), c.below) << "the last step";

        // The slider, moved to the value it shows, sends that same value.
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
        MoveSlider(w, c.slider, c.below);
        EXPECT_EQ(ValuesSet(kDemoCamera, c.property), std::vector<int32_t>{c.below}) << "the slider";
        EXPECT_TRUE(program.MessageBoxes().empty()) << "no error box";
        program.DismissMessageBoxes();
    }

    // A preset keeps them as they are and gives them back.
    program.SendCommand(ID_VIDEOSETTINGS_SAVE_2);
    EXPECT_EQ(ReadDword(L"Videos\\Pos_002", L"Var_0"), static_cast<DWORD>(-3));
    EXPECT_EQ(ReadDword(L"Videos\\Pos_002", L"Var_2"), static_cast<DWORD>(-20));
    MoveSlider(w, IDC_SLIDER_TINT, 40);
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());
    program.SendCommand(ID_VIDEOSETTINGS_LOAD_2);
    const std::vector<int32_t> loaded = ValuesSet(kDemoCamera, VideoProcAmp_Hue);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back(), -20);
    EXPECT_EQ(SliderPos(w, IDC_SLIDER_TINT), -20);
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(program.Close(), 0u);
}

//---------------------------------------------------------------------------
// A slow controller

// Every 27-byte mailbox request the program wrote (registers 0x91..0xAB,
// seven transfers), oldest first.
std::vector<std::vector<uint8_t>> MailboxBlocks(const StandInRecords& records)
{
    std::vector<std::vector<uint8_t>> blocks;
    for (const RegisterWrite& write : RegisterWrites(records)) {
        if (write.first == 0x91)
            blocks.emplace_back();
        if (!blocks.empty() && write.first >= 0x91 && write.first <= 0xA9 &&
            blocks.back().size() == write.first - 0x91u)
            blocks.back().insert(blocks.back().end(), write.second.begin(), write.second.end());
    }
    return blocks;
}

TEST_F(CameraCommandsProgram, ADragOnASlowControllerSendsOnlyTheLatestPositionAndKeepsTheWindowAnswering)
{
    StandInConfig camera = DefaultDemoStandIn();
    camera.controllerDelayMs = 400;  // with the 200 ms polls, 600 ms per exchange
    ASSERT_NO_FATAL_FAILURE(PresentDevice(camera));
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));
    program.SendCommand(ID_VIEW_BAR_ADVANCED_SETTINGS);
    HWND w = program.MainWindow();

    struct Case {
        const char* name;
        int slider;
        // The drag runs over first, first + 1, ... first + count - 1: the
        // last position is one the drag did not pass before.
        int first;
        int count;
        bool (*isMine)(const std::vector<uint8_t>& block);
        int (*valueOf)(const std::vector<uint8_t>& block);
    };
    const Case cases[] = {
        {"aperture", IDC_SLIDER_APERTURE, 0, 16,
         [](const std::vector<uint8_t>& b) { return b[0] == 5 && b[1] == 0x42; },
         [](const std::vector<uint8_t>& b) { return b[4] << 4 | b[5]; }},
        {"pre-amplifier", IDC_SLIDER_PREAMPLIFIER, 150, 24,
         [](const std::vector<uint8_t>& b) { return b[0] == 74 && b[1] == 4 && b[2] == 1; },
         [](const std::vector<uint8_t>& b) { return int{b[3]}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND slider = FindControl(w, c.slider);
        ASSERT_NE(slider, nullptr);
        HWND bar = ::GetParent(slider);
        ASSERT_HRESULT_SUCCEEDED(orvel::sim::ResetStandInRecords());

        // A drag as the trackbar reports it: a new position, then a scroll
        // event, for every step of the thumb, all queued at once.
        int last = 0;
        for (int i = 0; i < c.count; ++i) {
            last = c.first + i;
            ::PostMessageW(slider, TBM_SETPOS, TRUE, last);
            ::PostMessageW(bar, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, last), reinterpret_cast<LPARAM>(slider));
        }
        ::PostMessageW(bar, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));

        // While the camera gets the positions, the window answers; the
        // drag is over once the final position has been sent.
        std::vector<std::vector<uint8_t>> mine;
        bool answering = true;
        const bool finished = WaitFor(
            [&] {
                DWORD_PTR ignored = 0;
                answering = answering && ::SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored) != 0;
                mine.clear();
                for (const std::vector<uint8_t>& block : MailboxBlocks(ReadStandInRecords(kDemoCamera)))
                    if (block.size() == 27 && c.isMine(block))
                        mine.push_back(block);
                return !mine.empty() && c.valueOf(mine.back()) == last;
            },
            30000);
        EXPECT_TRUE(answering) << "the window did not answer while the camera was busy";
        ASSERT_TRUE(finished) << "the final position did not reach the camera";
        EXPECT_LT(mine.size(), static_cast<size_t>(c.count / 4))
            << "far fewer exchanges than scroll events: only the latest position goes out";
        EXPECT_EQ(SliderPos(w, c.slider), last);
        // Nothing of this drag is left for the next one.
        program.SendCommand(0);
    }
    EXPECT_TRUE(program.MessageBoxes().empty());
    EXPECT_EQ(program.Close(), 0u);
}

//---------------------------------------------------------------------------
// Snapshots of a slow or stopped stream

// The pixels of the clipboard's device-independent bitmap (after its
// header), empty when there is none.
std::vector<uint8_t> ClipboardPixels()
{
    std::vector<uint8_t> pixels;
    // The program may still hold the clipboard for a moment.
    if (!WaitFor([] { return ::OpenClipboard(nullptr) != FALSE; }, 5000))
        return pixels;
    if (HANDLE data = ::GetClipboardData(CF_DIB)) {
        if (const auto* dib = static_cast<const uint8_t*>(::GlobalLock(data))) {
            // The block may be larger than the bitmap; rows of 24-bit
            // pixels end on four-byte boundaries.
            const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(dib);
            const size_t stride = (static_cast<size_t>(header.biWidth) * 3 + 3) & ~size_t{3};
            const size_t size = header.biSize + stride * static_cast<size_t>(std::abs(header.biHeight));
            if (header.biBitCount == 24 && ::GlobalSize(data) >= size)
                pixels.assign(dib + header.biSize, dib + size);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return pixels;
}

// A file of this prefix's temporary folder, gone before and after the test.
class TempFile {
public:
    explicit TempFile(const wchar_t* name)
    {
        wchar_t folder[MAX_PATH] = L"";
        ::GetTempPathW(MAX_PATH, folder);
        path_ = std::wstring(folder) + name;
        ::DeleteFileW(path_.c_str());
    }
    ~TempFile() { ::DeleteFileW(path_.c_str()); }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

TEST_F(CameraCommandsProgram, SnapshotToFileSavesTheFrameItAskedForOrSaysNoneCame)
{
    StandInConfig camera = DefaultDemoStandIn();
    camera.frameIntervalMs = 1500;  // within the program's wait for a frame
    ASSERT_NO_FATAL_FAILURE(PresentDevice(camera));
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(camera.name, false));
    ProgramUnderTest program;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForRestore(program));
    ASSERT_TRUE(WaitFor([&] { return program.Grayed(ID_SNAPSHOT_FILE) == MenuFlag::Clear; }, 15000))
        << "no running video to take a snapshot of";
    const std::wstring copied = L"Snapshot copied to the clipboard.";
    const std::wstring noPicture = L"No picture arrived for the snapshot. Check the camera and try again.";

    // 1. A slow stream, which brings no frame before the user has pressed
    // Save: the file gets the frame that came afterwards, not the older
    // picture the clipboard copy left in the filter.
    program.PostCommand(ID_SNAPSHOT_CLIPBOARD);
    ASSERT_TRUE(WaitFor([&] { return StatusBarText(program) == copied; }, 15000))
        << orvel::sim::NarrowUtf8(StatusBarText(program));
    const std::vector<uint8_t> onClipboard = ClipboardPixels();
    ASSERT_FALSE(onClipboard.empty());
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(camera.name, true));
    // The stream looks at the switch four times a second.
    ::Sleep(1000);
    const TempFile slow(L"orvel_snapshot_slow_stream.bmp");
    program.PostCommand(ID_SNAPSHOT_FILE);
    HWND dialog = WaitForSaveDialog(program);
    ASSERT_NE(dialog, nullptr) << "the save dialog did not come up";
    ASSERT_TRUE(SaveAs(dialog, slow.Path()));
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(camera.name, false));
    EXPECT_TRUE(WaitFor([&] { return StatusBarText(program).find(L"Snapshot saved:") == 0; }, 15000))
        << orvel::sim::NarrowUtf8(StatusBarText(program));
    const std::vector<uint8_t> saved = FileBytes(slow.Path());
    ASSERT_EQ(saved.size(), 54 + onClipboard.size()) << "a bitmap of the same picture size";
    EXPECT_FALSE(std::equal(onClipboard.begin(), onClipboard.end(), saved.begin() + 54))
        << "the file holds the clipboard's older picture";

    // 2. No frames at all: nothing is written, not even the clipboard's
    // picture, and the user is told.
    program.PostCommand(ID_SNAPSHOT_CLIPBOARD);
    ASSERT_TRUE(WaitFor([&] { return StatusBarText(program) == copied; }, 15000));
    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(camera.name, true));
    ::Sleep(1000);
    const TempFile none(L"orvel_snapshot_no_frames.bmp");
    program.PostCommand(ID_SNAPSHOT_FILE);
    dialog = WaitForSaveDialog(program);
    ASSERT_NE(dialog, nullptr) << "the save dialog did not come up";
    ASSERT_TRUE(SaveAs(dialog, none.Path()));
    EXPECT_TRUE(WaitFor([&] { return StatusBarText(program) == noPicture; }, 15000))
        << orvel::sim::NarrowUtf8(StatusBarText(program));
    EXPECT_EQ(::GetFileAttributesW(none.Path().c_str()), INVALID_FILE_ATTRIBUTES) << "a file was written";
    EXPECT_TRUE(program.MessageBoxes().empty());
    program.DismissMessageBoxes();

    ASSERT_HRESULT_SUCCEEDED(orvel::sim::SetStandInUnplugged(camera.name, false));
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
