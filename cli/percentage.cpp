/*
 * Parses a typed percentage into an exact decimal fraction and applies it to a length with integer
 * arithmetic, rounding halves to even. parsePercentage builds the fraction, and applyPercentage
 * hands it to roundedQuotient.
 */
#include "cli/percentage.h"

#include <string>

namespace qm::cli {

std::optional<Percentage> parsePercentage(const OptionValue& value, std::string_view item, int maximum) {
    if (!item.ends_with('%')) return std::nullopt;
    const std::string_view number = item.substr(0, item.size() - 1);
    const auto bad = [&] {
        std::string message(1, '\'');
        message.append(item).append("' is not a percentage above 0 and up to ");
        value.fail(message + std::to_string(maximum) + "%");
    };
    constexpr int kMaxDecimals = 6;
    Percentage percentage;
    bool seenPoint = false, seenDigit = false;
    int decimals = 0;
    // Each digit appends to numerator, and each decimal digit also multiplies denominator by ten,
    // so "12.5" gives 125/10. A second point falls into the else branch and fails.
    for (const char c : number) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (seenPoint && ++decimals > kMaxDecimals) bad();
            percentage.numerator = percentage.numerator * 10 + (c - '0');
            if (seenPoint) percentage.denominator *= 10;
            // Far above any allowed value; stops before the sum could overflow.
            if (percentage.numerator > std::int64_t(maximum + 1) * 1'000'000) bad();
        } else {
            bad();
        }
    }
    if (!seenDigit || percentage.numerator == 0 ||
        percentage.numerator > std::int64_t(maximum) * percentage.denominator)
        bad();
    return percentage;
}

std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator, remainder = numerator % denominator;
    // 7/2 gives quotient 3 and remainder 1, a half with an odd quotient, so the result is 4; 5/2
    // stays 2.
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) return quotient + 1;
    return quotient;
}

std::int64_t applyPercentage(const Percentage& percentage, std::int64_t length) {
    // 6000 at 12.5% is round(6000*125 / 1000) = 750.
    return roundedQuotient(length * percentage.numerator, 100 * percentage.denominator);
}

}  // namespace qm::cli
