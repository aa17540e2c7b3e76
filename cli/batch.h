#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_line.h"

namespace qm::cli {

// Runs the steps of `job` on one picture and writes it, with the metadata
// it came with (unless the job strips it), to `output`. Returns a note for
// the user, or nothing: "<file>: uses the first of 12 frames" when the input
// holds several frames or pages. Throws qm::Error with a message that names
// the file concerned.
std::string processFile(const BatchJob& job, const std::filesystem::path& input, const std::filesystem::path& output);

// Processes every input of `job`, job.jobs files at a time. A failed file
// is reported on `errors` as "<file>: <reason>" and the others go on.
// Returns the exit status: 0 when all succeeded, 1 when any failed.
int runBatch(const BatchJob& job, std::FILE* errors, bool progressBar);

}  // namespace qm::cli
