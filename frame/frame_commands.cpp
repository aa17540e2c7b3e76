// The frame branch of Apply.
#include "app/error_text.h"
#include "app/prompts.h"
#include "frame/frame_builder.h"
#include "frame/frame_page.h"
#include "frame/frame_pattern_file.h"

namespace qm {

ApplyPage::Outcome FramePage::applyTo(const Image& picture, Prompts& prompts) {
    const auto choice = patternChoice();
    if (!choice) return {.stoppedEarly = true};  // an empty style folder: nothing to frame with
    PatternLoad load = loadFramePattern(choice->path, choice->origin);
    if (!load.pattern) {
        if (!load.message.empty()) prompts.error(this, boxText(load.message));
        return {.stoppedEarly = true};
    }
    return {.picture = buildFrame(picture, *load.pattern, frameOptions())};
}

}  // namespace qm
