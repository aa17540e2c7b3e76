#include "frame/frame_thumbnail.h"

#include <algorithm>
#include <cmath>

#include "core/draw.h"
#include "core/error.h"
#include "frame/frame_builder.h"

namespace qm {

Image framedCornerThumbnail(const Image& pattern, int width, int height, Rgb mat) {
    if (pattern.empty() || width <= 0 || height <= 0) throw Error("There is no pattern to show.");
    // A frame half as large again as the cell, so that the cell holds one
    // corner and a stretch of both edges running out of it.
    const int frameWidth = width + width / 2, frameHeight = height + height / 2;
    const int shortSide = std::min(frameWidth, frameHeight);
    const int thickness = std::max(1, int(std::lround(std::min(width, height) * 0.4)));
    FrameOptions options;
    options.percentOfPicture = 100.0 * thickness / shortSide;
    const Image framed = buildFrame(Image(frameWidth, frameHeight, mat), pattern, options);
    return copyRect(framed, {0, 0, width, height});
}

}  // namespace qm
