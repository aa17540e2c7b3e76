/*
 * Produces the rows of a picture scaled with the fast linear filter, one at a time, and lays the
 * scaled mask into picture-wide rows. FastLinearRows first scales source rows across into a
 * two-slot cache. It then combines them down the picture: two cached rows are interpolated when
 * the height grows, and a run of rows is averaged otherwise. MaskRows scales the mask to the
 * picture or to its fitted area, repeats its edge pixels into any margins and negates it if asked.
 * Each row pointer that is returned is reused by the next call.
 */
#include "mask/mask_rows.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
constexpr int kFractionBits = kFastLinearFractionBits;
}

FastLinearRows::FastLinearRows(const Image& source, int width, int height)
    : source_(source),
      width_(width),
      height_(height),
      unchanged_(source.width() == width && source.height() == height) {
    // When the size does not change, no spans or buffers are made, and row() returns the source's
    // own rows.
    if (unchanged_) return;
    columns_ = fastLinearSpans(source.width(), width);
    rows_ = fastLinearSpans(source.height(), height);
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (auto& line : cache_) line.resize(rowBytes);
    out_.resize(rowBytes);
    // The sum buffer is needed only on the averaging path, which is taken whenever the height does
    // not grow.
    if (height <= source.height()) sums_.resize(rowBytes);
}

const std::uint8_t* FastLinearRows::across(int i) {
    // A hit sends the next miss to the other slot. When growing, output rows read i and i+1, then
    // i+1 and i+2: i+1 hits and i+2 replaces i.
    for (int slot = 0; slot < 2; ++slot)
        if (cached_[slot] == i) {
            nextSlot_ = 1 - slot;  // keep this one, replace the other
            return cache_[slot].data();
        }
    const int slot = nextSlot_;
    nextSlot_ = 1 - slot;
    cached_[slot] = i;
    const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(source_.row(i));
    std::uint8_t* out = cache_[slot].data();
    const bool grow = width_ > source_.width();
    for (std::size_t j = 0; j < columns_.size(); ++j) {
        const Span& span = columns_[j];
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t* at = in + c;
            int value;
            if (grow) {
                // Weights out of 1 << kFractionBits; at a half-way fraction, 100 and 200 give 150.
                value = (at[span.first * 3] * ((1 << kFractionBits) - span.fraction) + at[span.second * 3] * span.fraction) >>
                        kFractionBits;
            } else {
                int sum = 0;
                // The span is inclusive and the division truncates, so source values 10 and 11
                // average to 10.
                for (int k = span.first; k <= span.second; ++k) sum += at[k * 3];
                value = sum / (span.second - span.first + 1);
            }
            out[j * 3 + std::size_t(c)] = std::uint8_t(value);
        }
    }
    // This points into the cache slot, which stays valid until a later miss replaces that slot.
    return out;
}

const Rgb* FastLinearRows::row(int y) {
    if (unchanged_) return source_.row(y);
    // Asking again for the row just built returns it without scaling anything again.
    if (y == outRow_) return reinterpret_cast<const Rgb*>(out_.data());
    outRow_ = y;
    const Span& span = rows_[std::size_t(y)];
    const std::size_t rowBytes = out_.size();
    if (height_ > source_.height()) {
        const std::uint8_t* a = across(span.first);
        const std::uint8_t* b = across(span.second);
        // wa + wb always equals 1 << kFractionBits, so equal values come through unchanged.
        const std::uint32_t wb = std::uint32_t(span.fraction), wa = (1u << kFractionBits) - wb;
        for (std::size_t x = 0; x < rowBytes; ++x) out_[x] = std::uint8_t((a[x] * wa + b[x] * wb) >> kFractionBits);
    } else {
        // The sums are cleared for every output row, since each row averages a different run of
        // source rows.
        std::fill(sums_.begin(), sums_.end(), 0);
        for (int i = span.first; i <= span.second; ++i) {
            const std::uint8_t* line = across(i);
            for (std::size_t x = 0; x < rowBytes; ++x) sums_[x] += line[x];
        }
        const std::uint32_t count = std::uint32_t(span.second - span.first + 1);
        for (std::size_t x = 0; x < rowBytes; ++x) out_[x] = std::uint8_t(sums_[x] / count);
    }
    return reinterpret_cast<const Rgb*>(out_.data());
}

Rect MaskRows::fittedArea(int maskWidth, int maskHeight, int width, int height) {
    // Compare the aspect ratios exactly; the longer-relative side fills.
    Rect area{0, 0, width, height};
    // Cross-multiplying in 64 bits compares the aspect ratios exactly and without overflow. A
    // 200x100 mask in a 300x300 picture gives 60000 > 30000, so the area's height is
    // round(100*300/200) = 150 and y = (300-150)/2 = 75.
    const std::int64_t across = std::int64_t(maskWidth) * height, down = std::int64_t(maskHeight) * width;
    if (across > down) {
        area.height = std::max(1, int(std::lround(double(maskHeight) * width / maskWidth)));
        area.y = (height - area.height) / 2;
    } else if (down > across) {
        area.width = std::max(1, int(std::lround(double(maskWidth) * height / maskHeight)));
        area.x = (width - area.width) / 2;
    }
    return area;
}

// Members are set in declaration order, and scaled_ is declared after area_, so it is built from
// the final area; reordering the members would break this.
MaskRows::MaskRows(const Image& mask, int width, int height, bool keepProportions, bool negate)
    : area_(keepProportions ? fittedArea(mask.width(), mask.height(), width, height) : Rect{0, 0, width, height}),
      width_(width),
      negate_(negate),
      scaled_(mask, area_.width, area_.height),
      out_(std::size_t(width)) {}

const Rgb* MaskRows::row(int y) {
    // Rows above or below the area repeat its first or last mask row. With area y = 75, picture
    // row 10 reads mask row 0.
    const Rgb* line = scaled_.row(std::clamp(y - area_.y, 0, area_.height - 1));
    const Rgb first = line[0], last = line[area_.width - 1];
    std::fill(out_.begin(), out_.begin() + area_.x, first);
    std::copy(line, line + area_.width, out_.begin() + area_.x);
    std::fill(out_.begin() + area_.right(), out_.end(), last);
    // The negation comes after the margins are filled, so the margins are negated as well.
    if (negate_)
        for (Rgb& p : out_) p = {std::uint8_t(255 - p.r), std::uint8_t(255 - p.g), std::uint8_t(255 - p.b)};
    return out_.data();
}

}  // namespace qm
