/*
 * Builds the table mapping output samples to source samples, with 64-bit products so that j * n
 * cannot overflow int for large sizes.
 */
#include "core/fast_linear_spans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qm {

std::vector<FastLinearSpan> fastLinearSpans(int n, int m) {
    std::vector<FastLinearSpan> spans(static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j) {
        const std::int64_t position = std::int64_t(j) * n;
        const int first = int(position / m);
        if (m > n) {
            // For example, with n = 4, m = 8 and j = 3: position is 12, first is 1, and the
            // fraction is (4 << 17) / 8 = 65536, half way to sample 2.
            const int fraction = int((position % m << kFastLinearFractionBits) / m);
            spans[std::size_t(j)] = {first, std::min(first + 1, n - 1), fraction};
        } else {
            // For example, with n = 8, m = 4 and j = 1: first is 2 and last is 2 * 8 / 4 = 4, so
            // samples 2 to 4 are averaged.
            const int last = int(std::int64_t(std::min(j + 1, m - 1)) * n / m);
            spans[std::size_t(j)] = {first, last, 0};
        }
    }
    return spans;
}

}  // namespace qm
