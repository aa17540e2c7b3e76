/*
 * Turns the argument list into a BatchJob and checks it as a whole before any file is opened. An
 * argument not starting with '-', a lone "-" or anything after "--" is an input. Options take
 * their value from "--name=value" or from the next argument. Any other "--name" is looked up among
 * the registered operations, whose parser turns the value into a Step appended in command-line
 * order. After the loop the output choice is validated, and outputPaths runs once so that
 * colliding names are caught early. usageText builds the help from the same operation registry.
 */
#include "cli/command_line.h"

#include <set>
#include <thread>

namespace qm::cli {
namespace {

// hardware_concurrency may report 0 when the count is unknown, in which case one thread is used.
int defaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : int(cores);
}

// Goes through OptionValue so that -j and --quality get the same range check and error wording as
// operation values.
int parseCount(const std::string& option, const std::string& text, int minimum, int maximum) {
    return OptionValue(option, text).parseInt(text, minimum, maximum);
}

}  // namespace

std::string usageText() {
    std::string text =
        "usage: quillmount-batch [OPTIONS] [OPERATION]... INPUT...\n"
        "  -o FILE      write the single INPUT to FILE (format from its extension)\n"
        "  -d DIR       write each INPUT into DIR under its own name;\n"
        "               --ext EXT changes the extension, --suffix S goes before it\n"
        "  -j N         threads: files processed side by side, and a file's work\n"
        "               shared among those left over (default: the number of cores)\n"
        "  --quality N  JPEG quality (1-100)\n"
        "  --strip      write no metadata (EXIF, XMP, IPTC); by default it is kept\n"
        "  --strip-location  keep the metadata but not the GPS position\n"
        "  -h, --help   show this text\n"
        "  --version    show the version\n"
        "Operations, applied in the order given:\n";
    // Continuation lines of an entry are printed as given, after the indent.
    for (const Operation& operation : operations()) {
        std::string entry = "--" + operation.name + " " + operation.usage;
        // Two spaces are inserted after every newline to match the two-space indent of the entry's
        // first line; the search resumes just past the newline it handled.
        for (std::size_t at = entry.find('\n'); at != std::string::npos; at = entry.find('\n', at + 1))
            entry.insert(at + 1, "  ");
        text += "  " + entry + "\n";
    }
    return text;
}

BatchJob parseCommandLine(const std::vector<std::string>& arguments, const OperationContext& context) {
    BatchJob job;
    job.jobs = defaultJobs();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // Arguments shorter than two characters, such as "-" or "", are taken as file names, as is
        // everything after "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            job.inputs.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version return at once, skipping later arguments and the final checks, so "-h"
        // needs no input files.
        if (argument == "-h" || argument == "--help") {
            job.showHelp = true;
            return job;
        }
        if (argument == "--version") {
            job.showVersion = true;
            return job;
        }
        std::optional<std::string> inlineValue;
        // Only long options are split at '=', so "-j=4" falls through to "unknown option".
        if (argument.starts_with("--")) {
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                inlineValue = argument.substr(equals + 1);
                argument.resize(equals);
            }
        }
        // Without an inline value this consumes the next argument by advancing i, so the loop does
        // not read it again as an input; it throws when the option is the last argument.
        const auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= arguments.size()) throw UsageError(argument + ": a value is needed");
            return arguments[++i];
        };
        if (argument == "-o") {
            job.outputFile = value();
        } else if (argument == "-d") {
            job.outputDir = value();
        } else if (argument == "--ext") {
            job.extension = value();
            // One leading dot is dropped, so ".png" and "png" are the same; "." becomes empty and
            // is refused.
            if (job.extension.starts_with('.')) job.extension.erase(0, 1);
            if (job.extension.empty() || job.extension.find('/') != std::string::npos)
                throw UsageError("--ext: '" + job.extension + "' is not an extension");
        } else if (argument == "--suffix") {
            job.suffix = value();
            if (job.suffix.find('/') != std::string::npos)
                throw UsageError("--suffix: '" + job.suffix + "' may not contain '/'");
        } else if (argument == "-j") {
            job.jobs = parseCount("-j", value(), 1, 1024);
        } else if (argument == "--strip" || argument == "--strip-location") {
            // --strip wins whichever order the two come in, because --strip-location only lowers
            // the filter while it is still Keep.
            if (inlineValue) throw UsageError(argument + " takes no value");
            if (argument == "--strip") job.saveOptions.metadata = codecs::MetadataFilter::Nothing;
            else if (job.saveOptions.metadata == codecs::MetadataFilter::Keep)
                job.saveOptions.metadata = codecs::MetadataFilter::WithoutLocation;
        } else if (argument == "--quality") {
            job.saveOptions.jpegQuality = parseCount("--quality", value(), 1, 100);
        } else if (const Operation* operation = argument.starts_with("--") ? findOperation(argument.substr(2)) : nullptr) {
            OptionValue optionValue(argument, value());
            job.steps.push_back(operation->parse(optionValue, context));
            optionValue.finish();
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    // The checks run in this order, so with no inputs that is the error reported, even if the
    // output options are also wrong.
    if (job.inputs.empty()) throw UsageError("no input files");
    if (job.outputFile && job.outputDir) throw UsageError("-o and -d cannot be used together");
    if (!job.outputFile && !job.outputDir) throw UsageError("say where to write: -o FILE or -d DIR");
    if (job.outputFile && job.inputs.size() > 1) throw UsageError("-o takes a single input; use -d for several");
    if (job.outputFile && (!job.extension.empty() || !job.suffix.empty()))
        throw UsageError("--ext and --suffix go with -d");
    // The result is discarded; the call is made only for the exception it throws on a collision.
    outputPaths(job);  // reports colliding names now rather than after the work
    return job;
}

std::vector<std::filesystem::path> outputPaths(const BatchJob& job) {
    std::vector<std::filesystem::path> paths;
    if (job.outputFile) {
        paths.push_back(*job.outputFile);
        return paths;
    }
    // Paths are compared after lexically_normal, so "out/./a.png" and "out/a.png" count as the
    // same file.
    std::set<std::filesystem::path> seen;
    for (const std::filesystem::path& input : job.inputs) {
        // E.g. input "photos/cat.jpeg" with -d out and --suffix _s gives "out/cat_s.jpeg", or
        // "out/cat_s.png" with --ext png; "a/x.jpg" and "b/x.jpg" would both become "out/x.jpg"
        // and are refused.
        const std::string extension = job.extension.empty() ? input.extension().string() : "." + job.extension;
        std::filesystem::path output = *job.outputDir / (input.stem().string() + job.suffix + extension);
        if (!seen.insert(output.lexically_normal()).second)
            throw UsageError("two inputs would both be written to " + output.string());
        paths.push_back(std::move(output));
    }
    return paths;
}

}  // namespace qm::cli
