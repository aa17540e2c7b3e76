// The mask branch of Apply.
#include <filesystem>

#include "app/error_text.h"
#include "app/prompts.h"
#include "mask/mask_builder.h"
#include "mask/mask_page.h"

namespace qm {

ApplyPage::Outcome MaskPage::applyTo(const Image& picture, Prompts& prompts) {
    const auto maskFile = selectedMaskFile();
    std::error_code ec;
    // Without a mask file the branch is skipped, and Apply ends as usual.
    if (!maskFile || !std::filesystem::is_regular_file(*maskFile, ec)) return {};
    MaskResult result = buildMask(picture, *maskFile, maskOptions());
    for (const std::string& message : result.messages) prompts.error(this, boxText(message));
    // Even a build that did nothing ends like every Apply, so Undo is offered.
    return {.picture = std::move(result.picture)};
}

}  // namespace qm
