// --mask and --mask-style: a background laid over the picture through a grey
// mask scaled to it.
#include <map>
#include <memory>
#include <string>

#include "cli/error_text.h"
#include "cli/operation.h"
#include "codecs/registry.h"
#include "core/collection.h"
#include "core/error.h"
#include "core/named_values.h"
#include "mask/mask_builder.h"
#include "mask/mask_styles.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

using Pictures = std::map<fs::path, std::shared_ptr<const Image>>;

// Every file is read once, here, so a missing or broken one stops the run
// before any picture is touched.
void readInto(Pictures& pictures, OptionValue& value, const fs::path& path, const std::string& what) {
    std::error_code ec;
    // Only a missing name "does not exist"; a FIFO or a device gets the
    // reader's reason below, which is given before anything is opened.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found || ec || fs::is_directory(path, ec))
        value.fail("the " + what + " file " + path.string() + " does not exist");
    try {
        // Drawn opaque with the stored colours, whatever transparency the file has.
        Image picture = codecs::readImage(path, {.keepAlpha = true});
        picture.dropAlpha();
        // Stored under the path exactly as given, which the loader in maskStep later matches
        // exactly.
        pictures[path] = std::make_shared<const Image>(std::move(picture));
    } catch (const Error& error) {
        value.fail(error.what());
    }
}

// BG: color:#RRGGBB | color:auto | gradient:vertical|horizontal:START:END |
// texture:FILE | file:FILE.
void readBackground(OptionValue& value, MaskOptions& options, Pictures& pictures) {
    const auto text = value.text("background");
    // Without background= the options keep their default background.
    if (!text) return;  // the gradient the page starts with
    const auto colon = text->find(':');
    const std::string kind = text->substr(0, colon);
    // Without a colon the rest is empty, so a bare "color" hands "" to parseColour.
    const std::string rest = colon == std::string::npos ? "" : text->substr(colon + 1);
    if (kind == "color") {
        options.background = MaskBackground::Color;
        options.backColor = value.parseColour(rest);
    } else if (kind == "gradient") {
        // There must be exactly three colon-separated parts: "vertical:#FFFFFF:#000000" gives
        // first = 8 and second = 16, so the start colour is substr(9, 7). A missing colon (npos)
        // or a fourth colon is refused.
        const auto first = rest.find(':'), second = rest.find(':', first == std::string::npos ? first : first + 1);
        if (second == std::string::npos || rest.find(':', second + 1) != std::string::npos)
            value.fail("'" + *text + "': a gradient is gradient:vertical|horizontal:START:END");
        options.background = MaskBackground::Gradient;
        options.gradient = value.lookup<GradientDirection>(
            rest.substr(0, first), {{"vertical", GradientDirection::Vertical}, {"horizontal", GradientDirection::Horizontal}});
        options.startColor = value.parseColour(rest.substr(first + 1, second - first - 1));
        options.endColor = value.parseColour(rest.substr(second + 1));
    } else if (kind == "texture" || kind == "file") {
        if (rest.empty()) value.fail("'" + *text + "': the background needs a file after '" + kind + ":'");
        readInto(pictures, value, rest, kind == "texture" ? "texture" : "background");
        options.background = kind == "texture" ? MaskBackground::Texture : MaskBackground::File;
        // Both fields are set whichever kind was given; options.background decides which one is
        // used.
        options.texture = fs::path(rest);
        options.backgroundFile = rest;
    } else {
        value.fail("'" + *text + "' is not a background (color:, gradient:, texture: or file:)");
    }
}

Step maskStep(OptionValue& value, const fs::path& maskFile, bool invert, bool keepProportions) {
    MaskOptions options;
    options.invertMask = invert;
    options.keepProportions = keepProportions;
    options.opacity = value.integer("opacity", 100, 0, 100);
    auto pictures = std::make_shared<Pictures>();
    readInto(*pictures, value, maskFile, "mask");
    readBackground(value, options, *pictures);
    // Filled while parsing and only read afterwards, through a pointer to const shared by every
    // copy of the step.
    const std::shared_ptr<const Pictures> read = pictures;
    return [read, maskFile, options](Image image) {
        // The loader serves only the images read at parse time, so building a mask opens no files;
        // an unknown path fails as "not read".
        MaskResult result = buildMask(image, maskFile, options, [read](const fs::path& path) {
            const auto found = read->find(path);
            if (found == read->end()) throw Error(path, "not read");
            return found->second;
        });
        // Any message, or a missing picture, fails this file; only the first message is used,
        // flattened to one line.
        if (!result.messages.empty() || !result.picture) {
            throw Error(result.messages.empty() ? "the mask file " + maskFile.string() + " has gone"
                                                : terminalLine(result.messages.front()));
        }
        return std::move(*result.picture);
    };
}

Step parseMask(OptionValue& value, const OperationContext&) {
    const bool invert = value.flag("invert");
    const bool keepProportions = value.flag("keep-proportions");
    return maskStep(value, value.positional(0, "the mask file"), invert, keepProportions);
}

Step parseMaskStyle(OptionValue& value, const OperationContext& context) {
    const bool invert = value.flag("invert");
    const bool keepProportions = value.flag("keep-proportions");
    const std::string name = value.positional(0, "the style");
    const MaskStyle* style = findMaskStyle(name);
    if (!style) value.fail("no mask style '" + name + "' (" + joined(kMaskStyles, &MaskStyle::folder, ", ") + ")");
    const auto folder = maskStyleFolder(context.dataDir, *style);
    const auto masks = listCollection(folder);
    if (masks.empty()) value.fail("the style folder " + folder.string() + " holds no masks");
    // index= defaults to 0 and must be below the number of masks in the folder, counted from 0.
    const int index = value.integer("index", 0, 0, kMaxSide);
    if (index >= int(masks.size()))
        value.fail("index " + std::to_string(index) + ": the style '" + style->folder + "' has " +
                   std::to_string(masks.size()) + " masks, counted from 0");
    return maskStep(value, masks[std::size_t(index)], invert, keepProportions);
}

const OperationRegistration maskRegistration{
    {"mask",
     "MASK[,background=BG][,opacity=N][,invert][,keep-proportions]\n"
     "                           background BG through the grey mask file (white shows\n"
     "                           the picture; invert swaps), opacity 0-100 (100);\n"
     "                           keep-proportions: the mask fits inside, centred; BG is\n"
     "                           color:#RRGGBB|auto, gradient:vertical|horizontal:START:END,\n"
     "                           texture:FILE or file:FILE (gradient:vertical:#FFFFFF:auto)",
     parseMask}};
const OperationRegistration maskStyleRegistration{
    {"mask-style",
     "STYLE[,index=K][,background=BG][,opacity=N][,invert][,keep-proportions]\n"
     "                           mask K (from 0, by name) of data/mask/STYLE: " +
         joined(kMaskStyles, &MaskStyle::folder),
     parseMaskStyle}};

}  // namespace
}  // namespace qm::cli
