// Shared pieces of the video filter's tests: the filter created by its
// CLSID, the frame the portable transform makes of a test frame, and a
// source -> filter -> sink chain (COM for the test thread and the frames
// come from the DirectShow base's test support).
#pragma once

#include "filter/orvel_video_filter_win.h"
#include "filter/transform.h"
#include "tests/framework/dshow/dshow_test_support_win.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvel::test {

inline HRESULT CreateVideoFilter(ComPtr<IBaseFilter>& filter)
{
    return ::CoCreateInstance(CLSID_OrvelVideoFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(filter.ReleaseAndGetAddressOf()));
}

inline ComPtr<IOrvelVideoFilter> ControlOf(IBaseFilter* filter)
{
    ComPtr<IOrvelVideoFilter> control;
    filter->QueryInterface(IID_IOrvelVideoFilter, reinterpret_cast<void**>(control.GetAddressOf()));
    return control;
}

inline FilterSettings* SettingsOf(IBaseFilter* filter)
{
    FilterSettings* settings = nullptr;
    if (ComPtr<IOrvelVideoFilter> control = ControlOf(filter))
        control->GetSettingsBlock(&settings);
    return settings;
}

// What the filter must make of `input`: the portable transform with tables
// built from `settings`, between top-down geometries of the two sizes.
inline std::vector<uint8_t> ExpectedOutput(PixelFormat format, const FilterSettings& settings, int32_t width,
                                           int32_t height, const std::vector<uint8_t>& input)
{
    // On the heap: the tables are about 520 KiB.
    const auto tables = std::make_unique<LevelTables>();
    BuildLevelTables(settings, *tables);
    const bool turned = settings.rotation == 1 || settings.rotation == 3;
    const FrameGeometry in{width, height, width * 2, 0};
    const FrameGeometry out = turned ? FrameGeometry{height, width, height * 2, 0} : in;
    std::vector<uint8_t> output(input.size());
    TransformFrame(format, settings, *tables, in, out, input.data(), output.data());
    return output;
}

// The source and target rectangles of a video-info type (either header).
inline void SetVideoRects(AM_MEDIA_TYPE& mt, const RECT& source, const RECT& target)
{
    if (mt.formattype == FORMAT_VideoInfo2) {
        auto* v2 = reinterpret_cast<VIDEOINFOHEADER2*>(mt.pbFormat);
        v2->rcSource = source;
        v2->rcTarget = target;
    } else {
        auto* v1 = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat);
        v1->rcSource = source;
        v1->rcTarget = target;
    }
}

inline RECT SourceRectOf(const AM_MEDIA_TYPE& mt)
{
    return mt.formattype == FORMAT_VideoInfo2 ? reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->rcSource
                                              : reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->rcSource;
}

inline RECT TargetRectOf(const AM_MEDIA_TYPE& mt)
{
    return mt.formattype == FORMAT_VideoInfo2 ? reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->rcTarget
                                              : reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->rcTarget;
}

// The picture of `width` x `height` pixels that lies at `stride` bytes a
// row in `frame`, as rows without filler.
inline std::vector<uint8_t> PictureRows(const std::vector<uint8_t>& frame, int32_t width, int32_t height,
                                        int32_t stride)
{
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < height; ++y) {
        const size_t start = static_cast<size_t>(y) * static_cast<size_t>(stride);
        const size_t end = start + static_cast<size_t>(width) * 2;
        if (end > frame.size())
            break;
        rows.insert(rows.end(), frame.begin() + start, frame.begin() + end);
    }
    return rows;
}

// Field by field: the record has padding bytes of no defined value.
inline void ExpectSameSettings(const FilterSettings& expected, const FilterSettings& actual)
{
    EXPECT_EQ(expected.negative, actual.negative);
    EXPECT_EQ(expected.twoColour, actual.twoColour);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(expected.lowColour[k], actual.lowColour[k]) << "lowColour[" << k << "]";
        EXPECT_EQ(expected.highColour[k], actual.highColour[k]) << "highColour[" << k << "]";
    }
    EXPECT_EQ(expected.threshold, actual.threshold);
    EXPECT_EQ(expected.thresholdLow, actual.thresholdLow);
    EXPECT_EQ(expected.thresholdHigh, actual.thresholdHigh);
    EXPECT_EQ(expected.interlaced, actual.interlaced);
    EXPECT_EQ(expected.debugOutput, actual.debugOutput);
    EXPECT_EQ(expected.rotation, actual.rotation);
}

inline std::wstring TempPath(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

inline std::vector<uint8_t> ReadFileBytes(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    const DWORD size = ::GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD read = 0;
    if (size && !::ReadFile(file, bytes.data(), size, &read, nullptr))
        read = 0;
    bytes.resize(read);
    ::CloseHandle(file);
    return bytes;
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t offset)
{
    return static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
           static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

// A source -> video filter -> sink graph, connected.
struct FilterChain {
    TestGraph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> filter;
    ComPtr<IBaseFilter> sinkFilter;
    CTestVideoSink* sink = nullptr;

    // Builds the graph; the filter's settings may be changed in
    // `configure` before the connections (rotation changes the offered
    // types).
    template <class Configure>
    HRESULT Build(const AM_MEDIA_TYPE& type, std::vector<TestFrame> frames, CTestVideoSink::Accept accept,
                  Configure configure)
    {
        HRESULT hr = graph.Create();
        if (SUCCEEDED(hr))
            hr = CTestVideoSource::Create(type, std::move(frames), source);
        if (SUCCEEDED(hr))
            hr = CreateVideoFilter(filter);
        if (SUCCEEDED(hr))
            hr = CTestVideoSink::Create(std::move(accept), sinkFilter, &sink);
        if (FAILED(hr))
            return hr;
        configure(filter.Get());
        if (SUCCEEDED(hr))
            hr = graph.Add(source.Get(), L"Source");
        if (SUCCEEDED(hr))
            hr = graph.Add(filter.Get(), kOrvelVideoFilterName);
        if (SUCCEEDED(hr))
            hr = graph.Add(sinkFilter.Get(), L"Sink");
        if (SUCCEEDED(hr))
            hr = graph.Connect(source.Get(), filter.Get());
        if (SUCCEEDED(hr))
            hr = graph.Connect(filter.Get(), sinkFilter.Get());
        return hr;
    }

    HRESULT Build(const AM_MEDIA_TYPE& type, std::vector<TestFrame> frames, CTestVideoSink::Accept accept = {})
    {
        return Build(type, std::move(frames), std::move(accept), [](IBaseFilter*) {});
    }
};

}  // namespace orvel::test
