/*
 * Makes a screen-sized copy of a picture in two steps: an integer box average shrinks by a whole
 * factor, then a triangle resample reaches the exact size. reducedCopy derives both the target
 * size and the factor from one scale. averageBlocks hands bands of output rows to
 * averageBlockRows, which reads only the source rows of its band, so bands never share output.
 */
#include "core/reduced_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/parallel.h"
#include "core/resample.h"

namespace qm {

namespace {

// Output rows [from, to) of averageBlocks.
void averageBlockRows(const Image& picture, int factor, Image& out, int from, int to) {
    const int width = out.width();
    // Running totals per output column, three channels each, cleared for every output row.
    std::vector<std::uint32_t> sums(std::size_t(width) * 3);
    for (int oy = from; oy < to; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        // The last block row may be short: height 10 and factor 4 give, for oy 2, firstRow 8 and
        // rows 2.
        const int firstRow = oy * factor, rows = std::min(factor, picture.height() - firstRow);
        for (int y = firstRow; y < firstRow + rows; ++y) {
            const Rgb* in = picture.row(y);
            std::uint32_t* sum = sums.data();
            int x = 0;
            for (int ox = 0; ox < width; ++ox, sum += 3) {
                const int end = std::min(x + factor, picture.width());
                std::uint32_t r = 0, g = 0, b = 0;
                // x carries on from one output column to the next, so each source pixel of the row
                // is read once.
                for (; x < end; ++x) r += in[x].r, g += in[x].g, b += in[x].b;
                sum[0] += r, sum[1] += g, sum[2] += b;
            }
        }
        Rgb* o = out.row(oy);
        for (int ox = 0; ox < width; ++ox) {
            // The last block column may be narrower, so the divisor counts only the pixels
            // actually summed.
            const int columns = std::min(factor, picture.width() - ox * factor);
            const std::uint32_t count = std::uint32_t(columns * rows);
            const std::uint32_t* sum = sums.data() + std::size_t(ox) * 3;
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
            // 4 = 3.
            o[ox] = {std::uint8_t((sum[0] + count / 2) / count), std::uint8_t((sum[1] + count / 2) / count),
                     std::uint8_t((sum[2] + count / 2) / count)};
        }
    }
}

// Each output pixel the mean of a factor x factor block (the last blocks
// of a row or column take what is left): one pass over the source rows,
// in bands on every core, since the preview waits for it.
Image averageBlocks(const Image& picture, int factor) {
    // Ceiling division, so partial blocks get an output pixel: width 10 and factor 4 give 3.
    const int width = (picture.width() + factor - 1) / factor, height = (picture.height() + factor - 1) / factor;
    Image out(width, height);
    parallelBands(height, 16, [&](int from, int to) { averageBlockRows(picture, factor, out, from, to); });
    return out;
}

}  // namespace

ReducedCopy reducedCopy(const Image& picture, int maxWidth, int maxHeight) {
    ReducedCopy reduced;
    if (picture.empty()) return reduced;
    // Capped at 1, so a picture is never enlarged; the max(1, …) keeps a zero or negative box from
    // giving a zero scale. Example: 4000 x 3000 into 800 x 800 gives min(1, 0.2, 0.267) = 0.2, so
    // 800 x 600.
    const double scale = std::min({1.0, double(std::max(1, maxWidth)) / picture.width(),
                                   double(std::max(1, maxHeight)) / picture.height()});
    const int width = std::max(1, int(std::lround(picture.width() * scale)));
    const int height = std::max(1, int(std::lround(picture.height() * scale)));
    // Taken from the rounded width, so it can differ slightly from the requested scale.
    reduced.scale = double(width) / picture.width();
    if (width == picture.width() && height == picture.height()) {
        reduced.picture = picture;
        reduced.picture.dropAlpha();
        return reduced;
    }
    // Scale 0.3 gives factor 3: blocks of 1334 x 1000, then triangle resampling to 1200 x 900.
    // Below 2 the resample reads the original directly.
    const int factor = int(1.0 / scale);
    Image blocks = factor >= 2 ? averageBlocks(picture, factor) : Image();
    const Image& source = factor >= 2 ? blocks : picture;
    reduced.picture = resample(source, width, height, ResampleFilter::Triangle);
    reduced.picture.dropAlpha();
    return reduced;
}

}  // namespace qm
