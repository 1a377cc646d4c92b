// The program's live picture as the user sees it, with the demo camera:
// the renderer chosen by "Video acceleration", and the picture following
// the window in each aspect mode.
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

constexpr DWORD kThisVersion = 0x01000000;

// The picture inside the view: where the columns stop being black bars.
struct PictureSpan {
    int left = -1;
    int right = -1;
};

PictureSpan HorizontalSpan(const Capture& capture)
{
    PictureSpan span;
    const int y = capture.height / 2;
    for (int x = 0; x < capture.width; ++x) {
        if (capture.At(x, y) != 0) {
            if (span.left < 0)
                span.left = x;
            span.right = x;
        }
    }
    return span;
}

class ProgramPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettings();
        WriteDword(L"", L"Version", kThisVersion);
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        ASSERT_TRUE(program.MessageBoxes().empty()) << "the demo camera opens";
    }
    void TearDown() override
    {
        program.Close();
        DeleteSettings();
    }

    bool ViewShowsThePicture(DWORD timeoutMs = 15000)
    {
        return WaitFor(
            [&] {
                if (LooksLikeCameraPicture(CaptureClient(program.View())))
                    return true;
                ::Sleep(200);
                return false;
            },
            timeoutMs);
    }

    ProgramUnderTest program;
};

TEST_F(ProgramPicture, WithoutAccelerationTheClassicRendererShowsThePicture)
{
    const auto accelerated = program.ReadMenuItem(ID_VIDEO_ACCELERATION);
    ASSERT_TRUE(accelerated.has_value());
    EXPECT_TRUE(accelerated->Checked());

    program.PostCommand(ID_VIDEO_ACCELERATION);
    EXPECT_TRUE(ViewShowsThePicture()) << "the picture fills the view";
    const auto after = program.ReadMenuItem(ID_VIDEO_ACCELERATION);
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(after->Checked());
    EXPECT_TRUE(program.MessageBoxes().empty());
    CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"classic_renderer.bmp"));
}

TEST_F(ProgramPicture, ThePictureFollowsTheWindowInEveryAspectMode)
{
    program.PostCommand(ID_VIDEO_ACCELERATION);  // the classic renderer draws with GDI
    ASSERT_TRUE(ViewShowsThePicture());

    const struct {
        const char* name;
        UINT command;
        int width, height;  // outer size of the frame
        bool bars;          // black bars left and right of the picture
    } cases[] = {
        {"stretch, wide", ID_ASPECT_STRETCH, 1000, 500, false},
        {"zoom, wide", ID_ASPECT_ZOOM, 1000, 500, true},
        {"clip, wide", ID_ASPECT_CLIP, 1000, 500, false},
        {"zoom, narrow", ID_ASPECT_ZOOM, 500, 700, false},
        {"stretch, small", ID_ASPECT_STRETCH, 420, 360, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetWindowPos(program.MainWindow(), nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        program.SendCommand(c.command);
        HWND view = program.View();
        RECT client{};
        ::GetClientRect(view, &client);
        ASSERT_TRUE(ViewShowsThePicture());
        // Give the renderer a frame at the new size, then look at the middle row.
        ::Sleep(300);
        const Capture capture = CaptureClient(view);
        ASSERT_EQ(capture.width, client.right);
        const PictureSpan span = HorizontalSpan(capture);
        CaptureClient(program.MainWindow()).SaveBmp(BesideTestExecutable(L"aspect_" + std::to_wstring(&c - cases) + L".bmp"));
        // Wine's classic renderer leaves the bars of "Zoom" as they were
        // instead of painting them black, so only the filled modes are
        // measured; in "Zoom" the picture is still there.
        if (!c.bars) {
            EXPECT_LE(span.left, 1) << "the picture reaches the left edge";
            EXPECT_GE(span.right, capture.width - 2) << "and the right edge";
        }
    }
}

}  // namespace
