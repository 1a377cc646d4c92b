// What the keyboard hook's matching costs per keystroke with both tables
// full (100 entries each), as a ratio to a baseline measured in the same
// benchmark right after it:
//   x_plain   time / time of a plain loop over the same entries doing the
//             same comparisons (no atomic loads, no sequence checks), i.e.
//             the price of reading tables that may be replaced meanwhile
//             (lower is better; 1 is free).
// The key state comes from a reader that answers at once, so the numbers are
// the matching alone; in the hook each of the (at most three) GetKeyState
// calls adds its own cost.
//
// Keystrokes:
//   press_no_match     a press that matches nothing: both tables scanned whole
//                      (the common case and the worst one)
//   press_last_hold    the last hold entry pressed and released again
//   repeat             an auto-repeat: no key state, no scan
//   release_not_held   a release while nothing is held: no scan
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "keyhook/hook_state.h"
#include "keyhook/key_tables.h"
#include "keyhook/keystroke_match.h"

namespace {

using Clock = std::chrono::steady_clock;
using keyhook::KeyEntry;

constexpr uint8_t kCtrlShift = keyhook::kPlainKey | keyhook::kControl | keyhook::kShift;
constexpr uint32_t kPress = 1;
constexpr uint32_t kRepeat = 1 | keyhook::kKeystrokePreviouslyDown;
constexpr uint32_t kRelease = 1 | keyhook::kKeystrokePreviouslyDown | keyhook::kKeystrokeGoingUp;

class CtrlShiftDown final : public keyhook::KeyStateReader {
public:
    bool IsDown(uint32_t virtualKey) override { return virtualKey != keyhook::kVkMenu; }
};

// 100 hold keys 0x100..0x163 and 100 command keys 0x200..0x263, Ctrl+Shift.
struct Tables {
    KeyEntry hold[keyhook::kMaxTableEntries];
    KeyEntry command[keyhook::kMaxTableEntries];
};

Tables FullTables()
{
    Tables t;
    for (uint16_t i = 0; i < keyhook::kMaxTableEntries; ++i) {
        t.hold[i] = {kCtrlShift, static_cast<uint16_t>(0x100 + i), static_cast<uint16_t>(1000 + i)};
        t.command[i] = {kCtrlShift, static_cast<uint16_t>(0x200 + i), static_cast<uint16_t>(2000 + i)};
    }
    return t;
}

// The baseline: the same first-match scans over plain arrays.
const KeyEntry* PlainFind(const KeyEntry* entries, uint32_t count, uint32_t key, uint8_t modifiers)
{
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].key == key && entries[i].fVirt == modifiers)
            return &entries[i];
    return nullptr;
}

struct Keystroke {
    uint32_t key;
    uint32_t flags;
};

// The plain loop's work for a keystroke: what the rules scan, without the
// shared state's atomics.
int PlainKeystroke(const Tables& t, const Keystroke& k, int32_t& held)
{
    if (k.flags & keyhook::kKeystrokeGoingUp) {
        if (held == 0 || static_cast<uint32_t>(held) != k.key)
            return 0;
        for (uint32_t i = 0; i < keyhook::kMaxTableEntries; ++i)
            if (t.hold[i].key == k.key) {
                held = 0;
                return t.hold[i].cmd;
            }
        return 0;
    }
    if ((k.flags & keyhook::kKeystrokePreviouslyDown) || held != 0)
        return 0;
    if (const KeyEntry* e = PlainFind(t.hold, keyhook::kMaxTableEntries, k.key, kCtrlShift)) {
        held = static_cast<int32_t>(k.key);
        return e->cmd;
    }
    const KeyEntry* e = PlainFind(t.command, keyhook::kMaxTableEntries, k.key, kCtrlShift);
    return e ? e->cmd : 0;
}

void RunCase(benchmark::State& state, const Keystroke* strokes, int strokeCount)
{
    const Tables tables = FullTables();
    auto hook = std::make_unique<keyhook::HookState>();
    keyhook::ReplaceTables(*hook, tables.command, tables.hold);
    CtrlShiftDown keys;

    int64_t keystrokes = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < strokeCount; ++i) {
            Keystroke k = strokes[i];
            benchmark::DoNotOptimize(k);
            const keyhook::KeystrokeOutcome outcome = keyhook::MatchKeystroke(*hook, k.key, k.flags, keys);
            benchmark::DoNotOptimize(outcome);
        }
        keystrokes += strokeCount;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // The baseline over as many keystrokes.
    int32_t held = 0;
    const auto plainStart = Clock::now();
    for (int64_t n = 0; n < keystrokes; n += strokeCount) {
        for (int i = 0; i < strokeCount; ++i) {
            Keystroke k = strokes[i];
            benchmark::DoNotOptimize(k);
            int command = PlainKeystroke(tables, k, held);
            benchmark::DoNotOptimize(command);
        }
    }
    const double plainSeconds = std::chrono::duration<double>(Clock::now() - plainStart).count();

    state.counters["ns_per_key"] = seconds * 1e9 / static_cast<double>(keystrokes);
    state.counters["plain_ns_per_key"] = plainSeconds * 1e9 / static_cast<double>(keystrokes);
    state.counters["x_plain"] = seconds / plainSeconds;
    state.SetItemsProcessed(keystrokes);
}

void BM_PressNoMatch(benchmark::State& state)
{
    const Keystroke strokes[] = {{0x300, kPress}};
    RunCase(state, strokes, 1);
}
BENCHMARK(BM_PressNoMatch)->Name("keystroke/press_no_match");

void BM_PressLastHold(benchmark::State& state)
{
    const Keystroke strokes[] = {{0x163, kPress}, {0x163, kRelease}};
    RunCase(state, strokes, 2);
}
BENCHMARK(BM_PressLastHold)->Name("keystroke/press_last_hold");

void BM_Repeat(benchmark::State& state)
{
    const Keystroke strokes[] = {{0x163, kRepeat}};
    RunCase(state, strokes, 1);
}
BENCHMARK(BM_Repeat)->Name("keystroke/repeat");

void BM_ReleaseNotHeld(benchmark::State& state)
{
    const Keystroke strokes[] = {{0x163, kRelease}};
    RunCase(state, strokes, 1);
}
BENCHMARK(BM_ReleaseNotHeld)->Name("keystroke/release_not_held");

}  // namespace

BENCHMARK_MAIN();
