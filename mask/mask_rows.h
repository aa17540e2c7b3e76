#pragma once
#include <cstdint>
#include <vector>

#include "core/fast_linear_spans.h"
#include "core/image.h"

namespace qm {

// The rows of a picture scaled with the fast linear filter, produced one at
// a time in order, so that a mask the size of the working picture never has
// to exist as a whole. Row y equals row y of
// resample(source, width, height, ResampleFilter::FastLinear), bit for bit:
// the columns are scaled first, each to 8 bits, then the rows of that.
// Only the colour values are read; an alpha plane is ignored.
class FastLinearRows {
public:
    FastLinearRows(const Image& source, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Row y of the scaled picture. Rows are meant to be asked for in order
    // (any order works, at the cost of scaling source rows again); the
    // pointer stays valid until the next call.
    const Rgb* row(int y);

private:
    using Span = FastLinearSpan;
    // Source row i scaled across, from a two-row cache.
    const std::uint8_t* across(int i);

    const Image& source_;
    int width_, height_;
    bool unchanged_;
    std::vector<Span> columns_, rows_;
    std::vector<std::uint8_t> cache_[2];
    int cached_[2] = {-1, -1};
    int nextSlot_ = 0;
    std::vector<std::uint32_t> sums_;
    std::vector<std::uint8_t> out_;
    int outRow_ = -1;  // the row out_ holds
};

// The mask as the build lays it over a width x height picture, row by row:
// scaled to the picture (fast linear), or, keeping its proportions, scaled
// uniformly to fit inside it and centred, the margins continuing the mask's
// outermost rows and columns. With `negate` every channel becomes 255 - v
// (the build negates unless "Invert mask" is checked), so that afterwards
// 255 means background.
class MaskRows {
public:
    MaskRows(const Image& mask, int width, int height, bool keepProportions, bool negate);
    const Rgb* row(int y);

    // The size and place of the scaled mask inside a width x height picture
    // when it keeps its proportions: as large as fits, centred (the odd pixel
    // of a margin goes right or below).
    static Rect fittedArea(int maskWidth, int maskHeight, int width, int height);

private:
    Rect area_;
    int width_;
    bool negate_;
    FastLinearRows scaled_;
    std::vector<Rgb> out_;
};

}  // namespace qm
