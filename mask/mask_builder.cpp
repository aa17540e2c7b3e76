/*
 * Puts a mask over a picture. Each pixel's mask red channel, scaled by the opacity, decides how
 * much background covers the picture. The background is a colour, a gradient, a tile, or the mask
 * itself when there is no tile. buildMask checks and reads the mask file, and readBackgroundTile
 * reads any tile, turning read failures into messages instead of exceptions. composeMask blends
 * rows in parallel bands, each band with its own MaskRows and BackgroundRows. gradientLine, built
 * on mulDiv, gives the stepped gradient colours.
 */
#include "mask/mask_builder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

#include "codecs/registry.h"
#include "core/draw.h"
#include "core/error.h"
#include "core/parallel.h"
#include "mask/mask_rows.h"

namespace qm {

namespace fs = std::filesystem;

// The alpha channel is read and then dropped, so transparent areas keep their stored colours, as
// with frame patterns.
PictureReader defaultPictureReader() {
    return [](const fs::path& path) {
        Image image = codecs::readImage(path, {.keepAlpha = true});
        image.dropAlpha();
        return std::make_shared<const Image>(std::move(image));
    };
}

// Rounds a*b/c to the nearest integer, with halves going away from zero, using a 64-bit product; c
// == 0 or a result outside int gives -1. Example: mulDiv(3, 255, 6) has magnitude 765 and divisor
// 6, giving (1530 + 6) / 12 = 128.
int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = c < 0 ? -std::int64_t(c) : c;
    const std::int64_t rounded = (2 * magnitude + divisor) / (2 * divisor);
    const std::int64_t quotient = (product < 0) != (c < 0) ? -rounded : rounded;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
    return int(quotient);
}

// Stretches the mask to width x height, ignoring proportions, and passes the inversion flag to
// MaskRows negated, as composeMask does.
Image prepareMask(const Image& mask, int width, int height, bool invertMask) {
    MaskRows rows(mask, width, height, /*keepProportions=*/false, !invertMask);
    Image prepared(width, height);
    for (int y = 0; y < height; ++y) std::copy_n(rows.row(y), width, prepared.row(y));
    return prepared;
}

namespace {

// Interpolates linearly from start at i = 0 to end at i = lastBand; because i never exceeds
// lastBand, the rounded result stays between the two channel values.
std::uint8_t bandChannel(int i, std::uint8_t start, std::uint8_t end, int lastBand) {
    return std::uint8_t(start + mulDiv(i, int(end) - int(start), lastBand));
}

}  // namespace

Rgb gradientLine(int line, int length, Rgb start, Rgb end) {
    // Below four lines there are fewer than two bands to run between.
    if (length < 4) return start;
    const int bands = length / 2;
    if (line >= 2 * bands) return end;  // the last line of an odd axis
    const int i = line / 2;
    return {bandChannel(i, start.r, end.r, bands - 1), bandChannel(i, start.g, end.g, bands - 1),
            bandChannel(i, start.b, end.b, bands - 1)};
}

void paintGradient(Image& canvas, GradientDirection direction, Rgb start, Rgb end) {
    const bool vertical = direction == GradientDirection::Vertical;
    const int length = vertical ? canvas.height() : canvas.width();
    for (int line = 0; line < length; ++line)
        fillRect(canvas, vertical ? Rect{0, line, canvas.width(), 1} : Rect{line, 0, 1, canvas.height()},
                 gradientLine(line, length, start, end));
}

// The loops run to canvas size / tile size inclusive, so a last partial tile reaches the far
// edges.
void tileOver(Image& canvas, const Image& tile) {
    if (tile.empty()) return;
    for (int row = 0; row <= canvas.height() / tile.height(); ++row)
        for (int column = 0; column <= canvas.width() / tile.width(); ++column)
            drawImage(canvas, tile, column * tile.width(), row * tile.height());
}

namespace {

// a is the background's weight: 255 gives the background and 0 the picture. Example: background
// 200, picture 100, a = 128 gives (25600 + 12700 + 127) / 255 = 150.
inline std::uint8_t blend255(int background, int picture, int a) {
    // (x + 127) / 255 rounds to the nearest integer; x / 255 is never halfway.
    return std::uint8_t((background * a + picture * (255 - a) + 127) / 255);
}

// One row of the background at a time: a colour, a gradient, a tile, or
// (with nothing to paint) the processed mask row itself.
class BackgroundRows {
public:
    // Colour lines and horizontal gradient lines are the same on every row, so they are filled
    // once here. Vertical gradients and tiles depend on y, so row() fills those.
    BackgroundRows(const MaskOptions& options, const Image* tile, int width, int height)
        : options_(options), tile_(tile), height_(height), line_(std::size_t(width)) {
        switch (options.background) {
        case MaskBackground::Color:
            std::fill(line_.begin(), line_.end(), options.backColor.resolved());
            break;
        case MaskBackground::Gradient:
            start_ = options.startColor.resolved();
            end_ = options.endColor.resolved();
            if (options.gradient == GradientDirection::Horizontal)
                for (int x = 0; x < width; ++x) line_[std::size_t(x)] = gradientLine(x, width, start_, end_);
            break;
        case MaskBackground::Texture:
        case MaskBackground::File:
            break;
        }
    }

    // The returned pointer is line_, which is rewritten on the next call. Texture and File without
    // a usable tile return the mask row itself as the background.
    const Rgb* row(int y, const Rgb* maskRow) {
        switch (options_.background) {
        case MaskBackground::Color:
            return line_.data();
        case MaskBackground::Gradient:
            if (options_.gradient == GradientDirection::Vertical)
                std::fill(line_.begin(), line_.end(), gradientLine(y, height_, start_, end_));
            return line_.data();
        case MaskBackground::Texture:
        case MaskBackground::File:
            break;
        }
        if (!tile_) return maskRow;
        // Tile rows repeat with y modulo the tile height, and across the row in tile-width pieces,
        // with the last piece cut to the remaining width.
        const Rgb* source = tile_->row(y % tile_->height());
        const int width = int(line_.size());
        for (int x = 0; x < width; x += tile_->width())
            std::copy_n(source, std::min(tile_->width(), width - x), line_.begin() + x);
        return line_.data();
    }

private:
    // A reference, so a BackgroundRows must not outlive the options it was built with.
    const MaskOptions& options_;
    const Image* tile_;
    int height_;
    Rgb start_, end_;
    std::vector<Rgb> line_;
};

}  // namespace

// Throws when either picture is empty, and treats an empty tile as none. Example: opacity 50 on
// mask red 255 gives a = 127, an almost even mix.
Image composeMask(const Image& picture, const Image& mask, const MaskOptions& options, const Image* tile) {
    if (picture.empty() || mask.empty()) throw Error("The mask build needs a picture and a mask.");
    if (tile && tile->empty()) tile = nullptr;
    const int opacity = std::clamp(options.opacity, 0, 100);
    const int width = picture.width(), height = picture.height();
    Image out(width, height);
    // Bands of rows on every core, each scaling its own rows of the mask.
    parallelBands(height, 64, [&](int from, int to) {
        MaskRows maskRows(mask, width, height, options.keepProportions, !options.invertMask);
        BackgroundRows backgroundRows(options, tile, width, height);
        for (int y = from; y < to; ++y) {
            const Rgb* m = maskRows.row(y);
            const Rgb* b = backgroundRows.row(y, m);
            const Rgb* p = picture.row(y);
            Rgb* o = out.row(y);
            for (int x = 0; x < width; ++x) {
                const int a = m[x].r * opacity / 100;
                if (a == 255) o[x] = b[x];
                else if (a == 0) o[x] = p[x];
                else o[x] = {blend255(b[x].r, p[x].r, a), blend255(b[x].g, p[x].g, a), blend255(b[x].b, p[x].b, a)};
            }
        }
    });
    return out;
}

namespace {

bool isFile(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Something other than a folder is there, perhaps not a plain file (a FIFO,
// a device): the reader then says what it is instead of "does not exist".
bool isNamed(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec &&
           !fs::is_directory(path, ec);
}

// The message names the file on its first line; the reason follows.
std::string cannotRead(const std::string& shownPath, const Error& error) {
    return fileMessage(shownPath, "cannot be read as a picture: " + error.reason());
}

// Reads a tile; a failure is reported and leaves the background as it is.
std::shared_ptr<const Image> readTile(const fs::path& path, const std::string& shownPath, const PictureReader& read,
                                      std::vector<std::string>& messages) {
    try {
        std::shared_ptr<const Image> tile = read(path);
        if (tile && !tile->empty()) return tile;
        messages.push_back(cannotRead(shownPath, Error("the picture is empty")));
    } catch (const Error& e) {
        messages.push_back(cannotRead(shownPath, e));
    }
    return nullptr;
}

// The tile the background asks for, if there is one that can be used.
std::shared_ptr<const Image> readBackgroundTile(const MaskOptions& options, const PictureReader& read,
                                                std::vector<std::string>& messages) {
    // A missing texture gives no tile without a word, while a missing background file is reported.
    switch (options.background) {
    case MaskBackground::Color:
    case MaskBackground::Gradient:
        return nullptr;
    case MaskBackground::Texture:
        if (options.texture && isFile(*options.texture))
            return readTile(*options.texture, options.texture->string(), read, messages);
        return nullptr;
    case MaskBackground::File: {
        const fs::path path(options.backgroundFile);
        if (!isNamed(path)) {
            messages.push_back(fileMessage(options.backgroundFile, "does not exist."));
            return nullptr;
        }
        return readTile(path, options.backgroundFile, read, messages);
    }
    }
    return nullptr;
}

}  // namespace

// With no picture or no mask file, the result is empty and has no message. An unreadable mask
// stops the build with its message before any tile is read. A tile failure only adds a message,
// and composeMask still runs with the mask as background.
MaskResult buildMask(const Image& picture, const fs::path& maskFile, const MaskOptions& options,
                     const PictureReader& read) {
    MaskResult result;
    if (picture.empty() || !isFile(maskFile)) return result;
    std::shared_ptr<const Image> mask;
    try {
        mask = read(maskFile);
        if (!mask || mask->empty()) throw Error("the picture is empty");
    } catch (const Error& e) {
        result.messages.push_back(cannotRead(maskFile.string(), e));
        return result;
    }
    const std::shared_ptr<const Image> tile = readBackgroundTile(options, read, result.messages);
    result.picture = composeMask(picture, *mask, options, tile.get());
    return result;
}

}  // namespace qm
