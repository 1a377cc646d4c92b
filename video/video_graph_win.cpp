#include "video/video_graph_win.h"

#include "framework/com_ptr_adopt.h"
#include "framework/dshow/device_monikers.h"
#include "framework/dshow/media_type.h"
#include "resources/resource.h"
#include "video/filter_chain.h"

using Microsoft::WRL::ComPtr;

// clang-format off
const ColourPair kColourPairs[kColourCombinationCount] = {
    {{16, 128, 128}, {235, 128, 128}},  // black and white
    {{16, 128, 128}, {82, 90, 240}},    // black and red
    {{16, 128, 128}, {145, 54, 34}},    // black and green
    {{16, 128, 128}, {41, 240, 110}},   // black and blue
    {{16, 128, 128}, {170, 166, 16}},   // black and cyan
    {{16, 128, 128}, {210, 16, 146}},   // black and yellow
    {{16, 128, 128}, {107, 202, 222}},  // black and magenta
    {{41, 240, 110}, {210, 16, 146}},   // blue and yellow
};
// clang-format on

VideoGraph::VideoGraph() = default;

VideoGraph::~VideoGraph()
{
    IgnoreResult(TearDown());  // clean-up: it cannot fail
}

//---------------------------------------------------------------------------
// Support

HRESULT VideoGraph::FindFilterByFriendlyName(IBaseFilter** filter, REFCLSID category, const std::wstring& name)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    ComPtr<IBaseFilter> found;
    const HRESULT hr = orvel::dshow::BindDevice(category, name, orvel::dshow::NameMatch::Prefix, found);
    *filter = found.Detach();
    return hr;
}

ComPtr<IPin> VideoGraph::FindPin(IBaseFilter* filter, bool input)
{
    return orvel::dshow::FirstPin(filter, input ? PINDIR_INPUT : PINDIR_OUTPUT);
}

HRESULT VideoGraph::AddFilterByClsid(IGraphBuilder* graph, REFCLSID clsid, const wchar_t* name, IBaseFilter** filter)
{
    if (!graph || !filter)
        return E_POINTER;
    *filter = nullptr;
    ComPtr<IBaseFilter> created;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created));
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(created.Get(), name);
    if (SUCCEEDED(hr))
        *filter = created.Detach();
    return hr;
}

CLSID VideoGraph::SourceClassId() const
{
    CLSID clsid = GUID_NULL;
    if (source_)
        source_->GetClassID(&clsid);
    return clsid;
}

bool VideoGraph::SourceIsHdCapture() const
{
    return IsEqualCLSID(SourceClassId(), CLSID_HdCaptureSource);
}

std::wstring VideoGraph::SourceName() const
{
    if (!source_)
        return {};
    FILTER_INFO info{};
    if (FAILED(source_->QueryFilterInfo(&info)))
        return {};
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}

//---------------------------------------------------------------------------
// Building

void VideoGraph::ChooseCaptureFormat(IPin* sourceOutput, bool hdSource)
{
    ComPtr<IAMStreamConfig> config;
    if (FAILED(sourceOutput->QueryInterface(IID_PPV_ARGS(&config))))
        return;
    int count = 0, size = 0;
    if (FAILED(config->GetNumberOfCapabilities(&count, &size)) ||
        size < static_cast<int>(sizeof(VIDEO_STREAM_CONFIG_CAPS)))
        return;
    std::vector<BYTE> caps(static_cast<size_t>(size));
    for (int index = 0; index < count; ++index) {
        AM_MEDIA_TYPE* type = nullptr;
        if (FAILED(config->GetStreamCaps(index, &type, caps.data())) || !type)
            continue;
        const auto* videoCaps = reinterpret_cast<const VIDEO_STREAM_CONFIG_CAPS*>(caps.data());
        const bool wanted = hdSource ? (videoCaps->MaxOutputSize.cx == 1280 && videoCaps->MaxOutputSize.cy == 720 &&
                                        videoCaps->MinFrameInterval == 166666)
                                     : videoCaps->MaxOutputSize.cx == 640;
        if (wanted)
            config->SetFormat(type);
        orvel::dshow::DeleteMediaType(type);
        if (wanted)
            return;
    }
}

void VideoGraph::WriteStreamSettings()
{
    if (!settingsBlock_)
        return;
    settingsBlock_->rotation = wanted.rotation;
    settingsBlock_->debugOutput = options.diag ? 1 : 0;
    settingsBlock_->interlaced = wanted.deinterlace == DeinterlaceMode::ByRenderer ? 1 : 0;
}

OpResult VideoGraph::Build(const std::wstring& inputFilter, HWND target, SplitScreenState* split, HWND view)
{
    built_ = false;
    running_ = false;
    const OpResult result = BuildSteps(inputFilter, target, split, view);
    // A failed build leaves the graph empty; the steps have released the
    // pins they held by now.
    if (!result.IsOk())
        IgnoreResult(TearDown());  // clean-up: it cannot fail
    return result;
}

OpResult VideoGraph::BuildSteps(const std::wstring& inputFilter, HWND target, SplitScreenState* split, HWND view)
{
    // 1. The filter graph manager.
    HRESULT hr = ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph_));
    RETURN_OP_IF_FAILED(hr, IDS_NO_FILTER_GRAPH);

    // 2. The capture source.
    hr = FindFilterByFriendlyName(source_.ReleaseAndGetAddressOf(), CLSID_VideoInputDeviceCategory, inputFilter);
    RETURN_OP_IF_FAILED(hr, IDS_NO_INPUT_FILTER);
    RETURN_OP_IF_FAILED(source_ ? S_OK : E_FAIL, IDS_NO_INPUT_FILTER);
    RETURN_OP_IF_FAILED(graph_->AddFilter(source_.Get(), inputFilter.c_str()), IDS_NO_INPUT_FILTER);

    // 3. The source's picture controls; the HD source has its own set-up call.
    const bool hdSource = SourceIsHdCapture();
    if (hdSource) {
        // The set-up call's answer tells nothing the graph could act on.
        ComPtr<IHdCaptureSourcePrivate> hdPrivate;
        if (SUCCEEDED(source_.As(&hdPrivate))) {
            const HRESULT prepared = hdPrivate->Prepare(0, 0, 0);
            (void)prepared;
        }
    } else {
        RETURN_OP_IF_FAILED(source_.As(&sourceProcAmp_), IDS_NO_INPUT_FILTER);
    }

    // 4-5. The source's output and its capture format.
    ComPtr<IPin> sourceOutput = FindPin(source_.Get(), false);
    RETURN_OP_IF(!sourceOutput, IDS_NO_PIN);
    {
        ComPtr<IAMStreamConfig> config;
        RETURN_OP_IF_FAILED(sourceOutput.As(&config), IDS_NO_INPUT_FILTER);
    }
    ChooseCaptureFormat(sourceOutput.Get(), hdSource);

    // 6. Our video filter and its settings block.
    hr =
        AddFilterByClsid(graph_.Get(), CLSID_OrvelVideoFilter, kOrvelVideoFilterName, filter_.ReleaseAndGetAddressOf());
    RETURN_OP_IF_FAILED(hr, IDS_NO_VIDEO_FILTER);
    if (SUCCEEDED(filter_.As(&filterControl_)))
        filterControl_->GetSettingsBlock(&settingsBlock_);

    // 7. Source → filter (unless the filter is to be left out). A refused
    // connection does not stop the build: the graph is completed with what
    // could be connected, and the renderer's connection below decides
    // whether a picture arrives.
    if (!options.noVideoFilter) {
        ComPtr<IPin> filterInput = FindPin(filter_.Get(), true);
        RETURN_OP_IF(!filterInput, IDS_NO_PIN);
        const HRESULT sourceConnection = graph_->Connect(sourceOutput.Get(), filterInput.Get());
        (void)sourceConnection;
    }

    // 8. Stream settings of the filter.
    if (hdSource)
        wanted.deinterlace = DeinterlaceMode::NoDeinterlacing;
    WriteStreamSettings();

    // 9-11. The renderer and the last connection.
    ComPtr<IPin> filterOutput = FindPin(filter_.Get(), false);
    RETURN_OP_IF(!filterOutput, IDS_NO_PIN);
    HRESULT rendererConnection = S_OK;
    RETURN_IF_NOT_OK(
        ConnectRenderer(target, options.noVideoFilter ? sourceOutput.Get() : filterOutput.Get(), &rendererConnection));
    // As with the source's connection, a renderer that refuses even the
    // classic connection leaves a completed graph without a picture.
    (void)rendererConnection;

    // 12. The graph's control interfaces.
    RETURN_OP_IF_FAILED(graph_.As(&mediaControl_), IDS_NO_MEDIA_CONTROL);
    RETURN_OP_IF_FAILED(graph_.As(&videoWindow_), IDS_NO_VIDEO_WINDOW);
    RETURN_OP_IF_FAILED(graph_.As(&mediaEvent_), IDS_NO_MEDIA_EVENT);
    RETURN_OP_IF_FAILED(graph_.As(&basicVideo_), IDS_NO_BASIC_VIDEO);

    // 13-16. Split state, video window, geometry.
    return FinishBuild(split, view);
}

OpResult VideoGraph::FinishBuild(SplitScreenState* split, HWND view)
{
    splitState = split;
    // The picture is there without them: a video window that cannot be
    // attached or sized shows it at the renderer's own place and size.
    if (IsWindowedKind(wanted.rendererKind))
        IgnoreResult(AttachVideoWindow(view));
    built_ = true;
    IgnoreResult(ApplyVideoGeometry(aspectMode));
    RecordConfiguration();
    return OpResult::Success();
}

OpResult VideoGraph::ConnectRenderer(HWND target, IPin* output, HRESULT* connection)
{
    const OpResult result = CreateAndConnectRenderer(target, output, connection);
    const bool refused = !result.IsOk() || FAILED(*connection);
    if (!refused || !IsAcceleratedKind(wanted.rendererKind))
        return result;

    // The accelerated renderer cannot show the picture here (no Direct3D
    // device, a mode the driver refuses). The classic renderer draws with
    // GDI alone; it takes over for the rest of this run, and the stored
    // settings stay as they are, so the next start tries acceleration again.
    NoteAccelerationUnavailable();
    DisconnectOutput(output);
    if (renderer_)
        graph_->RemoveFilter(renderer_.Get());
    ReleaseRenderer();
    RemoveIntermediateFilters();
    wanted = WithClassicRenderer(wanted, SourceIsHdCapture());
    WriteStreamSettings();
    return CreateAndConnectRenderer(target, output, connection);
}

OpResult VideoGraph::CreateAndConnectRenderer(HWND target, IPin* output, HRESULT* connection)
{
    *connection = E_FAIL;
    RETURN_IF_NOT_OK(CreateRenderer(target));
    ComPtr<IPin> rendererInput = FindPin(renderer_.Get(), true);
    RETURN_OP_IF(!rendererInput, IDS_NO_PIN);
    *connection = ConnectToRenderer(output, rendererInput.Get());
    return OpResult::Success();
}

HRESULT VideoGraph::ConnectToRenderer(IPin* output, IPin* rendererInput)
{
    // Left out of the picture's way, our filter still stands in the graph,
    // where intelligent connect would take it as a free transform towards a
    // renderer that wants another format: it steps out for the connection.
    const bool stepAside = options.noVideoFilter && filter_;
    if (stepAside)
        graph_->RemoveFilter(filter_.Get());
    const HRESULT hr = graph_->Connect(output, rendererInput);
    if (stepAside)
        graph_->AddFilter(filter_.Get(), kOrvelVideoFilterName);
    return hr;
}

void VideoGraph::NoteAccelerationUnavailable()
{
    accelerationProbed_ = true;
    if (accelerationUnavailable_)
        return;
    accelerationUnavailable_ = true;
    accelerationNoticePending_ = true;
}

bool VideoGraph::AccelerationAvailable()
{
    if (!accelerationProbed_) {
        accelerationProbed_ = true;
        if (FAILED(direct3dProbe()))
            NoteAccelerationUnavailable();
    }
    return !accelerationUnavailable_;
}

OpResult VideoGraph::CreateRenderer(HWND target)
{
    if (SourceIsHdCapture() && wanted.rendererKind == RendererKind::Vmr9Windowed)
        wanted.rendererKind = RendererKind::Vmr7Windowed;

    const RendererKind kind = wanted.rendererKind;
    const bool vmr9 = kind == RendererKind::Vmr9Windowed || kind == RendererKind::Vmr9Windowless ||
                      kind == RendererKind::Vmr9Renderless;
    const CLSID& clsid = kind == RendererKind::ClassicRenderer ? CLSID_VideoRenderer
                         : kind == RendererKind::Vmr7Windowed  ? CLSID_VideoMixingRenderer
                                                               : CLSID_VideoMixingRenderer9;
    const wchar_t* name = kind == RendererKind::ClassicRenderer ? L"Video Renderer"
                          : kind == RendererKind::Vmr7Windowed  ? L"VMR7"
                                                                : L"VMR9";
    HRESULT hr = AddFilterByClsid(graph_.Get(), clsid, name, renderer_.ReleaseAndGetAddressOf());
    RETURN_OP_IF_FAILED(hr, IDS_NO_RENDERER);

    if (kind == RendererKind::ClassicRenderer) {
        // Optional: not every classic renderer answers it (and without it
        // the renderer paints its own window anyway).
        const HRESULT optional = renderer_.As(&directDrawControl_);
        (void)optional;
    } else if (vmr9) {
        RETURN_OP_IF_FAILED(renderer_.As(&filterConfig_), IDS_NO_RENDERER);
    }

    if (kind == RendererKind::Vmr9Windowed) {
        // Asked for explicitly: the mode is where VMR-9 creates its Direct3D
        // presenter, and a refusal here is a clean failure instead of a
        // renderer that fails later, inside its own connection.
        RETURN_OP_IF_FAILED(filterConfig_->SetRenderingMode(VMR9Mode_Windowed), IDS_NO_RENDERER);
    } else if (kind == RendererKind::Vmr7Windowed) {
        ComPtr<IVMRFilterConfig> vmr7Config;
        hr = renderer_->QueryInterface(IID_IVMRFilterConfig, reinterpret_cast<void**>(vmr7Config.GetAddressOf()));
        RETURN_OP_IF_FAILED(hr, IDS_NO_RENDERER);
        RETURN_OP_IF_FAILED(vmr7Config->SetRenderingMode(VMRMode_Windowed), IDS_NO_RENDERER);
    } else if (kind == RendererKind::Vmr9Windowless) {
        RETURN_OP_IF_FAILED(filterConfig_->SetRenderingMode(VMR9Mode_Windowless), IDS_NO_RENDERER);
        RETURN_OP_IF_FAILED(renderer_.As(&windowlessControl_), IDS_RENDERER_PROPERTIES);
        RETURN_OP_IF_FAILED(windowlessControl_->SetVideoClippingWindow(target), IDS_RENDERER_PROPERTIES);
        // The border colour is cosmetic: a renderer that does not implement
        // it still shows the picture.
        hr = windowlessControl_->SetBorderColor(RGB(0, 0, 0));
        RETURN_OP_IF_FAILED(hr == E_NOTIMPL ? S_OK : hr, IDS_RENDERER_PROPERTIES);
        RECT client{};
        ::GetClientRect(target, &client);
        RETURN_OP_IF_FAILED(windowlessControl_->SetVideoPosition(nullptr, &client), IDS_RENDERER_PROPERTIES);
        RETURN_OP_IF_FAILED(windowlessControl_->SetAspectRatioMode(VMR9ARMode_None), IDS_RENDERER_PROPERTIES);
    } else if (kind == RendererKind::Vmr9Renderless) {
        RETURN_OP_IF_FAILED(filterConfig_->SetRenderingMode(VMR9Mode_Renderless), IDS_NO_RENDERER);
        RETURN_OP_IF_FAILED(renderer_.As(&allocatorNotify_), IDS_NO_RENDERER);
        HRESULT status = E_FAIL;
        // The presenter starts with the one reference that this field keeps.
        orvel::com::Adopt(presenter_, new (std::nothrow) CAllocator(&status, target, this));
        RETURN_OP_IF_FAILED(presenter_ ? status : E_OUTOFMEMORY, IDS_NO_RENDERER);
        RETURN_OP_IF_FAILED(presenter_->QueryInterface(IID_PPV_ARGS(&surfaceAllocator_)), IDS_NO_RENDERER);
        RETURN_OP_IF_FAILED(allocatorNotify_->AdviseSurfaceAllocator(0, surfaceAllocator_.Get()), IDS_NO_RENDERER);
        RETURN_OP_IF_FAILED(surfaceAllocator_->AdviseNotify(allocatorNotify_.Get()), IDS_NO_RENDERER);
    } else if (kind == RendererKind::ClassicRenderer && directDrawControl_) {
        // No DirectDraw surfaces; a renderer that refuses keeps painting
        // with what it has.
        const HRESULT switches = directDrawControl_->SetSwitches(0);
        (void)switches;
    }
    return OpResult::Success();
}

void VideoGraph::ReleaseRenderer()
{
    // The renderless renderer and our presenter hold each other; the
    // presenter's side goes first, the renderer lets go of the presenter
    // when it is destroyed.
    if (presenter_)
        presenter_->ReleaseRenderer();
    windowlessControl_.Reset();
    filterConfig_.Reset();
    allocatorNotify_.Reset();
    surfaceAllocator_.Reset();
    videoWindow_.Reset();
    basicVideo_.Reset();
    directDrawControl_.Reset();
    renderer_.Reset();
    presenter_.Reset();
}

OpResult VideoGraph::TearDown()
{
    built_ = false;
    IgnoreResult(Stop());  // everything is released whether or not it stopped
    if (graph_) {
        for (IBaseFilter* filter : {source_.Get(), filter_.Get(), renderer_.Get()})
            if (filter)
                graph_->RemoveFilter(filter);
    }
    source_.Reset();
    sourceProcAmp_.Reset();
    filterControl_.Reset();
    settingsBlock_ = nullptr;
    filter_.Reset();
    ReleaseRenderer();
    mediaControl_.Reset();
    mediaEvent_.Reset();
    graph_.Reset();
    built_ = false;
    running_ = false;
    return OpResult::Success();
}

OpResult VideoGraph::Run()
{
    RETURN_OP_IF(!mediaControl_, IDS_GRAPH_NOT_STARTED);
    RETURN_OP_IF(FAILED(mediaControl_->Run()), IDS_GRAPH_NOT_STARTED);
    running_ = true;
    return OpResult::Success();
}

OpResult VideoGraph::Stop()
{
    if (!mediaControl_)
        return OpResult::Success();
    RETURN_OP_IF(FAILED(mediaControl_->Stop()), IDS_GRAPH_NOT_STOPPED);
    running_ = false;
    return OpResult::Success();
}

bool VideoGraph::RendererConnected() const
{
    ComPtr<IPin> input = FindPin(renderer_.Get(), true);
    ComPtr<IPin> peer;
    return input && SUCCEEDED(input->ConnectedTo(&peer)) && peer;
}

ComPtr<IPin> VideoGraph::RendererFeed() const
{
    return FindPin(options.noVideoFilter ? source_.Get() : filter_.Get(), false);
}

void VideoGraph::DisconnectOutput(IPin* output)
{
    // Both ends: the graph may have put a converter between the output and
    // the renderer, whose input would otherwise stay connected.
    ComPtr<IPin> peer;
    if (SUCCEEDED(output->ConnectedTo(&peer)) && peer)
        graph_->Disconnect(peer.Get());
    graph_->Disconnect(output);
}

namespace {

// The filters of the graph, in its order.
std::vector<ComPtr<IBaseFilter>> FiltersOf(IFilterGraph* graph)
{
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> enumerator;
    if (FAILED(graph->EnumFilters(&enumerator)) || !enumerator)
        return filters;
    ComPtr<IBaseFilter> filter;
    while (enumerator->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK)
        filters.push_back(filter);
    return filters;
}

size_t IndexOf(const std::vector<ComPtr<IBaseFilter>>& filters, IBaseFilter* filter)
{
    for (size_t index = 0; filter && index < filters.size(); ++index) {
        if (filters[index].Get() == filter)
            return index;
    }
    return kNoFilter;
}

// Every connection among `filters`, from an output pin to the filter it
// feeds.
std::vector<FilterLink> LinksAmong(const std::vector<ComPtr<IBaseFilter>>& filters)
{
    std::vector<FilterLink> links;
    for (size_t index = 0; index < filters.size(); ++index) {
        ComPtr<IEnumPins> pins;
        if (FAILED(filters[index]->EnumPins(&pins)) || !pins)
            continue;
        ComPtr<IPin> pin;
        while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            PIN_DIRECTION direction;
            ComPtr<IPin> peer;
            PIN_INFO peerInfo{};
            if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT ||
                FAILED(pin->ConnectedTo(&peer)) || !peer || FAILED(peer->QueryPinInfo(&peerInfo)))
                continue;
            ComPtr<IBaseFilter> downstream;
            orvel::com::Adopt(downstream, peerInfo.pFilter);  // QueryPinInfo's reference
            const size_t to = IndexOf(filters, downstream.Get());
            if (to != kNoFilter)
                links.push_back({index, to});
        }
    }
    return links;
}

}  // namespace

void VideoGraph::RemoveIntermediateFilters()
{
    // Filters the graph inserted to make a connection belong to that
    // connection. Those in front of the renderer (a colour converter for a
    // renderer that takes no YUV) go with the renderer; those between the
    // source and our filter (a decoder for a camera format the filter does
    // not take) carry the picture to the filter and stay.
    const std::vector<ComPtr<IBaseFilter>> filters = FiltersOf(graph_.Get());
    const FilterChainRoles roles{IndexOf(filters, source_.Get()), IndexOf(filters, filter_.Get()),
                                 IndexOf(filters, renderer_.Get())};
    for (size_t index : FiltersLeavingWithTheRenderer(filters.size(), LinksAmong(filters), roles))
        graph_->RemoveFilter(filters[index].Get());
}

OpResult VideoGraph::RebuildRenderer(HWND target, SplitScreenState* split, HWND view)
{
    built_ = false;
    ComPtr<IPin> output = RendererFeed();
    RETURN_OP_IF(!output || !graph_, IDS_NO_PIN);
    DisconnectOutput(output.Get());
    WriteStreamSettings();

    if (renderer_)
        graph_->RemoveFilter(renderer_.Get());
    ReleaseRenderer();
    RemoveIntermediateFilters();

    HRESULT hr = S_OK;
    const OpResult created = ConnectRenderer(target, output.Get(), &hr);
    output.Reset();
    if (!created.IsOk()) {
        IgnoreResult(TearDown());  // clean-up: it cannot fail
        return created;
    }
    // A refused connection leaves the graph as it is now: not built, so the
    // next evaluation builds it in full.
    // A partial connection (a success code other than S_OK) counts as
    // refused too.
    if (hr != S_OK)
        return OpResult(IDS_ERROR, static_cast<uint32_t>(hr));

    OpResult queried = QueryWindowInterfaces();
    if (!queried.IsOk()) {
        IgnoreResult(TearDown());  // clean-up: it cannot fail
        return queried;
    }
    return FinishBuild(split, view);
}

OpResult VideoGraph::QueryWindowInterfaces()
{
    RETURN_OP_IF_FAILED(graph_.As(&videoWindow_), IDS_NO_VIDEO_WINDOW);
    RETURN_OP_IF_FAILED(graph_.As(&basicVideo_), IDS_NO_BASIC_VIDEO);
    return OpResult::Success();
}

OpResult VideoGraph::Reconnect()
{
    ComPtr<IPin> output = RendererFeed();
    ComPtr<IPin> rendererInput = FindPin(renderer_.Get(), true);
    RETURN_OP_IF(!output || !rendererInput || !graph_, IDS_NO_PIN);
    DisconnectOutput(output.Get());
    WriteStreamSettings();

    // Taking the renderer out and in again drops its side of the old
    // connection and whatever format it had settled on.
    graph_->RemoveFilter(renderer_.Get());
    RemoveIntermediateFilters();
    graph_->AddFilter(renderer_.Get(), L"");

    const HRESULT hr = ConnectToRenderer(output.Get(), rendererInput.Get());
    if (hr != S_OK)
        return OpResult(IDS_ERROR, static_cast<uint32_t>(hr));
    // A windowed renderer sizes its window to the video on connection (a
    // quarter turn makes it portrait); the window keeps the size of the
    // view it belongs to.
    OAHWND owner = 0;
    // As after a build, the picture is there even when its window or
    // geometry cannot be set.
    if (IsWindowedKind(wanted.rendererKind) && videoWindow_ && SUCCEEDED(videoWindow_->get_Owner(&owner)) && owner)
        IgnoreResult(ResizeVideoWindow(reinterpret_cast<HWND>(owner)));
    else
        IgnoreResult(ApplyVideoGeometry(aspectMode));
    RecordConfiguration();
    return OpResult::Success();
}

void VideoGraph::RecordConfiguration()
{
    inEffect_.configuration = wanted;
    inEffect_.valid = true;
}

//---------------------------------------------------------------------------
// Filter settings

OpResult VideoGraph::SetReadingMode(uint32_t mode)
{
    readingMode = mode;
    if (!settingsBlock_)
        return OpResult(IDS_NOT_INITIALIZED);
    switch (mode) {
    case kNaturalPicture:
        settingsBlock_->threshold = 0;
        settingsBlock_->negative = 0;
        settingsBlock_->twoColour = 0;
        break;
    case kPositiveReading:
    case kNegativeReading:
        settingsBlock_->threshold = 1;
        settingsBlock_->negative = mode == kNegativeReading ? 1 : 0;
        settingsBlock_->twoColour = colourCombination != 0 ? 1 : 0;
        break;
    default:
        settingsBlock_->threshold = 0;
        settingsBlock_->negative = 0;
        break;
    }
    if ((mode == kPositiveReading || mode == kNegativeReading) && sourceProcAmp_) {
        // Reading modes start from the camera's neutral picture.
        for (long property : {VideoProcAmp_Brightness, VideoProcAmp_Contrast}) {
            long minimum = 0, maximum = 0, step = 0, defaultValue = 0, flags = 0;
            if (SUCCEEDED(sourceProcAmp_->GetRange(property, &minimum, &maximum, &step, &defaultValue, &flags)))
                sourceProcAmp_->Set(property, defaultValue, VideoProcAmp_Flags_Manual);
        }
    }
    filterControl_->ApplySettings();
    return OpResult::Success();
}

OpResult VideoGraph::SetColourCombination(uint32_t index)
{
    colourCombination = index;
    if (settingsBlock_ && index < kColourCombinationCount) {
        const ColourPair& pair = kColourPairs[index];
        std::copy(std::begin(pair.low), std::end(pair.low), settingsBlock_->lowColour);
        std::copy(std::begin(pair.high), std::end(pair.high), settingsBlock_->highColour);
        settingsBlock_->twoColour = index != 0 ? 1 : 0;
        filterControl_->ApplySettings();
    }
    return OpResult::Success();
}

void VideoGraph::ApplyThresholdBand()
{
    if (!settingsBlock_)
        return;
    const int centre = contrastCentre;
    const int width = contrastWidth;
    const int half = width / 2;
    settingsBlock_->thresholdLow = static_cast<uint8_t>(centre > half ? centre - half : 1);
    const int high = centre - half + width;
    settingsBlock_->thresholdHigh = static_cast<uint8_t>(high < 254 ? high : 254);
    filterControl_->ApplySettings();
}

OpResult VideoGraph::SetContrastCentre(uint8_t centre)
{
    contrastCentre = centre;
    ApplyThresholdBand();
    return OpResult::Success();
}

OpResult VideoGraph::SetContrastWidth(uint8_t width)
{
    contrastWidth = width;
    ApplyThresholdBand();
    return OpResult::Success();
}

//---------------------------------------------------------------------------
// Configuration

void VideoGraph::ChooseConfiguration(const SplitScreenState& split, bool hdSource, const ConfigurationInputs& settings)
{
    ConfigurationInputs inputs = settings;
    inputs.zoomTextVersion = static_cast<int32_t>(split.zoomText.version);
    inputs.zoomTextEnabled = split.zoomText.enabled;
    inputs.bridgePresent = split.bridgePresent;
    inputs.splitPosition = split.request.position;
    inputs.hdSource = hdSource;
    inputs.accelerationAvailable = inputs.accelerationAvailable && !accelerationUnavailable_;
    VideoConfiguration chosen = ::ChooseConfiguration(wanted, inputs);
    // Direct3D is only asked when it matters, so a user who runs without
    // acceleration never waits for the probe.
    if (IsAcceleratedKind(chosen.rendererKind) && !AccelerationAvailable()) {
        inputs.accelerationAvailable = false;
        chosen = ::ChooseConfiguration(wanted, inputs);
    }
    wanted = chosen;
}

RebuildMode VideoGraph::GetRebuildMode()
{
    const RebuildDecision decision = ::GetRebuildMode(wanted, inEffect_, built_);
    if (decision.rotateInPlace) {
        if (settingsBlock_)
            settingsBlock_->rotation = wanted.rotation;
        inEffect_.configuration.rotation = wanted.rotation;
    }
    return decision.mode;
}
