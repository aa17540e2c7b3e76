/*
 * Words failures as single terminal lines. terminalLine replaces each kMessageLineBreak with one
 * space. failureLine rethrows a stored exception to learn its type, then words it as an Error that
 * names the input file, with fixed wording for running out of memory and for exceptions that are
 * not std::exception.
 */
#include "cli/error_text.h"

#include <new>

#include "core/error.h"

namespace qm::cli {

std::string terminalLine(std::string_view message) {
    const std::string_view lineBreak = kMessageLineBreak;
    std::string line;
    // The search starts again from the front each time because the handled prefix is removed;
    // "A<break>B<break>C" becomes "A B C".
    for (std::size_t at = message.find(lineBreak); at != std::string_view::npos; at = message.find(lineBreak)) {
        line.append(message.substr(0, at)).append(" ");
        message.remove_prefix(at + lineBreak.size());
    }
    return line.append(message);
}

std::string failureLine(const std::filesystem::path& input, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        // Only qm::Error messages are flattened here, since they may carry the window's line
        // break.
        return terminalLine(error.inFile(input).what());
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught before std::exception, which it derives from, so it gets its own
        // wording.
        return Error(input, "not enough memory").what();
    } catch (const std::exception& error) {
        return Error(input, error.what()).what();
    } catch (...) {
        return Error(input, "an unexpected error stopped the work").what();
    }
}

}  // namespace qm::cli
