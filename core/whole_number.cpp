/*
 * Trims blanks from both ends, drops one leading plus, then has std::from_chars read the rest as a
 * long long, and accepts it only when every character is consumed and its magnitude fits an int.
 */
#include "core/whole_number.h"

#include <charconv>
#include <limits>

namespace qm {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> parseWholeNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus; one sign at most either way.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The bound is symmetric, so the int minimum, whose magnitude no int holds, is refused.
    if (value < -std::numeric_limits<int>::max() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return int(value);
}

}  // namespace qm
