// latency-meter: how old the picture on the screen is. Reads the program's
// video area from the screen as fast as it can (GDI, from the screen's
// device context), decodes the demo camera's latency stamp
// (sim/latency_stamp.h, switched on by the stand-in's "LatencyStamp"), and
// for every new stamp it sees takes the time since the frame was captured.
// At the end it prints the distribution over the frames seen: latency
// (median, 95th percentile, maximum), the intervals between new frames on
// the screen (the pacing) and the time of one screen read, which bounds
// the figures' resolution.
//
//   latency-meter [--frames=N] [--title=TEXT] [--area=L,T,R,B] [--rotation=R] [--timeout=S]
//
//   --frames    new frames to measure (default 300)
//   --title     the main window's title (default "Orvel Studio")
//   --area      the screen rectangle the picture fills, instead of the
//               view's client area: for the renderers that draw into the
//               camera area of split screen, outside the program's window
//   --rotation  the turn of the shown picture (0..3); by default the first
//               stamp found in any of the four tells
//   --timeout   seconds to give up after (default 60)
//
// Exit status 0 with the figures, 1 when no stamp was found in time.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "sim/latency_stamp.h"
#include "sim/latency_stamp_clock_win.h"

namespace {

// The framework's id of the frame's view (AFX_IDW_PANE_FIRST).
constexpr int kViewId = 0xE900;

struct Options {
    int frames = 300;
    std::wstring title = L"Orvel Studio";
    int rotation = -1;
    int timeoutSeconds = 60;
    std::optional<RECT> area;
};

// "L,T,R,B" as a rectangle with some area.
std::optional<RECT> ParseArea(const wchar_t* text)
{
    RECT r{};
    if (std::swscanf(text, L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4 || r.right <= r.left ||
        r.bottom <= r.top)
        return std::nullopt;
    return r;
}

bool ParseOptions(int argc, wchar_t** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        auto value = [&](const wchar_t* key) -> const wchar_t* {
            const size_t n = std::wcslen(key);
            return arg.compare(0, n, key) == 0 ? arg.c_str() + n : nullptr;
        };
        if (const wchar_t* v = value(L"--frames="))
            options.frames = std::max(2, _wtoi(v));
        else if (const wchar_t* v = value(L"--title="))
            options.title = v;
        else if (const wchar_t* v = value(L"--rotation="))
            options.rotation = _wtoi(v) & 3;
        else if (const wchar_t* v = value(L"--timeout="))
            options.timeoutSeconds = std::max(1, _wtoi(v));
        else if (const wchar_t* v = value(L"--area=")) {
            if (!(options.area = ParseArea(v)))
                return false;
        } else
            return false;
    }
    return true;
}

// Milliseconds from `earlier` to `later` on the stamp's clock.
int Elapsed(uint16_t earlier, uint16_t later)
{
    return static_cast<uint16_t>(later - earlier);
}

// A screen area read into a 32-bit top-down bitmap.
class ScreenReader {
public:
    explicit ScreenReader(const RECT& area)
        : area_(area), width_(area.right - area.left), height_(area.bottom - area.top)
    {
        screen_ = ::GetDC(nullptr);
        memory_ = ::CreateCompatibleDC(screen_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = ::CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<const uint32_t*>(bits);
        if (bitmap_)
            previous_ = ::SelectObject(memory_, bitmap_);
    }
    ~ScreenReader()
    {
        if (bitmap_) {
            ::SelectObject(memory_, previous_);
            ::DeleteObject(bitmap_);
        }
        if (memory_)
            ::DeleteDC(memory_);
        if (screen_)
            ::ReleaseDC(nullptr, screen_);
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool Ready() const { return pixels_ != nullptr && width_ > 0 && height_ > 0; }

    bool Read()
    {
        const BOOL done = ::BitBlt(memory_, 0, 0, width_, height_, screen_, area_.left, area_.top, SRCCOPY);
        ::GdiFlush();
        return done != FALSE;
    }

    // The mean colour (0x00RRGGBB) of a small square around a point given
    // as fractions of the area.
    uint32_t ColourAt(StampPoint p) const
    {
        const int cx = std::clamp(static_cast<int>(p.x * width_), 0, width_ - 1);
        const int cy = std::clamp(static_cast<int>(p.y * height_), 0, height_ - 1);
        int sum[3] = {0, 0, 0};
        int count = 0;
        for (int y = std::max(0, cy - 1); y <= std::min(height_ - 1, cy + 1); ++y) {
            for (int x = std::max(0, cx - 1); x <= std::min(width_ - 1, cx + 1); ++x) {
                const uint32_t c = pixels_[static_cast<size_t>(y) * width_ + x];
                sum[0] += (c >> 16) & 0xFF;
                sum[1] += (c >> 8) & 0xFF;
                sum[2] += c & 0xFF;
                ++count;
            }
        }
        return static_cast<uint32_t>(sum[0] / count) << 16 | static_cast<uint32_t>(sum[1] / count) << 8 |
               static_cast<uint32_t>(sum[2] / count);
    }

    std::optional<uint16_t> Stamp(int rotation) const
    {
        std::array<uint32_t, kStampCells> colours{};
        for (int cell = 0; cell < kStampCells; ++cell)
            colours[static_cast<size_t>(cell)] = ColourAt(TurnedPoint(StampCellCentre(cell), rotation));
        return DecodeStamp(colours);
    }

private:
    RECT area_;
    int width_;
    int height_;
    HDC screen_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const uint32_t* pixels_ = nullptr;
};

// The view's client area on the screen: where the picture is drawn.
std::optional<RECT> VideoArea(const std::wstring& title)
{
    HWND frame = ::FindWindowW(nullptr, title.c_str());
    if (!frame)
        return std::nullopt;
    HWND view = ::GetDlgItem(frame, kViewId);
    if (!view)
        return std::nullopt;
    RECT client{};
    ::GetClientRect(view, &client);
    POINT origin{0, 0};
    ::ClientToScreen(view, &origin);
    ::OffsetRect(&client, origin.x, origin.y);
    if (client.right <= client.left || client.bottom <= client.top)
        return std::nullopt;
    return client;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5));
    return values[index];
}

// The standard deviation: the spread of the values.
double Spread(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0;
    double mean = 0;
    for (const double v : values)
        mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0;
    for (const double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

void PrintDistribution(const char* what, const std::vector<double>& values)
{
    std::printf("%-22s median %7.1f  p95 %7.1f  max %7.1f  sd %6.1f ms\n", what, Percentile(values, 0.5),
                Percentile(values, 0.95), values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()),
                Spread(values));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr, "usage: latency-meter [--frames=N] [--title=TEXT] [--area=L,T,R,B] [--rotation=R] [--timeout=S]\n");
        return 2;
    }
    // Reads as fast as it can, beside the program and its streaming threads.
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);

    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(options.timeoutSeconds) * 1000;
    std::optional<RECT> area = options.area;
    while (!area && !(area = VideoArea(options.title)) && ::GetTickCount64() < deadline)
        ::Sleep(100);
    if (!area) {
        std::fprintf(stderr, "latency-meter: no window titled as asked\n");
        return 1;
    }
    ScreenReader reader(*area);
    if (!reader.Ready()) {
        std::fprintf(stderr, "latency-meter: cannot read the screen\n");
        return 1;
    }

    std::vector<double> latencies;
    std::vector<double> intervals;
    std::vector<double> reads;
    int rotation = options.rotation;  // -1 until a stamp is found
    int lastStamp = -1;               // the last new stamp, -1 before the first
    uint16_t lastSeenAt = 0;
    long undecoded = 0;
    long readCount = 0;
    while (static_cast<int>(latencies.size()) < options.frames && ::GetTickCount64() < deadline) {
        const uint16_t before = StampClockMilliseconds();
        if (!reader.Read())
            continue;
        // The picture read was on the screen by now at the latest.
        const uint16_t seenAt = StampClockMilliseconds();
        reads.push_back(Elapsed(before, seenAt));
        ++readCount;
        // The turn last found first; unless one was given, the others
        // when it finds nothing (the program may turn the picture while
        // the meter runs).
        std::optional<uint16_t> stamp;
        if (rotation >= 0)
            stamp = reader.Stamp(rotation);
        for (int r = 0; r < 4 && !stamp && options.rotation < 0; ++r) {
            if (r != rotation && (stamp = reader.Stamp(r))) {
                if (rotation >= 0 && !latencies.empty()) {
                    // Frames before the turn are not the configuration
                    // measured.
                    latencies.clear();
                    intervals.clear();
                    lastStamp = -1;
                }
                rotation = r;
            }
        }
        if (!stamp) {
            ++undecoded;
            continue;
        }
        if (lastStamp == *stamp)
            continue;
        // The first stamp may have been on the screen since long before.
        if (lastStamp >= 0) {
            latencies.push_back(Elapsed(*stamp, seenAt));
            intervals.push_back(Elapsed(lastSeenAt, seenAt));
        }
        lastStamp = *stamp;
        lastSeenAt = seenAt;
    }
    if (latencies.empty()) {
        std::fprintf(stderr, "latency-meter: no stamp found (%ld screen reads)\n", readCount);
        // A turn that was given may not be the one shown: say which is.
        for (int r = 0; r < 4 && options.rotation >= 0; ++r) {
            if (r != options.rotation && reader.Read() && reader.Stamp(r))
                std::fprintf(stderr, "latency-meter: the picture shows with rotation %d, not %d\n", r,
                             options.rotation);
        }
        return 1;
    }
    std::printf("frames %zu, rotation %d, area %ldx%ld, screen reads %ld (%ld without a stamp)\n", latencies.size(),
                rotation, area->right - area->left, area->bottom - area->top, readCount, undecoded);
    PrintDistribution("latency", latencies);
    PrintDistribution("frame intervals", intervals);
    PrintDistribution("screen read", reads);
    return 0;
}
