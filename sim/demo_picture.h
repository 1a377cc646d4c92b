// The demo camera's picture: a printed page beside a colour photograph on a
// desk, looked at through the simulated camera.
//
// The scene is painted once per output size, at two or four times that
// size, and kept as a pyramid of Y, U and V planes (BT.601 video levels).
// Every frame then samples the pyramid around the scene's centre at the
// camera's magnification (bilinear, integer arithmetic), applies the
// capture source's picture controls and the camera's video converter
// settings, overlays a running clock and a moving ball, and packs the
// result as YUY2 or UYVY.
//
// The page's text is painted by the caller (the Windows side uses GDI)
// into the rectangle LayoutDemoScene gives; everything else is painted
// here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/controller_model.h"

//--------------------------------------------------------------------------
// Picture controls

// The properties of the capture source's standard picture controls, in the
// numbering of VideoProcAmp_Brightness .. VideoProcAmp_Sharpness.
enum DemoProcAmpProperty : int32_t {
    kDemoBrightness = 0,
    kDemoContrast = 1,
    kDemoHue = 2,
    kDemoSaturation = 3,
    kDemoSharpness = 4,
    kDemoProcAmpCount = 5,
};

struct DemoProcAmpRange {
    int32_t minimum;
    int32_t maximum;
    int32_t step;
    int32_t defaultValue;
};

// The range of one property (0..4), as GetRange answers it. With
// `signedRanges` brightness (-64..64) and hue (-180..180) are centred on
// 0, as many capture drivers report them; the other three are the same.
// DemoPictureControls takes values on the ranges from 0 up.
const DemoProcAmpRange& DemoProcAmpRangeOf(int32_t property, bool signedRanges = false);

struct DemoPictureControls {
    // Capture source picture controls, indexed by DemoProcAmpProperty.
    int32_t procAmp[kDemoProcAmpCount] = {128, 100, 180, 150, 3};
    // Camera: magnification in 1/256 (256 = the whole scene), lights and
    // the video converter page (bytes 4, 10, 11, 12).
    uint32_t magnificationQ8 = 256;
    bool lightsOn = false;
    uint8_t converterGain = 128;
    uint8_t converterBrightness = 128;
    uint8_t converterContrast = 71;
    uint8_t converterSaturation = 64;
    // A grabber whose crossbar is not routed to the camera shows no picture.
    bool noSignal = false;
    // The frame's stream time (100-ns units): drives the clock and the ball.
    int64_t streamTime = 0;
};

// The magnification of the camera's current zoom: the optical position
// between its limits gives 1x to 5x, the digital position between its
// limits multiplies that by 1x to 3x.
uint32_t DemoMagnificationQ8(const ControllerPicture& camera);

// The camera's share of the controls: magnification, lights, converter.
void ApplyCameraToControls(const ControllerPicture& camera, DemoPictureControls& controls);

//--------------------------------------------------------------------------
// Scene

struct DemoRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

struct DemoSceneLayout {
    DemoRect page;     // the sheet of paper
    DemoRect text;     // where the page's text goes
    DemoRect photo;    // the photograph, inside its white border
    DemoRect bars;     // a strip of colour bars under the photograph
    DemoRect caption;  // the caption under the bars
};

// Where things are in a scene of width x height pixels. The scene's centre,
// where the camera zooms to, lies in the page's text.
DemoSceneLayout LayoutDemoScene(int32_t width, int32_t height);

// Paints the scene except its text: 0x00RRGGBB pixels, top-down rows of
// `width` pixels.
void PaintDemoScene(uint32_t* pixels, int32_t width, int32_t height);

// How many times larger than the output the scene is painted.
int32_t DemoSceneScale(int32_t outputWidth);

class DemoScene {
public:
    struct Plane {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> y, u, v;
    };

    // The scene of the painted master (0x00RRGGBB, top-down), which is
    // `scale` (1, 2 or 4) times the output size in each direction.
    static std::shared_ptr<const DemoScene> FromRgb(const uint32_t* pixels, int32_t outputWidth, int32_t outputHeight,
                                                    int32_t scale);

    int32_t OutputWidth() const { return levels_.back().width; }
    int32_t OutputHeight() const { return levels_.back().height; }
    // Level 0 is the master, the last level has the output size.
    const std::vector<Plane>& Levels() const { return levels_; }

private:
    std::vector<Plane> levels_;
};

//--------------------------------------------------------------------------
// Frames

enum class PackedYuv { Yuy2, Uyvy };

// Renders frames of one scene; keeps its scratch rows between frames.
class DemoFrameRenderer {
public:
    // One frame of the scene's output size into `out`, rows of `stride`
    // bytes, top-down.
    void Render(const DemoScene& scene, const DemoPictureControls& controls, PackedYuv format, uint8_t* out,
                int32_t stride);

private:
    std::vector<int32_t> xIndex_, xNext_, chromaIndex_, chromaNext_;
    std::vector<uint8_t> xFraction_, chromaFraction_;
    std::vector<uint8_t> rowY_;
    std::vector<uint8_t> outY_, outU_, outV_;
};
