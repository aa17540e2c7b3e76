#pragma once
#include <optional>
#include <string_view>

#include "cli/option_value.h"
#include "cli/percentage.h"
#include "core/resample.h"

namespace qm::cli {

// The sizes --resize takes besides the exact W,H pair, each keeping the
// picture's proportions:
//   "1600x"      1600 wide
//   "x1200"      1200 high
//   "1600x1200"  the largest size that fits inside 1600 x 1200
//   "50%"        both sides scaled
// The side that follows the other is rounded to the nearest pixel, halves
// to even, and is at least 1: 6000 x 4000 at "1600x" becomes 1600 x 1067.
struct ProportionalSize {
    int width = 0;   // 0: not given
    int height = 0;  // 0: not given
    std::optional<Percentage> percentage;
};

// Reads one of the forms above; nothing when `item` is none of them (it
// is then the W of "W,H"). A malformed form throws a UsageError.
std::optional<ProportionalSize> parseProportionalSize(const OptionValue& value, std::string_view item);

// The size a `width` x `height` picture is resized to.
Size proportionalTarget(const ProportionalSize& size, int width, int height);

}  // namespace qm::cli
