#pragma once
#include "core/image.h"

namespace qm::codecs {

// The picture as it should be seen, from one stored with EXIF/TIFF
// orientation `orientation` (1 to 8; other values change nothing).
Image upright(Image image, int orientation);

}  // namespace qm::codecs
