#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/color_choice.h"
#include "core/image.h"

namespace qm {

enum class MaskBackground { Color, Gradient, Texture, File };
enum class GradientDirection { Vertical, Horizontal };

// Everything the mask build reads from the Mask page, with the page's
// initial state as defaults.
struct MaskOptions {
    int opacity = 100;        // per cent; values outside 0..100 are clamped
    bool invertMask = false;  // checked: the mask file is used as it is
    MaskBackground background = MaskBackground::Gradient;
    ColorChoice backColor;    // the "Color" background
    GradientDirection gradient = GradientDirection::Vertical;
    ColorChoice startColor = ColorChoice::of({255, 255, 255});
    ColorChoice endColor;
    // The selected texture; none when the texture collection is empty.
    std::optional<std::filesystem::path> texture;
    // The "File" background exactly as typed; it is quoted in messages.
    std::string backgroundFile;
    // Scale the mask uniformly to fit inside the picture, centred, instead of
    // stretching it to the picture's shape; the margins continue its edges.
    bool keepProportions = false;
};

struct MaskResult {
    // None when the build did nothing: the picture stays as it was.
    std::optional<Image> picture;
    // Texts for error boxes, in the order they arose. The build goes on after
    // a background that cannot be used, so a message may come with a picture.
    std::vector<std::string> messages;
};

// Decodes a picture file, throwing qm::Error with the reason. The picture is
// shared, so a caller that keeps decoded files for many builds (the batch
// tool) lends them without a copy.
using PictureReader = std::function<std::shared_ptr<const Image>(const std::filesystem::path&)>;
// The program's own reader: the codec chosen by the extension. Masks and
// tiles are drawn opaque with their stored colours, whatever transparency
// the file has (not flattened onto white).
PictureReader defaultPictureReader();

// a * b / c rounded to the nearest integer, halves away from zero, computed
// without overflow in between. A zero divisor, or a quotient outside the
// int range, gives -1.
int mulDiv(int a, int b, int c);

// The mask scaled to width x height with the fast linear filter and, unless
// `invertMask`, turned negative: afterwards 255 means background.
Image prepareMask(const Image& mask, int width, int height, bool invertMask);

// Two-line bands from `start` (top or left) to `end` (bottom or right).
// An axis shorter than 4 lines is all `start`; the last line of an odd axis
// takes `end`.
void paintGradient(Image& canvas, GradientDirection direction, Rgb start, Rgb end);
// The colour of line `line` (row or column) of such a gradient of `length` lines.
Rgb gradientLine(int line, int length, Rgb start, Rgb end);

// `tile` drawn unscaled and opaque from the top-left corner across the whole
// canvas, the last row and column clipped.
void tileOver(Image& canvas, const Image& tile);

// The build on pictures already decoded, in one pass over the rows: per
// pixel, m is the red channel of the mask scaled to the picture (see
// MaskOptions::keepProportions) and negated unless `invertMask`; alpha
// A = floor(m * opacity / 100); each channel becomes
// round((B * A + P * (255 - A)) / 255), B the background and P the picture's
// colour (its alpha is ignored). `tile` is the texture or file background,
// tiled from the top-left; a Texture or File background without one shows
// the processed mask itself. The result is opaque and has the picture's size;
// no picture-sized copy of the mask or the background is ever made.
Image composeMask(const Image& picture, const Image& mask, const MaskOptions& options, const Image* tile);

// The whole build: a missing mask file does nothing, silently; one that does
// not decode does nothing and says so. A background that is missing (texture:
// silently; file: with a message) or does not decode (with a message) leaves
// the prepared mask itself as the background.
MaskResult buildMask(const Image& picture, const std::filesystem::path& maskFile, const MaskOptions& options,
                     const PictureReader& read = defaultPictureReader());

}  // namespace qm
