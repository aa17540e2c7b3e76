#include "cli/error_text.h"

#include <new>

#include "core/error.h"

namespace qm::cli {

std::string terminalLine(std::string_view message) {
    std::string line(message);
    const std::string_view lineBreak = kMessageLineBreak;
    for (std::size_t at = line.find(lineBreak); at != std::string::npos; at = line.find(lineBreak, at + 1))
        line.replace(at, lineBreak.size(), " ");
    return line;
}

std::string failureLine(const std::filesystem::path& input, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return terminalLine(error.inFile(input).what());
    } catch (const std::bad_alloc&) {
        return Error(input, "not enough memory").what();
    } catch (const std::exception& error) {
        return Error(input, error.what()).what();
    } catch (...) {
        return Error(input, "an unexpected error stopped the work").what();
    }
}

}  // namespace qm::cli
