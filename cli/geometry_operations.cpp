// --rotate, --flip, --crop and --resize.
#include <cstdlib>
#include <span>

#include "cli/operation.h"
#include "cli/resize_size.h"
#include "core/draw.h"
#include "core/error.h"
#include "core/resample.h"
#include "core/transform.h"

namespace qm::cli {
namespace {

Step parseRotate(OptionValue& value, const OperationContext&) {
    // Every accepted angle is mapped to -90, 90 or 180: "270" is the same turn as "-90" and "-180"
    // the same as "180"; any other text is refused by lookup.
    const int degrees = value.lookup<int>(value.positional(0, "the angle"),
                                          {{"90", 90}, {"-90", -90}, {"180", 180}, {"-180", 180}, {"270", -90}, {"-270", 90}});
    return [degrees](Image image) { return rotate(image, degrees); };
}

Step parseFlip(OptionValue& value, const OperationContext&) {
    const FlipDirection direction = value.lookup<FlipDirection>(
        value.positional(0, "the direction"),
        {{"horizontal", FlipDirection::Horizontal}, {"vertical", FlipDirection::Vertical}});
    // flip works in place, so the step returns the image it was given.
    return [direction](Image image) {
        flip(image, direction);
        return image;
    };
}

Step parseCrop(OptionValue& value, const OperationContext&) {
    // X and Y may be any integers; only the size is checked here, since whether the area meets the
    // picture depends on each picture.
    const Rect area{value.positionalInt(0, "X"), value.positionalInt(1, "Y"), value.positionalInt(2, "W"),
                    value.positionalInt(3, "H")};
    if (area.width <= 0 || area.height <= 0) value.fail("width and height must be at least 1");
    return [area](Image image) {
        Image cut = copyRect(image, area);
        // An empty cut is taken to mean the area and the picture do not overlap, and fails only
        // this file.
        if (cut.empty())
            throw Error("the crop area lies outside the " + std::to_string(image.width()) + " x " +
                        std::to_string(image.height()) + " picture");
        return cut;
    };
}

Step parseResize(OptionValue& value, const OperationContext&) {
    // The first value is tried as one proportional size ("1600x", "x1200", "1600x1200", "50%");
    // otherwise W and H are read as two integers.
    const std::optional<ProportionalSize> proportional =
        parseProportionalSize(value, value.positional(0, "the size"));
    const int width = proportional ? 0 : value.positionalInt(0, "W");
    const int height = proportional ? 0 : value.positionalInt(1, "H (or one size: 1600x, x1200, 1600x1200, 50%)");
    // The filter follows the size, so it sits at position 1 after a proportional size and at 2
    // after W,H; without it Triangle is used.
    const auto name = value.optionalPositional(proportional ? 1 : 2);
    const ResampleFilter filter = name ? value.lookup(*name, kResampleFilters) : ResampleFilter::Triangle;
    if (proportional) {
        // The target depends on each picture's size, so the size limit is checked per file.
        return [size = *proportional, filter](Image image) {
            const Size target = proportionalTarget(size, image.width(), image.height());
            checkSize(target.width, target.height, "the resized picture");
            return resample(image, target.width, target.height, filter);
        };
    }
    // Sizes beyond the limit are refused here, not after reading every file.
    const std::int64_t w = std::abs(std::int64_t(width)), h = std::abs(std::int64_t(height));
    if (w > kMaxSide || h > kMaxSide) value.fail("a side may be at most " + std::to_string(kMaxSide) + " pixels");
    // Two sides each within kMaxSide can still exceed the pixel limit together.
    if (w * h > kMaxPixels) value.fail(std::to_string(w) + " x " + std::to_string(h) + " is more pixels than allowed");
    return [=](Image image) { return resample(image, width, height, filter); };
}

const OperationRegistration rotateRegistration{
    {"rotate", "90|-90|180        positive turns counter-clockwise", parseRotate}};
const OperationRegistration flipRegistration{{"flip", "horizontal|vertical", parseFlip}};
const OperationRegistration cropRegistration{{"crop", "X,Y,W,H", parseCrop}};
// The filter names are split over two help lines: the first six, then the rest.
const OperationRegistration resizeRegistration{
    {"resize",
     "W,H[,FILTER] or SIZE[,FILTER]\n"
     "                           W,H: exactly W x H pixels; 0 keeps a side, a negative\n"
     "                           one counts as its size\n"
     "                           SIZE keeps the proportions: Wx (W wide), xH (H high),\n"
     "                           WxH (the largest size that fits inside) or N% (both\n"
     "                           sides); the other side is rounded to the nearest pixel\n"
     "                           FILTER: " + keysOf(std::span(kResampleFilters).first(6)) + "\n"
     "                           " + keysOf(std::span(kResampleFilters).subspan(6)) + " (default triangle)",
     parseResize}};

}  // namespace
}  // namespace qm::cli
