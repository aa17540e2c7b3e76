#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qm {

// Every failure the program reports: the file it concerns, when there is
// one, and the reason in words meant for the user. what() reads
// "<file>: <reason>" (or the bare reason), complete enough to stand alone
// in an error box or on a terminal; the front ends that name the file
// themselves read file() and reason() instead of taking what() apart.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& reason) : std::runtime_error(reason), reason_(reason) {}
    explicit Error(const char* reason) : Error(std::string(reason)) {}
    Error(std::filesystem::path file, const std::string& reason)
        : std::runtime_error(file.empty() ? reason : file.string() + ": " + reason),
          file_(std::move(file)),
          reason_(reason) {}

    const std::filesystem::path& file() const { return file_; }
    const std::string& reason() const { return reason_; }

    // The same failure about `file`; one that names a file already keeps it
    // (a reader inside a container reports the inner file).
    Error inFile(const std::filesystem::path& file) const {
        return file_.empty() ? Error(file, reason_) : *this;
    }

private:
    std::filesystem::path file_;
    std::string reason_;
};

}  // namespace qm

namespace qm {

// The line break of the window's file messages: a line feed, then a
// carriage return. Each front end turns it into its own (a message box
// breaks the line, a terminal puts a blank).
inline constexpr const char* kMessageLineBreak = "\n\r";

// "The file: <path>", the line break, then what is wrong with it.
inline std::string fileMessage(const std::string& shownPath, const std::string& whatIsWrong) {
    return "The file: " + shownPath + kMessageLineBreak + whatIsWrong;
}

}  // namespace qm
