#pragma once
#include <cstdint>

#include "core/resample_contributors.h"

namespace qm {

// The two passes of the separable resampler, on rows with `channels`
// interleaved channels (3 for RGB, 1 for an alpha plane). A pass reads and
// writes either 8-bit samples or, between two passes, 16-bit intermediate
// samples that keep kIntermediateBits bits below the level and the
// overshoot beyond 0 ... 255: the picture is rounded and clipped once, at the
// end, as the exact separable result is.
inline constexpr int kIntermediateBits = 6;
using Intermediate = std::int16_t;

// One output row of `samples` samples: rows[k] weighted by weights[k].
// Instantiated for 8 to 8, 8 to intermediate and intermediate to 8 bits.
template <typename In, typename Out>
void verticalPass(const In* const* rows, const std::int16_t* weights, int taps, Out* out, int samples);

// One row of `source.taps`-wide windows along a row of `inWidth` pixels;
// instantiated as verticalPass is.
template <typename In, typename Out>
void horizontalPass(const In* in, int inWidth, Out* out, const Contributors& source, int channels);

}  // namespace qm
