// The real program's toolbars under a high-contrast colour scheme whose
// button face is black: every part of each button's image stays visible
// against the face, its black outlines included.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/unique_handle.h"
#include "resources/resource.h"
#include "tests/support/program_constants.h"
#include "tests/support/program_driver.h"

namespace {

using namespace testing_support;

constexpr DWORD kSettleMs = 10000;
constexpr wchar_t kColoursKey[] = L"Control Panel\\Colors";
// The toolbars' transparent colour and image size.
constexpr COLORREF kKey = RGB(0x00, 0x80, 0x80);

// The user's colour scheme, set for one test and put back afterwards.
class ColourScheme {
public:
    ColourScheme(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> colours)
    {
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kColoursKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        for (const auto& [name, value] : colours) {
            wchar_t before[64] = L"";
            DWORD size = sizeof(before);
            const bool had = ::RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(before), &size) ==
                             ERROR_SUCCESS;
            saved_.push_back({name, had ? std::optional<std::wstring>(before) : std::nullopt});
            Write(name, value);
        }
    }
    ~ColourScheme()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                Write(name.c_str(), value->c_str());
            else
                ::RegDeleteValueW(key_, name.c_str());
        }
        ::RegCloseKey(key_);
    }
    ColourScheme(const ColourScheme&) = delete;
    ColourScheme& operator=(const ColourScheme&) = delete;

private:
    void Write(const wchar_t* name, const wchar_t* value)
    {
        ::RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    }

    HKEY key_ = nullptr;
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

int Luminance(uint32_t rgb)
{
    return (299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
}

// How many pixels of the program's toolbar strip `id` (one image per
// button) belong to pictures: are not the transparent colour.
int PicturePixels(UINT id)
{
    HMODULE program = ::LoadLibraryExW(BesideTestExecutable(kProgramFile).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!program)
        return -1;
    int count = -1;
    if (HBITMAP strip = static_cast<HBITMAP>(
            ::LoadImageW(program, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
        BITMAP bm{};
        ::GetObjectW(strip, sizeof(bm), &bm);
        const UniqueDc dc(::CreateCompatibleDC(nullptr));
        const HGDIOBJ old = ::SelectObject(dc.Get(), strip);
        count = 0;
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x)
                if (::GetPixel(dc.Get(), x, y) != kKey)
                    ++count;
        ::SelectObject(dc.Get(), old);
        ::DeleteObject(strip);
    }
    ::FreeLibrary(program);
    return count;
}

class HighContrast : public ::testing::Test {
protected:
    void SetUp() override { DeleteSettings(); }
    void TearDown() override
    {
        if (program.IsRunning())
            program.Close();
        DeleteSettings();
    }

    ProgramUnderTest program;
};

TEST_F(HighContrast, ToolbarImagesStayVisibleOnABlackButtonFace)
{
    // A scheme as Windows' "High Contrast Black": black faces, white text.
    const ColourScheme scheme{{L"ButtonFace", L"0 0 0"},         {L"ButtonText", L"255 255 255"},
                              {L"ButtonShadow", L"128 128 128"}, {L"ButtonHilight", L"255 255 255"},
                              {L"ButtonLight", L"255 255 255"},  {L"ButtonDkShadow", L"0 0 0"}};
    ASSERT_TRUE(program.Start());
    HWND frame = program.WaitForMainWindow();
    ASSERT_NE(frame, nullptr);
    program.DismissMessageBoxes();
    // The camera toolbar: image buttons, none of them checked.
    ASSERT_TRUE(WaitFor([&] { return program.Grayed(ID_VIEW_TOOLBAR_CAMERA) == MenuFlag::Clear; }, kSettleMs))
        << "the camera is not open";
    // The built-in layout docks it at the top.
    program.SendCommand(ID_WINDOWPOSITION_LOAD_1);
    HWND bar = ::GetDlgItem(frame, IDW_TOOLBAR_CAMERA);
    ASSERT_TRUE(bar && WaitFor([&] { return ::IsWindowVisible(bar) != FALSE; }, kSettleMs))
        << "the camera toolbar is not shown";
    HWND buttons = ::FindWindowExW(bar, nullptr, TOOLBARCLASSNAMEW, nullptr);
    ASSERT_NE(buttons, nullptr);
    const int pictures = PicturePixels(IDR_TOOLBAR_CAMERA);
    ASSERT_GT(pictures, 0) << "the camera toolbar's images cannot be read";

    // The buttons as the screen shows them (the button control may be wider
    // than its bar; the gripper is left out).
    RECT control{}, shown{}, area{};
    ::GetWindowRect(buttons, &control);
    ::GetWindowRect(bar, &shown);
    ::IntersectRect(&area, &control, &shown);
    ::SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    int visible = 0;
    Capture capture;
    WaitFor(
        [&] {
            capture = CaptureScreen(area);
            visible = 0;
            for (uint32_t pixel : capture.pixels)
                if (Luminance(pixel) >= 0x50)
                    ++visible;
            return visible * 10 >= pictures * 9;
        },
        3000);
    capture.SaveBmp(L"high_contrast_camera_toolbar.bmp");
    EXPECT_GE(visible * 10, pictures * 9)
        << visible << " of the images' " << pictures << " pixels stand out from the black face";
}

}  // namespace
