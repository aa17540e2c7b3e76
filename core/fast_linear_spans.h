#pragma once
#include <vector>

namespace qm {

// The sample table of the fixed-point fast linear filter, shared by the
// whole-picture resampler and the mask's row-by-row scaler so that the two
// stay equal bit for bit. Output sample j of m sits at source position
// j * n / m (top-left aligned). Growing blends the two neighbours with the
// fraction cut to 1/131072; shrinking averages the span up to and including
// the first sample of the next one.
inline constexpr int kFastLinearFractionBits = 17;

struct FastLinearSpan {
    int first, second;  // growing: the two neighbours; shrinking: first..second inclusive
    int fraction;       // growing only: weight of `second` in 1/131072
};

std::vector<FastLinearSpan> fastLinearSpans(int n, int m);

}  // namespace qm
