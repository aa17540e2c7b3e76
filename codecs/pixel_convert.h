#pragma once
#include <cstdint>

#include "core/image.h"

// Conversions that bring the many sample layouts of picture files to the
// program's 24-bit RGB (plus optional alpha plane).
namespace qm::codecs {

// The one widening of samples to 8 bits, for every reader: the nearest
// 8-bit level of a sample `v` in 0..maximum (maximum >= 1), that is
// round(v * 255 / maximum). 5-bit fields (maximum 31), 16-bit samples
// (65535) and odd maxima of PNM files all go through it.
inline std::uint8_t scaleTo8(unsigned v, unsigned maximum) {
    if (maximum == 255) return std::uint8_t(v);
    return std::uint8_t((std::uint64_t(v) * 255u + maximum / 2) / maximum);
}

// Colour over white through alpha: round((c * a + 255 * (255 - a)) / 255).
inline std::uint8_t overWhite(unsigned c, unsigned a) { return std::uint8_t((c * a + 255u * (255u - a) + 127u) / 255u); }

// Replaces the alpha plane by compositing over white, the way pictures
// with transparency enter the program; nothing happens without alpha.
// A plane that is opaque everywhere is simply dropped.
void flattenOntoWhite(Image& image);

}  // namespace qm::codecs
