#include "video/video_config.h"

namespace {

// ZoomText before 9.04 has no split-screen interface.
constexpr int32_t kFirstSplitZoomTextVersion = 904;
// From Windows 6 (Vista) on, the split-screen picture is drawn by our own
// presenter straight onto the screen instead of by the windowless VMR-9.
constexpr uint32_t kFirstPresenterWindowsVersion = 6;

MagnifierKind AvailableMagnifier(const ConfigurationInputs& in)
{
    if (in.zoomTextVersion >= kFirstSplitZoomTextVersion && in.zoomTextEnabled != 0) {
        return MagnifierKind::ZoomText;
    }
    return in.bridgePresent ? MagnifierKind::Vantor : MagnifierKind::None;
}

// A quarter turn swaps the frame's width and height; the renderer's
// deinterlacer works on the upright (or upside-down) field order only.
bool IsUprightOrUpsideDown(uint8_t rotation)
{
    return rotation == 0 || rotation == 2;
}

bool IsQuarterTurnApart(uint8_t a, uint8_t b)
{
    return ((a ^ b) & 1) != 0;
}

}  // namespace

VideoConfiguration ChooseConfiguration(const VideoConfiguration& wanted, const ConfigurationInputs& in)
{
    VideoConfiguration out = wanted;
    out.magnifierKind = AvailableMagnifier(in);
    const bool hardwareDeinterlacing = in.noHardwareDeinterlacing == 0;

    if (out.magnifierKind == MagnifierKind::None) {
        if (!out.accelerated) {
            out.rendererKind = RendererKind::ClassicRenderer;
            out.deinterlace = DeinterlaceMode::ByDevice;
        } else {
            if (in.acceleratedVideoRenderer == 1) {
                out.rendererKind = RendererKind::Vmr7Windowed;
            } else if (in.acceleratedVideoRenderer == 2) {
                out.rendererKind = RendererKind::Vmr9Windowed;
            } else {
                out.rendererKind = in.hdSource ? RendererKind::Vmr7Windowed : RendererKind::Vmr9Windowed;
            }
            out.deinterlace = hardwareDeinterlacing && out.rendererKind == RendererKind::Vmr9Windowed &&
                                      IsUprightOrUpsideDown(out.rotation)
                                  ? DeinterlaceMode::ByRenderer
                                  : DeinterlaceMode::ByDevice;
        }
    } else if (in.splitPosition <= kSplitNone) {
        // A magnifier runs but the picture has the whole window: the plain
        // renderer keeps out of the magnifier's way.
        out.accelerated = false;
        out.magnifierKind = MagnifierKind::None;
        out.rendererKind = RendererKind::ClassicRenderer;
        out.deinterlace = DeinterlaceMode::ByDevice;
    } else {
        out.accelerated = in.windowsMajorVersion < kFirstPresenterWindowsVersion;
        if (out.accelerated) {
            out.rendererKind = RendererKind::Vmr9Windowless;
            out.deinterlace = hardwareDeinterlacing && IsUprightOrUpsideDown(out.rotation) ? DeinterlaceMode::ByRenderer
                                                                                           : DeinterlaceMode::ByDevice;
        } else {
            out.rendererKind = RendererKind::Vmr9Renderless;
            out.deinterlace = DeinterlaceMode::ByDevice;
        }
    }

    if (in.hdSource) {
        out.deinterlace = DeinterlaceMode::NoDeinterlacing;
        // The graph builds VMR-7 for the HD source whenever VMR-9 windowed is
        // asked for ("AcceleratedVideoRenderer" 2); asking for what will be
        // built keeps the configuration in effect equal to the wanted one.
        if (out.rendererKind == RendererKind::Vmr9Windowed) {
            out.rendererKind = RendererKind::Vmr7Windowed;
        }
    }
    if (!in.accelerationAvailable && IsAcceleratedKind(out.rendererKind)) {
        out = WithClassicRenderer(out, in.hdSource);
    }
    return out;
}

VideoConfiguration WithClassicRenderer(const VideoConfiguration& configuration, bool hdSource)
{
    VideoConfiguration out = configuration;
    out.rendererKind = RendererKind::ClassicRenderer;
    out.deinterlace = hdSource ? DeinterlaceMode::NoDeinterlacing : DeinterlaceMode::ByDevice;
    return out;
}

RebuildDecision GetRebuildMode(const VideoConfiguration& wanted, const ConfigurationInEffect& inEffect, bool graphBuilt)
{
    if (!inEffect.valid) {
        return {RebuildMode::Full, false};
    }
    const VideoConfiguration& current = inEffect.configuration;

    // Renderer and Reconnect start from the filter and renderer of a built
    // graph; after a failed step there is none to start from.
    const auto needing = [graphBuilt](RebuildMode mode) {
        return graphBuilt || mode == RebuildMode::None ? mode : RebuildMode::Full;
    };

    // The filter declares its output interlaced exactly when the renderer
    // deinterlaces, so only a change to or from ByRenderer touches the format.
    RebuildMode candidate = RebuildMode::None;
    if (wanted.deinterlace != current.deinterlace &&
        (wanted.deinterlace == DeinterlaceMode::ByRenderer || current.deinterlace == DeinterlaceMode::ByRenderer)) {
        candidate = RebuildMode::Reconnect;
    }

    if (wanted.rendererKind != current.rendererKind) {
        // A new renderer is connected afresh, with the wanted rotation and
        // deinterlacing written into the filter first.
        return {needing(RebuildMode::Renderer), false};
    }

    if (wanted.rotation != current.rotation) {
        if (IsQuarterTurnApart(wanted.rotation, current.rotation)) {
            return {needing(RebuildMode::Reconnect), false};
        }
        // A half turn keeps the frame size: the filter turns the running
        // format without a new negotiation.
        return {needing(candidate), true};
    }
    return {needing(candidate), false};
}

uint8_t NextRotation(uint8_t rotation)
{
    return rotation >= 3 ? 0 : static_cast<uint8_t>(rotation + 1);
}

bool IsAccelerationCommandEnabled(uint32_t zoomTextEnabled, bool bridgePresent)
{
    return zoomTextEnabled == 0 && !bridgePresent;
}
