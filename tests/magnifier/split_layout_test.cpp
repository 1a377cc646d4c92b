// The split screen's decisions without the system: the toggle order, the
// camera rectangles from ZoomText's answer, the restart, the clipping
// window's placement and the "no magnifier" report.
#include "magnifier/split_layout.h"

#include <gtest/gtest.h>

namespace {

// The five known positions form a closed cycle, so five toggles from kSplitNone lead back to it.
// Values outside the cycle, such as 1, 2, 7 or a stored -1, go to kSplitNone, from where the next
// toggle starts the cycle at the top.
TEST(NextSplitPosition, WalksNoneTopBottomLeftRightAndAnythingElseGoesToNone)
{
    struct Case {
        const char* name;
        int32_t from;
        int32_t to;
    } cases[] = {
        {"none to top", kSplitNone, kSplitCameraTop},
        {"top to bottom", kSplitCameraTop, kSplitCameraBottom},
        {"bottom to left", kSplitCameraBottom, kSplitCameraLeft},
        {"left to right", kSplitCameraLeft, kSplitCameraRight},
        {"right to none", kSplitCameraRight, kSplitNone},
        {"ZoomText's docked rectangle", 1, kSplitNone},
        {"ZoomText's whole screen", 2, kSplitNone},
        {"ZoomText's refusal", 7, kSplitNone},
        {"a negative stored value", -1, kSplitNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextSplitPosition(c.from), c.to);
    }
}

// The expected area is the answer clipped to the screen, and the window is that area less the gap
// on the edge facing the picture: left 512 - 8 = 504, right 512 + 8 = 520, top 384 - 8 = 376,
// bottom 384 + 8 = 392. An empty, inverted or off-screen answer is replaced by the half that the
// position names. In the 5 wide area a gap of 8 would give a right edge of -3, so the gap is
// dropped.
TEST(ZoomTextSplitRects, ShrinksTheAnswerByTheGapAndKeepsAPlaceForThePicture)
{
    // The halves expected in the fallback rows follow from this size: the vertical split lies at
    // 1024 / 2 = 512 and the horizontal one at 768 / 2 = 384.
    const Size screen = {1024, 768};
    // clang-format off
    struct Case {
        const char* name;
        Rect answer;
        int32_t position;
        int32_t gap;
        Rect area;
        Rect window;
    } cases[] = {
        {"left half", {0, 0, 512, 768}, kSplitCameraLeft, 8, {0, 0, 512, 768}, {0, 0, 504, 768}},
        {"top half", {0, 0, 1024, 384}, kSplitCameraTop, 8, {0, 0, 1024, 384}, {0, 0, 1024, 376}},
        {"right half", {512, 0, 1024, 768}, kSplitCameraRight, 8, {512, 0, 1024, 768}, {520, 0, 1024, 768}},
        {"bottom half", {0, 384, 1024, 768}, kSplitCameraBottom, 8, {0, 384, 1024, 768}, {0, 392, 1024, 768}},
        {"ZoomText's own third", {0, 0, 341, 768}, kSplitCameraLeft, 8, {0, 0, 341, 768}, {0, 0, 333, 768}},
        {"docked rectangle: no gap", {0, 0, 400, 768}, 1, 8, {0, 0, 400, 768}, {0, 0, 400, 768}},
        {"answer partly off the screen: kept to it", {-100, 0, 512, 900}, kSplitCameraLeft, 8,
         {0, 0, 512, 768}, {0, 0, 504, 768}},
        {"no answer (empty): the half the position names", {0, 0, 0, 0}, kSplitCameraLeft, 8,
         {0, 0, 512, 768}, {0, 0, 504, 768}},
        {"no answer, bottom", {0, 0, 0, 0}, kSplitCameraBottom, 8, {0, 384, 1024, 768}, {0, 392, 1024, 768}},
        {"answer wholly off the screen", {2000, 2000, 2500, 2500}, kSplitCameraRight, 8,
         {512, 0, 1024, 768}, {520, 0, 1024, 768}},
        {"inverted answer", {512, 0, 0, 768}, kSplitCameraLeft, 8, {0, 0, 512, 768}, {0, 0, 504, 768}},
        {"area narrower than the gap: the picture takes the area", {0, 0, 5, 768}, kSplitCameraLeft, 8,
         {0, 0, 5, 768}, {0, 0, 5, 768}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SplitRects got = ZoomTextSplitRects(c.answer, screen, c.position, c.gap);
        EXPECT_EQ(got.cameraArea, c.area);
        EXPECT_EQ(got.cameraWindowRect, c.window);
    }
}

// The inputs below meet every condition for a restart, and a row changes at most one of them. A
// row that expects false therefore shows that its one input is enough to prevent the restart.
TEST(SplitChangeNeedsRestart, OnlyTheHdSourceOnTheWindowlessRendererAfterAFirstSplit)
{
    RestartInputs restart;
    restart.hdSource = true;
    restart.position = kSplitCameraLeft;
    restart.splitApplyCount = 1;
    restart.magnifierKind = MagnifierKind::Vantor;
    restart.rendererKind = RendererKind::Vmr9Windowless;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // convert to it.
        void (*change)(RestartInputs&);
        bool restarts;
    } cases[] = {
        {"HD source, windowless, second split", [](RestartInputs&) {}, true},
        {"ZoomText holds it", [](RestartInputs& in) { in.magnifierKind = MagnifierKind::ZoomText; }, true},
        {"another source", [](RestartInputs& in) { in.hdSource = false; }, false},
        {"no position", [](RestartInputs& in) { in.position = kSplitNone; }, false},
        {"ZoomText's docked position counts", [](RestartInputs& in) { in.position = 1; }, true},
        {"first split", [](RestartInputs& in) { in.splitApplyCount = 0; }, false},
        {"no magnifier", [](RestartInputs& in) { in.magnifierKind = MagnifierKind::None; }, false},
        {"our presenter", [](RestartInputs& in) { in.rendererKind = RendererKind::Vmr9Renderless; }, false},
        {"classic renderer", [](RestartInputs& in) { in.rendererKind = RendererKind::ClassicRenderer; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Work on a copy, so that the change of one row does not carry over into the next.
        RestartInputs in = restart;
        c.change(in);
        EXPECT_EQ(SplitChangeNeedsRestart(in), c.restarts);
    }
}

// Two conditions must hold together for the shown flags: a magnifier holds the split and the
// renderer is the windowless one. Either one failing gives the hidden flags.
TEST(ClippingWindowFlags, ShownOverTheCameraOnlyForTheWindowlessRendererWhileAMagnifierHoldsTheSplit)
{
    struct Case {
        const char* name;
        MagnifierKind active;
        RendererKind kind;
        uint32_t flags;
    } cases[] = {
        {"Vantor, windowless", MagnifierKind::Vantor, RendererKind::Vmr9Windowless, kClippingShown},
        {"ZoomText, windowless", MagnifierKind::ZoomText, RendererKind::Vmr9Windowless, kClippingShown},
        {"Vantor, our presenter", MagnifierKind::Vantor, RendererKind::Vmr9Renderless, kClippingHidden},
        {"ZoomText, our presenter", MagnifierKind::ZoomText, RendererKind::Vmr9Renderless, kClippingHidden},
        {"nobody holds it", MagnifierKind::None, RendererKind::Vmr9Windowless, kClippingHidden},
        {"nobody, classic", MagnifierKind::None, RendererKind::ClassicRenderer, kClippingHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClippingWindowFlags(c.active, c.kind), c.flags);
    }
    // The table compares against the named constants and would still pass if their values changed,
    // so the values themselves are pinned here.
    EXPECT_EQ(kClippingShown, 0x50u);
    EXPECT_EQ(kClippingHidden, 0x90u);
}

// The report needs both a chosen position and MagnifierKind::None. Position 1 counts as chosen
// although the toggle cycle does not contain it.
TEST(SplitFoundNoMagnifier, WhenAPositionIsChosenAndNobodyTookIt)
{
    EXPECT_TRUE(SplitFoundNoMagnifier(kSplitCameraLeft, MagnifierKind::None));
    EXPECT_TRUE(SplitFoundNoMagnifier(1, MagnifierKind::None));
    EXPECT_FALSE(SplitFoundNoMagnifier(kSplitCameraLeft, MagnifierKind::Vantor));
    EXPECT_FALSE(SplitFoundNoMagnifier(kSplitCameraTop, MagnifierKind::ZoomText));
    EXPECT_FALSE(SplitFoundNoMagnifier(kSplitNone, MagnifierKind::None));
    // A negative position counts as no choice, so comparing with kSplitNone alone would not be
    // enough.
    EXPECT_FALSE(SplitFoundNoMagnifier(-1, MagnifierKind::None));
}

}  // namespace
