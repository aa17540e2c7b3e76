#pragma once
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::cli {

// How the batch tool words a failure on the terminal: one line each.

// A message in the window's form, its line break turned into a blank.
std::string terminalLine(std::string_view message);

// The line for an input file whose processing failed: "<file>: <reason>",
// naming the input unless the failure names another file (the output).
std::string failureLine(const std::filesystem::path& input, const std::exception_ptr& failure);

}  // namespace qm::cli
