#include <gtest/gtest.h>

#include "core/whole_number.h"

namespace qm {
namespace {

// Every field, option and thickness reads whole numbers by these rules.
TEST(WholeNumber, OneReadingForEveryFieldAndOption) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"72", 72},          {" 72 ", 72},       {"\t72\n", 72},    {"+5", 5},
        {"-5", -5},          {"0", 0},           {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"-2147483648", std::nullopt},  // its magnitude would not be a number
        {"99999999999", std::nullopt},  {"", std::nullopt},   {"  ", std::nullopt},
        {"3.5", std::nullopt},          {"12a", std::nullopt}, {"1 2", std::nullopt},
        {"+-5", std::nullopt},          {"++5", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qm
