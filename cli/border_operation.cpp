// --border: a plain border outside the picture or over its edges.
#include <algorithm>
#include <array>

#include "cli/operation.h"
#include "cli/percentage.h"
#include "core/image.h"
#include "tools/border.h"

namespace qm::cli {
namespace {

// One side's width: pixels, or a percentage of the picture's shorter side.
struct BorderWidth {
    int pixels = 0;
    std::optional<Percentage> percentage;

    // A percentage is rounded to the nearest pixel, halves to even, and a
    // border asked for is at least 1 pixel wide.
    int resolve(int shorterSide) const {
        if (!percentage) return pixels;
        return int(std::max<std::int64_t>(applyPercentage(*percentage, shorterSide), 1));
    }
};

Step parseBorder(OptionValue& value, const OperationContext&) {
    const bool inside = value.flag("inside");
    const ColorChoice colour = value.colour("color", ColorChoice::automaticColor());
    const auto width = [&](int index, const char* what) {
        const std::string item = value.positional(index, what);
        if (auto percentage = parsePercentage(value, item, 100)) return BorderWidth{0, percentage};
        return BorderWidth{value.parseInt(item, 0, kMaxSide), {}};
    };
    // One width for all four sides, or one for each.
    std::array<BorderWidth, 4> widths;
    if (value.positionalCount() == 1) {
        widths.fill(width(0, "T"));
    } else {
        widths = {width(0, "T"), width(1, "L"), width(2, "B"), width(3, "R")};
    }
    const Rgb rgb = colour.resolved();
    return [=](Image image) {
        const int shorter = std::min(image.width(), image.height());
        addBorder(image, {widths[0].resolve(shorter), widths[1].resolve(shorter), widths[2].resolve(shorter),
                          widths[3].resolve(shorter)},
                  rgb, !inside);
        return image;
    };
}

const OperationRegistration registration{
    {"border",
     "W or T,L,B,R[,color=#RRGGBB|auto][,inside]\n"
     "                           border W wide on every side, or T, L, B, R wide (top,\n"
     "                           left, bottom, right), round the picture or over its\n"
     "                           edges with inside; a width is pixels, or N% of the\n"
     "                           picture's shorter side (rounded, at least 1 pixel);\n"
     "                           auto (the default colour) is black",
     parseBorder}};

}  // namespace
}  // namespace qm::cli
