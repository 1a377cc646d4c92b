// The walks over a frame's pixels behind TransformFrame.
//
// The walk is defined per 2 x 2 block; these loops produce the same bytes
// a row or a tile at a time. Pixels are handled as 32-bit pairs (the two
// pixel words that share U and V), assembled in registers and stored whole:
//
// - Upright: rows copied, or looked up pair by pair.
// - Half turn: each input row becomes an output row read backwards; a pair
//   keeps its chroma and swaps its two lumas.
// - Quarter turns: two input rows (r, r + 1) become two output columns, each
//   input pair giving one pair in each of two output rows. Done in square
//   tiles so that the rows being read and the rows being written both stay
//   in cache while a tile is done.
//
// The table path looks each output pair up whole (LevelTables::pair) by the
// two source lumas that make it, gathered into a 16-bit index with a few
// shifts and masks over 64-bit loads.
//
// The vector walks do the same with SSE2 (and SSSE3 for the half-turn
// copy): indices of eight pairs are packed in one vector and the looked-up
// pairs stored 16 bytes at a time; quarter turns go in 8 x 8 micro-tiles
// (a transpose of pairs in registers for the copy path, eight columns of
// four looked-up pairs for the table path) with the next tile's input
// prefetched. They leave the ragged edges of a frame to the portable loops.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "filter/transform_walk.h"

// SSE2 and SSSE3 walks on x86 with GCC or Clang, chosen per frame by what
// the processor has: the functions that use them are compiled for those
// instruction sets by attribute, so the 32-bit build (which targets
// processors without SSE2) carries them too and still runs the portable
// loops on a processor without. The portable loops alone when asked to
// (for testing them).
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(ORVEL_TRANSFORM_PORTABLE_ONLY)
#define ORVEL_TRANSFORM_SSE2 1
#include <emmintrin.h>
#include <tmmintrin.h>
#define ORVEL_SSE2  __attribute__((target("sse2")))
#define ORVEL_SSSE3 __attribute__((target("ssse3")))
// Entry points of the vector walks: 32-bit Windows promises only 4-byte
// stack alignment to a thread, and spilled vectors need 16.
#if defined(__i386__)
#define ORVEL_SIMD_ENTRY __attribute__((force_align_arg_pointer))
#else
#define ORVEL_SIMD_ENTRY
#endif
#endif

static_assert(std::endian::native == std::endian::little, "pixel pairs are assembled as little-endian words");

namespace {

//--------------------------------------------------------------------------
// Words

uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

void Store64(uint8_t* p, uint64_t v)
{
    std::memcpy(p, &v, sizeof v);
}

constexpr uint64_t kLow16 = 0xFFFF;

// Byte layout of pairs of one format, as masks over one or two pairs.
template <bool kLumaFirst>
struct Layout {
    // The luma bytes of the four pixels of two pairs.
    static constexpr uint64_t kLuma = kLumaFirst ? 0x00FF00FF00FF00FFull : 0xFF00FF00FF00FF00ull;
    static constexpr uint64_t kChroma = ~kLuma;
    // Per pair: the first pixel's word, and the luma and chroma bytes of
    // each pixel.
    static constexpr uint64_t kFirstWord = 0x0000FFFF0000FFFFull;
    static constexpr uint64_t kSecondWord = ~kFirstWord;
    static constexpr uint64_t kLuma0 = kLuma & kFirstWord;
    static constexpr uint64_t kLuma1 = kLuma & kSecondWord;
    static constexpr uint64_t kChroma0 = kChroma & kFirstWord;
    static constexpr uint64_t kChroma1 = kChroma & kSecondWord;

    // The four lumas of two pairs, each in the low byte of its 16-bit lane.
    static uint64_t Lumas(uint64_t pairs) { return kLumaFirst ? (pairs & kLuma) : ((pairs >> 8) & (kLuma >> 8)); }
};

// The table path's look-up of a pair by the 16-bit index a | b << 8 of its
// pixels' source lumas.
struct PairedLookup {
    const uint32_t* pair;
    uint32_t operator()(uint64_t index) const { return pair[index]; }
};

// The same for pairs that start at an odd output column, one pixel at a
// time.
struct SplitLookup {
    const uint32_t* low;
    const uint32_t* high;
    uint32_t operator()(uint64_t index) const { return low[index & 0xFF] | high[index >> 8]; }
};

// Addresses of pixel (0, 0) of both frames, and the walk.
struct Frames {
    const uint8_t* in;
    ptrdiff_t inStride;
    uint8_t* out;
    ptrdiff_t outStride;
    int outWidth;
    int outHeight;
    int walkWidth;   // input columns, even
    int walkHeight;  // input rows, even
};

//--------------------------------------------------------------------------
// Upright

void CopyUpright(const Frames& f)
{
    const size_t rowBytes = static_cast<size_t>(f.walkWidth) * 2;
    for (int r = 0; r < f.walkHeight; ++r) {
        std::memcpy(f.out + r * f.outStride, f.in + r * f.inStride, rowBytes);
    }
}

// Output pairs of the two input pairs in `pairs`, upright.
template <bool kLumaFirst, class Lookup>
uint64_t LookUpTwo(uint64_t pairs, Lookup look)
{
    const uint64_t t = Layout<kLumaFirst>::Lumas(pairs);
    const uint64_t index = t | t >> 8;  // lanes 0 and 2: y0 | y1 << 8
    return look(index & kLow16) | static_cast<uint64_t>(look((index >> 32) & kLow16)) << 32;
}

// The same turned half round: the pairs change places and so do the two
// pixels of each.
template <bool kLumaFirst, class Lookup>
uint64_t LookUpTwoTurned(uint64_t pairs, Lookup look)
{
    const uint64_t t = Layout<kLumaFirst>::Lumas(pairs);
    const uint64_t index = t >> 16 | t << 8;  // lanes 0 and 2: y1 | y0 << 8
    return static_cast<uint64_t>(look(index & kLow16)) << 32 | look((index >> 32) & kLow16);
}

// Pairs [j, pairs) of one upright row.
template <bool kLumaFirst, class Lookup>
void LookUpUprightRow(const uint8_t* src, uint8_t* dst, int j, int pairs, Lookup look)
{
    // Four pairs per step: independent look-ups keep the loads busy.
    for (; j + 4 <= pairs; j += 4) {
        const uint64_t a = Load64(src + 4 * j);
        const uint64_t b = Load64(src + 4 * j + 8);
        Store64(dst + 4 * j, LookUpTwo<kLumaFirst>(a, look));
        Store64(dst + 4 * j + 8, LookUpTwo<kLumaFirst>(b, look));
    }
    for (; j < pairs; ++j) {
        Store32(dst + 4 * j, static_cast<uint32_t>(LookUpTwo<kLumaFirst>(Load32(src + 4 * j), look)));
    }
}

template <bool kLumaFirst, class Lookup>
void LookUpUpright(const Frames& f, Lookup look)
{
    for (int r = 0; r < f.walkHeight; ++r) {
        LookUpUprightRow<kLumaFirst>(f.in + r * f.inStride, f.out + r * f.outStride, 0, f.walkWidth / 2, look);
    }
}

//--------------------------------------------------------------------------
// Half turn: input row q becomes output row H' - 1 - q; the pair at input
// column c lands at output column W' - 2 - c with its lumas exchanged.

template <bool kLumaFirst>
uint32_t SwapLumas(uint32_t pair)
{
    constexpr uint32_t luma = static_cast<uint32_t>(Layout<kLumaFirst>::kLuma);
    return (pair & ~luma) | (std::rotr(pair, 16) & luma);
}

// Pairs [j, pairs) of one row of a half turn; `end` is the end of the
// output row's mapped pixels.
template <bool kLumaFirst>
void CopyHalfTurnRow(const uint8_t* src, uint8_t* end, int j, int pairs)
{
    for (; j + 2 <= pairs; j += 2) {
        const uint64_t x = Load64(src + 4 * j);
        const uint64_t o = static_cast<uint64_t>(SwapLumas<kLumaFirst>(static_cast<uint32_t>(x))) << 32 |
                           SwapLumas<kLumaFirst>(static_cast<uint32_t>(x >> 32));
        Store64(end - 4 * (j + 2), o);
    }
    if (j < pairs) {
        Store32(end - 4 * (j + 1), SwapLumas<kLumaFirst>(Load32(src + 4 * j)));
    }
}

// The end of the mapped pixels of the output row that input row q becomes;
// the pair of input column 0 goes just before it.
inline uint8_t* HalfTurnRowEnd(const Frames& f, int q)
{
    return f.out + (f.outHeight - 1 - q) * f.outStride + 2 * f.outWidth;
}

template <bool kLumaFirst>
void CopyHalfTurn(const Frames& f)
{
    const int pairs = f.walkWidth / 2;
    for (int q = 0; q < f.walkHeight; ++q) {
        CopyHalfTurnRow<kLumaFirst>(f.in + q * f.inStride, HalfTurnRowEnd(f, q), 0, pairs);
    }
}

// Pairs [j, pairs) of one row of a half turn.
template <bool kLumaFirst, class Lookup>
void LookUpHalfTurnRow(const uint8_t* src, uint8_t* end, int j, int pairs, Lookup look)
{
    for (; j + 4 <= pairs; j += 4) {
        const uint64_t a = Load64(src + 4 * j);
        const uint64_t b = Load64(src + 4 * j + 8);
        Store64(end - 4 * (j + 2), LookUpTwoTurned<kLumaFirst>(a, look));
        Store64(end - 4 * (j + 4), LookUpTwoTurned<kLumaFirst>(b, look));
    }
    for (; j < pairs; ++j) {
        // Only the lower lane is used: the pair lands in the upper half.
        Store32(end - 4 * (j + 1), static_cast<uint32_t>(LookUpTwoTurned<kLumaFirst>(Load32(src + 4 * j), look) >> 32));
    }
}

template <bool kLumaFirst, class Lookup>
void LookUpHalfTurn(const Frames& f, Lookup look)
{
    for (int q = 0; q < f.walkHeight; ++q) {
        LookUpHalfTurnRow<kLumaFirst>(f.in + q * f.inStride, HalfTurnRowEnd(f, q), 0, f.walkWidth / 2, look);
    }
}

//--------------------------------------------------------------------------
// Quarter turns
//
// The block at input (r, c) gives two output pairs in two adjacent output
// rows, at one output column:
//
//   rotation 1: rows H' - 1 - c (upper) and H' - 2 - c, column r;
//               the block's "first" row is r, its "second" r + 1
//   rotation 3: rows c (upper) and c + 1, column W' - 2 - r;
//               the first row is r + 1, the second r
//
// With F and S the block's pairs in its first and second row, the upper
// output pair is F's first pixel (luma and U) followed by S's first luma
// with S's V, and the lower one F's second luma with F's U, followed by
// S's second pixel (luma and V). The output column grows with r in
// rotation 1 and shrinks in rotation 3, so neighbouring blocks of a column
// are stored together in the order of the output row.

constexpr int kTile = 64;  // pixels per tile side

template <bool kLumaFirst, bool kClockwise>
struct QuarterTurn {
    using L = Layout<kLumaFirst>;

    const Frames& f;
    uint8_t* base;        // output place of the block at (0, 0)
    ptrdiff_t perColumn;  // bytes per input column
    ptrdiff_t perRow;     // bytes per input row
    ptrdiff_t toLower;    // from the upper output pair to the lower one

    explicit QuarterTurn(const Frames& frames) : f(frames)
    {
        if (kClockwise) {
            base = f.out + 2 * (f.outWidth - 2);
            perColumn = f.outStride;
            perRow = -2;
            toLower = f.outStride;
        } else {
            base = f.out + (f.outHeight - 1) * f.outStride;
            perColumn = -f.outStride;
            perRow = 2;
            toLower = -f.outStride;
        }
    }

    uint8_t* Place(int r, int c) const { return base + r * perRow + c * perColumn; }

    // Rows of the block at r: first and second.
    const uint8_t* FirstRow(int r) const { return f.in + (kClockwise ? r + 1 : r) * f.inStride; }
    const uint8_t* SecondRow(int r) const { return f.in + (kClockwise ? r : r + 1) * f.inStride; }

    // Stores the pairs of the blocks at (r, c) and (r + 2, c) for one output
    // row, which lie side by side there.
    void StoreTwo(int r, int c, ptrdiff_t toRow, uint32_t atR, uint32_t atR2) const
    {
        if (kClockwise) {
            Store64(Place(r + 2, c) + toRow, atR2 | static_cast<uint64_t>(atR) << 32);
        } else {
            Store64(Place(r, c) + toRow, atR | static_cast<uint64_t>(atR2) << 32);
        }
    }

    // Copy path, for the blocks at c and c + 2 of one row pair at once:
    // upper and lower output pairs of both.
    static constexpr void CopyPairs(uint64_t first, uint64_t second, uint64_t& upper, uint64_t& lower)
    {
        upper = (first & L::kFirstWord) | ((second << 16) & L::kLuma1) | (second & L::kChroma1);
        lower = ((first >> 16) & L::kLuma0) | (first & L::kChroma0) | (second & L::kSecondWord);
    }

    // One block, copy path.
    void CopyBlock(int r, int c) const
    {
        uint64_t upper, lower;
        CopyPairs(Load32(FirstRow(r) + 2 * c), Load32(SecondRow(r) + 2 * c), upper, lower);
        uint8_t* p = Place(r, c);
        Store32(p, static_cast<uint32_t>(upper));
        Store32(p + toLower, static_cast<uint32_t>(lower));
    }

    // Blocks at rows r, r + 2 and columns c, c + 2, copy path.
    void CopyQuad(int r, int c) const
    {
        uint64_t upper0, lower0, upper1, lower1;
        CopyPairs(Load64(FirstRow(r) + 2 * c), Load64(SecondRow(r) + 2 * c), upper0, lower0);
        CopyPairs(Load64(FirstRow(r + 2) + 2 * c), Load64(SecondRow(r + 2) + 2 * c), upper1, lower1);
        const ptrdiff_t nextColumn = 2 * perColumn;
        StoreTwo(r, c, 0, static_cast<uint32_t>(upper0), static_cast<uint32_t>(upper1));
        StoreTwo(r, c, toLower, static_cast<uint32_t>(lower0), static_cast<uint32_t>(lower1));
        StoreTwo(r, c, nextColumn, static_cast<uint32_t>(upper0 >> 32), static_cast<uint32_t>(upper1 >> 32));
        StoreTwo(r, c, nextColumn + toLower, static_cast<uint32_t>(lower0 >> 32), static_cast<uint32_t>(lower1 >> 32));
    }

    // Table path: the indices of the upper and lower pairs of the blocks at
    // c and c + 2, as four 16-bit lanes (upper c, lower c, upper c + 2,
    // lower c + 2), each first-row luma | second-row luma << 8.
    static uint64_t Indices(uint64_t first, uint64_t second) { return L::Lumas(first) | L::Lumas(second) << 8; }

    template <class Lookup>
    void LookUpBlock(int r, int c, Lookup look) const
    {
        const uint64_t index = Indices(Load32(FirstRow(r) + 2 * c), Load32(SecondRow(r) + 2 * c));
        uint8_t* p = Place(r, c);
        Store32(p, look(index & kLow16));
        Store32(p + toLower, look((index >> 16) & kLow16));
    }

    template <class Lookup>
    void LookUpQuad(int r, int c, Lookup look) const
    {
        const uint64_t i0 = Indices(Load64(FirstRow(r) + 2 * c), Load64(SecondRow(r) + 2 * c));
        const uint64_t i1 = Indices(Load64(FirstRow(r + 2) + 2 * c), Load64(SecondRow(r + 2) + 2 * c));
        const ptrdiff_t nextColumn = 2 * perColumn;
        StoreTwo(r, c, 0, look(i0 & kLow16), look(i1 & kLow16));
        StoreTwo(r, c, toLower, look((i0 >> 16) & kLow16), look((i1 >> 16) & kLow16));
        StoreTwo(r, c, nextColumn, look((i0 >> 32) & kLow16), look((i1 >> 32) & kLow16));
        StoreTwo(r, c, nextColumn + toLower, look(i0 >> 48), look(i1 >> 48));
    }

#if defined(ORVEL_TRANSFORM_SSE2)
    // Blocks of rows r .. r + 7 and columns c .. c + 7, copy path: per row
    // pair the upper and lower pairs of four blocks, then a 4 x 4 transpose
    // of pairs gives 16 bytes of each of eight output rows.
    ORVEL_SSE2 void CopyOctet(int r, int c) const
    {
        const __m128i firstWord = _mm_set1_epi32(static_cast<int>(L::kFirstWord));
        const __m128i secondWord = _mm_set1_epi32(static_cast<int>(L::kSecondWord));
        const __m128i luma0 = _mm_set1_epi32(static_cast<int>(L::kLuma0));
        const __m128i luma1 = _mm_set1_epi32(static_cast<int>(L::kLuma1));
        const __m128i chroma0 = _mm_set1_epi32(static_cast<int>(L::kChroma0));
        const __m128i chroma1 = _mm_set1_epi32(static_cast<int>(L::kChroma1));
        __m128i upper[4];
        __m128i lower[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i first = LoadOctetRow(FirstRow(OctetRowPair(r, k)), c);
            const __m128i second = LoadOctetRow(SecondRow(OctetRowPair(r, k)), c);
            upper[k] = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(first, firstWord), _mm_and_si128(_mm_slli_epi32(second, 16), luma1)),
                _mm_and_si128(second, chroma1));
            lower[k] = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(_mm_srli_epi32(first, 16), luma0), _mm_and_si128(first, chroma0)),
                _mm_and_si128(second, secondWord));
        }
        StoreOctet(r, c, upper, lower);
    }

    // The same with SSSE3: the bytes of the two rows interleaved, then one
    // shuffle per two blocks picks the upper pairs and the lower pairs.
    ORVEL_SSSE3 void CopyOctetSsse3(int r, int c) const
    {
        const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPairOrder.data()));
        __m128i upper[4];
        __m128i lower[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i first = LoadOctetRow(FirstRow(OctetRowPair(r, k)), c);
            const __m128i second = LoadOctetRow(SecondRow(OctetRowPair(r, k)), c);
            const __m128i left = _mm_shuffle_epi8(_mm_unpacklo_epi8(first, second), order);
            const __m128i right = _mm_shuffle_epi8(_mm_unpackhi_epi8(first, second), order);
            upper[k] = _mm_unpacklo_epi64(left, right);
            lower[k] = _mm_unpackhi_epi64(left, right);
        }
        StoreOctet(r, c, upper, lower);
    }

    // Row pair k of the octet at r in output column order: rotation 3 runs
    // against r.
    static int OctetRowPair(int r, int k)
    {
        return r + 2 * (kClockwise ? 3 - k : k);
    }

    ORVEL_SSE2 static __m128i LoadOctetRow(const uint8_t* row, int c)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * c));
    }

    // The 4 x 4 transpose of pairs and the stores of 16 bytes into each of
    // the octet's eight output rows.
    ORVEL_SSE2 void StoreOctet(int r, int c, __m128i upper[4], __m128i lower[4]) const
    {
        Transpose(upper);
        Transpose(lower);
        uint8_t* p = Place(kClockwise ? r + 6 : r, c);
        for (int j = 0; j < 4; ++j) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), upper[j]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + toLower), lower[j]);
            p += 2 * perColumn;
        }
    }

    // The shuffle of CopyOctetSsse3, worked out by running CopyPairs on
    // bytes that name their place in the interleaved rows (first-row byte
    // k at 2k, second-row byte k at 2k + 1): the upper pairs of two blocks,
    // then their lower pairs.
    static constexpr std::array<uint8_t, 16> PairOrder()
    {
        uint64_t first = 0;
        uint64_t second = 0;
        for (int k = 0; k < 8; ++k) {
            first |= static_cast<uint64_t>(2 * k) << (8 * k);
            second |= static_cast<uint64_t>(2 * k + 1) << (8 * k);
        }
        uint64_t upper = 0;
        uint64_t lower = 0;
        CopyPairs(first, second, upper, lower);
        std::array<uint8_t, 16> order{};
        for (int k = 0; k < 8; ++k) {
            order[k] = static_cast<uint8_t>(upper >> (8 * k));
            order[8 + k] = static_cast<uint8_t>(lower >> (8 * k));
        }
        return order;
    }
    static constexpr std::array<uint8_t, 16> kPairOrder = PairOrder();

    // The same blocks, table path: per row pair the indices of the pairs
    // of eight input columns (first-row luma | second-row luma << 8), then
    // per input column the four pairs of one output row, stored whole.
    ORVEL_SSE2 void LookUpOctet(int r, int c, const uint32_t* pair) const
    {
        __m128i index[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i first = LoadOctetRow(FirstRow(OctetRowPair(r, k)), c);
            const __m128i second = LoadOctetRow(SecondRow(OctetRowPair(r, k)), c);
            if (kLumaFirst) {
                index[k] = _mm_or_si128(_mm_and_si128(first, _mm_set1_epi16(0x00FF)), _mm_slli_epi16(second, 8));
            } else {
                index[k] = _mm_or_si128(_mm_srli_epi16(first, 8),
                                        _mm_and_si128(second, _mm_set1_epi16(static_cast<short>(0xFF00))));
            }
        }
        uint8_t* p = Place(kClockwise ? r + 6 : r, c);
        LookUpColumn<0>(p, index, pair);
        LookUpColumn<1>(p, index, pair);
        LookUpColumn<2>(p, index, pair);
        LookUpColumn<3>(p, index, pair);
        LookUpColumn<4>(p, index, pair);
        LookUpColumn<5>(p, index, pair);
        LookUpColumn<6>(p, index, pair);
        LookUpColumn<7>(p, index, pair);
    }

    // The four pairs that input column c + kJ gives the row pairs of an
    // octet, looked up by their indices (lane kJ of each row pair's) and
    // stored as 16 bytes of one output row.
    template <int kJ>
    ORVEL_SSE2 void LookUpColumn(uint8_t* p, const __m128i index[4], const uint32_t* pair) const
    {
        const __m128i lo = _mm_unpacklo_epi32(Word<kJ>(index[0], pair), Word<kJ>(index[1], pair));
        const __m128i hi = _mm_unpacklo_epi32(Word<kJ>(index[2], pair), Word<kJ>(index[3], pair));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + kJ * perColumn), _mm_unpacklo_epi64(lo, hi));
    }

    template <int kJ>
    ORVEL_SSE2 static __m128i Word(__m128i index, const uint32_t* pair)
    {
        return _mm_cvtsi32_si128(static_cast<int>(pair[_mm_extract_epi16(index, kJ)]));
    }

    // Asks for the input rows of the blocks at rows r .. r + 7 and columns
    // c .. c + 7 ahead of their use.
    ORVEL_SSE2 void Prefetch(int r, int c) const
    {
        for (int k = 0; k < 8; ++k) {
            _mm_prefetch(reinterpret_cast<const char*>(f.in + (r + k) * f.inStride + 2 * c), _MM_HINT_T0);
        }
    }

    ORVEL_SSE2 static void Transpose(__m128i v[4])
    {
        const __m128i t0 = _mm_unpacklo_epi32(v[0], v[1]);
        const __m128i t1 = _mm_unpacklo_epi32(v[2], v[3]);
        const __m128i t2 = _mm_unpackhi_epi32(v[0], v[1]);
        const __m128i t3 = _mm_unpackhi_epi32(v[2], v[3]);
        v[0] = _mm_unpacklo_epi64(t0, t1);
        v[1] = _mm_unpackhi_epi64(t0, t1);
        v[2] = _mm_unpacklo_epi64(t2, t3);
        v[3] = _mm_unpackhi_epi64(t2, t3);
    }
#endif
};

// Walks the blocks of rows [r0, r1) and columns [c0, c1) (all even) column
// by column, so the writes run along output rows: quads where they fit,
// single blocks at the edges.
template <class Quad, class Block>
void WalkRegion(int r0, int r1, int c0, int c1, Quad quad, Block block)
{
    const int rq = r0 + ((r1 - r0) & ~3);
    const int cq = c0 + ((c1 - c0) & ~3);
    for (int c = c0; c < cq; c += 4) {
        for (int r = r0; r < rq; r += 4) {
            quad(r, c);
        }
        if (rq < r1) {
            block(rq, c);
            block(rq, c + 2);
        }
    }
    if (cq < c1) {
        for (int r = r0; r < r1; r += 2) {
            block(r, cq);
        }
    }
}

// Calls tile(r0, r1, c0, c1) for every tile, column of tiles by column.
template <class Tile>
void ForEachTile(const Frames& f, Tile tile)
{
    for (int c0 = 0; c0 < f.walkWidth; c0 += kTile) {
        const int c1 = std::min(c0 + kTile, f.walkWidth);
        for (int r0 = 0; r0 < f.walkHeight; r0 += kTile) {
            tile(r0, std::min(r0 + kTile, f.walkHeight), c0, c1);
        }
    }
}

template <bool kLumaFirst, bool kClockwise>
void CopyQuarterTurn(const Frames& f)
{
    const QuarterTurn<kLumaFirst, kClockwise> q(f);
    auto quad = [&](int r, int c) { q.CopyQuad(r, c); };
    auto block = [&](int r, int c) { q.CopyBlock(r, c); };
    ForEachTile(f, [&](int r0, int r1, int c0, int c1) { WalkRegion(r0, r1, c0, c1, quad, block); });
}

template <bool kLumaFirst, bool kClockwise, class Lookup>
void LookUpQuarterTurn(const Frames& f, Lookup look)
{
    const QuarterTurn<kLumaFirst, kClockwise> q(f);
    auto quad = [&](int r, int c) { q.LookUpQuad(r, c, look); };
    auto block = [&](int r, int c) { q.LookUpBlock(r, c, look); };
    ForEachTile(f, [&](int r0, int r1, int c0, int c1) { WalkRegion(r0, r1, c0, c1, quad, block); });
}

//--------------------------------------------------------------------------
// Vector walks

#if defined(ORVEL_TRANSFORM_SSE2)

bool HaveSse2()
{
#if defined(__SSE2__)
    return true;
#else
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
#endif
}

bool HaveSsse3()
{
#if defined(ORVEL_TRANSFORM_NO_SSSE3)
    return false;  // the SSE2 walks alone, for testing them
#elif defined(__SSSE3__)
    return true;
#else
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
#endif
}

// Half turn with SSSE3: one byte shuffle reverses four pairs and swaps the
// lumas of each.
template <bool kLumaFirst>
ORVEL_SIMD_ENTRY ORVEL_SSSE3 void CopyHalfTurnSsse3(const Frames& f)
{
    // Output pair j is input pair 3 - j with its luma bytes exchanged.
    const __m128i order = kLumaFirst ? _mm_setr_epi8(14, 13, 12, 15, 10, 9, 8, 11, 6, 5, 4, 7, 2, 1, 0, 3)
                                     : _mm_setr_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1);
    const int pairs = f.walkWidth / 2;
    for (int q = 0; q < f.walkHeight; ++q) {
        const uint8_t* src = f.in + q * f.inStride;
        uint8_t* end = HalfTurnRowEnd(f, q);
        int j = 0;
        for (; j + 8 <= pairs; j += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * j + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4 * (j + 4)), _mm_shuffle_epi8(a, order));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4 * (j + 8)), _mm_shuffle_epi8(b, order));
        }
        CopyHalfTurnRow<kLumaFirst>(src, end, j, pairs);
    }
}

// The same with SSE2 word shuffles and masks.
template <bool kLumaFirst>
ORVEL_SIMD_ENTRY ORVEL_SSE2 void CopyHalfTurnSse2(const Frames& f)
{
    const __m128i luma = _mm_set1_epi32(static_cast<int>(Layout<kLumaFirst>::kLuma));
    const int pairs = f.walkWidth / 2;
    for (int q = 0; q < f.walkHeight; ++q) {
        const uint8_t* src = f.in + q * f.inStride;
        uint8_t* end = HalfTurnRowEnd(f, q);
        int j = 0;
        for (; j + 4 <= pairs; j += 4) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * j));
            const __m128i reversed = _mm_shuffle_epi32(x, _MM_SHUFFLE(0, 1, 2, 3));
            const __m128i swapped =
                _mm_shufflehi_epi16(_mm_shufflelo_epi16(reversed, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
            const __m128i o = _mm_or_si128(_mm_andnot_si128(luma, reversed), _mm_and_si128(luma, swapped));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4 * (j + 4)), o);
        }
        CopyHalfTurnRow<kLumaFirst>(src, end, j, pairs);
    }
}

// The pair-table indices (first luma | second luma << 8) of the eight
// pairs in 32 bytes of one row, or with the two lumas exchanged.
template <bool kLumaFirst, bool kSwapped>
ORVEL_SSE2 __m128i PairIndices(const uint8_t* src)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    __m128i lumas;
    if (kLumaFirst) {
        const __m128i low = _mm_set1_epi16(0x00FF);
        lumas = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
    } else {
        lumas = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    }
    if (kSwapped) {
        lumas = _mm_or_si128(_mm_slli_epi16(lumas, 8), _mm_srli_epi16(lumas, 8));
    }
    return lumas;
}

// Four looked-up pairs as one vector, a first.
ORVEL_SSE2 inline __m128i Gather4(const uint32_t* pair, unsigned a, unsigned b, unsigned c, unsigned d)
{
    const __m128i lo =
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(pair[a])), _mm_cvtsi32_si128(static_cast<int>(pair[b])));
    const __m128i hi =
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(pair[c])), _mm_cvtsi32_si128(static_cast<int>(pair[d])));
    return _mm_unpacklo_epi64(lo, hi);
}

// Table path upright (kHalf false) or turned half round, eight pairs a
// step: indices built in vectors, looked up from memory, stored whole.
template <bool kLumaFirst, bool kHalf>
ORVEL_SIMD_ENTRY ORVEL_SSE2 void LookUpRowsSse2(const Frames& f, const uint32_t* pair)
{
    const int pairs = f.walkWidth / 2;
    for (int q = 0; q < f.walkHeight; ++q) {
        const uint8_t* src = f.in + q * f.inStride;
        uint8_t* dst = kHalf ? HalfTurnRowEnd(f, q) : f.out + q * f.outStride;
        int j = 0;
        for (; j + 8 <= pairs; j += 8) {
            const __m128i iv = PairIndices<kLumaFirst, kHalf>(src + 4 * j);
            // Word extracts rather than a store and reloads: they keep the
            // load ports for the look-ups.
            const unsigned index[8] = {
                static_cast<unsigned>(_mm_extract_epi16(iv, 0)), static_cast<unsigned>(_mm_extract_epi16(iv, 1)),
                static_cast<unsigned>(_mm_extract_epi16(iv, 2)), static_cast<unsigned>(_mm_extract_epi16(iv, 3)),
                static_cast<unsigned>(_mm_extract_epi16(iv, 4)), static_cast<unsigned>(_mm_extract_epi16(iv, 5)),
                static_cast<unsigned>(_mm_extract_epi16(iv, 6)), static_cast<unsigned>(_mm_extract_epi16(iv, 7)),
            };
            if (kHalf) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst - 4 * (j + 8)),
                                 Gather4(pair, index[7], index[6], index[5], index[4]));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst - 4 * (j + 4)),
                                 Gather4(pair, index[3], index[2], index[1], index[0]));
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * j),
                                 Gather4(pair, index[0], index[1], index[2], index[3]));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * j + 16),
                                 Gather4(pair, index[4], index[5], index[6], index[7]));
            }
        }
        if (kHalf) {
            LookUpHalfTurnRow<kLumaFirst>(src, dst, j, pairs, PairedLookup{pair});
        } else {
            LookUpUprightRow<kLumaFirst>(src, dst, j, pairs, PairedLookup{pair});
        }
    }
}

enum class Octets { Copy, CopySsse3, Table };

// Quarter turns in 8 x 8 micro-tiles inside the tiles, band of input rows
// by band, so that the input is read along its rows; the next tile's input
// is asked for ahead. Inlined into the entry points below, which give it
// the instruction set of their octets (`pair` is for the table path).
template <bool kLumaFirst, bool kClockwise, Octets kOctets>
__attribute__((always_inline)) inline void WalkQuarterTurn(const Frames& f, const uint32_t* pair)
{
    constexpr bool kTable = kOctets == Octets::Table;
    const QuarterTurn<kLumaFirst, kClockwise> q(f);
    const PairedLookup look{pair};
    auto quad = [&](int r, int c) {
        if (kTable) {
            q.LookUpQuad(r, c, look);
        } else {
            q.CopyQuad(r, c);
        }
    };
    auto block = [&](int r, int c) {
        if (kTable) {
            q.LookUpBlock(r, c, look);
        } else {
            q.CopyBlock(r, c);
        }
    };
    for (int r0 = 0; r0 < f.walkHeight; r0 += kTile) {
        const int r1 = std::min(r0 + kTile, f.walkHeight);
        for (int c0 = 0; c0 < f.walkWidth; c0 += kTile) {
            const int c1 = std::min(c0 + kTile, f.walkWidth);
            const int r8 = r0 + ((r1 - r0) & ~7);
            const int c8 = c0 + ((c1 - c0) & ~7);
            for (int c = c0; c < c8; c += 8) {
                for (int r = r0; r < r8; r += 8) {
                    // The tile to the right is next in this band of rows:
                    // ask for its input while this one's is being turned.
                    if (c + kTile + 8 <= f.walkWidth) {
                        q.Prefetch(r, c + kTile);
                    }
                    if constexpr (kOctets == Octets::Table) {
                        q.LookUpOctet(r, c, pair);
                    } else if constexpr (kOctets == Octets::CopySsse3) {
                        q.CopyOctetSsse3(r, c);
                    } else {
                        q.CopyOctet(r, c);
                    }
                }
            }
            WalkRegion(r8, r1, c0, c8, quad, block);
            WalkRegion(r0, r1, c8, c1, quad, block);
        }
    }
}

template <bool kLumaFirst, bool kClockwise, Octets kOctets>
ORVEL_SIMD_ENTRY ORVEL_SSE2 void QuarterTurnSse2(const Frames& f, const uint32_t* pair)
{
    WalkQuarterTurn<kLumaFirst, kClockwise, kOctets>(f, pair);
}

template <bool kLumaFirst, bool kClockwise>
ORVEL_SIMD_ENTRY ORVEL_SSSE3 void CopyQuarterTurnSsse3(const Frames& f)
{
    WalkQuarterTurn<kLumaFirst, kClockwise, Octets::CopySsse3>(f, nullptr);
}

// Runs the frame with vector walks where there are some for it and the
// processor has them; false when the portable loops must do it.
template <bool kLumaFirst>
bool WalkVector(const WalkJob& job, const Frames& f)
{
    if (!HaveSse2()) {
        return false;
    }
    if (!job.tables) {
        switch (job.rotation) {
        case 1:
            if (HaveSsse3()) {
                CopyQuarterTurnSsse3<kLumaFirst, false>(f);
            } else {
                QuarterTurnSse2<kLumaFirst, false, Octets::Copy>(f, nullptr);
            }
            return true;
        case 2:
            if (HaveSsse3()) {
                CopyHalfTurnSsse3<kLumaFirst>(f);
            } else {
                CopyHalfTurnSse2<kLumaFirst>(f);
            }
            return true;
        case 3:
            if (HaveSsse3()) {
                CopyQuarterTurnSsse3<kLumaFirst, true>(f);
            } else {
                QuarterTurnSse2<kLumaFirst, true, Octets::Copy>(f, nullptr);
            }
            return true;
        default:
            return false;  // upright copies are memcpy already
        }
    }
    // Pairs that start at an odd output column take the split look-ups,
    // left to the portable loops.
    if (job.rotation >= 2 && job.out.width % 2 != 0) {
        return false;
    }
    const uint32_t* pair = job.tables->pair[kLumaFirst ? 0 : 1];
    switch (job.rotation) {
    case 0:
        LookUpRowsSse2<kLumaFirst, false>(f, pair);
        return true;
    case 1:
        QuarterTurnSse2<kLumaFirst, false, Octets::Table>(f, pair);
        return true;
    case 2:
        LookUpRowsSse2<kLumaFirst, true>(f, pair);
        return true;
    default:
        QuarterTurnSse2<kLumaFirst, true, Octets::Table>(f, pair);
        return true;
    }
}

#else

template <bool kLumaFirst>
bool WalkVector(const WalkJob&, const Frames&)
{
    return false;
}

#endif

//--------------------------------------------------------------------------

template <bool kLumaFirst, class Lookup>
void LookUp(const WalkJob& job, const Frames& f, Lookup look)
{
    switch (job.rotation) {
    case 0:
        LookUpUpright<kLumaFirst>(f, look);
        break;
    case 1:
        LookUpQuarterTurn<kLumaFirst, false>(f, look);
        break;
    case 2:
        LookUpHalfTurn<kLumaFirst>(f, look);
        break;
    default:
        LookUpQuarterTurn<kLumaFirst, true>(f, look);
        break;
    }
}

template <bool kLumaFirst>
void Walk(const WalkJob& job, const Frames& f)
{
    if (WalkVector<kLumaFirst>(job, f)) {
        return;
    }
    if (!job.tables) {
        switch (job.rotation) {
        case 0:
            CopyUpright(f);
            break;
        case 1:
            CopyQuarterTurn<kLumaFirst, false>(f);
            break;
        case 2:
            CopyHalfTurn<kLumaFirst>(f);
            break;
        default:
            CopyQuarterTurn<kLumaFirst, true>(f);
            break;
        }
        return;
    }
    // A pair takes U in its first pixel when it starts at an even output
    // column: always for rotations 0 and 1, and for 2 and 3 when W' is even
    // (as the output formats make it). Otherwise its first pixel takes V.
    const int format = kLumaFirst ? 0 : 1;
    if (job.rotation < 2 || job.out.width % 2 == 0) {
        LookUp<kLumaFirst>(job, f, PairedLookup{job.tables->pair[format]});
    } else {
        LookUp<kLumaFirst>(job, f, SplitLookup{job.tables->lowV[format], job.tables->highU[format]});
    }
}

}  // namespace

void WalkFrame(const WalkJob& job)
{
    const Frames f{job.input + job.in.start,
                   job.in.stride,
                   job.output + job.out.start,
                   job.out.stride,
                   job.out.width,
                   job.out.height,
                   job.walkWidth,
                   job.walkHeight};
    if (job.lumaFirst) {
        Walk<true>(job, f);
    } else {
        Walk<false>(job, f);
    }
}
