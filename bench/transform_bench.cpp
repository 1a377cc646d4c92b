// Speed of the pixel transforms, as ratios to baselines measured in the same
// run:
//   x_memcpy  time / time of memcpy of the same frame, measured right after
//             each benchmark on the same buffers (lower is better);
//   x_libyuv  time of the libyuv pipeline a program would otherwise use for
//             the same turn / our time, i.e. how many times faster we are:
//             YUY2ToI422, I422Rotate, I422ToYUY2 (UYVY forms for UYVY), and
//             YUY2ToARGB beside the RGB conversion, its best repetition
//             when the run repeats. The libyuv benchmarks of
//             a configuration run before ours.
//
// "warm" runs the same buffers every iteration; "cold" cycles through a ring
// of frames larger than the caches, so every frame comes from memory.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_frames.h"
#include "filter/transform.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench_frames::Frames;
using bench_frames::kSizes;
using bench_frames::Size;

//--------------------------------------------------------------------------
// Frames

// The frames of the last configuration asked for: a benchmark function runs
// several times, and the benchmarks of one configuration are registered
// together, so filling the rings once per configuration is enough.
Frames& FramesFor(Size size, PixelFormat format, bool cold)
{
    static std::unique_ptr<Frames> frames;
    static std::tuple<int, int, int, bool> key;
    const auto wanted = std::make_tuple(size.width, size.height, static_cast<int>(format), cold);
    if (!frames || key != wanted) {
        frames.reset();
        frames = std::make_unique<Frames>(size, format, cold);
        key = wanted;
    }
    return *frames;
}

// Per-iteration seconds of a loop over the frames.
template <class Op>
double TimeLoop(benchmark::State& state, Frames& f, Op op)
{
    size_t i = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        op(f.in[i].data(), f.out[i].data());
        benchmark::ClobberMemory();
        if (++i == f.count) {
            i = 0;
        }
    }
    const std::chrono::duration<double> d = Clock::now() - t0;
    return d.count() / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

double TimeMemcpy(Frames& f, int64_t iterations)
{
    iterations = std::clamp<int64_t>(iterations, 20, 5000);
    size_t i = 0;
    const auto t0 = Clock::now();
    for (int64_t n = 0; n < iterations; ++n) {
        std::memcpy(f.out[i].data(), f.in[i].data(), f.frameBytes);
        benchmark::ClobberMemory();
        if (++i == f.count) {
            i = 0;
        }
    }
    const std::chrono::duration<double> d = Clock::now() - t0;
    return d.count() / static_cast<double>(iterations);
}

using LibyuvKey = std::tuple<std::string, int, int, bool>;

// libyuv's time per frame for each (case, size, format, warmth), filled by
// the libyuv benchmarks, which run before ours.
std::map<LibyuvKey, double>& LibyuvTimes()
{
    static std::map<LibyuvKey, double> times;
    return times;
}

// Keeps libyuv's best repetition, so that a repetition slowed down by other
// work on the machine never makes us look faster than we are.
void RecordLibyuvTime(const LibyuvKey& key, double seconds)
{
    const auto [it, inserted] = LibyuvTimes().emplace(key, seconds);
    if (!inserted) {
        it->second = std::min(it->second, seconds);
    }
}

void Report(benchmark::State& state, Frames& f, double seconds, const std::string& libyuvCase, PixelFormat format,
            bool cold)
{
    const double memcpySeconds = TimeMemcpy(f, state.iterations());
    state.counters["x_memcpy"] = seconds / memcpySeconds;
    state.counters["memcpy_us"] = memcpySeconds * 1e6;
    const auto key = std::make_tuple(libyuvCase, f.width, static_cast<int>(format), cold);
    const auto found = LibyuvTimes().find(key);
    if (found != LibyuvTimes().end()) {
        // How many times faster than libyuv.
        state.counters["x_libyuv"] = found->second / seconds;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.frameBytes));
}

//--------------------------------------------------------------------------
// Ours

void BenchTransform(benchmark::State& state, Size size, PixelFormat format, bool cold, bool table, int rotation)
{
    Frames& f = FramesFor(size, format, cold);
    FilterSettings s;
    s.rotation = static_cast<uint8_t>(rotation);
    if (table) {
        // Blue on yellow with a threshold band: every table in use.
        s.twoColour = 1;
        s.threshold = 1;
        const uint8_t blue[3] = {41, 240, 110};
        const uint8_t yellow[3] = {210, 16, 146};
        std::memcpy(s.lowColour, blue, 3);
        std::memcpy(s.highColour, yellow, 3);
    }
    static LevelTables tables;  // large: not on the stack
    BuildLevelTables(s, tables);
    const bool turned = rotation == 1 || rotation == 3;
    const FrameGeometry in{size.width, size.height, size.width * 2, 0};
    const int outW = turned ? size.height : size.width;
    const int outH = turned ? size.width : size.height;
    const FrameGeometry out{outW, outH, outW * 2, 0};
    const double seconds = TimeLoop(
        state, f, [&](const uint8_t* src, uint8_t* dst) { TransformFrame(format, s, tables, in, out, src, dst); });
    Report(state, f, seconds, "rotate" + std::to_string(rotation), format, cold);
}

void BenchRgb(benchmark::State& state, Size size, PixelFormat format, bool cold)
{
    Frames& f = FramesFor(size, format, cold);
    const FrameGeometry g{size.width, size.height, size.width * 2, 0};
    const double seconds =
        TimeLoop(state, f, [&](const uint8_t* src, uint8_t* dst) { ConvertFrameToRgb(format, g, src, dst); });
    Report(state, f, seconds, "rgb", format, cold);
}

//--------------------------------------------------------------------------
// libyuv

// YUY2 (or UYVY) -> I422 -> turned I422 -> YUY2 (or UYVY).
void BenchLibyuvTurn(benchmark::State& state, Size size, PixelFormat format, bool cold, int rotation)
{
    Frames& f = FramesFor(size, format, cold);
    const int w = size.width;
    const int h = size.height;
    const bool turned = rotation == 1 || rotation == 3;
    const int ow = turned ? h : w;
    const int oh = turned ? w : h;
    std::vector<uint8_t> y(size_t(w) * h), u(size_t(w / 2) * h), v(size_t(w / 2) * h);
    std::vector<uint8_t> ry(size_t(ow) * oh), ru(size_t(ow / 2) * oh), rv(size_t(ow / 2) * oh);
    // Our rotation 1 is anticlockwise; libyuv counts clockwise.
    const libyuv::RotationMode modes[] = {libyuv::kRotate0, libyuv::kRotate270, libyuv::kRotate180, libyuv::kRotate90};
    const libyuv::RotationMode mode = modes[rotation];
    const bool yuy2 = format == PixelFormat::YUY2;
    const double seconds = TimeLoop(state, f, [&](const uint8_t* src, uint8_t* dst) {
        if (yuy2) {
            libyuv::YUY2ToI422(src, w * 2, y.data(), w, u.data(), w / 2, v.data(), w / 2, w, h);
        } else {
            libyuv::UYVYToI422(src, w * 2, y.data(), w, u.data(), w / 2, v.data(), w / 2, w, h);
        }
        libyuv::I422Rotate(y.data(), w, u.data(), w / 2, v.data(), w / 2, ry.data(), ow, ru.data(), ow / 2, rv.data(),
                           ow / 2, w, h, mode);
        if (yuy2) {
            libyuv::I422ToYUY2(ry.data(), ow, ru.data(), ow / 2, rv.data(), ow / 2, dst, ow * 2, ow, oh);
        } else {
            libyuv::I422ToUYVY(ry.data(), ow, ru.data(), ow / 2, rv.data(), ow / 2, dst, ow * 2, ow, oh);
        }
    });
    RecordLibyuvTime(std::make_tuple("rotate" + std::to_string(rotation), w, static_cast<int>(format), cold), seconds);
    Report(state, f, seconds, "", format, cold);
}

void BenchLibyuvRgb(benchmark::State& state, Size size, PixelFormat format, bool cold)
{
    Frames& f = FramesFor(size, format, cold);
    const int w = size.width;
    const int h = size.height;
    const bool yuy2 = format == PixelFormat::YUY2;
    const double seconds = TimeLoop(state, f, [&](const uint8_t* src, uint8_t* dst) {
        if (yuy2) {
            libyuv::YUY2ToARGB(src, w * 2, dst, w * 4, w, h);
        } else {
            libyuv::UYVYToARGB(src, w * 2, dst, w * 4, w, h);
        }
    });
    RecordLibyuvTime(std::make_tuple("rgb", w, static_cast<int>(format), cold), seconds);
    Report(state, f, seconds, "", format, cold);
}

//--------------------------------------------------------------------------

void RegisterAll()
{
    for (const Size size : kSizes) {
        for (const PixelFormat format : {PixelFormat::YUY2, PixelFormat::UYVY}) {
            for (const bool cold : {false, true}) {
                std::string suffix = "/";
                suffix += std::to_string(size.width);
                suffix += 'x';
                suffix += std::to_string(size.height);
                suffix += format == PixelFormat::YUY2 ? "/YUY2" : "/UYVY";
                suffix += cold ? "/cold" : "/warm";
                auto reg = [](const std::string& name, auto fn) {
                    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMicrosecond);
                };
                for (int rotation = 0; rotation < 4; ++rotation) {
                    reg("libyuv_turn" + std::to_string(rotation) + suffix,
                        [=](benchmark::State& st) { BenchLibyuvTurn(st, size, format, cold, rotation); });
                }
                reg("libyuv_argb" + suffix, [=](benchmark::State& st) { BenchLibyuvRgb(st, size, format, cold); });
                for (int rotation = 0; rotation < 4; ++rotation) {
                    reg("copy_rot" + std::to_string(rotation) + suffix,
                        [=](benchmark::State& st) { BenchTransform(st, size, format, cold, false, rotation); });
                }
                for (int rotation = 0; rotation < 4; ++rotation) {
                    reg("table_rot" + std::to_string(rotation) + suffix,
                        [=](benchmark::State& st) { BenchTransform(st, size, format, cold, true, rotation); });
                }
                reg("rgb" + suffix, [=](benchmark::State& st) { BenchRgb(st, size, format, cold); });
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
