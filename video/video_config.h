// Which video set-up is wanted and how much of the graph must change to get
// there.
//
// The capture graph can run with five renderer kinds, three deinterlace
// modes, arranged or not for a screen magnifier's split screen, and with
// the picture turned in quarter turns. The functions here hold the whole
// decision as pure computation over plain values; the view's video code
// gathers the inputs (ZoomText detection, Windows version, the source's
// class id, the settings), calls them, and carries the answer out (Build,
// RebuildRenderer, Reconnect, the direct rotation write).
#pragma once

#include <cstdint>

#include "common/video_types.h"

//--------------------------------------------------------------------------
// Data

// One video set-up: the wanted one (fields of the graph) or the one in
// effect. `accelerated` is the user's choice of hardware acceleration and,
// with a magnifier present, overwritten by ChooseConfiguration. `rotation`:
// 0 upright, 1 quarter turn anticlockwise, 2 half turn, 3 quarter turn
// clockwise. The initialisers are a new graph's values.
struct VideoConfiguration {
    bool accelerated = true;
    uint8_t rotation = 0;
    DeinterlaceMode deinterlace = DeinterlaceMode::ByRenderer;
    RendererKind rendererKind = RendererKind::Vmr9Windowed;
    MagnifierKind magnifierKind = MagnifierKind::None;

    bool operator==(const VideoConfiguration&) const = default;
};

// The set-up the graph was last built, rebuilt or reconnected with. `valid`
// stays false until the first graph step succeeds; a failed step leaves the
// whole record as it was.
struct ConfigurationInEffect {
    VideoConfiguration configuration;
    bool valid = false;
};

// What ChooseConfiguration needs besides the wanted set-up. The magnifier
// fields are the split-screen record's, read after ZoomText detection has
// been refreshed into it.
struct ConfigurationInputs {
    int32_t zoomTextVersion = 0;         // 904 stands for 9.04; 0 when not running
    uint32_t zoomTextEnabled = 0;        // non-zero while ZoomText magnifies
    bool bridgePresent = false;          // a Vantor magnifier answered through the bridge
    int32_t splitPosition = kSplitNone;  // 0 or less: no split screen
    uint32_t windowsMajorVersion = 5;
    bool hdSource = false;                  // the capture source is the HD capture filter
    uint32_t acceleratedVideoRenderer = 0;  // setting "AcceleratedVideoRenderer"
    uint32_t noHardwareDeinterlacing = 0;   // setting "NoHardwareDeinterlacing"
    // False on a PC where Direct3D gives no device, or once an accelerated
    // renderer could not be set up in this run: only the classic renderer
    // can show the picture then.
    bool accelerationAvailable = true;
};

// The answer of GetRebuildMode.
//
// `rotateInPlace` asks for the half-turn shortcut: the wanted rotation
// differs from the one in effect by a half turn, which the filter can do on
// the running format. The caller then writes the wanted rotation into the
// filter's `rotation` setting (when the filter's settings block exists) and
// into the configuration in effect, whatever `mode` says.
struct RebuildDecision {
    RebuildMode mode = RebuildMode::None;
    bool rotateInPlace = false;

    bool operator==(const RebuildDecision&) const = default;
};

//--------------------------------------------------------------------------
// Decisions

// The wanted set-up for the current situation. `wanted` supplies the user's
// acceleration choice and the rotation; the result keeps the rotation and
// sets accelerated, deinterlace, renderer kind and magnifier kind:
// - magnifier: ZoomText from version 904 on while it magnifies, else Vantor
//   when the bridge answered, else none;
// - without a magnifier the user's choice decides between the classic
//   renderer and a windowed VMR ("AcceleratedVideoRenderer" 1 VMR-7,
//   2 VMR-9, else VMR-9, or VMR-7 for the HD source);
// - with a magnifier but no split position the magnifier is ignored and
//   acceleration is switched off; with a split position the windowless
//   VMR-9 is used below Windows 6 and our presenter from Windows 6 on, and
//   acceleration follows that choice;
// - the renderer deinterlaces only on a VMR-9 that draws the frame upright
//   or upside down and only while "NoHardwareDeinterlacing" is 0; otherwise
//   the camera does;
// - the HD source never deinterlaces and never gets the windowed VMR-9,
//   which the graph would replace by VMR-7 anyway; asking for VMR-7 here
//   keeps the wanted kind equal to the built one, so the next evaluation
//   does not rebuild the renderer for nothing;
// - without acceleration available every kind becomes the classic renderer
//   (WithClassicRenderer); the user's acceleration choice and the magnifier
//   kind stay as chosen, so the next run tries acceleration again.
VideoConfiguration ChooseConfiguration(const VideoConfiguration& wanted, const ConfigurationInputs& inputs);

// `configuration` with the classic renderer in place of its renderer, and
// the deinterlacing that renderer needs (the camera deinterlaces; the HD
// source never does). Everything else stays.
VideoConfiguration WithClassicRenderer(const VideoConfiguration& configuration, bool hdSource);

// The kinds that need a Direct3D (or DirectDraw) device to show a picture.
constexpr bool IsAcceleratedKind(RendererKind kind)
{
    return kind != RendererKind::ClassicRenderer;
}

// How much of the graph must change to go from `inEffect` to `wanted`:
// - Full while nothing was ever built successfully;
// - Renderer when the renderer kind differs;
// - Reconnect when the rotation changes by a quarter turn (the frame's
//   width and height swap), or the deinterlace mode changes to or from
//   ByRenderer (the filter's output format changes);
// - None otherwise; a half-turn change is then done in place
//   (`rotateInPlace`).
// Magnifier kind and acceleration are not compared: they act only through
// the renderer kind. Renderer and Reconnect work on an existing graph, so
// while the graph is not built (a failed build or rebuild left it empty or
// unfinished) they become Full; a graph that is not built and needs no
// change stays as it is until something changes.
RebuildDecision GetRebuildMode(const VideoConfiguration& wanted, const ConfigurationInEffect& inEffect,
                               bool graphBuilt);

//--------------------------------------------------------------------------
// Commands

// The rotation after the "Rotate" command: one quarter turn further, 3
// wrapping to 0. A stored value above 3 also starts again at 0.
uint8_t NextRotation(uint8_t rotation);

// "Video acceleration" is the user's choice only while no magnifier can
// take part; with one, ChooseConfiguration decides it.
bool IsAccelerationCommandEnabled(uint32_t zoomTextEnabled, bool bridgePresent);
