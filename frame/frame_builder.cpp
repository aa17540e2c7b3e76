#include "frame/frame_builder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/compose.h"
#include "core/draw.h"
#include "core/error.h"
#include "core/parallel.h"
#include "core/resample.h"
#include "core/transform.h"
#include "core/whole_number.h"

namespace qm {

namespace {

// A pattern as the frame reads it: the picture as stored, or turned by 180
// degrees, which is read in reverse instead of being copied.
class PatternView {
public:
    PatternView(const Image& image, bool turned) : image_(image), turned_(turned) {}
    int length() const { return image_.width(); }
    int thickness() const { return image_.height(); }
    Rgb at(int x, int y) const {
        return turned_ ? image_.at(length() - 1 - x, thickness() - 1 - y) : image_.at(x, y);
    }
    // out[k] = at(k, y), or at(length - 1 - k, y) when `reversed`, for k < count.
    void row(int y, bool reversed, int count, Rgb* out) const {
        const Rgb* in = image_.row(turned_ ? thickness() - 1 - y : y);
        if (reversed == turned_) {
            std::memcpy(out, in, std::size_t(count) * sizeof(Rgb));
            return;
        }
        for (int k = 0; k < count; ++k) out[k] = in[length() - 1 - k];
    }

private:
    const Image& image_;
    bool turned_;
};

// The frame's geometry and the two patterns it is tiled from: `across` for
// the top and bottom, `down` for the sides (the same pattern unless whole
// repeats are fitted per edge). Each pixel of the frame shows one of two
// layers: the sides (left, then right over it) or the top and bottom (top,
// then bottom over it), as the mitre decides. Each edge is laid from its
// start with trunc(edge / L) + 1 tiles, which covers it whole, so the tile
// under position p is p / L and the pixel within it p % L: the top strip is
// the pattern as stored, the bottom turned by 180 degrees, the left turned a
// quarter counter-clockwise (outer edge left) and the right a quarter
// clockwise. Rows are written straight from the pattern instead of drawing
// turned copies on whole layers and merging them.
class FrameLayers {
public:
    FrameLayers(const PatternView& across, const PatternView& down, int frameWidth, int frameHeight)
        : across_(across),
          down_(down),
          t_(across.thickness()),
          lengthAcross_(across.length()),
          lengthDown_(down.length()),
          cw_(frameWidth),
          ch_(frameHeight),
          w_(std::min({t_, cw_, ch_})),
          line_(std::size_t(std::min(lengthAcross_, cw_))) {}

    // Writes row y of the frame into `row`, but only the columns the frame
    // shows: every column in the top and bottom rows, the side columns in
    // between. The rest of `row` is left for the picture.
    void writeRow(int y, Rgb* row) {
        if (y >= t_ && y < ch_ - t_) {
            // Between the top and bottom strips only the sides show.
            writeSides(y, row, t_);
            return;
        }
        writeTopOrBottom(y, row);
        if (y >= w_ && y < ch_ - w_) {
            writeSides(y, row, w_);  // the bands beside the corner squares
            return;
        }
        const int leftEnd = std::min(w_, cw_);
        for (int x = 0; x < leftEnd; ++x)
            if (mitreShowsSide(x, y)) row[x] = sidePixel(x, y);
        for (int x = std::max(leftEnd, cw_ - w_); x < cw_; ++x)
            if (mitreShowsSide(x, y)) row[x] = sidePixel(x, y);
    }

private:
    void writeTopOrBottom(int y, Rgb* row) {
        const int count = int(line_.size());
        if (y >= ch_ - t_)  // the bottom, drawn last, wins
            across_.row(t_ - 1 - (y - (ch_ - t_)), /*reversed=*/true, count, line_.data());
        else
            across_.row(y, /*reversed=*/false, count, line_.data());
        for (int x = 0; x < cw_; x += lengthAcross_)
            std::memcpy(row + x, line_.data(), std::size_t(std::min(lengthAcross_, cw_ - x)) * sizeof(Rgb));
    }

    // The side layer in columns [0, width) and [CW - width, CW).
    void writeSides(int y, Rgb* row, int width) const {
        const int leftEnd = std::min(width, cw_);
        const int rightStart = std::max(leftEnd, cw_ - width);
        for (int x = 0; x < leftEnd; ++x) row[x] = sidePixel(x, y);
        for (int x = rightStart; x < cw_; ++x) row[x] = sidePixel(x, y);
    }

    // The right strip, drawn last, owns the columns from CW - t on, the
    // left strip those before.
    Rgb sidePixel(int x, int y) const {
        const int along = y % lengthDown_;
        if (x >= cw_ - t_) return down_.at(along, t_ - 1 - (x - (cw_ - t_)));
        return down_.at(lengthDown_ - 1 - along, x);
    }

    // Inside a corner square: the mitre writes, for i and j from 0 to w - 1,
    // i outer, j inner, the four pixels (i, j), (i, CH-1-j), (CW-1-i, j) and
    // (CW-1-i, CH-1-j) in turn, the side showing where i < j. Where squares
    // overlap, the last of those writes decides.
    bool mitreShowsSide(int x, int y) const {
        long long lastWrite = -1;
        bool side = false;
        const auto consider = [&](int i, int j, int corner) {
            if (i < 0 || i >= w_ || j < 0 || j >= w_) return;
            const long long order = (static_cast<long long>(i) * w_ + j) * 4 + corner;
            if (order > lastWrite) {
                lastWrite = order;
                side = i < j;
            }
        };
        consider(x, y, 0);
        consider(x, ch_ - 1 - y, 1);
        consider(cw_ - 1 - x, y, 2);
        consider(cw_ - 1 - x, ch_ - 1 - y, 3);
        return side;
    }

    const PatternView& across_;
    const PatternView& down_;
    int t_, lengthAcross_, lengthDown_, cw_, ch_, w_;
    std::vector<Rgb> line_;  // the top or bottom row of one tile
};

// The pattern scaled uniformly to `thickness`: Lanczos3 shrinking, Mitchell
// growing. The length keeps the pattern's proportions, rounded.
Image scaleUniformly(const Image& pattern, int thickness) {
    const double factor = double(thickness) / pattern.height();
    const std::int64_t length = std::max<std::int64_t>(1, std::llround(pattern.width() * factor));
    checkSize(length, thickness, "frame pattern");
    return resample(pattern, int(length), thickness,
                    thickness < pattern.height() ? ResampleFilter::Lanczos3 : ResampleFilter::Mitchell);
}

// The pattern after the thickness options; a copy is made only when it is
// resampled, so a pattern used as it is costs nothing more. `previewScale`
// shrinks a pattern whose size is given in pixels of the full picture.
class SizedPattern {
public:
    SizedPattern(const Image& pattern, const FrameOptions& options, int pictureShortSide, double previewScale = 1.0)
        : source_(pattern) {
        if (pattern.empty()) throw Error("The frame pattern is an empty picture.");
        bool inPicturePixels = true;
        if (options.customThickness) {
            const int thickness = requestedThickness(*options.customThickness, pattern.height());
            checkSize(pattern.width(), thickness, "frame pattern");
            if (thickness != pattern.height())
                resized_ = resample(pattern, pattern.width(), thickness, ResampleFilter::Triangle);
        } else if (options.percentOfPicture) {
            const int thickness = proportionalThickness(*options.percentOfPicture, pictureShortSide);
            if (thickness != pattern.height()) resized_ = scaleUniformly(pattern, thickness);
            inPicturePixels = false;
        }
        if (inPicturePixels && previewScale < 1.0) {
            const int thickness = std::max(1, int(std::lround(image().height() * previewScale)));
            if (thickness != image().height()) resized_ = scaleUniformly(image(), thickness);
        }
    }
    const Image& image() const { return resized_ ? *resized_ : source_; }

private:
    const Image& source_;
    std::optional<Image> resized_;
};

// The pattern repeated a whole number of times and rescaled along its length
// to span an edge `edge` long exactly. The filter's centre-aligned mapping
// keeps the repeats symmetric about the edge's middle.
Image edgeStrip(const PatternView& pattern, int edge) {
    const int length = pattern.length(), t = pattern.thickness();
    const int repeats = wholeRepeats(edge, length);
    const std::int64_t laid = std::int64_t(repeats) * length;
    checkSize(laid, t, "frame edge");
    Image strip(int(laid), t);
    for (int y = 0; y < t; ++y) {
        Rgb* row = strip.row(y);
        pattern.row(y, /*reversed=*/false, length, row);
        for (int k = 1; k < repeats; ++k) std::memcpy(row + std::ptrdiff_t(k) * length, row, std::size_t(length) * sizeof(Rgb));
    }
    return resample(strip, edge, t, edge > laid ? ResampleFilter::Mitchell : ResampleFilter::Lanczos3);
}

Image frameWith(const Image& picture, const Image& pattern, const FrameOptions& options, Rgb background,
                double previewScale) {
    if (picture.empty()) throw Error("There is no picture to frame.");
    const SizedPattern sized(pattern, options, std::min(picture.width(), picture.height()), previewScale);
    const PatternView prepared(sized.image(), options.rotate180);
    const int t = prepared.thickness();

    Image framed;
    if (options.position == FramePosition::Inside) {
        framed = picture;
        removeAlpha(framed, background);
    } else {
        const std::int64_t width = std::int64_t(picture.width()) + 2 * std::int64_t(t);
        const std::int64_t height = std::int64_t(picture.height()) + 2 * std::int64_t(t);
        checkSize(width, height, "framed picture");
        framed = Image(int(width), int(height));
        drawImage(framed, picture, t, t);
    }

    const auto layRows = [&framed](const PatternView& across, const PatternView& down) {
        parallelBands(framed.height(), 64, [&](int from, int to) {
            FrameLayers layers(across, down, framed.width(), framed.height());
            for (int y = from; y < to; ++y) layers.writeRow(y, framed.row(y));
        });
    };
    if (options.fitWholeRepeats) {
        const Image across = edgeStrip(prepared, framed.width()), down = edgeStrip(prepared, framed.height());
        layRows(PatternView(across, false), PatternView(down, false));
    } else {
        layRows(prepared, prepared);
    }
    return framed;
}

}  // namespace

int requestedThickness(std::string_view text, int patternHeight) {
    const auto value = parseWholeNumber(text);
    if (!value || *value == 0 || *value == -1) return patternHeight;
    return *value < 0 ? -*value : *value;
}

int proportionalThickness(double percent, int shortSide) {
    return int(std::clamp<long long>(std::llround(percent / 100.0 * shortSide), 1, kMaxSide));
}

int wholeRepeats(int edge, int length) { return std::max(1, int(std::lround(double(edge) / length))); }

Image preparePattern(const Image& pattern, const FrameOptions& options, int pictureShortSide) {
    const SizedPattern sized(pattern, options, pictureShortSide);
    Image prepared = options.rotate180 ? rotate(sized.image(), 180) : sized.image();
    prepared.dropAlpha();  // patterns are drawn opaque
    return prepared;
}

Image buildFrame(const Image& picture, const Image& pattern, const FrameOptions& options, Rgb background) {
    return frameWith(picture, pattern, options, background, 1.0);
}

Image buildFramePreview(const Image& reduced, double scale, const Image& pattern, const FrameOptions& options,
                        Rgb background) {
    return frameWith(reduced, pattern, options, background, std::clamp(scale, 1e-6, 1.0));
}

}  // namespace qm
