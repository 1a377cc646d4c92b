/*
 * Checks the pure decisions behind the video graph: which renderer and deinterlacing a situation
 * calls for, and how much of a built graph has to be redone when that answer changes. Two groups
 * of tables pin the functions down one call at a time. GraphModel then joins them:
 * ChooseConfiguration updates the wanted set-up, GetRebuildMode compares it with the one in
 * effect, and the model carries out the result so that the next step starts from it. The order of
 * steps in those sequences therefore matters, while the table rows stand alone. Two short tables
 * at the end cover the rotation and acceleration commands.
 */
#include "video/video_config.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using DM = DeinterlaceMode;
using MK = MagnifierKind;
using RK = RendererKind;
using RM = RebuildMode;

// Only the major version number goes in. In a split, 5 expects the windowless VMR-9 while 6 and 10
// expect the renderless one, so the boundary lies between the first two constants.
constexpr uint32_t kXp = 5;
constexpr uint32_t kVista = 6;
constexpr uint32_t kWin10 = 10;

//--------------------------------------------------------------------------
// ChooseConfiguration

TEST(ChooseConfiguration, EveryInputThatDecides)
{
    // Rows are filled by position, and several neighbouring fields are integers that convert into
    // one another. A field added or moved here has to be added or moved in every row, or values
    // slide into the wrong column without a compile error.
    struct Case {
        const char* name;
        // situation
        int32_t zoomTextVersion;
        // Zero means not magnifying. The version counts as well: with this set to 1, version 904
        // takes part in the choice and 903 does not.
        uint32_t zoomTextEnabled;
        bool bridge;
        // Zero and negative values mean no split. The rows use 1 and 3 to 6 as splits, and only
        // when a magnifier takes part: position 3 without one changes nothing.
        int32_t position;
        uint32_t windows;
        bool hd;
        // Matters only for an accelerated, non-HD picture without a magnifier. There 1 selects
        // VMR-7, while 0, 2 and 3 all end at VMR-9.
        uint32_t acceleratedVideoRenderer;
        // Any non-zero value counts as set, which is why 7 is tried next to 1.
        uint32_t noHardwareDeinterlacing;
        bool accelerated;  // the user's choice going in
        // 0 is upright, 1 Left, 2 upside down and 3 Right. Odd values are quarter turns and take
        // deinterlacing away from the renderer; 2 behaves like 0.
        uint8_t rotation;
        // wanted set-up coming out
        bool wantAccelerated;
        // The kind does not follow from wantAccelerated alone: a split on Vista expects the flag
        // false together with the renderless VMR-9.
        RK kind;
        // ByRenderer needs a windowed or windowless VMR-9, an even rotation,
        // noHardwareDeinterlacing at 0 and a source that is not HD. For example, windowed VMR-9 at
        // rotation 0 gives ByRenderer, and the same row at rotation 1 gives ByDevice. HD rows
        // expect NoDeinterlacing whatever the renderer.
        DM deinterlace;
        // None also when a magnifier runs without a split, so this tells who holds the split and
        // not who is running. When both could take part, ZoomText wins over the bridge.
        MK magnifier;
    } cases[] = {
        // No magnifier: the user's acceleration choice decides.
        {"no magnifier, acceleration off", 0, 0, false, 0, kXp, false, 0, 0, false, 0, false, RK::ClassicRenderer,
         DM::ByDevice, MK::None},
        {"acceleration off ignores AcceleratedVideoRenderer", 0, 0, false, 0, kXp, false, 2, 0, false, 0, false,
         RK::ClassicRenderer, DM::ByDevice, MK::None},
        {"accelerated, upright", 0, 0, false, 0, kXp, false, 0, 0, true, 0, true, RK::Vmr9Windowed, DM::ByRenderer,
         MK::None},
        {"accelerated, Left", 0, 0, false, 0, kXp, false, 0, 0, true, 1, true, RK::Vmr9Windowed, DM::ByDevice,
         MK::None},
        {"accelerated, upside down", 0, 0, false, 0, kXp, false, 0, 0, true, 2, true, RK::Vmr9Windowed, DM::ByRenderer,
         MK::None},
        {"accelerated, Right", 0, 0, false, 0, kXp, false, 0, 0, true, 3, true, RK::Vmr9Windowed, DM::ByDevice,
         MK::None},
        {"AcceleratedVideoRenderer 1: VMR-7, which does not deinterlace", 0, 0, false, 0, kXp, false, 1, 0, true, 0,
         true, RK::Vmr7Windowed, DM::ByDevice, MK::None},
        {"AcceleratedVideoRenderer 2: VMR-9", 0, 0, false, 0, kXp, false, 2, 0, true, 0, true, RK::Vmr9Windowed,
         DM::ByRenderer, MK::None},
        {"AcceleratedVideoRenderer 3 counts as unset", 0, 0, false, 0, kXp, false, 3, 0, true, 0, true,
         RK::Vmr9Windowed, DM::ByRenderer, MK::None},
        {"NoHardwareDeinterlacing 1", 0, 0, false, 0, kXp, false, 0, 1, true, 0, true, RK::Vmr9Windowed, DM::ByDevice,
         MK::None},
        {"NoHardwareDeinterlacing 7 counts as set", 0, 0, false, 0, kXp, false, 0, 7, true, 0, true, RK::Vmr9Windowed,
         DM::ByDevice, MK::None},
        {"Windows version does not matter without a magnifier", 0, 0, false, 0, kWin10, false, 0, 0, true, 0, true,
         RK::Vmr9Windowed, DM::ByRenderer, MK::None},
        {"a split position without a magnifier changes nothing", 0, 0, false, 3, kXp, false, 0, 0, true, 0, true,
         RK::Vmr9Windowed, DM::ByRenderer, MK::None},

        // The HD source: VMR-7 instead of the windowed VMR-9, never deinterlaced.
        {"HD accelerated", 0, 0, false, 0, kXp, true, 0, 0, true, 0, true, RK::Vmr7Windowed, DM::NoDeinterlacing,
         MK::None},
        {"HD with AcceleratedVideoRenderer 2 still gets VMR-7", 0, 0, false, 0, kXp, true, 2, 0, true, 0, true,
         RK::Vmr7Windowed, DM::NoDeinterlacing, MK::None},
        {"HD with AcceleratedVideoRenderer 1", 0, 0, false, 0, kXp, true, 1, 0, true, 0, true, RK::Vmr7Windowed,
         DM::NoDeinterlacing, MK::None},
        {"HD not accelerated", 0, 0, false, 0, kXp, true, 0, 0, false, 0, false, RK::ClassicRenderer,
         DM::NoDeinterlacing, MK::None},

        // ZoomText holding a split: the Windows version decides the renderer
        // and overwrites the acceleration choice.
        {"ZoomText 9.04 split on XP", 904, 1, false, 3, kXp, false, 0, 0, false, 0, true, RK::Vmr9Windowless,
         DM::ByRenderer, MK::ZoomText},
        {"ZoomText split on XP, quarter turn", 904, 1, false, 3, kXp, false, 0, 0, true, 1, true, RK::Vmr9Windowless,
         DM::ByDevice, MK::ZoomText},
        {"ZoomText split on XP, half turn", 904, 1, false, 3, kXp, false, 0, 0, true, 2, true, RK::Vmr9Windowless,
         DM::ByRenderer, MK::ZoomText},
        {"ZoomText split on XP, NoHardwareDeinterlacing", 904, 1, false, 4, kXp, false, 0, 1, true, 0, true,
         RK::Vmr9Windowless, DM::ByDevice, MK::ZoomText},
        {"ZoomText split on XP ignores AcceleratedVideoRenderer", 904, 1, false, 5, kXp, false, 1, 0, true, 0, true,
         RK::Vmr9Windowless, DM::ByRenderer, MK::ZoomText},
        {"ZoomText 9.04 split on Vista", 904, 1, false, 3, kVista, false, 0, 0, true, 0, false, RK::Vmr9Renderless,
         DM::ByDevice, MK::ZoomText},
        {"ZoomText split on Windows 10", 904, 1, false, 6, kWin10, false, 0, 0, true, 0, false, RK::Vmr9Renderless,
         DM::ByDevice, MK::ZoomText},
        {"ZoomText 9.11.2", 9112, 1, false, 4, kVista, false, 0, 0, true, 0, false, RK::Vmr9Renderless, DM::ByDevice,
         MK::ZoomText},
        {"ZoomText docked rectangle (position 1) counts as a split", 904, 1, false, 1, kXp, false, 0, 0, true, 0, true,
         RK::Vmr9Windowless, DM::ByRenderer, MK::ZoomText},
        {"ZoomText running, no split: acceleration cleared", 904, 1, false, 0, kXp, false, 0, 0, true, 0, false,
         RK::ClassicRenderer, DM::ByDevice, MK::None},
        {"negative position counts as no split", 904, 1, false, -1, kXp, false, 0, 0, true, 0, false,
         RK::ClassicRenderer, DM::ByDevice, MK::None},

        // Which magnifier takes part.
        {"ZoomText 9.03 without the bridge: no magnifier", 903, 1, false, 4, kXp, false, 0, 0, true, 0, true,
         RK::Vmr9Windowed, DM::ByRenderer, MK::None},
        {"ZoomText 9.03 with the bridge: Vantor", 903, 1, true, 4, kXp, false, 0, 0, true, 0, true, RK::Vmr9Windowless,
         DM::ByRenderer, MK::Vantor},
        {"ZoomText 9.04 not magnifying, bridge: Vantor", 904, 0, true, 6, kVista, false, 0, 0, true, 0, false,
         RK::Vmr9Renderless, DM::ByDevice, MK::Vantor},
        {"ZoomText 9.04 not magnifying, no bridge", 904, 0, false, 6, kXp, false, 0, 0, true, 0, true, RK::Vmr9Windowed,
         DM::ByRenderer, MK::None},
        {"ZoomText and the bridge: ZoomText", 904, 1, true, 5, kXp, false, 0, 0, true, 0, true, RK::Vmr9Windowless,
         DM::ByRenderer, MK::ZoomText},
        {"Vantor, no split: acceleration cleared", 0, 0, true, 0, kXp, false, 0, 0, true, 0, false, RK::ClassicRenderer,
         DM::ByDevice, MK::None},

        // The HD source in a split.
        {"HD, ZoomText split on XP", 904, 1, false, 3, kXp, true, 0, 0, true, 0, true, RK::Vmr9Windowless,
         DM::NoDeinterlacing, MK::ZoomText},
        {"HD, Vantor split on Vista", 0, 0, true, 6, kVista, true, 0, 0, true, 0, false, RK::Vmr9Renderless,
         DM::NoDeinterlacing, MK::Vantor},
    };

    // Two different stale set-ups going in, so a field the function forgets
    // to set shows up whatever the expected value is.
    const VideoConfiguration stale[] = {
        {true, 0, DM::NoDeinterlacing, RK::Vmr9Renderless, MK::Vantor},
        {true, 0, DM::ByRenderer, RK::ClassicRenderer, MK::ZoomText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per row keeps settings from leaking into the next one. The
        // accelerationAvailable input stays at its default here; the next test covers the case
        // where it is false.
        ConfigurationInputs in;
        in.zoomTextVersion = c.zoomTextVersion;
        in.zoomTextEnabled = c.zoomTextEnabled;
        in.bridgePresent = c.bridge;
        in.splitPosition = c.position;
        in.windowsMajorVersion = c.windows;
        in.hdSource = c.hd;
        in.acceleratedVideoRenderer = c.acceleratedVideoRenderer;
        in.noHardwareDeinterlacing = c.noHardwareDeinterlacing;
        // Taken by value, because the two lines below write into it and the stale set-ups must
        // stay as they are for the next row.
        for (VideoConfiguration before : stale) {
            // Acceleration and rotation are inputs as well as outputs, so the stale values of
            // these two are replaced by the row's. The other three fields stay stale and have to
            // be overwritten by the function.
            before.accelerated = c.accelerated;
            before.rotation = c.rotation;
            // The incoming rotation is also the expected one: choosing a configuration must not
            // turn the picture.
            const VideoConfiguration want{c.wantAccelerated, c.rotation, c.deinterlace, c.kind, c.magnifier};
            // The calls in the message run only when the comparison fails. They give the same
            // answer again because the function takes its state from the two arguments.
            EXPECT_EQ(ChooseConfiguration(before, in), want)
                << "got kind " << static_cast<int>(ChooseConfiguration(before, in).rendererKind) << ", deinterlace "
                << static_cast<int>(ChooseConfiguration(before, in).deinterlace);
        }
    }
}

TEST(ChooseConfiguration, WithoutAccelerationEverySituationGetsTheClassicRenderer)
{
    // No renderer column is needed, since the classic renderer is expected throughout. The rows
    // differ in the accelerated renderer they would otherwise get.
    struct Case {
        const char* name;
        int32_t zoomTextVersion;
        uint32_t zoomTextEnabled;
        int32_t position;
        uint32_t windows;
        bool hd;
        uint32_t acceleratedVideoRenderer;
        uint8_t rotation;
        // The fallback moves deinterlacing to the device, even where the accelerated choice was
        // ByRenderer, as in the upright VMR-9 row. The HD source keeps NoDeinterlacing.
        DM deinterlace;  // coming out without acceleration
    } cases[] = {
        {"windowed VMR-9, upright", 0, 0, 0, kWin10, false, 0, 0, DM::ByDevice},
        {"windowed VMR-9, turned left", 0, 0, 0, kWin10, false, 2, 1, DM::ByDevice},
        {"VMR-7 by setting", 0, 0, 0, kWin10, false, 1, 0, DM::ByDevice},
        {"HD source", 0, 0, 0, kWin10, true, 0, 0, DM::NoDeinterlacing},
        {"split screen on XP: windowless VMR-9", 904, 1, 4, kXp, false, 0, 0, DM::ByDevice},
        {"split screen from Vista on: our presenter", 904, 1, 4, kVista, false, 0, 2, DM::ByDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationInputs in;
        in.zoomTextVersion = c.zoomTextVersion;
        in.zoomTextEnabled = c.zoomTextEnabled;
        in.splitPosition = c.position;
        in.windowsMajorVersion = c.windows;
        in.hdSource = c.hd;
        in.acceleratedVideoRenderer = c.acceleratedVideoRenderer;
        VideoConfiguration before;
        before.rotation = c.rotation;
        const VideoConfiguration accelerated = ChooseConfiguration(before, in);
        // Guards the row itself: if it did not lead to an accelerated renderer first, the checks
        // below would pass without showing a fallback. The kind is tested and not the accelerated
        // flag, because a split from Vista on clears the flag and still uses an accelerated kind.
        ASSERT_TRUE(IsAcceleratedKind(accelerated.rendererKind));
        // The one input that changes between the two calls. Both start from the same `before`, so
        // a difference in the results can come only from here.
        in.accelerationAvailable = false;
        const VideoConfiguration classic = ChooseConfiguration(before, in);
        EXPECT_EQ(classic.rendererKind, RK::ClassicRenderer);
        EXPECT_EQ(classic.deinterlace, c.deinterlace);
        // The user's choice and the magnifier arrangement are not the
        // fallback's to change.
        EXPECT_EQ(classic.accelerated, accelerated.accelerated);
        // In the split rows this stays at the magnifier that holds the split, although the classic
        // renderer has taken over the drawing.
        EXPECT_EQ(classic.magnifierKind, accelerated.magnifierKind);
        EXPECT_EQ(classic.rotation, c.rotation);
    }
}

//--------------------------------------------------------------------------
// GetRebuildMode

VideoConfiguration Config(RK kind, DM deinterlace, uint8_t rotation, bool accelerated = true, MK magnifier = MK::None)
{
    // The parameters put the fields that usually vary first, so they have to be put back into the
    // struct's own order here.
    return {accelerated, rotation, deinterlace, kind, magnifier};
}

TEST(GetRebuildMode, EveryDifferenceThatDecides)
{
    // Most rows change one thing against this set-up, on either side, so that both directions of a
    // change are covered.
    const VideoConfiguration base = Config(RK::Vmr9Windowed, DM::ByRenderer, 0);
    struct Case {
        const char* name;
        // For deinterlacing, only entering or leaving ByRenderer asks for a reconnection. A change
        // from ByDevice to NoDeinterlacing expects RebuildMode::None.
        VideoConfiguration wanted;
        VideoConfiguration inEffect;
        // False until a graph step has succeeded. It then outweighs the comparison: even equal
        // configurations give a full build, whether or not a graph exists.
        bool valid;
        // Without a built graph a needed Renderer or Reconnect becomes Full, but a difference that
        // needs no rebuild still gives None.
        bool built;
        // The larger step wins and covers the smaller ones: a new renderer together with a quarter
        // turn is Renderer, not Reconnect.
        RM mode;
        // Set for a half turn, where the rotations differ by 2, as from 1 to 3. It can accompany a
        // reconnection for a deinterlace change, but stays false when the renderer is replaced or
        // the graph is built in full.
        bool rotateInPlace;
    } cases[] = {
        {"never built", base, base, false, false, RM::Full, false},
        {"never built, though a graph exists", base, base, false, true, RM::Full, false},
        {"never built, half turn wanted", Config(RK::Vmr9Windowed, DM::ByRenderer, 2), base, false, false, RM::Full,
         false},
        {"nothing changed", base, base, true, true, RM::None, false},

        {"renderer kind changed", Config(RK::Vmr7Windowed, DM::ByRenderer, 0), base, true, true, RM::Renderer, false},
        {"acceleration off", Config(RK::ClassicRenderer, DM::ByDevice, 0, false), base, true, true, RM::Renderer,
         false},
        {"renderer and a quarter turn", Config(RK::ClassicRenderer, DM::ByDevice, 1), base, true, true, RM::Renderer,
         false},
        {"renderer and a half turn", Config(RK::ClassicRenderer, DM::ByDevice, 2), base, true, true, RM::Renderer,
         false},

        {"ByRenderer to ByDevice", Config(RK::Vmr9Windowed, DM::ByDevice, 0), base, true, true, RM::Reconnect, false},
        {"ByDevice to ByRenderer", base, Config(RK::Vmr9Windowed, DM::ByDevice, 0), true, true, RM::Reconnect, false},
        {"NoDeinterlacing to ByRenderer", base, Config(RK::Vmr9Windowed, DM::NoDeinterlacing, 0), true, true,
         RM::Reconnect, false},
        {"ByDevice to NoDeinterlacing leaves the format alone", Config(RK::Vmr7Windowed, DM::NoDeinterlacing, 0),
         Config(RK::Vmr7Windowed, DM::ByDevice, 0), true, true, RM::None, false},

        {"quarter turn 0 to 1", Config(RK::Vmr9Windowed, DM::ByRenderer, 1), base, true, true, RM::Reconnect, false},
        {"quarter turn 1 to 0", base, Config(RK::Vmr9Windowed, DM::ByRenderer, 1), true, true, RM::Reconnect, false},
        {"quarter turn 0 to 3", Config(RK::Vmr9Windowed, DM::ByRenderer, 3), base, true, true, RM::Reconnect, false},
        {"quarter turn 2 to 1", Config(RK::Vmr9Windowed, DM::ByRenderer, 1),
         Config(RK::Vmr9Windowed, DM::ByRenderer, 2), true, true, RM::Reconnect, false},
        {"quarter turn 3 to 2", Config(RK::Vmr9Windowed, DM::ByRenderer, 2),
         Config(RK::Vmr9Windowed, DM::ByRenderer, 3), true, true, RM::Reconnect, false},
        {"half turn 0 to 2", Config(RK::Vmr9Windowed, DM::ByRenderer, 2), base, true, true, RM::None, true},
        {"half turn 2 to 0", base, Config(RK::Vmr9Windowed, DM::ByRenderer, 2), true, true, RM::None, true},
        {"half turn 1 to 3", Config(RK::Vmr9Windowed, DM::ByDevice, 3), Config(RK::Vmr9Windowed, DM::ByDevice, 1), true,
         true, RM::None, true},
        {"half turn 3 to 1", Config(RK::Vmr9Windowed, DM::ByDevice, 1), Config(RK::Vmr9Windowed, DM::ByDevice, 3), true,
         true, RM::None, true},
        {"half turn with a deinterlace change", Config(RK::Vmr9Windowed, DM::ByRenderer, 2),
         Config(RK::Vmr9Windowed, DM::ByDevice, 0), true, true, RM::Reconnect, true},

        {"magnifier kind alone is not compared", Config(RK::Vmr9Windowless, DM::ByRenderer, 0, true, MK::Vantor),
         Config(RK::Vmr9Windowless, DM::ByRenderer, 0, true, MK::ZoomText), true, true, RM::None, false},
        {"acceleration flag alone is not compared", Config(RK::Vmr9Windowed, DM::ByRenderer, 0, false), base, true,
         true, RM::None, false},

        // A failed step left the graph empty or unfinished: the partial
        // rebuilds have nothing to work on.
        {"not built, renderer kind changed", Config(RK::ClassicRenderer, DM::ByDevice, 0), base, true, false, RM::Full,
         false},
        {"not built, quarter turn", Config(RK::Vmr9Windowed, DM::ByRenderer, 1), base, true, false, RM::Full, false},
        {"not built, deinterlace change", Config(RK::Vmr9Windowed, DM::ByDevice, 0), base, true, false, RM::Full,
         false},
        {"not built, nothing changed", base, base, true, false, RM::None, false},
        {"not built, half turn", Config(RK::Vmr9Windowed, DM::ByRenderer, 2), base, true, false, RM::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration in effect travels with its valid flag, while the built state is a
        // separate argument. The two can disagree: after a failed renderer rebuild the record is
        // still valid but the graph is empty.
        const RebuildDecision got = GetRebuildMode(c.wanted, {c.inEffect, c.valid}, c.built);
        EXPECT_EQ(got.mode, c.mode) << "got mode " << static_cast<int>(got.mode);
        EXPECT_EQ(got.rotateInPlace, c.rotateInPlace);
    }
}

//--------------------------------------------------------------------------
// Re-evaluation sequences
//
// A model of the graph's side of re-evaluation: it carries out the decision
// the way the view's video code does (the half-turn write, recording the
// configuration in effect after a successful graph step, the graph's own
// VMR-7 substitution for the HD source), so that sequences of user actions
// can be checked for the rebuild each one causes.

class GraphModel {
public:
    ConfigurationInputs inputs;
    // Carried from one evaluation to the next, so a value that ChooseConfiguration overwrites,
    // such as the acceleration choice in a split, is the starting point of the next call.
    VideoConfiguration wanted;
    // What the last successful step produced, plus half turns written since. A failed step leaves
    // it alone, so the difference is seen again next time.
    ConfigurationInEffect inEffect;
    bool built = false;
    std::optional<uint8_t> filterRotation;  // the filter's settings block, while it exists
    // Works once: GraphStep clears it when it fails, so the step after that succeeds unless a test
    // sets it again.
    bool failNextGraphStep = false;

    // The returned decision is the one made before the graph step ran, so callers see the
    // requested mode even when that step fails.
    RebuildDecision Reevaluate()
    {
        // Must come before the comparison below, which would otherwise judge the commands against
        // an outdated renderer and deinterlace choice.
        wanted = ChooseConfiguration(wanted, inputs);
        const RebuildDecision decision = GetRebuildMode(wanted, inEffect, built);
        if (decision.rotateInPlace) {
            // After a failed build there is no filter to write to. The rotation is still recorded
            // below, and the next successful build takes it from `wanted`.
            if (filterRotation) {
                *filterRotation = wanted.rotation;
            }
            // Without this record the next evaluation would find the same half turn again. From 0
            // to 2, for example, a repeated evaluation has to report rotateInPlace false.
            inEffect.configuration.rotation = wanted.rotation;
        }
        if (decision.mode != RebuildMode::None) {
            GraphStep(decision.mode);
        }
        return decision;
    }

private:
    void GraphStep(RebuildMode mode)
    {
        if (failNextGraphStep) {
            // Build and RebuildRenderer tear the graph down on failure; the
            // configuration in effect stays as it was.
            failNextGraphStep = false;
            // A failed reconnection keeps the graph and its filter, so a retry can be a
            // reconnection again. After the other two modes nothing is left to reconnect, and
            // clearing `built` is what turns the next needed rebuild into a full one.
            if (mode != RebuildMode::Reconnect) {
                built = false;
                filterRotation.reset();
            }
            // Leaving here skips the update of inEffect. Recording the wanted set-up now would
            // make the next evaluation see no difference and never try again.
            return;
        }
        // The swap comes before the copy into inEffect, so the record names VMR-7 and not the kind
        // that was asked for.
        if (inputs.hdSource && wanted.rendererKind == RendererKind::Vmr9Windowed) {
            wanted.rendererKind = RendererKind::Vmr7Windowed;
        }
        built = true;
        // The whole rotation goes in with the rebuild, half turns included, which is why a full
        // build needs no rotateInPlace as well.
        filterRotation = wanted.rotation;
        // The flag becomes true only here, after success. From then on GetRebuildMode compares
        // configurations instead of asking for a full build.
        inEffect = {wanted, true};
    }
};

// `apply` is a plain function pointer, so a step may be a named function or a lambda without
// captures. Whatever it changes has to be reached through the model it is given.
struct Step {
    const char* action;
    void (*apply)(GraphModel&);
    RM mode;
    bool rotateInPlace;
};

// The model is shared by all steps of a run. A failed assertion leaves this function only, so the
// checks a test makes after RunSteps still run.
void RunSteps(GraphModel& graph, const Step* steps, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(steps[i].action);
        // The action only edits the wanted set-up or the inputs. Its effect on the graph comes
        // from the Reevaluate call that follows.
        steps[i].apply(graph);
        const RebuildDecision got = graph.Reevaluate();
        // Stops at the first mismatch, since later steps expect the state this one should have
        // left.
        ASSERT_EQ(got.mode, steps[i].mode) << "got mode " << static_cast<int>(got.mode);
        ASSERT_EQ(got.rotateInPlace, steps[i].rotateInPlace);
    }
}

// Stands for an evaluation that no change caused, which shows whether the previous step settled.
void Nothing(GraphModel&) {}
void RotateLeft(GraphModel& g)
{
    g.wanted.rotation = 1;
}
void RotateNormal(GraphModel& g)
{
    g.wanted.rotation = 0;
}
void RotateUpsideDown(GraphModel& g)
{
    g.wanted.rotation = 2;
}
void RotateRight(GraphModel& g)
{
    g.wanted.rotation = 3;
}
void ToggleAcceleration(GraphModel& g)
{
    // Flips whatever the last evaluation left in the flag, which may not be the user's own last
    // choice after a magnifier has overwritten it.
    g.wanted.accelerated = !g.wanted.accelerated;
}

TEST(Reevaluation, RotationRoundTripWithTheWindowedVmr9)
{
    GraphModel graph;
    // Rotation runs 0, 0, 1, 0, 2, 2, 3. The odd values move deinterlacing from the renderer to
    // the device, so 0 to 1, 1 to 0 and 2 to 3 reconnect, while 0 to 2 is written in place.
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"second preset, same settings", Nothing, RM::None, false},
        {"Left: quarter turn, deinterlacing moves to the camera", RotateLeft, RM::Reconnect, false},
        {"Normal", RotateNormal, RM::Reconnect, false},
        {"Upside down: turned in place", RotateUpsideDown, RM::None, true},
        {"Upside down again", Nothing, RM::None, false},
        {"Right", RotateRight, RM::Reconnect, false},
    };
    RunSteps(graph, steps, std::size(steps));
    // The run ends at rotation 3, a quarter turn, so the renderer no longer deinterlaces.
    EXPECT_EQ(graph.wanted.deinterlace, DM::ByDevice);
}

TEST(Reevaluation, HalfTurnWritesTheFilterRotationAtOnce)
{
    GraphModel graph;
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"Upside down", RotateUpsideDown, RM::None, true},
    };
    RunSteps(graph, steps, std::size(steps));
    // Comparing with a filled optional also fails when the filter's settings are gone, not only
    // when the rotation is wrong.
    EXPECT_EQ(graph.filterRotation, std::optional<uint8_t>(2));
    EXPECT_EQ(graph.inEffect.configuration.rotation, 2);
}

TEST(Reevaluation, AccelerationOffAndOnReplacesTheRenderer)
{
    GraphModel graph;
    // Turning acceleration off also changes deinterlacing from ByRenderer to ByDevice. That alone
    // would be a reconnection, but replacing the renderer covers it.
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"acceleration off", ToggleAcceleration, RM::Renderer, false},
        {"acceleration on", ToggleAcceleration, RM::Renderer, false},
    };
    RunSteps(graph, steps, std::size(steps));
}

TEST(Reevaluation, HdSourceWithVmr9SettingIsNotRebuiltAgainAndAgain)
{
    GraphModel graph;
    graph.inputs.hdSource = true;
    // The setting asks for VMR-9 while the HD source gets VMR-7. If the wanted and recorded kinds
    // disagreed over this, the second step would report a renderer rebuild instead of None.
    graph.inputs.acceleratedVideoRenderer = 2;
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"second preset, same settings", Nothing, RM::None, false},
        {"Upside down", RotateUpsideDown, RM::None, true},
    };
    RunSteps(graph, steps, std::size(steps));
    EXPECT_EQ(graph.inEffect.configuration.rendererKind, RK::Vmr7Windowed);
}

TEST(Reevaluation, FailedFirstBuildIsTriedAgainInFull)
{
    GraphModel graph;
    // Set before the first evaluation, so the start-up build fails. The record stays invalid, the
    // second evaluation asks for a full build again and succeeds, and the third finds nothing to
    // do.
    graph.failNextGraphStep = true;
    const Step steps[] = {
        {"start-up, camera missing", Nothing, RM::Full, false},
        {"second preset", Nothing, RM::Full, false},
        {"third evaluation", Nothing, RM::None, false},
    };
    RunSteps(graph, steps, std::size(steps));
}

TEST(Reevaluation, FailedRendererRebuildIsTriedAgainInFull)
{
    GraphModel graph;
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"acceleration off, renderer refused",
         [](GraphModel& g) {
             ToggleAcceleration(g);
             // Armed inside the step so that the start-up build still succeeds. The failed
             // replacement then leaves a valid record but no graph, which turns the quarter turn
             // of the next step from Reconnect into Full.
             g.failNextGraphStep = true;
         },
         RM::Renderer, false},
        {"Left: the empty graph needs a full build", RotateLeft, RM::Full, false},
        {"nothing more", Nothing, RM::None, false},
    };
    RunSteps(graph, steps, std::size(steps));
    EXPECT_TRUE(graph.built);
}

TEST(Reevaluation, WithoutAccelerationTheClassicRendererStaysThroughTheCommands)
{
    GraphModel graph;
    // Set before the first evaluation, so the graph starts on the classic renderer. Toggling the
    // user's choice then changes neither the kind nor the deinterlacing, and the flag alone is not
    // compared.
    graph.inputs.accelerationAvailable = false;
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"acceleration off: already the classic renderer", ToggleAcceleration, RM::None, false},
        {"acceleration on: still nothing to accelerate with", ToggleAcceleration, RM::None, false},
        {"Left: the classic renderer takes any format", RotateLeft, RM::Reconnect, false},
    };
    RunSteps(graph, steps, std::size(steps));
    EXPECT_EQ(graph.inEffect.configuration.rendererKind, RK::ClassicRenderer);
    // Two toggles bring the choice back to where it began. The fallback must not have cleared it
    // along the way.
    EXPECT_TRUE(graph.wanted.accelerated);
}

TEST(Reevaluation, SplitScreenComesAndGoesOnXp)
{
    GraphModel graph;
    // clang-format off
    const Step steps[] = {
        {"start-up", Nothing, RM::Full, false},
        {"ZoomText starts, no split", [](GraphModel& g) {
             // Both values are needed for the magnifier to take part. With no split yet, this
             // clears the acceleration choice and brings in the classic renderer.
             g.inputs.zoomTextVersion = 904;
             g.inputs.zoomTextEnabled = 1;
         },
         RM::Renderer, false},
        {"camera left", [](GraphModel& g) { g.inputs.splitPosition = kSplitCameraLeft; },
         RM::Renderer, false},
        {"camera right: only the layout moves",
         [](GraphModel& g) { g.inputs.splitPosition = kSplitCameraRight; }, RM::None, false},
        {"ZoomText gives way to Vantor on the same renderer", [](GraphModel& g) {
             // The version stays at 904, so this zero alone takes the first magnifier out and lets
             // the bridge hold the split. Were both left on, the bridge would not be chosen and
             // the step would show nothing.
             g.inputs.zoomTextEnabled = 0;
             g.inputs.bridgePresent = true;
         },
         RM::None, false},
        {"no split", [](GraphModel& g) { g.inputs.splitPosition = kSplitNone; }, RM::Renderer,
         false},
    };
    // clang-format on
    RunSteps(graph, steps, std::size(steps));
    EXPECT_EQ(graph.wanted.rendererKind, RK::ClassicRenderer);
    // The user never switched acceleration off. The magnifier without a split cleared the choice,
    // and because `wanted` is carried forward it stays cleared.
    EXPECT_FALSE(graph.wanted.accelerated);
}

//--------------------------------------------------------------------------
// Commands

TEST(NextRotation, QuarterTurnsWrapAfterRight)
{
    // 4 and 255 lie outside the four rotations and must come back to 0. The row for 4 matters
    // most: adding one and taking the remainder by 4 would give 1.
    struct Case {
        uint8_t from, to;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {255, 0}};
    for (const Case& c : cases) {
        // Converted because a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.from));
        EXPECT_EQ(NextRotation(c.from), c.to);
    }
}

TEST(AccelerationCommand, EnabledOnlyWithoutAnyMagnifier)
{
    struct Case {
        const char* name;
        // Any non-zero state disables the command, hence the row with 5. No version is passed, so
        // this check does not tell 903 from 904 as ChooseConfiguration does.
        uint32_t zoomTextEnabled;
        bool bridge;
        bool enabled;
    } cases[] = {
        {"no magnifier", 0, false, true},
        {"ZoomText magnifying", 1, false, false},
        {"ZoomText reports another non-zero state", 5, false, false},
        {"Vantor present", 0, true, false},
        {"both", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAccelerationCommandEnabled(c.zoomTextEnabled, c.bridge), c.enabled);
    }
}

}  // namespace
