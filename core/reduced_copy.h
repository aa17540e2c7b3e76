#pragma once
#include "core/image.h"

namespace qm {

// A copy of a picture small enough for the screen, made quickly for
// previews: whole blocks of pixels averaged, then the last step to the exact
// size with the triangle filter. `scale` is the reduced width over the
// original's (1 when the picture already fits the box).
struct ReducedCopy {
    Image picture;
    double scale = 1.0;
};

// Fits the picture inside maxWidth x maxHeight, keeping its proportions;
// a picture that fits is copied as it is. The alpha plane is not kept.
ReducedCopy reducedCopy(const Image& picture, int maxWidth, int maxHeight);

}  // namespace qm
