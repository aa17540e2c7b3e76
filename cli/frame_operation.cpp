// --frame and --frame-style: a picture frame from one pattern file, or from
// a pattern of a style folder of the data folder.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/error_text.h"
#include "cli/operation.h"
#include "core/error.h"
#include "core/named_values.h"
#include "frame/frame_builder.h"
#include "frame/frame_pattern_file.h"
#include "frame/frame_pattern_folders.h"
#include "frame/frame_styles.h"

namespace qm::cli {
namespace {

// size=P%: the thickness as P per cent of the picture's shorter side.
double percentOfPicture(OptionValue& value) {
    // Dereferenced without a check: the caller only calls this when size= is present.
    const std::string text = *value.text("size");
    char bound[64];
    // %g prints the limits without trailing zeros.
    std::snprintf(bound, sizeof bound, "%g%% to %g%%", kMinFramePercent, kMaxFramePercent);
    const auto refuse = [&] {
        value.fail("size=" + text + ": the size is a share of the picture's shorter side, " + bound + ", e.g. size=4%");
    };
    // Needs at least one character before a final '%'.
    if (text.size() < 2 || text.back() != '%') refuse();
    double percent = 0;
    // end points at the '%', so the number must fill everything before it: "4.5%" gives 4.5, while
    // "4x%" stops early and is refused.
    const char* end = text.data() + text.size() - 1;
    const auto [stop, error] = std::from_chars(text.data(), end, percent);
    // Written as !(in range) so that a parsed NaN, which fails every comparison, is refused too.
    if (error != std::errc() || stop != end || !(percent >= kMinFramePercent && percent <= kMaxFramePercent)) refuse();
    return percent;
}

// The options both operations share; the pattern is read once, here, so a
// missing or broken pattern stops the run before any picture is touched.
Step frameStep(OptionValue& value, const std::string& patternPath) {
    FrameOptions options;
    options.rotate180 = value.flag("rotate180");
    options.position = value.choice<FramePosition>(
        "position", {{"inside", FramePosition::Inside}, {"outside", FramePosition::Outside}}, FramePosition::Inside);
    options.fitWholeRepeats = value.flag("fit");
    if (value.has("width") && value.has("size")) value.fail("width= and size= exclude each other");
    // The pixel width is passed on as text; a negative value within -kMaxSide to kMaxSide passes
    // this check.
    if (value.has("width")) options.customThickness = std::to_string(value.integer("width", 0, -kMaxSide, kMaxSide));
    if (value.has("size")) options.percentOfPicture = percentOfPicture(value);

    // A pattern that cannot be loaded fails the option, its message flattened to one line.
    PatternLoad load = loadFramePattern(patternPath, PatternOrigin::UserFile);
    if (!load.pattern) value.fail(terminalLine(load.message));
    // Held through a shared pointer to const, so every copy of the step, on any thread, uses the
    // same pixels without copying them.
    auto pattern = std::make_shared<const Image>(std::move(*load.pattern));
    try {
        // With size= the thickness depends on each picture, so it can only be checked when the
        // frame is built.
        if (!options.percentOfPicture) preparePattern(*pattern, options);  // a thickness too large shows now, not once per file
    } catch (const Error& error) {
        value.fail(error.what());
    }
    return [pattern, options](Image image) { return buildFrame(image, *pattern, options); };
}

Step parseFrame(OptionValue& value, const OperationContext&) {
    const std::string path = value.positional(0, "the pattern file");
    return frameStep(value, path);
}

Step parseFrameStyle(OptionValue& value, const OperationContext& context) {
    const std::string name = value.positional(0, "the style");
    const auto style = findFrameStyle(name);
    // The message lists every known style folder.
    if (!style) value.fail("no frame style '" + name + "' (" + joined(kFrameStyles, &FrameStyle::folder, ", ") + ")");
    const auto patterns = listFramePatterns(context.dataDir, *style);
    if (patterns.empty()) {
        std::string folders;
        // Every folder that was searched is named in the error, joined with " or ".
        for (const auto& folder : framePatternFolders(context.dataDir, *style))
            folders += (folders.empty() ? "" : " or ") + folder.string();
        value.fail("no patterns for the style '" + std::string(style->folder) + "' in " + folders);
    }
    // index= defaults to 0; the upper limit is the number of patterns found, e.g. 3 patterns allow
    // 0 to 2, and index=3 is refused.
    const int index = value.integer("index", 0, 0, kMaxSide);
    if (index >= int(patterns.size()))
        value.fail("index " + std::to_string(index) + ": the style '" + style->folder + "' has " +
                   std::to_string(patterns.size()) + " patterns, counted from 0");
    // The chosen pattern then takes the same path as a --frame file.
    return frameStep(value, patterns[std::size_t(index)].string());
}

const OperationRegistration frameRegistration{
    {"frame",
     "PATTERN[,position=inside|outside][,width=N|size=P%][,rotate180][,fit]\n"
     "                           frame tiled from the pattern file (top row outer edge);\n"
     "                           width: thickness to scale the pattern to (0 keeps it);\n"
     "                           size: thickness P% (0.5-25) of the picture's shorter side,\n"
     "                           the whole pattern scaled; fit: whole repeats on each edge",
     parseFrame}};
const OperationRegistration frameStyleRegistration{
    {"frame-style",
     "STYLE[,index=K][,position=...][,width=N|size=P%][,rotate180][,fit]\n"
     "                           frame with pattern K (from 0, by name) of data/frame/STYLE:\n"
     "                           " + joined(kFrameStyles, &FrameStyle::folder) + "\n"
     "                           (user: also ~/.local/share/quillmount/frame/user)",
     parseFrameStyle}};

}  // namespace
}  // namespace qm::cli
