/*
 * Locates the page and the sky in a capture by counting pixels that pass simple colour tests.
 * FindPage narrows the picture first to a run of columns, then to a run of rows within those
 * columns, and at last checks the size and content of the box. FindSky averages the positions of
 * blue samples instead. The functions share no state and only read the capture.
 */
#include "tests/support/scene_finder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

int Red(uint32_t p)
{
    return (p >> 16) & 0xFF;
}
int Green(uint32_t p)
{
    return (p >> 8) & 0xFF;
}
int Blue(uint32_t p)
{
    return p & 0xFF;
}

// The longest run of indexes whose count reaches `threshold`, [first,
// last); a run carries on over up to three indexes below it (an edge of the
// scene that a scaled picture blurs across a column).
std::pair<int, int> LongestRun(const std::vector<int>& counts, int threshold)
{
    // Up to three weak indexes are bridged: after a hit at 10, a hit at 14 carries the run on,
    // while one at 15 starts a new run.
    constexpr int kBridged = 3;
    std::pair<int, int> best{0, 0};
    int start = -1, last = -1;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        if (counts[size_t(i)] < threshold)
            continue;
        if (start < 0 || i - last > kBridged + 1)
            start = i;
        last = i;
        // The strict comparison keeps the first of equally long runs. Without any hit the result
        // stays {0, 0}, an empty run.
        if (last + 1 - start > best.second - best.first)
            best = {start, last + 1};
    }
    return best;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const PixelBox& box)
{
    return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

// The darkest channel must reach 200 and the channels may differ by 30 at most: (230, 225, 205)
// passes with a spread of 25, (255, 255, 200) fails with 55.
bool IsPaper(uint32_t p)
{
    const int low = std::min({Red(p), Green(p), Blue(p)}), high = std::max({Red(p), Green(p), Blue(p)});
    return low >= 200 && high - low <= 30;
}

std::optional<PixelBox> FindPage(const Capture& capture)
{
    if (capture.width <= 0 || capture.height <= 0)
        return std::nullopt;
    std::vector<int> columns(size_t(capture.width), 0);
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            columns[size_t(x)] += IsPaper(capture.At(x, y));
    const int most = *std::max_element(columns.begin(), columns.end());
    if (most == 0)
        return std::nullopt;
    // Half of the fullest column, rounded up, so the threshold is at least 1 and a column without
    // paper never counts.
    const auto [left, right] = LongestRun(columns, (most + 1) / 2);
    // Rows are counted inside the chosen columns only, so bright areas beside the page cannot
    // stretch it.
    std::vector<int> rows(size_t(capture.height), 0);
    for (int y = 0; y < capture.height; ++y)
        for (int x = left; x < right; ++x)
            rows[size_t(y)] += IsPaper(capture.At(x, y));
    // The floor of 1 matters for a block under four columns wide, where the quarter rounds to 0
    // and rows without paper would pass.
    const auto [top, bottom] = LongestRun(rows, std::max(1, (right - left) / 4));
    const PixelBox page{left, top, right, bottom};
    if (page.Width() < capture.width / 5 || page.Height() < capture.height / 5)
        return std::nullopt;
    long paper = 0, print = 0;
    for (int y = page.top; y < page.bottom; ++y)
        for (int x = page.left; x < page.right; ++x) {
            const uint32_t p = capture.At(x, y);
            paper += IsPaper(p);
            // Print is a channel sum below 300: a grey of 99 (297) counts, a grey of 100 does not.
            print += Red(p) + Green(p) + Blue(p) < 300;
        }
    const long area = long(page.Width()) * page.Height();
    // A box of 100 by 200 has an area of 20000 and needs 12000 paper and 200 print pixels.
    if (paper < area * 6 / 10 || print < area / 100)
        return std::nullopt;
    return page;
}

std::optional<PixelSpot> FindSky(const Capture& capture)
{
    double sumX = 0, sumY = 0;
    long blue = 0, samples = 0;
    // Looks at every second pixel in both directions; `samples` counts the same grid, so the share
    // stays right.
    for (int y = 0; y < capture.height; y += 2)
        for (int x = 0; x < capture.width; x += 2) {
            const uint32_t p = capture.At(x, y);
            ++samples;
            if (Blue(p) > Red(p) + 80 && Blue(p) > Green(p)) {
                sumX += x;
                sumY += y;
                ++blue;
            }
        }
    // A 640 by 480 capture gives 76800 samples and needs 384 blue ones. Below 200 samples the
    // quotient is 0, so the test for zero is what prevents a division by zero.
    if (blue == 0 || blue < samples / 200)
        return std::nullopt;
    return PixelSpot{sumX / blue, sumY / blue};
}

bool EdgesWithin(const PixelBox& found, const PixelBox& wanted, int tolerance)
{
    return std::abs(found.left - wanted.left) <= tolerance && std::abs(found.right - wanted.right) <= tolerance &&
           std::abs(found.top - wanted.top) <= tolerance && std::abs(found.bottom - wanted.bottom) <= tolerance;
}

}  // namespace testing_support
