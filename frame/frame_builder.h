#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/image.h"

namespace qm {

// The colour scratch pictures blend transparency onto (the button face).
inline constexpr Rgb kButtonFace{240, 240, 240};

enum class FramePosition {
    Inside,   // the frame covers the edge of the picture, which keeps its size
    Outside,  // the frame is built around it: the picture grows by 2t each way
};

// How to frame a picture with a pattern: a straight piece of moulding as a
// horizontal strip whose height is the thickness t, whose width is the
// repeat length L, and whose top row is the outer edge of the frame.
struct FrameOptions {
    FramePosition position = FramePosition::Inside;
    // The custom thickness as the user typed it; none keeps the pattern's own.
    std::optional<std::string> customThickness;
    // The thickness as a share, in per cent, of the shorter side of the
    // picture being framed; the whole pattern (thickness and repeat length
    // together) is scaled uniformly. Ignored when a custom thickness is set.
    std::optional<double> percentOfPicture;
    bool rotate180 = false;  // outer and inner edge swap
    // Each edge gets a whole number of repeats, the pattern rescaled along
    // its length to span the edge exactly, so that the tiles meet the mitres
    // the same way at all four corners.
    bool fitWholeRepeats = false;
};

// The bounds the page and the batch tool offer for percentOfPicture.
inline constexpr double kMinFramePercent = 0.5, kMaxFramePercent = 25.0, kDefaultFramePercent = 4.0;

// The height a custom thickness text asks for, given the pattern's height:
// a decimal integer; 0, -1 and anything that is not an integer keep the
// height; other negative numbers count as their magnitude.
int requestedThickness(std::string_view text, int patternHeight);

// The thickness a proportional frame gets on a picture whose shorter side is
// `shortSide`: the share rounded to whole pixels, at least 1.
int proportionalThickness(double percent, int shortSide);

// The pattern as the frame uses it: resampled (triangle filter) to the
// custom thickness, its length unchanged; or, for a proportional frame on a
// picture whose shorter side is `pictureShortSide`, scaled uniformly
// (Lanczos3 shrinking, Mitchell growing); then turned by 180 degrees if
// asked. Opaque. Throws qm::Error for an empty pattern or a size too large.
Image preparePattern(const Image& pattern, const FrameOptions& options, int pictureShortSide = 0);

// The number of whole repeats of a pattern `length` long that best spans an
// edge `edge` long (at least 1), for FrameOptions::fitWholeRepeats.
int wholeRepeats(int edge, int length);

// Frames `picture`: the prepared pattern is tiled along the top and bottom
// edges and, turned a quarter, along the sides, each edge from its start
// and clipped at its end (or, fitting whole repeats, rescaled along its
// length to span each edge exactly), and the corners are mitred on their diagonals (the
// diagonal itself belongs to the top and bottom). Where the frame is thicker
// than half the picture, the right side covers the left and the bottom the
// top, and the corner squares overlap in a fixed order. The result is
// opaque: with the frame inside, transparent parts of the picture are
// blended onto `background`; built outside, its colours are taken as stored.
// Throws qm::Error for an empty picture or pattern, or a result too large.
// Only the pattern as prepared is ever held besides the result, never turned
// copies of it.
Image buildFrame(const Image& picture, const Image& pattern, const FrameOptions& options,
                 Rgb background = kButtonFace);

// The same frame as it looks on a copy of the picture reduced by `scale`
// (0 < scale <= 1): `reduced` is that copy, and the pattern is shrunk by the
// same factor after its custom thickness, so that the frame keeps its place
// relative to the picture. For the preview; Apply uses buildFrame.
Image buildFramePreview(const Image& reduced, double scale, const Image& pattern, const FrameOptions& options,
                        Rgb background = kButtonFace);

}  // namespace qm
