#pragma once
#include <optional>

#include "core/image.h"
#include "core/reduced_copy.h"

namespace qm {

class Prompts;

// A page of the right-hand panel whose settings Apply builds into the
// picture. Apply saves the undo step, asks the page in front, and ends the
// edit with what the page built.
class ApplyPage {
public:
    struct Outcome {
        // Stopped before building (nothing to build with): Apply ends at
        // once, without its common end.
        bool stoppedEarly = false;
        // The built picture; none when the build did nothing, which still
        // ends like every Apply.
        std::optional<Image> picture;
    };

    // Builds onto `picture`; what goes wrong on the way is told through `prompts`.
    virtual Outcome applyTo(const Image& picture, Prompts& prompts) = 0;
    // What Apply would build, on a copy of the picture reduced for the
    // screen; none when there is nothing to show. Asks and tells nothing:
    // whatever is wrong is said by Apply.
    virtual std::optional<Image> previewOn(const ReducedCopy& reduced) = 0;

protected:
    ~ApplyPage() = default;
};

}  // namespace qm
