/*
 * Checks the size arithmetic behind a new-image dialog: standard paper and photo sizes turned into
 * pixels at a resolution, custom sizes in each length unit, file-size and pixel-size labels, the
 * check against a screen size, the preview extent, and the validity check. The expected values pin
 * exact truncation where floating point could land one pixel short.
 */
#include <gtest/gtest.h>

#include "documents/new_image_size.h"

namespace qm {
namespace {

constexpr auto kInch = ResolutionUnit::PixelsPerInch;
constexpr auto kCm = ResolutionUnit::PixelsPerCm;

TEST(NewImageSize, StandardSizesTruncateExactDecimalsOnce) {
    struct Case {
        int index, resolution;
        ResolutionUnit unit;
        PixelSize expected;
    };
    // Each index picks a standard size from kStandardSizeNames. A4 at 72 per cm: 21*72 = 1512 and
    // 29.7*72 = 2138.4, which truncates to 2138.
    const Case cases[] = {
        {15, 72, kInch, {595, 841}},     // A4
        {13, 72, kInch, {612, 792}},     // Letter
        {10, 72, kInch, {252, 360}},     // 3.5 x 5
        {15, 72, kCm, {1512, 2138}},     // A4
        {11, 72, kCm, {731, 1097}},      // 4 x 6
        {15, 10, kCm, {210, 297}},       // 10 x 29.7 must stay 297, not 296
        {17, 100, kCm, {1820, 2570}},    // B5: 18.2 and 25.7 are inexact in binary
        {16, 254, kInch, {1480, 2150}},  // A5: the division by 2.54 comes out whole
        {3, 1, kCm, {320, 240}},         // pixel sizes ignore the resolution
        {15, -72, kInch, {-595, -841}},  // toward zero, not down
    };
    for (const Case& c : cases)
        EXPECT_EQ(standardSize(c.index, c.resolution, c.unit), c.expected) << kStandardSizeNames[c.index];
}

TEST(NewImageSize, StandardNamesKeepTheirDoubleBlanks) {
    EXPECT_STREQ(kStandardSizeNames[10], "Photo Size  3.5 x 5 Inches");
    EXPECT_STREQ(kStandardSizeNames[15], "A4  21 x 29.7 Cm");
    EXPECT_STREQ(kScreenSizeNames[2], " 1024 x 768");
}

TEST(NewImageSize, CustomSizesInEveryUnit) {
    EXPECT_EQ(customSize(320, 240, 7, LengthUnit::Pixels, kCm), (PixelSize{320, 240}));
    // 3 x 5 inches at 72 per inch gives 216 x 360.
    EXPECT_EQ(customSize(3, 5, 72, LengthUnit::Inches, kInch), (PixelSize{216, 360}));
    // 3 inches at 72 per cm is 3*2.54*72 = 548.64, giving 548. 5 inches is 914.4, giving 914.
    EXPECT_EQ(customSize(3, 5, 72, LengthUnit::Inches, kCm), (PixelSize{548, 914}));
    // 21 cm at 72 per inch is 21/2.54*72 = 595.27, giving 595. 30 cm is 850.39, giving 850.
    EXPECT_EQ(customSize(21, 30, 72, LengthUnit::Cm, kInch), (PixelSize{595, 850}));
    EXPECT_EQ(customSize(21, 30, 10, LengthUnit::Cm, kCm), (PixelSize{210, 300}));
    // Absurd products saturate instead of wrapping round to a plausible size.
    EXPECT_EQ(customSize(100000, 100000, 100000, LengthUnit::Inches, kCm).width, 2147483647);
}

TEST(NewImageSize, FileSizeLabels) {
    struct Case {
        PixelSize size;
        int bits;
        const char* expected;
    };
    // 320*240*3 = 230400 bytes, which is 225 kB at 1024 bytes to the kB. At one bit, 9600 bytes
    // truncate to 9 kB. 768 bytes stay in Bytes, 1024*1024*3 is exactly 3 MB, and one pixel at one
    // bit truncates to 0 Bytes.
    const Case cases[] = {
        {{320, 240}, 24, "225 kB"},       {{320, 240}, 1, "9 kB"},     {{16, 16}, 24, "768 Bytes"},
        {{1024, 1024}, 24, "3 MB"},       {{1023, 1024}, 1, "127 kB"}, {{10000, 10000}, 24, "286 MB"},
        {{65535, 65535}, 24, "12287 MB"}, {{1, 1}, 1, "0 Bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileSizeLabel(c.size, c.bits), c.expected);
    EXPECT_EQ(pixelSizeLabel({320, 240}), "320 x 240 Pixels");
}

TEST(NewImageSize, ScreenCheckAndPreview) {
    const PixelSize screen = screenSize(2);
    EXPECT_FALSE(exceedsScreen({1024, 768}, screen));
    EXPECT_TRUE(exceedsScreen({1025, 768}, screen));
    EXPECT_TRUE(exceedsScreen({1024, 769}, screen));
    // 1024 x 768 scaled into a box 160 wide gives a 160/1024 factor, so the height is 120.
    EXPECT_EQ(previewExtent({1024, 768}, screen), (PixelSize{160, 120}));
    // 160 / 800 is not exact in binary; 800 x 600 still fills the box.
    EXPECT_EQ(previewExtent({800, 600}, screenSize(1)), (PixelSize{160, 120}));
}

TEST(NewImageSize, SizeProblems) {
    // nullopt means the size is acceptable. Zero, negative and very large sides, or a very large
    // area, each get a problem.
    EXPECT_EQ(sizeProblem({320, 240}), std::nullopt);
    EXPECT_NE(sizeProblem({0, 240}), std::nullopt);
    EXPECT_NE(sizeProblem({320, -1}), std::nullopt);
    EXPECT_NE(sizeProblem({70000, 10}), std::nullopt);
    EXPECT_NE(sizeProblem({30000, 30000}), std::nullopt);
}

}  // namespace
}  // namespace qm
