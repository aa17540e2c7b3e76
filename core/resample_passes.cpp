/*
 * Implements the two separable passes of the convolved resampler, for byte and 16-bit intermediate
 * samples. horizontalPass applies a contributor table along one row; verticalPass mixes several
 * rows with one weight set. Each pass runs an AVX2 loop when the CPU has it, then an SSE2 loop
 * from where that stopped, then a scalar loop over the rest, so every sample goes through exactly
 * one path. The vector loops seed their sums with the rounding term and saturate when packing,
 * which gives the same result as the scalar toSample. Only the six instantiations at the end are
 * compiled.
 */
#include "core/resample_passes.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Set only for GCC-compatible x86-64 builds, where the target attribute and __builtin_cpu_supports
// exist; whether AVX2 is used is then decided at run time.
#define QM_HAVE_AVX2_PATH 1
#endif

namespace qm {
namespace {

using Byte = std::uint8_t;

// Tells 8-bit samples from Intermediate ones in the if constexpr branches below.
template <typename Sample>
constexpr bool kIsByte = std::is_same_v<Sample, Byte>;

// Byte samples carry no fraction bits; intermediate samples carry kIntermediateBits, which kShift
// takes into account.
template <typename Sample>
constexpr int kFractionBits = kIsByte<Sample> ? 0 : kIntermediateBits;

// The bits a sum of weights times In samples drops to become an Out sample.
template <typename In, typename Out>
constexpr int kShift = kWeightBits + kFractionBits<In> - kFractionBits<Out>;

// Rounded, then clipped to the range of Out, as the vector code's packing
// with saturation does.
template <typename In, typename Out>
Out toSample(int accumulator) {
    constexpr int shift = kShift<In, Out>;
    // Adding half of the divisor before the arithmetic shift rounds to nearest, with halves going
    // up.
    const int value = (accumulator + (1 << (shift - 1))) >> shift;
    if constexpr (kIsByte<Out>) return Out(std::clamp(value, 0, 255));
    else return Out(std::clamp(value, -32768, 32767));
}

// Channels is a template argument so the inner loops have fixed bounds; this runs single-channel
// rows and the RGB pixels the vector loops leave over.
template <typename In, typename Out, int Channels>
void horizontalScalar(const In* in, Out* out, const Contributors& table, int from, int to) {
    for (int j = from; j < to; ++j) {
        // start gives the first source pixel of output j, and weightsOf gives its taps weights in
        // order.
        const In* pixel = in + std::ptrdiff_t(table.start[std::size_t(j)]) * Channels;
        const std::int16_t* weights = table.weightsOf(j);
        int sum[Channels] = {};
        for (int k = 0; k < table.taps; ++k)
            for (int c = 0; c < Channels; ++c) sum[c] += weights[k] * pixel[k * Channels + c];
        for (int c = 0; c < Channels; ++c) out[std::ptrdiff_t(j) * Channels + c] = toSample<In, Out>(sum[c]);
    }
}

// Each of the taps rows is read at the same x, and out[x] is their weighted sum.
template <typename In, typename Out>
void verticalScalar(const In* const* rows, const std::int16_t* weights, int taps, Out* out, int from, int to) {
    for (int x = from; x < to; ++x) {
        int sum = 0;
        for (int k = 0; k < taps; ++k) sum += weights[k] * rows[k][x];
        out[x] = toSample<In, Out>(sum);
    }
}

#if defined(__SSE2__)

// Two neighbouring weights as the pair that _mm_madd_epi16 multiplies.
__m128i weightPair(const std::int16_t* weights, int k, int taps) {
    // With an odd tap count the last pair gets a zero second weight, and the callers load zeros in
    // place of the missing row.
    const int second = k + 1 < taps ? weights[k + 1] : 0;
    // The first weight goes through uint16 so a negative value does not fill the upper half with
    // sign bits; madd multiplies each 16-bit word by its matching weight and adds neighbouring
    // products.
    return _mm_set1_epi32(int(std::uint16_t(weights[k])) | (second << 16));
}

// Eight samples from `samples` on, as 16-bit words.
template <typename In>
__m128i loadEight(const In* samples) {
    // Byte samples are widened to words by interleaving them with zeros.
    if constexpr (kIsByte<In>)
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)), _mm_setzero_si128());
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
}

// The first three of four 32-bit sums as one RGB pixel. One sample more is
// written, which the next pixel overwrites.
template <typename In, typename Out>
void storeRgb(__m128i sum, Out* out) {
    // The rounding term is already in the sum, so a plain shift finishes it; packs saturates to 16
    // bits, and packus then to 0..255.
    const __m128i words = _mm_packs_epi32(_mm_srai_epi32(sum, kShift<In, Out>), _mm_setzero_si128());
    if constexpr (kIsByte<Out>) {
        const int value = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out, &value, 4);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), words);
    }
}

// RGB pixels from..to-1, whose windows, read eight samples at a time, stay
// inside the row.
template <typename In, typename Out>
void horizontalRgbSse2(const In* in, Out* out, const Contributors& table, int from, int to) {
    // Seeding each sum with this term stands in for the addition toSample makes before it shifts.
    const __m128i rounding = _mm_set1_epi32(1 << (kShift<In, Out> - 1));
    for (int j = from; j < to; ++j) {
        const In* pixel = in + std::ptrdiff_t(table.start[std::size_t(j)]) * 3;
        // Each packed pair holds the weights of two neighbouring taps, that is two pixels or six
        // samples, hence pixel += 6.
        const std::int32_t* pairs = table.pairsOf(j);
        __m128i sum = rounding;
        for (int m = 0; m < table.pairCount; ++m, pixel += 6) {
            // r0 g0 b0 r1 g1 b1 .., paired up as r0 r1 g0 g1 b0 b1.
            const __m128i wide = loadEight(pixel);
            // Shifting by six bytes moves the next pixel's three words into line with this
            // pixel's, so unpacklo lays out each channel of both pixels side by side; the fourth
            // 32-bit lane is left over, and its result is the extra sample that storeRgb writes.
            const __m128i paired = _mm_unpacklo_epi16(wide, _mm_srli_si128(wide, 6));
            // madd gives w0·a + w1·b for each channel, one 32-bit lane per channel.
            sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, _mm_set1_epi32(pairs[m])));
        }
        storeRgb<In, Out>(sum, out + std::ptrdiff_t(j) * 3);
    }
}

// Sixteen samples of the column pass at a time, from `x` on; returns where
// it stopped.
template <typename In, typename Out>
int verticalSse2(const In* const* rows, const std::int16_t* weights, int taps, Out* out, int samples, int x) {
    // Zero stands in for the second row of an odd last tap and widens byte samples to words.
    const __m128i zero = _mm_setzero_si128();
    const __m128i rounding = _mm_set1_epi32(1 << (kShift<In, Out> - 1));
    const auto load = [](const In* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    // Stops while fewer than 16 samples remain; the returned x tells the scalar loop where to
    // start.
    for (; x + 16 <= samples; x += 16) {
        __m128i sum0 = rounding, sum1 = rounding, sum2 = rounding, sum3 = rounding;
        for (int k = 0; k < taps; k += 2) {
            const bool second = k + 1 < taps;
            const __m128i pair = weightPair(weights, k, taps);
            __m128i words0, words1, words2, words3;
            if constexpr (kIsByte<In>) {
                // Interleaving rows k and k+1 and then widening to words lines up each x with its
                // two samples as the pair madd multiplies.
                const __m128i a = load(rows[k] + x), b = second ? load(rows[k + 1] + x) : zero;
                const __m128i low = _mm_unpacklo_epi8(a, b), high = _mm_unpackhi_epi8(a, b);
                words0 = _mm_unpacklo_epi8(low, zero);
                words1 = _mm_unpackhi_epi8(low, zero);
                words2 = _mm_unpacklo_epi8(high, zero);
                words3 = _mm_unpackhi_epi8(high, zero);
            } else {
                const __m128i a0 = load(rows[k] + x), a1 = load(rows[k] + x + 8);
                const __m128i b0 = second ? load(rows[k + 1] + x) : zero;
                const __m128i b1 = second ? load(rows[k + 1] + x + 8) : zero;
                words0 = _mm_unpacklo_epi16(a0, b0);
                words1 = _mm_unpackhi_epi16(a0, b0);
                words2 = _mm_unpacklo_epi16(a1, b1);
                words3 = _mm_unpackhi_epi16(a1, b1);
            }
            sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(words0, pair));
            sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(words1, pair));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(words2, pair));
            sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(words3, pair));
        }
        constexpr int shift = kShift<In, Out>;
        // packs keeps sample order here, so low holds samples 0-7 and high 8-15.
        const __m128i low = _mm_packs_epi32(_mm_srai_epi32(sum0, shift), _mm_srai_epi32(sum1, shift));
        const __m128i high = _mm_packs_epi32(_mm_srai_epi32(sum2, shift), _mm_srai_epi32(sum3, shift));
        if constexpr (kIsByte<Out>) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), high);
        }
    }
    // This x may also start past the end of the AVX2 loop, since verticalPass passes in where that
    // loop stopped.
    return x;
}

#endif

#if QM_HAVE_AVX2_PATH

// Two RGB pixels at once, one in each 128-bit half, each half doing what the
// SSE2 loop does. Returns how many pixels it did.
template <typename In, typename Out>
__attribute__((target("avx2"))) int horizontalRgbAvx2(const In* in, Out* out, const Contributors& table, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rounding = _mm256_set1_epi32(1 << (kShift<In, Out> - 1));
    int j = 0;
    // Output pixels go two at a time; with an odd count the last one is returned unprocessed for
    // the SSE2 loop.
    for (; j + 1 < count; j += 2) {
        const In* first = in + std::ptrdiff_t(table.start[std::size_t(j)]) * 3;
        const In* second = in + std::ptrdiff_t(table.start[std::size_t(j) + 1]) * 3;
        const std::int32_t* firstPairs = table.pairsOf(j);
        const std::int32_t* secondPairs = table.pairsOf(j + 1);
        __m256i sum = rounding;
        for (int m = 0; m < table.pairCount; ++m, first += 6, second += 6) {
            __m256i wide;
            if constexpr (kIsByte<In>)
                wide = _mm256_unpacklo_epi8(
                    _mm256_inserti128_si256(
                        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first))),
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)), 1),
                    zero);
            else
                wide = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1);
            // Each 128-bit half gets its own pixel's weight pair, since the two pixels may have
            // different weights.
            const __m256i weights = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(firstPairs[m])),
                                                            _mm_set1_epi32(secondPairs[m]), 1);
            const __m256i paired = _mm256_unpacklo_epi16(wide, _mm256_srli_si256(wide, 6));
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(paired, weights));
        }
        const __m256i words = _mm256_packs_epi32(_mm256_srai_epi32(sum, kShift<In, Out>), zero);
        Out* target = out + std::ptrdiff_t(j) * 3;
        if constexpr (kIsByte<Out>) {
            const __m256i bytes = _mm256_packus_epi16(words, zero);
            // Each half's first four bytes hold that pixel's R, G, B and one extra byte.
            const int firstValue = _mm256_cvtsi256_si32(bytes);
            const int secondValue = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
            std::memcpy(target, &firstValue, 4);
            // Written after the first, so it overwrites the first pixel's extra byte.
            std::memcpy(target + 3, &secondValue, 4);
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(target), _mm256_castsi256_si128(words));
            // The second store overwrites the fourth word that the first one wrote.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(target + 3), _mm256_extracti128_si256(words, 1));
        }
    }
    return j;
}

__attribute__((target("avx2"))) inline __m256i load32(const void* at) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void store32(void* at, __m256i value) {
    _mm256_storeu_si256(static_cast<__m256i*>(at), value);
}

// The column pass 32 samples at a time. Unpacking and packing work within
// each 128-bit half; the lanes are put back in order before the store.
template <typename In, typename Out>
__attribute__((target("avx2"))) int verticalAvx2(const In* const* rows, const std::int16_t* weights, int taps,
                                                 Out* out, int samples) {
    // The store branches below cover only byte to byte, byte to intermediate and intermediate to
    // byte.
    static_assert(kIsByte<In> || kIsByte<Out>, "no pass goes from intermediate to intermediate");
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rounding = _mm256_set1_epi32(1 << (kShift<In, Out> - 1));
    int x = 0;
    for (; x + 32 <= samples; x += 32) {
        __m256i sum0 = rounding, sum1 = rounding, sum2 = rounding, sum3 = rounding;
        for (int k = 0; k < taps; k += 2) {
            const bool second = k + 1 < taps;
            const int secondWeight = second ? weights[k + 1] : 0;
            // Packs the weights as weightPair does, as a zero-extended first weight and the second
            // in the high half.
            const __m256i pair = _mm256_set1_epi32(int(std::uint16_t(weights[k])) | (secondWeight << 16));
            __m256i words0, words1, words2, words3;
            if constexpr (kIsByte<In>) {
                // Halves: samples 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27, 12-15 | 28-31.
                const __m256i a = load32(rows[k] + x), b = second ? load32(rows[k + 1] + x) : zero;
                const __m256i low = _mm256_unpacklo_epi8(a, b), high = _mm256_unpackhi_epi8(a, b);
                words0 = _mm256_unpacklo_epi8(low, zero);
                words1 = _mm256_unpackhi_epi8(low, zero);
                words2 = _mm256_unpacklo_epi8(high, zero);
                words3 = _mm256_unpackhi_epi8(high, zero);
            } else {
                // Halves: samples 0-3 | 8-11, 4-7 | 12-15, 16-19 | 24-27, 20-23 | 28-31.
                const __m256i a0 = load32(rows[k] + x), a1 = load32(rows[k] + x + 16);
                const __m256i b0 = second ? load32(rows[k + 1] + x) : zero;
                const __m256i b1 = second ? load32(rows[k + 1] + x + 16) : zero;
                words0 = _mm256_unpacklo_epi16(a0, b0);
                words1 = _mm256_unpackhi_epi16(a0, b0);
                words2 = _mm256_unpacklo_epi16(a1, b1);
                words3 = _mm256_unpackhi_epi16(a1, b1);
            }
            sum0 = _mm256_add_epi32(sum0, _mm256_madd_epi16(words0, pair));
            sum1 = _mm256_add_epi32(sum1, _mm256_madd_epi16(words1, pair));
            sum2 = _mm256_add_epi32(sum2, _mm256_madd_epi16(words2, pair));
            sum3 = _mm256_add_epi32(sum3, _mm256_madd_epi16(words3, pair));
        }
        constexpr int shift = kShift<In, Out>;
        const __m256i low = _mm256_packs_epi32(_mm256_srai_epi32(sum0, shift), _mm256_srai_epi32(sum1, shift));
        const __m256i high = _mm256_packs_epi32(_mm256_srai_epi32(sum2, shift), _mm256_srai_epi32(sum3, shift));
        if constexpr (kIsByte<In> && kIsByte<Out>) {
            // Per half, low holds samples 0-7 | 16-23 and high 8-15 | 24-31, so packus per half
            // lands 0-15 | 16-31 in order.
            store32(out + x, _mm256_packus_epi16(low, high));
        } else if constexpr (kIsByte<In>) {
            // low: 0-7 | 16-23, high: 8-15 | 24-31.
            store32(out + x, _mm256_permute2x128_si256(low, high, 0x20));
            store32(out + x + 16, _mm256_permute2x128_si256(low, high, 0x31));
        } else {
            // low: 0-7 | 8-15, high: 16-23 | 24-31; packed, the 8-byte
            // quarters come out as 0-7, 16-23, 8-15, 24-31.
            store32(out + x, _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), _MM_SHUFFLE(3, 1, 2, 0)));
        }
    }
    return x;
}

bool haveAvx2() {
    // Probed once; the static local caches the answer, and C++ makes its initialization
    // thread-safe.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

#endif

}  // namespace

template <typename In, typename Out>
void horizontalPass(const In* in, [[maybe_unused]] int inWidth, Out* out, const Contributors& table, int channels) {
    // One start entry per output pixel, so its size is the output width.
    const int outWidth = int(table.start.size());
    // The vector loops handle only three-channel pixels.
    if (channels == 1) {
        horizontalScalar<In, Out, 1>(in, out, table, 0, outWidth);
        return;
    }
    // Vector loops cover pixels [0, fast); the loop below stops at the first start past the safe
    // limit, and never includes the last pixel, whose extra written sample would fall outside the
    // row.
    int fast = 0;
#if defined(__SSE2__)
    // The vector loops read eight samples from the start of each pair of
    // taps and write one sample past each pixel; the pixels near the end of
    // either row are left to the plain loop.
    const int lastSafeStart = inWidth - table.taps - 2 - (table.taps & 1);
    while (fast < outWidth - 1 && table.start[std::size_t(fast)] <= lastSafeStart) ++fast;
    int done = 0;
#if QM_HAVE_AVX2_PATH
    // AVX2 returns how far it got, an even count, and SSE2 takes done up to fast.
    if (haveAvx2()) done = horizontalRgbAvx2(in, out, table, fast);
#endif
    horizontalRgbSse2(in, out, table, done, fast);
#endif
    // The pixels near either end of the row, and all of them without SSE2, go through the plain
    // loop.
    horizontalScalar<In, Out, 3>(in, out, table, fast, outWidth);
}

template <typename In, typename Out>
void verticalPass(const In* const* rows, const std::int16_t* weights, int taps, Out* out, int samples) {
    // x stays 0 when no vector path exists, so the scalar loop then does the whole row.
    int x = 0;
#if QM_HAVE_AVX2_PATH
    if (haveAvx2()) x = verticalAvx2(rows, weights, taps, out, samples);
#endif
#if defined(__SSE2__)
    // Picks up from where AVX2 stopped, in steps of 16.
    x = verticalSse2(rows, weights, taps, out, samples, x);
#endif
    // Finishes the fewer than 16 samples left, or everything on builds without SSE2.
    verticalScalar(rows, weights, taps, out, x, samples);
}

// Only these pairings are built; any other In/Out combination used by a caller would need its own
// line here.
template void horizontalPass(const Byte*, int, Byte*, const Contributors&, int);
template void horizontalPass(const Byte*, int, Intermediate*, const Contributors&, int);
template void horizontalPass(const Intermediate*, int, Byte*, const Contributors&, int);
template void verticalPass(const Byte* const*, const std::int16_t*, int, Byte*, int);
template void verticalPass(const Byte* const*, const std::int16_t*, int, Intermediate*, int);
template void verticalPass(const Intermediate* const*, const std::int16_t*, int, Byte*, int);

}  // namespace qm
