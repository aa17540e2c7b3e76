#include "codecs/orientation.h"

#include "core/transform.h"

namespace qm::codecs {

// 2 to 4 are mirrors and a half turn; 5 to 8 store the picture lying on
// its side: a quarter turn clockwise (6) or counter-clockwise (8), and
// those followed by a mirror (5, 7).
Image upright(Image image, int orientation) {
    switch (orientation) {
        case 2: flip(image, FlipDirection::Horizontal); return image;
        case 3: return rotate(image, 180);
        case 4: flip(image, FlipDirection::Vertical); return image;
        case 5: image = rotate(image, -90), flip(image, FlipDirection::Horizontal); return image;
        case 6: return rotate(image, -90);
        case 7: image = rotate(image, -90), flip(image, FlipDirection::Vertical); return image;
        case 8: return rotate(image, 90);
        default: return image;
    }
}

}  // namespace qm::codecs
