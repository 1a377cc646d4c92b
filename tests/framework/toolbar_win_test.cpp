// Toolbars: the program's three toolbar resources, button states from update
// handlers at idle time, press and release of a held button, tooltip and
// fly-by texts.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/resources.h"
#include "framework/unique_handle.h"
#include "tests/framework/bars_fixture.h"
#include "tests/framework/test_ids.h"

namespace bars_test {
namespace {

//---------------------------------------------------------------------------
// The program's toolbars

struct ProgramToolbar {
    // Suffix of the generated test name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    UINT id;
    // Expected command ids in button order, with 0 for a separator.
    std::vector<UINT> buttons;
};

// clang-format off
const ProgramToolbar kProgramToolbars[] = {
    {"Camera", 230, {32907, 32908, 0, 32909, 32910, 0, 32801, 32803, 0, 42003, 0, 33002, 139}},
    {"ImageModes", 231, {32814, 32812, 32813, 0, 32826, 32827, 32828, 32832, 32833, 32829, 32834, 32830}},
    {"Aspect", 232, {32785, 32786, 32787, 0, 40236, 40235, 40234, 40233, 40232}},
};
// clang-format on

class ProgramToolbarTest : public BarsTest, public ::testing::WithParamInterface<ProgramToolbar> {
protected:
    // googletest builds a new fixture for each test, so every test and parameter starts with an
    // uncreated toolbar.
    CToolBar bar;
};

// Reads the finished bar back button by button. Separators stay in the id list as 0 but do not
// count as images: Aspect has 9 entries, one of them 0, so 8 images are expected.
TEST_P(ProgramToolbarTest, ResourceGivesTheButtonsAndAnImageForEach)
{
    const ProgramToolbar& t = GetParam();
    MakeProgramToolBar(bar, t.id, ID_TEST_TOOLBAR_A);
    std::vector<UINT> ids;
    size_t images = 0;
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        ids.push_back(bar.GetItemID(i));
        TBBUTTON button{};
        ASSERT_TRUE(bar.GetButton(i, &button));
        // A separator has no picture; its iBitmap holds a width, so comparing it with an image
        // index would be meaningless.
        if (!(button.fsStyle & BTNS_SEP)) {
            // The image index runs over real buttons alone. In Camera, 32909 sits at position 3
            // behind one separator and must therefore use image 2.
            EXPECT_EQ(button.iBitmap, static_cast<int>(images)) << "button " << i;
            ++images;
        }
    }
    EXPECT_EQ(ids, t.buttons);
    // Fatal, because the image list calls below need a list to ask.
    ASSERT_NE(bar.ImageList(), nullptr);
    EXPECT_EQ(static_cast<size_t>(::ImageList_GetImageCount(bar.ImageList())), images)
        << "the strip holds exactly one image per button";
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(bar.ImageList(), &cx, &cy);
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 31);
}

// The colour of a 24-bit DIB filled with `background` after `list` drew
// image `index` on it, at (x, y).
COLORREF DrawnPixel(HIMAGELIST list, int index, COLORREF background, int x, int y)
{
    // The canvas of 64 x 64 pixels has room for the largest image drawn here, 48 x 47 at 144 dpi.
    // The negative height makes the rows run from top to bottom, and 24 bits per pixel keep
    // colours exact, so results can be compared with ==.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -64, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const UniqueDc dc(::CreateCompatibleDC(nullptr));
    const UniqueBitmap bitmap(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Declared after the DC and the bitmap and so destroyed before them: GDI does not delete a
    // bitmap that is still selected into a DC.
    const SelectObjectRestorer selected(dc.Get(), bitmap.Get());
    RECT all{0, 0, 64, 64};
    if (const UniqueBrush brush(::CreateSolidBrush(background)); brush)
        ::FillRect(dc.Get(), &all, brush.Get());
    ::ImageList_Draw(list, index, dc.Get(), 0, 0, ILD_TRANSPARENT);
    // ILD_TRANSPARENT leaves masked pixels alone, so getting `background` back means that the
    // image painted nothing here, or painted exactly that colour.
    return ::GetPixel(dc.Get(), x, y);
}

// Draws each image of both lists on a strong face colour and looks for two things: a corner where
// the face shows through, and a pixel that covers it. An opaque image fails the first check, an
// empty one the second.
TEST_P(ProgramToolbarTest, ImagesOfEnabledAndDisabledButtonsAreTransparentAroundTheirShapes)
{
    MakeProgramToolBar(bar, GetParam().id, ID_TEST_TOOLBAR_A);
    const COLORREF face = RGB(0xC0, 0x20, 0xC0);
    for (HIMAGELIST list : {bar.ImageList(), bar.DisabledImageList()}) {
        ASSERT_NE(list, nullptr);
        for (int image = 0; image < ::ImageList_GetImageCount(list); ++image) {
            SCOPED_TRACE("image " + std::to_string(image) + (list == bar.ImageList() ? " enabled" : " disabled"));
            // Every picture leaves a corner free and draws on its middle row.
            bool cornerFree = false;
            // In a 32 x 31 image the last column is 31 and the last row 30. One free corner is
            // enough, since a shape may reach into the others.
            for (POINT corner : {POINT{0, 0}, POINT{31, 0}, POINT{0, 30}, POINT{31, 30}})
                cornerFree = cornerFree || DrawnPixel(list, image, face, corner.x, corner.y) == face;
            EXPECT_TRUE(cornerFree);
            bool drawn = false;
            // Row 15 is the middle of rows 0 to 30. The scan ends at the first painted pixel,
            // which saves building a canvas for the rest of the row.
            for (int x = 0; x < 32 && !drawn; ++x)
                drawn = DrawnPixel(list, image, face, x, 15) != face;
            EXPECT_TRUE(drawn);
        }
    }
}

// The darkest and the most colourful pixel of an image drawn on a grey
// face, and whether any pixel is coloured at all.
struct ImageColours {
    // Starts at the brightest value, so an image that paints nothing reports 255 here and 0 for
    // the chroma.
    int darkest = 255;
    // Largest distance between the strongest and the weakest channel of one pixel: 0 for any grey,
    // 255 for pure red.
    int strongestChroma = 0;
};

// Scans the 32 x 31 pixels of an image at normal size. The face is a neutral grey, so it adds no
// chroma of its own to the result.
ImageColours ColoursOf(HIMAGELIST list, int index)
{
    ImageColours colours;
    const COLORREF face = RGB(0xC0, 0xC0, 0xC0);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 32; ++x) {
            const COLORREF c = DrawnPixel(list, index, face, x, y);
            // Skips transparent pixels, and with them any that were painted in the very grey of
            // the face.
            if (c == face)
                continue;
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            // Brightness as a weighted sum whose weights add up to 100, which keeps it within 0 to
            // 255. Pure red gives 255 * 30 / 100 = 76, pure blue 28.
            colours.darkest = std::min(colours.darkest, (r * 30 + g * 59 + b * 11) / 100);
            colours.strongestChroma = std::max(colours.strongestChroma, std::max({r, g, b}) - std::min({r, g, b}));
        }
    }
    return colours;
}

TEST_F(BarsTest, DisabledColourPairButtonsKeepTheirColoursWithLessContrast)
{
    CToolBar bar;
    // Resource 231 is the ImageModes bar of the table above: 12 entries less one separator make 11
    // images, which is where the loop's upper bound comes from.
    MakeProgramToolBar(bar, 231, ID_TEST_TOOLBAR_A);
    // The eight colour pairs follow the three reading modes' images; black
    // and white (image 3) has no colour to keep.
    for (int image = 4; image < 11; ++image) {
        SCOPED_TRACE("colour pair image " + std::to_string(image));
        const ImageColours enabled = ColoursOf(bar.ImageList(), image);
        const ImageColours disabled = ColoursOf(bar.DisabledImageList(), image);
        // Fatal, because an enabled image without colour would leave the two comparisons below
        // with nothing to measure.
        ASSERT_GE(enabled.strongestChroma, 100) << "the enabled image shows its colour";
        EXPECT_GE(disabled.strongestChroma, 60) << "the disabled image still shows it";
        // With a darkest enabled pixel of 0, the darkest disabled one must be at least 41.
        EXPECT_GT(disabled.darkest, enabled.darkest + 40) << "and looks paler, so it reads as disabled";
    }
}

// System colours of this process changed for one test and put back.
class ScopedSysColours {
public:
    // Records each element's present colour before anything is changed, then sets all new colours
    // in one call. The three vectors are filled in step, so one index means the same element in
    // each of them.
    ScopedSysColours(std::initializer_list<std::pair<int, COLORREF>> colours)
    {
        for (const auto& [element, colour] : colours) {
            elements_.push_back(element);
            saved_.push_back(::GetSysColor(element));
            wanted_.push_back(colour);
        }
        // SetSysColors reaches beyond this process to the other windows of the session, which is
        // why the old colours have to come back even when a test ends early.
        applied_ = ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data()) != FALSE;
    }
    // Runs on every way out of the scope, a failed ASSERT included. If the colours could not be
    // set there is nothing to put back.
    ~ScopedSysColours()
    {
        if (applied_)
            ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data());
    }
    // A copy would put the colours back a second time, possibly over a scheme set in between.
    ScopedSysColours(const ScopedSysColours&) = delete;
    ScopedSysColours& operator=(const ScopedSysColours&) = delete;
    bool Applied() const { return applied_; }

private:
    std::vector<int> elements_;
    std::vector<COLORREF> saved_, wanted_;
    bool applied_ = false;
};

// How many pixels of all images are dark (their black outlines and shapes).
int DarkPixels(HIMAGELIST list)
{
    const COLORREF face = RGB(0xC0, 0x20, 0xC0);
    int dark = 0;
    for (int image = 0; image < ::ImageList_GetImageCount(list); ++image)
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF c = DrawnPixel(list, image, face, x, y);
                // Dark means a brightness below 64 by the same weights as in ColoursOf. Black
                // gives 0 and counts, a mid grey of 128 does not. The face colour itself comes out
                // at 97, so it would not pass for dark either.
                if (c != face && (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100 < 0x40)
                    ++dark;
            }
    return dark;
}

// Counts dark pixels, switches the scheme, sends the frame the change message and counts again.
// The bar is not told directly, so the test also covers the way from the frame to its bar.
TEST_F(BarsTest, ANewColourSchemeWhileTheProgramRunsMapsTheImagesAgain)
{
    CToolBar bar;
    MakeProgramToolBar(bar, 230, ID_TEST_TOOLBAR_A);
    const int before = DarkPixels(bar.ImageList());
    ASSERT_GT(before, 0) << "the images have black outlines under the usual scheme";
    // The user turns on a scheme with black faces and white text (as
    // Windows' own high-contrast shortcut does); the system tells the
    // top-level windows.
    const ScopedSysColours scheme{{COLOR_BTNFACE, RGB(0, 0, 0)}, {COLOR_BTNTEXT, RGB(255, 255, 255)}};
    // Fatal, because under unchanged colours the second count would say nothing about mapping.
    ASSERT_TRUE(scheme.Applied());
    ::SendMessageW(frame.Handle(), WM_SYSCOLORCHANGE, 0, 0);
    // Asks the bar for its list again instead of keeping the earlier handle, since mapping may
    // replace the list.
    const int after = DarkPixels(bar.ImageList());
    // Fewer than a fifth may remain: of 1000 dark pixels 199 pass (995 < 1000) and 200 do not.
    EXPECT_LT(after * 5, before) << after << " of " << before << " dark pixels left to vanish into the black face";
}

TEST_P(ProgramToolbarTest, AtAHigherResolutionTheImagesGrowAndStaySharp)
{
    // 144 dpi, the "150 %" of the display settings: 32 x 31 becomes 48 x 47.
    MakeProgramToolBar(bar, GetParam().id, ID_TEST_TOOLBAR_A);
    // Loads the same strip again over the normal one, now for 144 dpi. The SIZE is still the image
    // size at 96 dpi; scaling by 144 / 96 gives 32 * 1.5 = 48 and 31 * 1.5 = 46.5, rounded up to
    // 47.
    ASSERT_TRUE(bar.LoadBitmap(GetParam().id, SIZE{32, 31}, kToolbarTransparent, 144));
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(bar.ImageList(), &cx, &cy);
    EXPECT_EQ(cx, 48);
    EXPECT_EQ(cy, 47);
    // The reply packs the button's width into the low word and its height into the high word; a
    // width of 60 is expected.
    const LRESULT size = ::SendMessageW(bar.ToolBarHandle(), TB_GETBUTTONSIZE, 0, 0);
    EXPECT_EQ(LOWORD(size), 48 + 12) << "the room around each image grows with it";
    // Nearest-pixel scaling: every pixel is one of the 96-dpi image's own
    // colours, so the transparent colour never blends into an edge.
    CToolBar original;
    // The reference bar at normal size gets a bar id of its own, because both bars exist in the
    // same frame at once.
    MakeProgramToolBar(original, GetParam().id, ID_TEST_TOOLBAR_B);
    const COLORREF face = RGB(0xC0, 0x20, 0xC0);
    for (int image = 0; image < ::ImageList_GetImageCount(bar.ImageList()); ++image) {
        SCOPED_TRACE("image " + std::to_string(image));
        // All colours the unscaled image shows on this face. The face is among them wherever the
        // image is transparent, so transparent pixels of the large image match as well, while a
        // blended edge would bring in a colour outside the set.
        std::set<COLORREF> own;
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 32; ++x)
                own.insert(DrawnPixel(original.ImageList(), image, face, x, y));
        int foreign = 0;
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 48; ++x)
                foreign += own.count(DrawnPixel(bar.ImageList(), image, face, x, y)) == 0 ? 1 : 0;
        EXPECT_EQ(foreign, 0) << "pixels of colours the image does not have";
        // Pixel (47, 46) is the bottom right corner of the large image, as (31, 30) is of the
        // small one. Both must be free or both painted; which of the two depends on the picture.
        EXPECT_EQ(DrawnPixel(bar.ImageList(), image, face, 47, 46) == face,
                  DrawnPixel(original.ImageList(), image, face, 31, 30) == face)
            << "the corner keeps its transparency";
    }
}

// The generator uses the table's name, so a failure reads
// Toolbars/ProgramToolbarTest.<test>/Camera instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Toolbars, ProgramToolbarTest, ::testing::ValuesIn(kProgramToolbars),
                         [](const auto& info) { return std::string(info.param.name); });

// No toolbar is expected under id 4321. The load must answer false and leave the existing bar
// without buttons, not half filled.
TEST_F(BarsTest, AMissingToolbarResourceFailsToLoad)
{
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, 0x40402834, RECT{}, ID_TEST_TOOLBAR_A));
    EXPECT_FALSE(bar.LoadToolBar(4321));
    EXPECT_EQ(bar.GetButtonCount(), 0);
}

//---------------------------------------------------------------------------
// A toolbar with the test commands

const UINT kTestButtons[] = {ID_TEST_FIRST, ID_TEST_SECOND, 0, ID_TEST_THIRD, ID_TEST_FOURTH};

// Notes the calls of the two button hooks and does nothing else in them; they do not pass on to
// CToolBar's own versions.
class RecordingToolBar : public CToolBar {
public:
    // One entry per call in order of arrival: 'p' for a press or 'r' for a release, with the
    // command id.
    std::vector<std::pair<char, UINT>> events;

protected:
    void OnButtonPressed(UINT id) override { events.push_back({'p', id}); }
    void OnButtonReleased(UINT id) override { events.push_back({'r', id}); }
};

class TestToolBarTest : public BarsTest {
protected:
    // Builds a visible, docked bar with four commands and a separator. Layout comes before the
    // tests ask for button rectangles, and the closing idle step gives the buttons their states
    // from the handlers before a test body starts.
    void SetUp() override
    {
        BarsTest::SetUp();
        ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, 0x40402834 | WS_VISIBLE, RECT{}, ID_TEST_TOOLBAR_A));
        // Borrows the Camera strip. Its 9 images are more than the four test buttons need, and the
        // pictures do not matter here.
        ASSERT_TRUE(bar.LoadBitmap(230, SIZE{32, 31}));
        ASSERT_TRUE(bar.SetButtons(kTestButtons, 5));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
        frame.RecalcLayout();
        // An entry in `commands` makes a command handled; a default CommandState means enabled and
        // unchecked. A command without an entry is greyed at idle time.
        for (UINT id : {ID_TEST_FIRST, ID_TEST_SECOND, ID_TEST_THIRD, ID_TEST_FOURTH})
            frame.commands[id] = CommandState{};
        Idle();
    }
    // Middle of a button in the toolbar control's client coordinates, packed like the position of
    // a mouse message. A button from 10 to 50 across gives x = 30.
    LPARAM Centre(UINT id) const
    {
        const RECT r = bar.GetItemRect(bar.CommandToIndex(id));
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // SendMessage returns after the control has handled the click, so tests can look at the
    // recorded events straight away.
    void Press(UINT id) { ::SendMessageW(bar.ToolBarHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Centre(id)); }
    void Release(UINT id) { ::SendMessageW(bar.ToolBarHandle(), WM_LBUTTONUP, 0, Centre(id)); }

    RecordingToolBar bar;
};

struct StateCase {
    const char* name;
    // False takes the command's entry out of the frame, which then has no handler for it; `state`
    // is ignored in that case.
    bool handled;
    CommandState state;
    bool expectEnabled;
    bool expectChecked;
};

class ButtonStateTest : public TestToolBarTest, public ::testing::WithParamInterface<StateCase> {};

// Runs two idle steps, the first into the opposite state and the second into the wanted one.
// EnabledChecked, for example, starts disabled and unchecked, so a step that did nothing could not
// pass.
TEST_P(ButtonStateTest, IdleRunsTheUpdateHandler)
{
    const StateCase& c = GetParam();
    // Start from the opposite state, so the idle step has to change it.
    frame.commands[ID_TEST_THIRD] = {!c.expectEnabled, c.expectChecked ? 0 : 1};
    Idle();
    // Fatal, because the second step proves a change only if the opposite state was really
    // reached.
    ASSERT_EQ(bar.IsButtonEnabled(ID_TEST_THIRD), !c.expectEnabled);

    if (c.handled)
        frame.commands[ID_TEST_THIRD] = c.state;
    else
        frame.commands.erase(ID_TEST_THIRD);
    Idle();
    EXPECT_EQ(bar.IsButtonEnabled(ID_TEST_THIRD), c.expectEnabled);
    // For an unhandled command the test fixes the greying and leaves the check mark open.
    if (c.handled) {
        EXPECT_EQ(bar.IsButtonChecked(ID_TEST_THIRD), c.expectChecked);
    }
    // The neighbours keep their own states.
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_SECOND));
    EXPECT_FALSE(bar.IsButtonChecked(ID_TEST_SECOND));
}

// clang-format off
const StateCase kStateCases[] = {
    {"EnabledUnchecked", true, {true, 0}, true, false},
    {"EnabledChecked", true, {true, 1}, true, true},
    {"DisabledChecked", true, {false, 1}, false, true},
    {"DisabledUnchecked", true, {false, 0}, false, false},
    {"UnhandledIsGreyed", false, {}, false, false},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Toolbars, ButtonStateTest, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pixel of the toolbar control's own drawing, as the screen gets it.
COLORREF PixelAt(HWND toolbar, POINT at)
{
    RECT client{};
    ::GetClientRect(toolbar, &client);
    WindowDc screen(nullptr);
    UniqueDc dc(::CreateCompatibleDC(screen.Get()));
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    SelectObjectRestorer selected(dc.Get(), bitmap.Get());
    // The flat control leaves its background to the bar behind it.
    ::FillRect(dc.Get(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SendMessageW(toolbar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT | PRF_ERASEBKGND);
    // WM_PRINTCLIENT has drawn straight into the memory DC by now, so the result does not depend
    // on the window being uncovered on the screen.
    return ::GetPixel(dc.Get(), at.x, at.y);
}

TEST_F(TestToolBarTest, ACheckedButtonIsMarkedByMoreThanColour)
{
    frame.commands[ID_TEST_FOURTH] = {true, 1};
    frame.commands[ID_TEST_THIRD] = {true, 0};
    Idle();
    ASSERT_TRUE(bar.IsButtonChecked(ID_TEST_FOURTH));
    ASSERT_FALSE(bar.IsButtonChecked(ID_TEST_THIRD));
    const COLORREF mark = ::GetSysColor(COLOR_BTNTEXT);
    // The unchecked button is the counter-check: the same five points must not show the mark
    // there.
    for (const auto& [id, checked] : {std::pair{ID_TEST_FOURTH, true}, std::pair{ID_TEST_THIRD, false}}) {
        SCOPED_TRACE(checked ? "checked" : "not checked");
        // Right and bottom lie just outside the button, so right - 2 and bottom - 2 are one pixel
        // in from the edge, like left + 1 and top + 1.
        const RECT r = bar.GetItemRect(bar.CommandToIndex(id));
        const int middleY = (r.top + r.bottom) / 2;
        // A frame of the text colour, thicker than a line, on every side.
        for (POINT at : {POINT{r.left, middleY}, POINT{r.left + 1, middleY}, POINT{r.right - 2, middleY},
                         POINT{(r.left + r.right) / 2, r.top + 1}, POINT{(r.left + r.right) / 2, r.bottom - 2}}) {
            EXPECT_EQ(PixelAt(bar.ToolBarHandle(), at) == mark, checked) << "at " << at.x << "," << at.y;
        }
    }
}

TEST_F(TestToolBarTest, HiddenToolbarsAreNotUpdatedUntilShown)
{
    frame.ShowControlBar(&bar, false, false);
    frame.commands[ID_TEST_FIRST].enabled = false;
    Idle();
    // The handler already says disabled, but the idle step has passed over the hidden bar.
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_FIRST));
    frame.ShowControlBar(&bar, true, false);
    Idle();
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TEST_FIRST));
}

TEST_F(TestToolBarTest, StatesAndClicksTakeTheFramesCommandRoute)
{
    frame.commands[ID_TEST_FOURTH] = {true, 1};
    Idle();
    EXPECT_TRUE(bar.IsButtonChecked(ID_TEST_FOURTH));
    Press(ID_TEST_FOURTH);
    Release(ID_TEST_FOURTH);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(frame.executed.empty());
    EXPECT_EQ(frame.executed.back(), static_cast<UINT>(ID_TEST_FOURTH));
}

class PressReleaseTest : public TestToolBarTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(PressReleaseTest, PressAndReleaseAreReportedSeparately)
{
    const UINT id = GetParam();
    Press(id);
    // Fatal, because the next line reads the first event.
    ASSERT_EQ(bar.events.size(), 1u);
    EXPECT_EQ(bar.events[0], std::make_pair('p', id));
    EXPECT_EQ(bar.HeldCommand(), id);
    EXPECT_TRUE(bar.IsButtonPressed(id));
    Idle();  // idle time while the button is held changes nothing
    EXPECT_EQ(bar.events.size(), 1u);
    EXPECT_TRUE(bar.IsButtonPressed(id)) << "the update handlers leave a held button down";

    Release(id);
    ASSERT_EQ(bar.events.size(), 2u);
    EXPECT_EQ(bar.events[1], std::make_pair('r', id));
    EXPECT_EQ(bar.HeldCommand(), 0u);
    // Comparing the whole vector also rules out a command that ran twice.
    EXPECT_EQ(frame.executed, std::vector<UINT>{id}) << "a press and release is also a click";
}

INSTANTIATE_TEST_SUITE_P(Toolbars, PressReleaseTest, ::testing::Values(ID_TEST_FIRST, ID_TEST_SECOND, ID_TEST_FOURTH),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(TestToolBarTest, AHeldButtonIsReleasedWhenTheMouseIsTakenAway)
{
    Press(ID_TEST_SECOND);
    ASSERT_EQ(bar.HeldCommand(), static_cast<UINT>(ID_TEST_SECOND));
    ::SetCapture(frame.Handle());  // another window takes the mouse
    // No button-up message is sent. By the end of this idle step the bar must have noticed that it
    // lost the capture and reported the release itself.
    Idle();
    ::ReleaseCapture();
    ASSERT_EQ(bar.events.size(), 2u);
    EXPECT_EQ(bar.events[1], std::make_pair('r', static_cast<UINT>(ID_TEST_SECOND)));
    EXPECT_EQ(bar.HeldCommand(), 0u);
}

TEST_F(TestToolBarTest, HidingTheToolbarReleasesAHeldButton)
{
    Press(ID_TEST_FIRST);
    frame.ShowControlBar(&bar, false, false);
    // There is no idle step before this check, so hiding has to report the release at once.
    ASSERT_EQ(bar.events.size(), 2u);
    EXPECT_EQ(bar.events[1], std::make_pair('r', static_cast<UINT>(ID_TEST_FIRST)));
}

TEST_F(TestToolBarTest, ADisabledButtonReportsNoPress)
{
    frame.commands[ID_TEST_FIRST].enabled = false;
    Idle();
    Press(ID_TEST_FIRST);
    Release(ID_TEST_FIRST);
    EXPECT_TRUE(bar.events.empty());
    EXPECT_TRUE(frame.executed.empty());
}

//---------------------------------------------------------------------------
// Texts

struct TipCase {
    const char* name;
    UINT id;
    const wchar_t* tip;
    const wchar_t* prompt;
};

class TipTest : public TestToolBarTest, public ::testing::WithParamInterface<TipCase> {};

// Sends the bar the notification that the control would send its parent, so no mouse and no
// waiting for a tooltip are needed.
TEST_P(TipTest, TooltipIsTheTextAfterTheLineBreakOrTheWholeString)
{
    const TipCase& c = GetParam();
    // The filler shows that the handler wrote something: for NoString the buffer must come back
    // empty, not untouched.
    wchar_t buffer[80] = L"unchanged";
    NMTBGETINFOTIPW info{};
    info.hdr.hwndFrom = bar.ToolBarHandle();
    info.hdr.idFrom = ID_TEST_TOOLBAR_A;
    info.hdr.code = TBN_GETINFOTIPW;
    info.pszText = buffer;
    info.cchTextMax = 80;
    // For this notification iItem carries the command id, not the button's position.
    info.iItem = static_cast<int>(c.id);
    ::SendMessageW(bar.Handle(), WM_NOTIFY, ID_TEST_TOOLBAR_A, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(buffer, c.tip);
    EXPECT_EQ(LoadCommandPrompt(c.id), c.prompt);
}

const TipCase kTipCases[] = {
    {"PromptAndTip", ID_TEST_FIRST, L"First button", L"Press the first"},
    {"OneTextForBoth", ID_TEST_SECOND, L"Second button", L"Second button"},
    {"NoString", 52011, L"", L""},
};
INSTANTIATE_TEST_SUITE_P(Toolbars, TipTest, ::testing::ValuesIn(kTipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays two hot-item notifications, one entering a button and one leaving it, with a note set
// beforehand that must survive the prompt.
TEST_F(TestToolBarTest, FlyByPutsThePromptIntoTheStatusBar)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    frame.SetMessageText(L"a note");
    NMTBHOTITEM hot{};
    hot.hdr.hwndFrom = bar.ToolBarHandle();
    hot.hdr.idFrom = ID_TEST_TOOLBAR_A;
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = ID_TEST_THIRD;
    hot.dwFlags = HICF_MOUSE;
    ::SendMessageW(bar.Handle(), WM_NOTIFY, ID_TEST_TOOLBAR_A, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(status.GetPaneText(0), L"Third prompt");
    // Just the flags change; idNew still names the third button, so the bar has to go by
    // HICF_LEAVING.
    hot.dwFlags = HICF_LEAVING;
    ::SendMessageW(bar.Handle(), WM_NOTIFY, ID_TEST_TOOLBAR_A, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(status.GetPaneText(0), L"a note") << "the note comes back";
}

}  // namespace
}  // namespace bars_test
