/*
 * Processes a batch of pictures. Each input is read, passed through the job's steps in order,
 * checked for an output format that can hold any transparency it has, and written with its
 * metadata. runBatch first works out every output path and creates the output folder. It then runs
 * a pool of threads, the calling thread among them, that take file indices from a shared atomic
 * counter. A failure is reported for its own file and only sets a shared flag, so the other files
 * go on. Threads left over once every file has one are given to setWorkerThreads, to share the
 * work inside a file.
 */
#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "cli/error_text.h"
#include "cli/progress.h"
#include "codecs/frames_note.h"
#include "codecs/registry.h"
#include "core/error.h"
#include "core/parallel.h"

namespace qm::cli {
namespace {

// Lists the first extension of each format that both stores alpha and has an encoder, each with
// its dot and comma-separated (".a, .b"), for the error message; empty when no format qualifies.
std::string alphaFormats() {
    std::string list;
    for (const codecs::Format& format : codecs::formats())
        if (format.writesAlpha && format.encode && !format.extensions.empty())
            list += (list.empty() ? "." : ", .") + format.extensions.front();
    return list;
}

}  // namespace

std::string processFile(const BatchJob& job, const std::filesystem::path& input, const std::filesystem::path& output) {
    // Kept outside the try below because reading errors already carry the file name, while step
    // errors get the input attached through inFile.
    codecs::Picture picture = codecs::readPicture(input);  // its errors name the file
    Image image = std::move(picture.image);
    try {
        // Each step takes the image by value and returns the result, so moving avoids copying
        // pixels between steps.
        for (const Step& step : job.steps) image = step(std::move(image));
    } catch (const Error& error) {
        throw error.inFile(input);
    }
    // Checked before writing so a transparent picture is refused rather than silently flattened;
    // an unknown extension (null format) skips this check and leaves the decision to writeImage.
    if (image.hasAlpha()) {
        const codecs::Format* format = codecs::formatForPath(output);
        if (format && !format->writesAlpha) {
            const std::string others = alphaFormats();
            throw Error(output, format->name + " files cannot store the transparency this picture has" +
                                    (others.empty() ? "" : "; write to one of " + others));
        }
    }
    codecs::writeImage(image, output, job.saveOptions, {}, picture.metadata);
    // A frame count of 0 or 1 gives an empty note, which runBatch does not print; 12 frames gives
    // "<input>: " followed by framesNote(12).
    if (picture.frameCount <= 1) return {};
    return input.string() + ": " + codecs::framesNote(picture.frameCount);
}

int runBatch(const BatchJob& job, std::FILE* errors, bool progressBar) {
    // Paths come back in input order, so index i of outputs belongs to job.inputs[i].
    const std::vector<std::filesystem::path> outputs = outputPaths(job);
    if (job.outputDir) {
        std::error_code ec;
        // Failure to create the folder ends the run with status 1 before any file is read.
        std::filesystem::create_directories(*job.outputDir, ec);
        if (ec) {
            std::fprintf(errors, "%s: %s\n", job.outputDir->string().c_str(), ec.message().c_str());
            return 1;
        }
    }
    const int total = int(job.inputs.size());
    // A progress bar for a single file is not worth drawing, so it needs more than one file.
    Reporter reporter(errors, total, progressBar && total > 1);
    std::atomic<int> next = 0;
    std::atomic<bool> anyFailed = false;
    const auto work = [&] {
        // The atomic post-increment hands each index to exactly one thread; a thread stops once
        // the counter reaches total.
        for (int index = next++; index < total; index = next++) {
            const std::filesystem::path& input = job.inputs[std::size_t(index)];
            try {
                const std::string note = processFile(job, input, outputs[std::size_t(index)]);
                if (!note.empty()) reporter.fileNote(note);
            } catch (...) {
                anyFailed = true;
                reporter.fileFailed(failureLine(input, std::current_exception()));
            }
            reporter.fileDone();
        }
    };
    // E.g. -j 8 with 3 files gives 3 threads, and setWorkerThreads(8 / 3 = 2); -j 2 with 10 files
    // gives 2 threads and 1 worker each.
    const int threads = std::clamp(job.jobs, 1, total);
    // Threads not needed for a file of their own share the work inside one.
    setWorkerThreads(std::max(1, job.jobs / threads));
    std::vector<std::jthread> workers;
    // Only threads - 1 new threads are started, because the calling thread runs work() itself on
    // the next line.
    for (int i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
    // Clearing the jthreads joins them, so every file is finished before anyFailed is read.
    workers.clear();
    return anyFailed ? 1 : 0;
}

}  // namespace qm::cli
