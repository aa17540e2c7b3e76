#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/image.h"

// Colour management with Little CMS: pictures enter the program in sRGB,
// whatever their file says they are in.
namespace qm::codecs {

// Converts `image` from the colour space of the ICC profile `icc` (RGB or
// grey; a grey picture has equal channels) to sRGB with perceptual intent.
// A profile that is sRGB in all but name, or one that cannot be used,
// leaves the pixels exactly as they are. The alpha plane is untouched.
void convertToSrgb(Image& image, std::span<const std::uint8_t> icc);

// Chromaticities of the red, green and blue primaries and the white point.
struct Primaries {
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};
inline constexpr Primaries kSrgbPrimaries{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
inline constexpr Primaries kDisplayP3Primaries{0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};
inline constexpr Primaries kBt2020Primaries{0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};

enum class TransferCurve { Srgb, Linear };
// An RGB profile from primaries and a tone curve: sRGB's or a linear one,
// or a pure power `gamma` (decoded = encoded ^ gamma) when `gamma` > 0.
// Empty when Little CMS cannot build it.
std::vector<std::uint8_t> rgbProfile(const Primaries& primaries, TransferCurve curve, double gamma = 0);

// The profile for the coded colour description of HEIF and AVIF (ITU-T
// H.273 colour primaries and transfer characteristics); empty when that
// is sRGB or a near relative, or a kind this program does not convert.
std::vector<std::uint8_t> codedColourProfile(int colourPrimaries, int transferCharacteristics);

// Converts rows of 8-bit CMYK to sRGB through the file's profile, or a
// standard press profile of the system when the file has none (and a plain
// ink formula when the system has none either). `inverted`: 0 means full
// ink, as Adobe's writers and most others store CMYK JPEGs.
class CmykToSrgb {
public:
    CmykToSrgb(std::span<const std::uint8_t> icc, bool inverted);
    ~CmykToSrgb();
    CmykToSrgb(const CmykToSrgb&) = delete;
    CmykToSrgb& operator=(const CmykToSrgb&) = delete;
    void convert(const std::uint8_t* cmyk, Rgb* out, int width) const;

private:
    void* transform_ = nullptr;
    bool inverted_;
};

}  // namespace qm::codecs
