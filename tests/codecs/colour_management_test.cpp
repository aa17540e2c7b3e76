// Pictures in other colour spaces enter in sRGB. The JPEGs are drawn here:
// an sRGB scene converted with Little CMS into the space of a profile and
// stored with that profile, the way cameras and phones store them.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>

#include "codec_test_support.h"
#include "codecs/colour_profile.h"
#include "codecs/formats.h"
#include "codecs/registry.h"

namespace qm::codecs {
namespace {

using testing::TempDir;

std::vector<std::uint8_t> profileBytes(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

// Every colour once, in strong and muted tones: 16 x 16 x 16 levels.
Image colourScene() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int i = y * 64 + x;
            image.at(x, y) = {std::uint8_t((i % 16) * 17), std::uint8_t((i / 16 % 16) * 17), std::uint8_t((i / 256) * 17)};
        }
    return image;
}

std::vector<std::uint8_t> convert(const Image& image, cmsHPROFILE from, cmsHPROFILE to, cmsUInt32Number outFormat,
                                  int channels, cmsUInt32Number intent) {
    cmsHTRANSFORM transform = cmsCreateTransform(from, TYPE_RGB_8, to, outFormat, intent, 0);
    std::vector<std::uint8_t> out(std::size_t(image.pixelCount()) * channels);
    cmsDoTransform(transform, image.data(), out.data(), cmsUInt32Number(image.pixelCount()));
    cmsDeleteTransform(transform);
    return out;
}

// Writes a JPEG of `samples` (RGB, or CMYK stored inverted with the Adobe
// marker) at quality 98 without subsampling, with the profile if given.
void writeJpeg(const std::filesystem::path& path, const std::vector<std::uint8_t>& samples, int width, int height,
               bool cmyk, const std::vector<std::uint8_t>& icc) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width), cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 98, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (cmyk) cinfo.write_Adobe_marker = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    if (!icc.empty()) jpeg_write_icc_profile(&cinfo, icc.data(), unsigned(icc.size()));
    const int channels = cmyk ? 4 : 3;
    std::vector<std::uint8_t> row(std::size_t(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::uint8_t v = samples[std::size_t(y) * row.size() + i];
            row[i] = cmyk ? std::uint8_t(255 - v) : v;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

double meanDifference(const Image& a, const Image& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return total / (3.0 * double(a.pixelCount()));
}

// The Adobe RGB (1998) primaries and a 2.2 curve.
cmsHPROFILE adobeRgb() {
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

// Read back, a Display P3 or Adobe RGB photograph is as close to the sRGB
// scene as Little CMS's own conversion of the same JPEG gets (within 1.5
// levels on average), and much closer than its numbers taken as sRGB.
TEST(ColourManagement, WideGamutJpegsEnterInSrgb) {
    TempDir dir;
    const Image scene = colourScene();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const std::vector<std::uint8_t> p3Bytes = rgbProfile(kDisplayP3Primaries, TransferCurve::Srgb);
    cmsHPROFILE p3 = cmsOpenProfileFromMem(p3Bytes.data(), cmsUInt32Number(p3Bytes.size()));
    const std::pair<const char*, cmsHPROFILE> cases[] = {{"display-p3.jpg", p3}, {"adobe-rgb.jpg", adobeRgb()}};
    for (const auto& [name, profile] : cases) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> icc = profileBytes(profile);
        writeJpeg(dir / name, convert(scene, srgb, profile, TYPE_RGB_8, 3, INTENT_PERCEPTUAL), 64, 64, false, icc);

        const Image managed = readImage(dir / name);
        const std::vector<std::uint8_t> file = testing::readBytes(dir / name);
        const Image asStored = jpegFormat().decode(file, {});  // the numbers, taken as sRGB
        Image reference(64, 64);
        const std::vector<std::uint8_t> referenceBytes =
            convert(asStored, profile, srgb, TYPE_RGB_8, 3, INTENT_PERCEPTUAL);
        std::copy(referenceBytes.begin(), referenceBytes.end(), reinterpret_cast<std::uint8_t*>(reference.data()));

        const double ours = meanDifference(managed, scene), lcms = meanDifference(reference, scene);
        const double unmanaged = meanDifference(asStored, scene);
        EXPECT_LE(std::abs(ours - lcms), 1.5) << "ours " << ours << ", Little CMS " << lcms;
        EXPECT_LT(ours, unmanaged / 2) << "unmanaged " << unmanaged;
        cmsCloseProfile(profile);
    }
    cmsCloseProfile(srgb);
}

// An sRGB profile (or the same under another name) leaves every value as
// stored: no rounding drift from a needless conversion.
TEST(ColourManagement, SrgbTaggedPictureIsUntouched) {
    TempDir dir;
    const Image scene = colourScene();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const std::vector<std::uint8_t> icc = profileBytes(srgb);
    std::vector<std::uint8_t> samples(reinterpret_cast<const std::uint8_t*>(scene.data()),
                                      reinterpret_cast<const std::uint8_t*>(scene.data()) + scene.pixelCount() * 3);
    writeJpeg(dir / "tagged.jpg", samples, 64, 64, false, icc);
    writeJpeg(dir / "untagged.jpg", samples, 64, 64, false, {});
    EXPECT_EQ(readImage(dir / "tagged.jpg"), readImage(dir / "untagged.jpg"));
    cmsCloseProfile(srgb);
}

// A PNG that states its gamma (and no sRGB chunk) is converted: samples
// stored linearly (gamma 1.0) take the sRGB curve; one stored at 1/2.2,
// which writers mean as sRGB, is left as it is.
TEST(ColourManagement, PngGammaChunksAreHonoured) {
    const std::filesystem::path suite = testing::kTestData / "corpora" / "pngsuite";
    const auto srgbEncoded = [](double linear) {
        return 255 * (linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
    };
    const Image linear = readImage(suite / "g10n2c08.png");
    const Image linearStored = pngFormat().decode(testing::readBytes(suite / "g10n2c08.png"), {});
    int worst = 0;
    for (int y = 0; y < linear.height(); ++y)
        for (int x = 0; x < linear.width(); ++x) {
            const Rgb in = linearStored.at(x, y), out = linear.at(x, y);
            worst = std::max(worst, int(std::lround(std::abs(out.g - srgbEncoded(in.g / 255.0)))));
        }
    EXPECT_LE(worst, 2);
    const std::filesystem::path nearlySrgb = suite / "g04n2c08.png";
    EXPECT_EQ(readImage(nearlySrgb), pngFormat().decode(testing::readBytes(nearlySrgb), {}));
}

// CMYK JPEGs as most writers store them (inverted, Adobe marker) come
// through their own profile, or the system's standard press profile when
// they carry none, and land near the scene they were separated from.
TEST(ColourManagement, CmykJpegsGoThroughAProfile) {
    const std::filesystem::path press = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!std::filesystem::exists(press)) GTEST_SKIP() << "no CMYK profile installed (libgs-common)";
    TempDir dir;
    // Muted colours, all within what a press prints.
    Image scene = colourScene();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgb& p = scene.at(x, y);
            p = {std::uint8_t(60 + p.r / 2), std::uint8_t(60 + p.g / 2), std::uint8_t(60 + p.b / 2)};
        }
    const std::vector<std::uint8_t> pressBytes = testing::readBytes(press);
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(pressBytes.data(), cmsUInt32Number(pressBytes.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const std::vector<std::uint8_t> inks =
        convert(scene, srgb, cmyk, TYPE_CMYK_8, 4, INTENT_RELATIVE_COLORIMETRIC);
    writeJpeg(dir / "with-profile.jpg", inks, 64, 64, true, pressBytes);
    writeJpeg(dir / "without-profile.jpg", inks, 64, 64, true, {});
    for (const char* name : {"with-profile.jpg", "without-profile.jpg"}) {
        const double error = meanDifference(readImage(dir / name), scene);
        EXPECT_LT(error, 5.0) << name;
    }
    cmsCloseProfile(cmyk);
    cmsCloseProfile(srgb);
}

}  // namespace
}  // namespace qm::codecs
