// Speed of the pixel transforms in the build that ships them: a small
// timing harness without Google Benchmark (which has no mingw package), so
// that it builds for 32-bit Windows (bench_transforms_win, run under Wine)
// as well as natively (orvel_transform_ratio_bench), from the same source
// and the same orvel_transform library the filter DLL links.
//
// Every figure is a ratio to memcpy of the same frame, timed in the same
// process on the same buffers right after the case itself:
//   x_memcpy  time of the case / time of memcpy (lower is better).
// Each case and its memcpy run `repetitions` times (default 5) of about
// `min_time` seconds each (default 0.1); the best repetition of each is
// kept, so a repetition slowed down by other work on the machine counts
// for neither side.
//
// "warm" runs the same buffers every iteration; "cold" cycles through a ring
// of frames larger than the caches, so every frame comes from memory.
//
// Options: --filter=TEXT (cases whose name contains TEXT),
//          --repetitions=N, --min_time=SECONDS.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_frames.h"
#include "filter/transform.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench_frames::Frames;
using bench_frames::kSizes;
using bench_frames::Size;

struct Options {
    std::string filter;
    int repetitions = 5;
    double minTime = 0.1;
};

using FrameOp = std::function<void(const uint8_t* src, uint8_t* dst)>;

// Keeps the compiler from dropping stores into buffers nothing reads.
volatile uint8_t outputSink;

void TouchOutput(const uint8_t* dst)
{
    outputSink = dst[0];
}

// Seconds per frame of `iterations` frames through the ring.
double TimeFrames(Frames& f, const FrameOp& op, int64_t iterations)
{
    size_t i = 0;
    const auto t0 = Clock::now();
    for (int64_t n = 0; n < iterations; ++n) {
        op(f.in[i].data(), f.out[i].data());
        TouchOutput(f.out[i].data());
        if (++i == f.count) {
            i = 0;
        }
    }
    const std::chrono::duration<double> d = Clock::now() - t0;
    return d.count() / static_cast<double>(iterations);
}

// Iterations that take about `minTime` seconds, from a short probe.
int64_t CalibrateIterations(Frames& f, const FrameOp& op, double minTime)
{
    int64_t n = 1;
    for (;;) {
        const double perFrame = TimeFrames(f, op, n);
        if (perFrame * static_cast<double>(n) >= minTime / 10 || n >= (int64_t{1} << 24)) {
            return std::max<int64_t>(1, static_cast<int64_t>(minTime / std::max(perFrame, 1e-9)));
        }
        n *= 4;
    }
}

double BestOf(Frames& f, const FrameOp& op, int64_t iterations, int repetitions)
{
    double best = 1e30;
    for (int r = 0; r < repetitions; ++r) {
        best = std::min(best, TimeFrames(f, op, iterations));
    }
    return best;
}

void RunCase(const std::string& name, Frames& f, const FrameOp& op, const Options& options)
{
    if (!options.filter.empty() && name.find(options.filter) == std::string::npos) {
        return;
    }
    const size_t frameBytes = f.frameBytes;
    const FrameOp copy = [frameBytes](const uint8_t* src, uint8_t* dst) { std::memcpy(dst, src, frameBytes); };
    const int64_t iterations = CalibrateIterations(f, op, options.minTime);
    const double seconds = BestOf(f, op, iterations, options.repetitions);
    const int64_t copyIterations = CalibrateIterations(f, copy, options.minTime);
    const double copySeconds = BestOf(f, copy, copyIterations, options.repetitions);
    std::printf("%-34s %10.1f %10.1f %9.2f\n", name.c_str(), seconds * 1e6, copySeconds * 1e6, seconds / copySeconds);
    std::fflush(stdout);
}

void RunConfiguration(Size size, PixelFormat format, bool cold, const Options& options)
{
    std::string suffix = "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
    suffix += format == PixelFormat::YUY2 ? "/YUY2" : "/UYVY";
    suffix += cold ? "/cold" : "/warm";
    // Building the frames of a cold ring takes a while: skip configurations
    // the filter leaves without a case.
    bool any = options.filter.empty();
    for (const char* prefix : {"copy_rot", "table_rot", "rgb"}) {
        for (int rotation = 0; rotation < 4 && !any; ++rotation) {
            const std::string name = std::string(prefix) + (prefix[0] == 'r' ? "" : std::to_string(rotation)) + suffix;
            any = name.find(options.filter) != std::string::npos;
        }
    }
    if (!any) {
        return;
    }
    Frames f(size, format, cold);
    static LevelTables tables;  // large: not on the stack
    for (const bool table : {false, true}) {
        FilterSettings s;
        if (table) {
            // Blue on yellow with a threshold band: every table in use.
            s.twoColour = 1;
            s.threshold = 1;
            const uint8_t blue[3] = {41, 240, 110};
            const uint8_t yellow[3] = {210, 16, 146};
            std::memcpy(s.lowColour, blue, 3);
            std::memcpy(s.highColour, yellow, 3);
        }
        BuildLevelTables(s, tables);
        for (int rotation = 0; rotation < 4; ++rotation) {
            s.rotation = static_cast<uint8_t>(rotation);
            const bool turned = rotation == 1 || rotation == 3;
            const FrameGeometry in{size.width, size.height, size.width * 2, 0};
            const int outW = turned ? size.height : size.width;
            const int outH = turned ? size.width : size.height;
            const FrameGeometry out{outW, outH, outW * 2, 0};
            const std::string name = (table ? "table_rot" : "copy_rot") + std::to_string(rotation) + suffix;
            RunCase(
                name, f,
                [&](const uint8_t* src, uint8_t* dst) { TransformFrame(format, s, tables, in, out, src, dst); },
                options);
        }
    }
    const FrameGeometry g{size.width, size.height, size.width * 2, 0};
    RunCase(
        "rgb" + suffix, f, [&](const uint8_t* src, uint8_t* dst) { ConvertFrameToRgb(format, g, src, dst); }, options);
}

bool ParseOption(const std::string& arg, Options& options)
{
    auto value = [&](const char* key) -> const char* {
        const size_t n = std::strlen(key);
        return arg.compare(0, n, key) == 0 ? arg.c_str() + n : nullptr;
    };
    if (const char* v = value("--filter=")) {
        options.filter = v;
    } else if (const char* v = value("--repetitions=")) {
        options.repetitions = std::max(1, std::atoi(v));
    } else if (const char* v = value("--min_time=")) {
        options.minTime = std::max(0.001, std::atof(v));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (!ParseOption(argv[i], options)) {
            std::fprintf(stderr, "unknown option %s (--filter=TEXT, --repetitions=N, --min_time=SECONDS)\n", argv[i]);
            return 1;
        }
    }
    std::printf("%d-bit build; best of %d repetitions of about %.3f s\n", static_cast<int>(sizeof(void*) * 8),
                options.repetitions, options.minTime);
    std::printf("%-34s %10s %10s %9s\n", "case", "us", "memcpy_us", "x_memcpy");
    for (const Size size : kSizes) {
        for (const PixelFormat format : {PixelFormat::YUY2, PixelFormat::UYVY}) {
            for (const bool cold : {false, true}) {
                RunConfiguration(size, format, cold, options);
            }
        }
    }
    return 0;
}
