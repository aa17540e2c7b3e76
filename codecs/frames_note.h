#pragma once
#include <string>

namespace qm::codecs {

// What the window and the batch tool tell the user about a file of several
// frames or pages, of which only the first is used.
inline std::string framesNote(int frameCount) {
    return "uses the first of " + std::to_string(frameCount) + " frames";
}

}  // namespace qm::codecs
