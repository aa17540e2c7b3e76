/*
 * Checks the soft-shadow tool from its parts upward: the Gaussian kernel's width and taps, then
 * the blur of one byte plane against a plainly written convolution, then addSoftShadow's canvas
 * growth, placement, colour and alpha. removeAlpha merges a shadowed picture onto silver, and
 * softShadowFlattened must give exactly what that two-step path gives. The last test feeds radii
 * and offsets whose canvas passes the size limit and expects an Error from both entry points, with
 * the picture left untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/compose.h"
#include "core/error.h"
#include "tests/tools/picture_pattern.h"
#include "tools/soft_shadow.h"

namespace qm {
namespace {

// Radii 26 and 50 both give 100, so the half-width stops growing there.
TEST(GaussianKernel, HalfWidthIsCutWhereTheTapsRoundToZero) {
    const struct { double radius; int halfWidth; } cases[] = {
        {0.1, 1}, {1, 4}, {2, 9}, {3, 13}, {5, 21}, {10, 41}, {25, 97}, {26, 100}, {50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const GaussianKernel kernel = buildGaussianKernel(c.radius);
        EXPECT_EQ(kernel.halfWidth, c.halfWidth);
        // At the cap, the tap just past the width may still be non-zero, so the zero check only
        // runs below it.
        if (c.halfWidth < GaussianKernel::kMaxHalfWidth) {
            EXPECT_EQ(kernel.tap(c.halfWidth + 1), 0);
        }
        // A half-width of 1 is the tiny-radius case, where even tap 1 is zero, so the non-zero
        // check skips it.
        if (c.halfWidth > 1) {
            EXPECT_NE(kernel.tap(c.halfWidth), 0);
        }
    }
}

TEST(GaussianKernel, TinyRadiusLeavesOnlyTheCentreTap) {
    const GaussianKernel kernel = buildGaussianKernel(0.1);
    // 65536 is 1 << 16: taps are fixed point with 16 fraction bits, so a lone centre tap copies
    // each value unchanged.
    EXPECT_EQ(kernel.tap(0), 65536);
    EXPECT_EQ(kernel.tap(-1), 0);
    EXPECT_EQ(kernel.tap(1), 0);
}

// The blur written the plain way: every tap, clamped indices, rows then columns.
std::vector<std::uint8_t> referenceBlur(std::vector<std::uint8_t> plane, int w, int h, double radius) {
    const GaussianKernel k = buildGaussianKernel(radius);
    const auto line = [&](std::vector<std::uint8_t>& v) {
        const int n = int(v.size());
        std::vector<std::uint8_t> out(v.size());
        for (int x = 0; x < n; ++x) {
            // 0x8000 is half of 65536, so the shift by 16 rounds to nearest: when the taps sum to
            // 65536, value v gives (65536 v + 32768) >> 16 = v.
            std::int64_t acc = 0x8000;
            // std::clamp repeats the edge value for taps that fall outside the line, which covers
            // kernels wider than the plane.
            for (int j = -k.halfWidth; j <= k.halfWidth; ++j) acc += std::int64_t(k.tap(j)) * v[std::clamp(x + j, 0, n - 1)];
            out[x] = std::uint8_t(acc >> 16);
        }
        v = out;
    };
    for (int y = 0; y < h; ++y) {
        std::vector<std::uint8_t> row(plane.begin() + y * w, plane.begin() + (y + 1) * w);
        line(row);
        std::copy(row.begin(), row.end(), plane.begin() + y * w);
    }
    // The column pass reads the rows already blurred, as a separable blur must.
    for (int x = 0; x < w; ++x) {
        std::vector<std::uint8_t> column(h);
        for (int y = 0; y < h; ++y) column[y] = plane[y * w + x];
        line(column);
        for (int y = 0; y < h; ++y) plane[y * w + x] = column[y];
    }
    return plane;
}

TEST(Blur, MatchesThePlainConvolutionByteForByte) {
    // Widths below, at and past the column block, and radii whose kernel is
    // wider than the plane, so the clamped ends are exercised.
    const struct { int w, h; double radius; } cases[] = {
        {1, 1, 3}, {37, 23, 1}, {64, 5, 3}, {130, 41, 3}, {70, 90, 10}, {20, 15, 25}, {9, 200, 50},
    };
    // A fixed seed gives the same planes on every run.
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " radius " << c.radius);
        std::vector<std::uint8_t> plane(std::size_t(c.w) * c.h);
        // About one draw in three gives a pure 255; the rest take a second draw for a random byte.
        for (auto& v : plane) v = std::uint8_t(random() % 3 == 0 ? 255 : random() % 256);
        const std::vector<std::uint8_t> expected = referenceBlur(plane, c.w, c.h, c.radius);
        blurPlane(plane.data(), c.w, c.h, c.radius);
        ASSERT_EQ(plane, expected);
    }
}

TEST(Blur, RepeatedRowsAndColumnBlocksMatchThePlainConvolution) {
    // An opaque picture's silhouette, and a plane whose rows and 64-column
    // blocks repeat only in runs, so reused results must not leak past a run.
    const int w = 300, h = 200;
    std::vector<std::uint8_t> silhouette(std::size_t(w) * h, 0), runs(std::size_t(w) * h);
    // The silhouette is an opaque block over rows 30 to 169 and columns 20 to 280, with zero
    // elsewhere.
    for (int y = 30; y < 170; ++y)
        for (int x = 20; x < 281; ++x) silhouette[std::size_t(y) * w + x] = 255;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            runs[std::size_t(y) * w + x] = std::uint8_t((y / 7) % 2 * 100 + (x % 64) + (x >= 192 ? 50 : 0));
    for (double radius : {1.0, 3.0, 25.0}) {
        for (auto* plane : {&silhouette, &runs}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << (plane == &runs ? " runs" : " silhouette"));
            std::vector<std::uint8_t> blurred = *plane;
            blurPlane(blurred.data(), w, h, radius);
            ASSERT_EQ(blurred, referenceBlur(*plane, w, h, radius));
        }
    }
}

// Radius 0 and a negative radius both leave every byte as it was.
TEST(Blur, NonPositiveRadiusLeavesThePlane) {
    std::vector<std::uint8_t> plane = {0, 255, 0, 255, 0, 255};
    const auto before = plane;
    blurPlane(plane.data(), 3, 2, 0);
    blurPlane(plane.data(), 3, 2, -2);
    EXPECT_EQ(plane, before);
}

TEST(Shadow, CanvasGrowsAndThePictureMovesByHalfTheGrowth) {
    // Each row fits trunc(5 × radius) plus twice the larger of |dx| and |dy|, never less than 1: 3
    // with 3,3 gives 15 + 6 = 21, 1 with -30,5 gives 5 + 60 = 65, and 0 with 4,-2 gives 8.
    const struct { double radius; int dx, dy; int growth; } cases[] = {
        {3, 3, 3, 21}, {3, 0, 0, 15}, {1, -30, 5, 65}, {0.1, 0, 0, 1}, {0, 4, -2, 8}, {-3, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.dx << "," << c.dy);
        const Image original = test::patternPicture(30, 20);
        Image picture = original;
        addSoftShadow(picture, {c.radius, c.dx, c.dy, Rgb{0, 0, 0}});
        ASSERT_EQ(picture.width(), 30 + c.growth);
        ASSERT_EQ(picture.height(), 20 + c.growth);
        ASSERT_TRUE(picture.hasAlpha());
        // Integer halving: a growth of 21 puts the picture at 10, and a growth of 65 puts it at
        // 32.
        const int shift = c.growth / 2;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                ASSERT_EQ(picture.at(x + shift, y + shift), original.at(x, y));
                // The picture's own pixels stay fully opaque above their shadow.
                ASSERT_EQ(picture.alphaRow(y + shift)[x + shift], 255);
            }
    }
}

TEST(Shadow, LiesWhereTheOffsetsMoveItInTheShadowColour) {
    // Radius 1, offsets -30 and 5: the canvas grows by 65, the picture sits
    // at (32, 32), its shadow's core at (2 ... 21, 37 ... 56).
    Image picture(20, 20, Rgb{200, 200, 200});
    const Rgb blue{0, 0, 255};
    addSoftShadow(picture, {1, -30, 5, blue});
    // (10, 50) lies in the core, which starts 30 left of and 5 below the picture's corner at 32,
    // 32.
    EXPECT_EQ(picture.at(10, 50), blue);
    EXPECT_EQ(picture.alphaRow(50)[10], 255);
    // Row 30 is above the core's first row, 37.
    EXPECT_EQ(picture.alphaRow(30)[10], 0);   // above the shadow
    EXPECT_EQ(picture.alphaRow(50)[60], 0);   // right of the picture
    EXPECT_EQ(picture.at(60, 50), (Rgb{0, 0, 0}));
    // Column 21 is the core's last, so the radius-1 blur leaves it only partly covered, yet its
    // colour is still the shadow's.
    const std::uint8_t edge = picture.alphaRow(50)[21];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(picture.at(21, 50), blue);
}

TEST(Shadow, PartlyTransparentEdgeBlendsOverTheShadow) {
    Image picture(3, 3, Rgb{200, 100, 50});
    // The picture gains an alpha channel at 128, half opaque.
    picture.ensureAlpha(128);
    // No blur and no offset: the shadow alpha equals the picture's own.
    addSoftShadow(picture, {0.1, 0, 0, Rgb{0, 0, 255}});
    // Radius 0.1 adds one row and one column, and with a shift of 0 the picture stays at the
    // corner.
    ASSERT_EQ(picture.width(), 4);
    EXPECT_EQ(picture.at(0, 0), (Rgb{149, 74, 100}));
    // 191 is 128 + 128 × 127 / 255 = 191.75 rounded down: a half-opaque picture over a half-opaque
    // shadow.
    EXPECT_EQ(picture.alphaRow(0)[0], 191);
    // The added corner pixel is covered by neither the picture nor the unshifted shadow.
    EXPECT_EQ(picture.alphaRow(3)[3], 0);
}

TEST(Shadow, MergedOntoSilverOnlyChannelsAboveSilverDropByOne) {
    Image picture(12, 12, Rgb{255, 192, 100});
    addSoftShadow(picture, {3, 3, 3, Rgb{0, 0, 0}});
    removeAlpha(picture, Rgb{192, 192, 192});
    EXPECT_FALSE(picture.hasAlpha());
    // At (15, 15), inside the picture at offset 10, only red drops, to 254, because it is the one
    // channel above silver's 192; green at 192 and blue at 100 stay.
    EXPECT_EQ(picture.at(15, 15), (Rgb{254, 192, 100}));
    EXPECT_EQ(picture.at(0, 0), (Rgb{192, 192, 192}));  // no shadow reaches the corner
    // (25, 25) is just past the core, which the offset of 3 puts at 13 to 24, so the shadow's edge
    // darkens the silver there.
    EXPECT_LT(picture.at(25, 25).r, 192);                // under the shadow's edge
}

TEST(Shadow, FlattenedInOnePassIsTheShadowMergedOntoTheBackground) {
    // Radii without blur, tiny and kernel-cut; offsets beyond the picture;
    // pictures of one pixel and one row; large enough for bands of rows.
    const struct { int w, h; double radius; int dx, dy; } cases[] = {
        {30, 20, 3, 3, 3},   {30, 20, 0, 4, -2},   {30, 20, 0.1, 0, 0}, {30, 20, 1, -30, 5}, {7, 5, 10, 25, -25},
        {1, 1, 2, 1, 1},     {40, 1, 3, 0, 2},     {3, 9, 30, -2, 3},   {300, 200, 3, 3, 3}, {5, 5, -3, 0, 0},
    };
    const Rgb silver{192, 192, 192};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.radius << " " << c.dx << "," << c.dy);
        const Image original = test::patternPicture(c.w, c.h);
        // The shadow colour has three different channels, so a swapped channel would show.
        const ShadowParams params{c.radius, c.dx, c.dy, Rgb{30, 60, 250}};
        Image expected = original;
        addSoftShadow(expected, params);
        removeAlpha(expected, silver);
        // The one-pass result must equal the two-step result byte for byte.
        EXPECT_EQ(softShadowFlattened(original, params, silver), expected);
    }
    // A half-transparent picture and the default Rgb colour exercise the blend of picture and
    // shadow in both paths.
    Image translucent = test::patternPicture(9, 6);
    translucent.ensureAlpha(90);
    Image expected = translucent;
    addSoftShadow(expected, {2, 1, 1, Rgb{}});
    removeAlpha(expected, silver);
    EXPECT_EQ(softShadowFlattened(translucent, {2, 1, 1, Rgb{}}, silver), expected);
}

TEST(Shadow, CanvasBeyondThePictureLimitIsRefusedBeforeAnythingChanges) {
    // Radius or offsets too large, including INT_MIN and a picture already 65300 wide, plus an
    // infinite and a NaN radius.
    const struct { double radius; int dx, dy; int width; } cases[] = {
        {1e7, 0, 0, 10},
        {3, 40000, 0, 10},
        {3, 0, std::numeric_limits<int>::min(), 10},
        {3, 300, 300, 65300},
        {std::numeric_limits<double>::infinity(), 0, 0, 10},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.dx << "," << c.dy);
        Image picture(c.width, 2, Rgb{5, 6, 7});
        const Image before = picture;
        EXPECT_THROW(addSoftShadow(picture, {c.radius, c.dx, c.dy, Rgb{}}), Error);
        EXPECT_THROW(softShadowFlattened(picture, {c.radius, c.dx, c.dy, Rgb{}}, Rgb{}), Error);
        // Both calls threw before writing anything, so the picture still equals its copy.
        EXPECT_EQ(picture, before);
    }
}

}  // namespace
}  // namespace qm
