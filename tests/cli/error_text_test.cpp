/*
 * Checks that failureLine turns an input path and a caught exception into one stderr line naming a
 * file once, and that Error keeps its file and its reason apart. lineFor throws the given object
 * and hands std::current_exception to failureLine, the way a caller would from inside a catch
 * block. The cases cover a reason alone, an Error naming the output, a two-part file message, out
 * of memory, and a standard library exception.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "cli/error_text.h"
#include "core/error.h"

namespace qm::cli {
namespace {

std::string lineFor(const std::filesystem::path& input, auto failure) {
    try {
        throw failure;
    } catch (...) {
        return failureLine(input, std::current_exception());
    }
}

TEST(ErrorText, AFailureNamesItsFileOnceOnOneLine) {
    const struct {
        std::string failure, expected;
        std::string line;
    } cases[] = {
        {"reason only", "in.png: truncated PNG data", lineFor("in.png", Error("truncated PNG data"))},
        {"names the output", "out.gif: cannot write", lineFor("in.png", Error("out.gif", "cannot write"))},
        {"window's two lines", "in.png: The file: a.png does not exist.",
         lineFor("in.png", Error(fileMessage("a.png", "does not exist.")))},
        {"out of memory", "in.png: not enough memory", lineFor("in.png", std::bad_alloc())},
        {"library failure", "in.png: vector", lineFor("in.png", std::length_error("vector"))},
    };
    // Each case's label goes into the failure report so a mismatch shows which kind failed.
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected) << c.failure;
}

TEST(ErrorText, FileAndReasonStayApart) {
    const Error error("photo.jpg", "truncated JPEG data");
    EXPECT_STREQ(error.what(), "photo.jpg: truncated JPEG data");
    EXPECT_EQ(error.reason(), "truncated JPEG data");
    // inFile fills in a file for an Error that has none.
    EXPECT_EQ(Error("no file").inFile("a.png").file(), "a.png");
    // inFile leaves an Error that already names a file unchanged.
    EXPECT_EQ(error.inFile("other.png").file(), "photo.jpg");
}

}  // namespace
}  // namespace qm::cli
