#pragma once
#include "core/image.h"

namespace qm {

// A frame pattern as its strip entry shows it: the top-left corner of a
// small frame built from it, mitred, around a plain mat of `mat`, so that
// the moulding's profile, colour and corner show at a glance however long
// or thin the pattern is. The pattern is scaled uniformly to a thickness of
// about two fifths of the shorter side.
Image framedCornerThumbnail(const Image& pattern, int width, int height, Rgb mat);

}  // namespace qm
