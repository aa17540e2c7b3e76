#include "codecs/colour_profile.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qm::codecs {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

Profile openProfile(std::span<const std::uint8_t> icc) {
    if (icc.empty()) return nullptr;
    return Profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
}

// Does the transform map every colour of a coarse grid onto itself within
// one level? Then the profile is sRGB under another name (or a copy with
// its own rounding) and converting would only add drift.
bool isIdentity(cmsHTRANSFORM transform, bool grey) {
    constexpr int kSteps = 17;
    std::vector<std::uint8_t> in, out;
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < (grey ? 1 : kSteps); ++g)
            for (int b = 0; b < (grey ? 1 : kSteps); ++b) {
                const auto level = [](int i) { return std::uint8_t(std::min(255, i * 16)); };
                if (grey) in.push_back(level(r));
                else in.insert(in.end(), {level(r), level(g), level(b)});
            }
    const std::size_t pixels = grey ? in.size() : in.size() / 3;
    out.resize(pixels * 3);
    cmsDoTransform(transform, in.data(), out.data(), cmsUInt32Number(pixels));
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) {
            const int expected = grey ? in[i] : in[3 * i + c];
            if (std::abs(int(out[3 * i + c]) - expected) > 1) return false;
        }
    return true;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A press profile installed on the system, for CMYK pictures that carry
// none: the US web-coated one Ghostscript uses by default (libgs-common).
const std::vector<std::uint8_t>& systemCmykProfile() {
    static const std::vector<std::uint8_t> profile = [] {
        for (const char* path : {"/usr/share/color/icc/ghostscript/default_cmyk.icc"}) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            std::vector<std::uint8_t> bytes = readFile(path);
            Profile opened = openProfile(bytes);
            if (opened && cmsGetColorSpace(opened.get()) == cmsSigCmykData) return bytes;
        }
        return std::vector<std::uint8_t>{};
    }();
    return profile;
}

}  // namespace

void convertToSrgb(Image& image, std::span<const std::uint8_t> icc) {
    if (image.empty()) return;
    const Profile source = openProfile(icc);
    if (!source) return;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source.get());
    if (space != cmsSigRgbData && space != cmsSigGrayData) return;
    const bool grey = space == cmsSigGrayData;
    const Profile srgb(cmsCreate_sRGBProfile());
    // A matrix profile has no perceptual rendering of its own; asking for
    // one would only make Little CMS move black to the version 4 perceptual
    // black point, greying the shadows.
    const cmsUInt32Number intent = cmsIsMatrixShaper(source.get()) ? INTENT_RELATIVE_COLORIMETRIC : INTENT_PERCEPTUAL;
    const Transform transform(cmsCreateTransform(source.get(), grey ? TYPE_GRAY_8 : TYPE_RGB_8, srgb.get(),
                                                 TYPE_RGB_8, intent, cmsFLAGS_NOCACHE));
    if (!transform || isIdentity(transform.get(), grey)) return;
    std::vector<std::uint8_t> greyRow(grey ? std::size_t(image.width()) : 0);
    for (int y = 0; y < image.height(); ++y) {
        Rgb* row = image.row(y);
        if (grey) {
            for (int x = 0; x < image.width(); ++x) greyRow[std::size_t(x)] = row[x].g;
            cmsDoTransform(transform.get(), greyRow.data(), row, cmsUInt32Number(image.width()));
        } else {
            cmsDoTransform(transform.get(), row, row, cmsUInt32Number(image.width()));
        }
    }
}

std::vector<std::uint8_t> rgbProfile(const Primaries& p, TransferCurve curve, double gamma) {
    const cmsCIExyY white{p.whiteX, p.whiteY, 1.0};
    const cmsCIExyYTRIPLE primaries{{p.redX, p.redY, 1.0}, {p.greenX, p.greenY, 1.0}, {p.blueX, p.blueY, 1.0}};
    cmsToneCurve* tone = nullptr;
    if (gamma > 0) {
        tone = cmsBuildGamma(nullptr, gamma);
    } else if (curve == TransferCurve::Linear) {
        tone = cmsBuildGamma(nullptr, 1.0);
    } else {
        // IEC 61966-2-1 as a parametric curve of type 4.
        const double srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        tone = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    }
    if (!tone) return {};
    cmsToneCurve* curves[3] = {tone, tone, tone};
    const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(tone);
    if (!profile) return {};
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) return {};
    std::vector<std::uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
    return bytes;
}

std::vector<std::uint8_t> codedColourProfile(int colourPrimaries, int transferCharacteristics) {
    // BT.709 (1) and unspecified (2) primaries are sRGB's. The video
    // transfer curves (BT.709, BT.601, BT.2020) are shown like sRGB by
    // browsers and the phones that write them, so only linear and the
    // pure power curves are honoured; HDR curves are beyond 8-bit sRGB.
    const Primaries* primaries = colourPrimaries == 12 ? &kDisplayP3Primaries
                                 : colourPrimaries == 9 ? &kBt2020Primaries
                                                        : &kSrgbPrimaries;
    double gamma = 0;
    TransferCurve curve = TransferCurve::Srgb;
    if (transferCharacteristics == 4) gamma = 2.2;
    else if (transferCharacteristics == 5) gamma = 2.8;
    else if (transferCharacteristics == 8) curve = TransferCurve::Linear;
    if (primaries == &kSrgbPrimaries && gamma == 0 && curve == TransferCurve::Srgb) return {};
    return rgbProfile(*primaries, curve, gamma);
}

CmykToSrgb::CmykToSrgb(std::span<const std::uint8_t> icc, bool inverted) : inverted_(inverted) {
    Profile source = openProfile(icc);
    if (!source || cmsGetColorSpace(source.get()) != cmsSigCmykData) source = openProfile(systemCmykProfile());
    if (!source) return;
    const Profile srgb(cmsCreate_sRGBProfile());
    transform_ = cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(), TYPE_RGB_8,
                                    INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
}

CmykToSrgb::~CmykToSrgb() {
    if (transform_) cmsDeleteTransform(transform_);
}

void CmykToSrgb::convert(const std::uint8_t* cmyk, Rgb* out, int width) const {
    if (transform_) {
        cmsDoTransform(transform_, cmyk, out, cmsUInt32Number(width));
        return;
    }
    for (int x = 0; x < width; ++x, cmyk += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted_) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = {std::uint8_t((c * k + 127) / 255), std::uint8_t((m * k + 127) / 255),
                  std::uint8_t((y * k + 127) / 255)};
    }
}

}  // namespace qm::codecs
