// The collection in data/ as it ships: frame patterns thick enough for
// camera-size pictures and true to their names, masks drawn large, textures
// large and seamless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/registry.h"
#include "core/collection.h"
#include "frame/frame_styles.h"
#include "mask/mask_styles.h"

namespace fs = std::filesystem;

namespace qm {
namespace {

const fs::path kData = fs::path(QUILLMOUNT_SOURCE_DIR) / "data";

// Median of each channel over rows [top, bottom) of the picture.
Rgb medianColour(const Image& image, int top, int bottom) {
    std::vector<std::uint8_t> channel[3];
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = image.at(x, y);
            channel[0].push_back(p.r);
            channel[1].push_back(p.g);
            channel[2].push_back(p.b);
        }
    const auto median = [](std::vector<std::uint8_t>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(channel[0]), median(channel[1]), median(channel[2])};
}

int difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Mean difference between column `a` and column `b`.
double columnDifference(const Image& image, int a, int b) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) sum += difference(image.at(a, y), image.at(b, y));
    return sum / image.height();
}
double rowDifference(const Image& image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.width(); ++x) sum += difference(image.at(x, a), image.at(x, b));
    return sum / image.width();
}

// Where the last column meets the first when tiled, and the steps between
// neighbouring columns inside the picture, sorted.
struct Join {
    double join;
    std::vector<double> inside;
    double largestInside() const { return inside.back(); }
    // The step that `share` of the inside steps do not exceed.
    double insidePercentile(double share) const { return inside[std::size_t(share * double(inside.size() - 1))]; }
};
Join horizontalJoin(const Image& image) {
    Join j{columnDifference(image, image.width() - 1, 0), {}};
    for (int x = 1; x < image.width(); ++x) j.inside.push_back(columnDifference(image, x - 1, x));
    std::sort(j.inside.begin(), j.inside.end());
    return j;
}
Join verticalJoin(const Image& image) {
    Join j{rowDifference(image, image.height() - 1, 0), {}};
    for (int y = 1; y < image.height(); ++y) j.inside.push_back(rowDifference(image, y - 1, y));
    std::sort(j.inside.begin(), j.inside.end());
    return j;
}

TEST(ShippedFramePatterns, EveryStyleHoldsFiveToEightThickSeamlessStrips) {
    for (const FrameStyle& style : kFrameStyles) {
        if (std::string(style.folder) == "user") continue;
        const auto files = listCollection(frameStyleFolder(kData, style));
        EXPECT_GE(files.size(), 5u) << style.folder;
        EXPECT_LE(files.size(), 8u) << style.folder;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            const Image pattern = codecs::readImage(file);
            // About 4 % of a 24-megapixel picture's shorter side, shown at or
            // below the size it was drawn at.
            EXPECT_GE(pattern.height(), 160);
            EXPECT_LE(pattern.height(), 400);
            EXPECT_GE(pattern.width(), pattern.height());
            // Laid end to end, the join is no harder than the hardest edge
            // the pattern draws itself.
            const Join j = horizontalJoin(pattern);
            EXPECT_LE(j.join, j.largestInside() + 2);
        }
    }
}

TEST(ShippedFramePatterns, ColoursAreTrueToTheirNames) {
    const Rgb any{255, 255, 255}, none{0, 0, 0};
    // The body: the median colour over a band of rows (shares of the height).
    const struct {
        const char* file;
        double top, bottom;
        Rgb least, most;
    } cases[] = {
        {"simple1/white.png", 0, 1, {235, 235, 235}, any},
        {"simple2/white-grey-step.png", 0, 1, {235, 235, 235}, any},
        {"modern1/white-flat.png", 0, 1, {235, 235, 235}, any},
        {"prof/white-mat.jpg", 0, 1, {235, 235, 235}, any},
        {"simple1/black.png", 0, 1, none, {45, 45, 45}},
        {"modern1/black-matte.png", 0, 1, none, {45, 45, 45}},
        {"prof/black-mat.jpg", 0, 1, none, {45, 45, 45}},
        {"modern2/black-white-split.png", 0.05, 0.45, none, {45, 45, 45}},
        {"modern2/black-white-split.png", 0.55, 0.9, {235, 235, 235}, any},
        {"modern2/magenta-bevel.png", 0, 1, {180, 0, 130}, {255, 60, 255}},
        {"simple1/red-lacquer.png", 0, 1, {140, 0, 0}, {255, 50, 60}},
        {"prof/cream-mat.jpg", 0, 1, {225, 215, 190}, {250, 245, 225}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Image pattern = codecs::readImage(kData / "frame" / c.file);
        const Rgb body = medianColour(pattern, int(c.top * pattern.height()), int(c.bottom * pattern.height()));
        EXPECT_GE(body.r, c.least.r);
        EXPECT_GE(body.g, c.least.g);
        EXPECT_GE(body.b, c.least.b);
        EXPECT_LE(body.r, c.most.r);
        EXPECT_LE(body.g, c.most.g);
        EXPECT_LE(body.b, c.most.b);
    }
}

TEST(ShippedMasks, AreGreyAndDrawnLargeEnoughForCameraPictures) {
    for (const MaskStyle& style : kMaskStyles) {
        const auto files = listCollection(kData / "mask" / style.folder);
        EXPECT_GE(files.size(), 5u) << style.folder;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            const Image mask = codecs::readImage(file);
            EXPECT_GE(std::max(mask.width(), mask.height()), 1600);
            const Rgb middle = mask.at(mask.width() / 2, mask.height() / 2);
            EXPECT_TRUE(middle.r == middle.g && middle.g == middle.b);
        }
    }
}

TEST(ShippedTextures, AreLargeAndTileWithoutASeam) {
    const auto files = listCollection(kData / "textures");
    EXPECT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const Image texture = codecs::readImage(file);
        for (const int side : {texture.width(), texture.height()}) {
            EXPECT_GE(side, 512);
            EXPECT_LE(side, 1024);
        }
        // A seam would stand out from nearly all the steps between
        // neighbouring rows and columns (a weave's threads make regular
        // hard steps of their own, so the very hardest are no measure).
        for (const Join& j : {horizontalJoin(texture), verticalJoin(texture)})
            EXPECT_LE(j.join, j.insidePercentile(0.98) + 1);
    }
}

}  // namespace
}  // namespace qm
