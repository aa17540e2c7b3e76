/*
 * Entry point. Reads the arguments, finds the data folder from the program's own location, parses
 * the arguments into a BatchJob and runs it. Exits with 2 on a usage error, 0 for help or version,
 * and otherwise with runBatch's 0 or 1. The progress bar is shown only when standard error is a
 * terminal.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_location.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "codecs/temporary_files.h"

namespace {

std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    // On Linux /proc/self/exe links to the running program; otherwise argv[0] is made absolute
    // against the current directory.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qm::cli;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Built before parsing, because style operations list the data folder while their values are
    // parsed.
    const OperationContext context{qm::findDataDir(executableDir(argv[0]))};
    BatchJob job;
    try {
        job = parseCommandLine(arguments, context);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quillmount-batch: %s\nTry 'quillmount-batch --help' for more information.\n",
                     error.what());
        return 2;
    }
    if (job.showHelp) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (job.showVersion) {
        std::puts("quillmount-batch " QUILLMOUNT_VERSION);
        return 0;
    }
    // An interrupted run leaves no half-written temporary files behind.
    qm::codecs::TemporaryFiles::removeOnTerminatingSignals();
    return runBatch(job, stderr, isatty(STDERR_FILENO) != 0);
}
