/*
 * Parses the proportional --resize forms and turns one into a target size for a given picture. The
 * derived side is rounded half to even and clamped to at least 1.
 */
#include "cli/resize_size.h"

#include <algorithm>
#include <limits>
#include <string>

namespace qm::cli {
namespace {

constexpr int kMaxPercentage = 10000;

int sideOf(const OptionValue& value, std::string_view side) {
    // An empty side means not given, so "1600x" yields height 0.
    if (side.empty()) return 0;
    return value.parseInt(side, 1, kMaxSide);
}

int clampedSide(std::int64_t length) {
    return int(std::clamp<std::int64_t>(length, 1, std::numeric_limits<int>::max()));
}

}  // namespace

std::optional<ProportionalSize> parseProportionalSize(const OptionValue& value, std::string_view item) {
    // The percentage form is tried first; otherwise an item without 'x' is left for the W,H form.
    if (auto percentage = parsePercentage(value, item, kMaxPercentage)) return ProportionalSize{0, 0, percentage};
    const std::size_t x = item.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    if (item.size() == 1) value.fail("'x' needs a width before it or a height after it");
    return ProportionalSize{sideOf(value, item.substr(0, x)), sideOf(value, item.substr(x + 1)), {}};
}

Size proportionalTarget(const ProportionalSize& size, int width, int height) {
    // Sides below 1 count as 1, so the divisions below never divide by zero.
    const std::int64_t w = std::max(width, 1), h = std::max(height, 1);
    if (size.percentage)
        return {clampedSide(applyPercentage(*size.percentage, w)), clampedSide(applyPercentage(*size.percentage, h))};
    // Inside a box the side whose ratio is smaller sets the scale; with one
    // side given, that side does.
    const bool widthSets = size.height == 0 || (size.width != 0 && size.width * h <= size.height * w);
    // The cross-multiplication above compares width/w with height/h. For 4000 x 6000 into
    // "1600x1200", 1600*6000 > 1200*4000, so the height sets the scale and the width becomes
    // round(4000*1200/6000) = 800.
    if (widthSets) return {size.width, clampedSide(roundedQuotient(h * size.width, w))};
    return {clampedSide(roundedQuotient(w * size.height, h)), size.height};
}

}  // namespace qm::cli
