#pragma once
#include <optional>
#include <string_view>

namespace qm {

// The program's one reading of a whole number typed by a user or given on
// the command line: blanks (spaces, tabs, line ends) around it are allowed,
// then an optional sign, then decimal digits and nothing else. Nothing when
// the text is no whole number or lies beyond what an int holds with either
// sign (its magnitude is always a number too).
std::optional<int> parseWholeNumber(std::string_view text);

}  // namespace qm
