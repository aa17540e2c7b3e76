#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/option_value.h"

namespace qm::cli {

// A percentage as typed ("50%", "12.5%"), kept exact as a fraction so that
// applying it rounds the same on every machine.
struct Percentage {
    std::int64_t numerator = 0;    // the percentage times `denominator`
    std::int64_t denominator = 1;  // a power of ten
};

// Reads an item ending in '%': a number above 0 and at most `maximum`, with
// up to six decimals. Returns nothing when the item does not end in '%'
// (it is some other form); throws a UsageError naming the option when it
// does but is no such percentage.
std::optional<Percentage> parsePercentage(const OptionValue& value, std::string_view item, int maximum);

// round(length * percentage / 100): to the nearest whole number, halves to
// even.
std::int64_t applyPercentage(const Percentage& percentage, std::int64_t length);

// round(numerator / denominator) for numerator >= 0 and denominator > 0, to
// the nearest whole number, halves to even.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator);

}  // namespace qm::cli
