// VideoGraph: the view's DirectShow capture graph. The camera's capture
// filter feeds our video filter, which feeds a renderer of the wanted
// kind. Everything runs on the user-interface thread except the presenter,
// which reads the published geometry on the renderer's thread.
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include <mutex>
#include <string>
#include <utility>

#include "common/op_result.h"
#include "common/video_types.h"
#include "filter/orvel_video_filter_win.h"
#include "magnifier/split_screen_state.h"
#include "video/allocator_presenter_win.h"
#include "video/direct3d_probe_win.h"
#include "video/dshow_interfaces.h"
#include "video/video_config.h"

// Reading modes of the picture.
enum ReadingMode : uint32_t {
    kNaturalPicture = 0,
    kPositiveReading = 1,
    kNegativeReading = 2,
};

// One pair of the colour-combination table (BT.601 video levels).
struct ColourPair {
    uint8_t low[3];
    uint8_t high[3];
};
inline constexpr int kColourCombinationCount = 8;
extern const ColourPair kColourPairs[kColourCombinationCount];

// Values the graph takes from the settings at every build.
struct VideoOptions {
    bool noVideoFilter = false;  // "NoVideoFilter": source straight to the renderer
    bool diag = false;           // "Diag": the filter's diagnostic output
};

// What the presenter reads on every picture, published as one piece so it
// never sees half of an update.
struct PresenterGeometry {
    Rect sourceRect;
    Rect destRect;
    Rect cameraWindow;  // on the screen
    Rect cameraArea;
    MagnifierKind activeMagnifier = MagnifierKind::None;
    uint32_t processId = 0;
};

class VideoGraph {
public:
    VideoGraph();
    ~VideoGraph();
    VideoGraph(const VideoGraph&) = delete;
    VideoGraph& operator=(const VideoGraph&) = delete;

    //--- Graph life cycle

    // Builds the whole graph (source → filter → renderer) without running it.
    OpResult Build(const std::wstring& inputFilter, HWND target, SplitScreenState* split, HWND view);
    // Replaces only the renderer.
    OpResult RebuildRenderer(HWND target, SplitScreenState* split, HWND view);
    // Connects the renderer's feed (the filter's output, or the source's
    // with "NoVideoFilter") to the same renderer again, so that the format
    // is negotiated anew (a quarter turn, a deinterlace change).
    OpResult Reconnect();
    // Stops and releases everything.
    OpResult TearDown();
    OpResult Run();
    OpResult Stop();
    // Creates, adds and configures the renderer of the wanted kind.
    OpResult CreateRenderer(HWND target);

    //--- Filter settings (written through the filter's settings block)

    OpResult SetReadingMode(uint32_t mode);
    OpResult SetColourCombination(uint32_t index);
    OpResult SetContrastCentre(uint8_t centre);
    OpResult SetContrastWidth(uint8_t width);

    //--- Configuration and rebuild decision

    // Sets the wanted renderer kind, deinterlace mode, magnifier kind and
    // acceleration for the situation. The first time an accelerated kind
    // would be chosen, Direct3D is asked for a device; without one the
    // classic renderer is chosen for the rest of the run.
    void ChooseConfiguration(const SplitScreenState& split, bool hdSource, const ConfigurationInputs& settings);
    // False once this run found that no accelerated renderer can show the
    // picture (Direct3D gave no device, or an accelerated renderer could not
    // be set up); asks Direct3D the first time.
    bool AccelerationAvailable();
    // True once, after acceleration was found unavailable: the caller tells
    // the user that the picture is shown without it.
    bool TakeAccelerationNotice() { return std::exchange(accelerationNoticePending_, false); }
    // How much must change; a half turn is applied to the filter at once.
    RebuildMode GetRebuildMode();

    //--- Geometry (the picture inside the video area)

    OpResult ApplyVideoGeometry(int32_t aspect);
    OpResult ResizeVideoWindow(HWND view);
    OpResult AttachVideoWindow(HWND view);
    void PaintCameraArea(bool force);
    PresenterGeometry PublishedGeometry() const;

    //--- Read access

    bool IsBuilt() const { return built_; }
    bool IsRunning() const { return running_; }
    // The source's class id (all zero without a source).
    CLSID SourceClassId() const;
    bool SourceIsHdCapture() const;
    // The source's name in the graph (empty without a source).
    std::wstring SourceName() const;
    IAMVideoProcAmp* SourceProcAmp() const { return sourceProcAmp_.Get(); }
    IOrvelVideoFilter* FilterControl() const { return filterControl_.Get(); }
    FilterSettings* SettingsBlock() const { return settingsBlock_; }
    CAllocator* Presenter() const { return presenter_.Get(); }
    IVideoWindow* VideoWindow() const { return videoWindow_.Get(); }
    IMediaEvent* MediaEvent() const { return mediaEvent_.Get(); }
    IBaseFilter* Source() const { return source_.Get(); }
    const ConfigurationInEffect& InEffect() const { return inEffect_; }

    //--- Support

    // Binds the first device of the category whose FriendlyName begins with
    // `name` (case-sensitive; an empty name matches the first device).
    static HRESULT FindFilterByFriendlyName(IBaseFilter** filter, REFCLSID category, const std::wstring& name);
    // The filter's first pin of the direction, or null.
    static Microsoft::WRL::ComPtr<IPin> FindPin(IBaseFilter* filter, bool input);
    // Creates a filter in process and adds it to the graph under `name`.
    static HRESULT AddFilterByClsid(IGraphBuilder* graph, REFCLSID clsid, const wchar_t* name, IBaseFilter** filter);

    //--- Wanted configuration and the view's picture values

    VideoConfiguration wanted;
    int32_t aspectMode = 0;
    uint32_t readingMode = kNaturalPicture;
    uint32_t colourCombination = 0;
    uint8_t contrastCentre = 100;
    uint8_t contrastWidth = 32;
    VideoOptions options;
    SplitScreenState* splitState = nullptr;
    Rect sourceRect;
    Rect destRect;
    // How AccelerationAvailable asks for a Direct3D device (replaceable, so
    // the graph can be tried on a PC without one).
    HRESULT (*direct3dProbe)() = &ProbeDirect3DDevice;

private:
    // Build's steps; Build empties the graph when one fails.
    OpResult BuildSteps(const std::wstring& inputFilter, HWND target, SplitScreenState* split, HWND view);
    // The graph's video window and basic video, after a new renderer.
    OpResult QueryWindowInterfaces();
    void ChooseCaptureFormat(IPin* sourceOutput, bool hdSource);
    // Creates the wanted renderer and connects `output` to it; an
    // accelerated renderer that cannot be set up or refuses the connection
    // is replaced by the classic renderer. `connection` gets the status of
    // the last Connect.
    OpResult ConnectRenderer(HWND target, IPin* output, HRESULT* connection);
    OpResult CreateAndConnectRenderer(HWND target, IPin* output, HRESULT* connection);
    // Intelligent connect from `output` to the renderer's input.
    HRESULT ConnectToRenderer(IPin* output, IPin* rendererInput);
    void NoteAccelerationUnavailable();
    void WriteStreamSettings();
    void ReleaseRenderer();
    bool RendererConnected() const;
    // The output that feeds the renderer: our filter's, or the source's
    // when "NoVideoFilter" leaves the filter out of the stream.
    Microsoft::WRL::ComPtr<IPin> RendererFeed() const;
    void DisconnectOutput(IPin* output);
    void RemoveIntermediateFilters();
    void RecordConfiguration();
    // The last steps of a full build and of a renderer rebuild: split
    // state, video window, geometry, and the configuration now in force.
    OpResult FinishBuild(SplitScreenState* split, HWND view);
    void ApplyThresholdBand();
    void PublishGeometry();

    bool built_ = false;
    bool running_ = false;
    ConfigurationInEffect inEffect_;

    Microsoft::WRL::ComPtr<IGraphBuilder> graph_;
    Microsoft::WRL::ComPtr<IMediaControl> mediaControl_;
    Microsoft::WRL::ComPtr<IMediaEvent> mediaEvent_;
    Microsoft::WRL::ComPtr<IBaseFilter> source_;
    Microsoft::WRL::ComPtr<IAMVideoProcAmp> sourceProcAmp_;
    Microsoft::WRL::ComPtr<IBaseFilter> filter_;
    Microsoft::WRL::ComPtr<IOrvelVideoFilter> filterControl_;
    FilterSettings* settingsBlock_ = nullptr;  // inside the filter; not owned
    Microsoft::WRL::ComPtr<IBaseFilter> renderer_;
    Microsoft::WRL::ComPtr<IVMRWindowlessControl9> windowlessControl_;
    Microsoft::WRL::ComPtr<IVMRFilterConfig9> filterConfig_;
    Microsoft::WRL::ComPtr<IVMRSurfaceAllocatorNotify9> allocatorNotify_;
    Microsoft::WRL::ComPtr<IVMRSurfaceAllocator9> surfaceAllocator_;
    Microsoft::WRL::ComPtr<IDirectDrawVideo> directDrawControl_;
    Microsoft::WRL::ComPtr<CAllocator> presenter_;
    Microsoft::WRL::ComPtr<IVideoWindow> videoWindow_;
    Microsoft::WRL::ComPtr<IBasicVideo> basicVideo_;

    bool accelerationProbed_ = false;
    bool accelerationUnavailable_ = false;
    bool accelerationNoticePending_ = false;

    mutable std::mutex geometryLock_;
    PresenterGeometry published_;
};
