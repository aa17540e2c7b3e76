/*
 * Checks the mask builder's blend rules and failure handling, and the parts it is built from: the
 * rounding multiply-divide, the gradient painter, background tiling, mask preparation, row-by-row
 * scaling and proportional fitting. The MaskBuild fixture gives buildMask a decoder backed by an
 * in-memory table, so each test controls which files exist and which decode. The other tests call
 * composeMask, prepareMask, paintGradient and the row classes directly on images made in memory.
 * Expected pixels are worked out by hand and compared at single pixels or whole rows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

#include "core/error.h"
#include "core/resample.h"
#include "mask/mask_builder.h"
#include "mask/mask_rows.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

Rgb grey(int v) { return {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; }

// A one-row picture of the given grey levels.
Image greyRow(std::initializer_list<int> levels) {
    Image row(int(levels.size()), 1);
    int x = 0;
    for (int v : levels) row.at(x++, 0) = grey(v);
    return row;
}

// Collects the red values of one row; red is read because only the mask's red channel counts.
std::vector<int> redRow(const Image& image, int y) {
    std::vector<int> out;
    for (int x = 0; x < image.width(); ++x) out.push_back(image.at(x, y).r);
    return out;
}

// Files that exist on disk (empty), decoded by a table instead of codecs, so
// the build's decisions are tested apart from the readers. A file missing
// from the table does not decode.
class MaskBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id and the test's name, so each test gets its own
        // folder; TearDown removes it with everything inside.
        dir_ = fs::temp_directory_path() / ("mask-build-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes one byte so the file exists, and records what it decodes to only when given. A path
    // left out of the table makes the decoder throw.
    fs::path file(const std::string& name, std::optional<Image> decodesTo = std::nullopt) {
        const fs::path path = dir_ / name;
        std::ofstream(path).put('x');
        if (decodesTo) pictures_[path] = *decodesTo;
        return path;
    }
    MaskResult build(const Image& picture, const fs::path& mask, const MaskOptions& options) {
        // The decoder throws the same Error type a reader would for an unknown format, so
        // buildMask's handling of a failed read is what gets tested. A found picture is returned
        // as a new shared Image.
        return buildMask(picture, mask, options, [this](const fs::path& path) {
            auto it = pictures_.find(path);
            if (it == pictures_.end()) throw Error(path, "unknown picture format");
            return std::make_shared<const Image>(it->second);
        });
    }

    fs::path dir_;
    std::map<fs::path, Image> pictures_;
};

// Options for a plain colour background; opacity is a percentage, and invert swaps which mask
// level shows the picture.
MaskOptions colourBackground(Rgb colour, int opacity = 100, bool invert = false) {
    MaskOptions o;
    o.background = MaskBackground::Color;
    o.backColor = ColorChoice::of(colour);
    o.opacity = opacity;
    o.invertMask = invert;
    return o;
}

TEST_F(MaskBuild, MaskLevelOpacityAndInversionSetTheBlend) {
    struct Case {
        int maskLevel, opacity;
        bool invert;
        int picture, background, expected;
    };
    const Case cases[] = {
        {0, 0, false, 40, 200, 40},       // opacity 0 keeps the picture
        {255, 100, false, 40, 200, 40},   // white mask shows the picture
        {0, 100, false, 40, 200, 200},    // black mask shows the background
        {0, 50, false, 0, 255, 127},      // alpha floor(255 * 50 / 100) = 127
        {255, 100, true, 40, 200, 200},   // inverted: white shows the background
        {0, 100, true, 40, 200, 40},
        {155, 100, false, 0, 255, 100},   // grey blends: alpha 100
        {155, 33, false, 0, 255, 33},     // alpha floor(100 * 33 / 100) = 33
        {64, 70, true, 10, 250, 51},      // alpha 44: (250*44 + 10*211) / 255 = 51.41
    };
    const fs::path mask = file("mask.png");
    for (const Case& c : cases) {
        // The same mask path decodes to a new grey level on each round, because its table entry is
        // replaced.
        pictures_[mask] = Image(5, 3, grey(c.maskLevel));
        const MaskResult r = build(Image(5, 3, grey(c.picture)), mask,
                                   colourBackground(grey(c.background), c.opacity, c.invert));
        ASSERT_TRUE(r.picture) << c.maskLevel;
        EXPECT_EQ(r.picture->at(4, 2), grey(c.expected))
            << "mask " << c.maskLevel << " opacity " << c.opacity << " invert " << c.invert;
        // No case leaves an alpha channel in the result.
        EXPECT_FALSE(r.picture->hasAlpha());
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST_F(MaskBuild, OnlyTheRedChannelOfTheMaskCounts) {
    // The mask's red is 0, so it acts as black and the background colour shows in full, even
    // though green and blue are 255.
    const fs::path mask = file("mask.png", Image(2, 2, Rgb{0, 255, 255}));
    const MaskResult r = build(Image(2, 2, grey(10)), mask, colourBackground({200, 100, 50}));
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(r.picture->at(1, 1), (Rgb{200, 100, 50}));
}

TEST_F(MaskBuild, AMaskOfAnotherSizeIsScaledToThePicture) {
    // Left half white (picture), right half black (background) at 2 x 1.
    const fs::path mask = file("mask.png", greyRow({255, 0}));
    // The 2 x 1 mask is scaled to 8 x 3, so the left edge keeps the black picture and the right
    // edge gets the grey 200 background.
    const MaskResult r = build(Image(8, 3, grey(0)), mask, colourBackground(grey(200)));
    ASSERT_TRUE(r.picture);
    ASSERT_EQ(r.picture->width(), 8);
    ASSERT_EQ(r.picture->height(), 3);
    EXPECT_EQ(r.picture->at(0, 2), grey(0));
    EXPECT_EQ(r.picture->at(7, 2), grey(200));
}

TEST_F(MaskBuild, AutomaticBackColourPaintsBlack) {
    MaskOptions o = colourBackground({});
    // With an automatic colour the background is painted black, so the grey 90 picture under a
    // black mask becomes 0.
    o.backColor = ColorChoice::automaticColor();
    const fs::path mask = file("mask.png", Image(3, 3, grey(0)));
    EXPECT_EQ(build(Image(3, 3, grey(90)), mask, o).picture->at(1, 1), grey(0));
}

TEST_F(MaskBuild, MissingMaskDoesNothingSilently) {
    // A mask path that does not exist returns no picture and no message, unlike a file that exists
    // but fails to decode.
    const MaskResult r = build(Image(3, 3, grey(1)), dir_ / "gone.png", colourBackground(grey(2)));
    EXPECT_FALSE(r.picture);
    EXPECT_TRUE(r.messages.empty());
}

TEST_F(MaskBuild, UndecodableMaskDoesNothingAndNamesTheFile) {
    const fs::path mask = file("png-that-is-text.png");
    const MaskResult r = build(Image(3, 3, grey(1)), mask, colourBackground(grey(2)));
    EXPECT_FALSE(r.picture);
    ASSERT_EQ(r.messages.size(), 1u);
    // The reader's reason follows "cannot be read as a picture: ".
    EXPECT_EQ(r.messages[0], "The file: " + mask.string() + "\n\rcannot be read as a picture: unknown picture format");
}

// With every background that cannot be painted, the prepared mask itself is
// the background: a grey 100 mask becomes 155, alpha 155 over black gives
// round(155 * 155 / 255) = 94.
TEST_F(MaskBuild, UnusableBackgroundsLeaveTheMaskAsBackground) {
    struct Case {
        const char* name;
        MaskBackground kind;
        std::string backgroundFile;
        bool textureListed, textureExists, textureDecodes;
        std::string expectedMessageStart;
    };
    // Exists on disk but is not in the table, so every attempt to decode it fails.
    const fs::path undecodable = file("jpeg-that-is-empty.jpg");
    const Case cases[] = {
        {"file, empty path", MaskBackground::File, "", false, false, false, "The file: \n\rdoes not exist."},
        {"file, wrong path", MaskBackground::File, (dir_ / "nope.bmp").string(), false, false, false,
         "The file: " + (dir_ / "nope.bmp").string() + "\n\rdoes not exist."},
        {"file, undecodable", MaskBackground::File, undecodable.string(), false, false, false,
         "The file: " + undecodable.string() + "\n\rcannot be read"},
        {"no texture listed", MaskBackground::Texture, "", false, false, false, ""},
        {"texture missing", MaskBackground::Texture, "", true, false, false, ""},
        {"texture undecodable", MaskBackground::Texture, "", true, true, false, "The file: "},
    };
    const fs::path mask = file("mask.png", Image(4, 4, grey(100)));
    for (const Case& c : cases) {
        MaskOptions o;
        o.background = c.kind;
        o.backgroundFile = c.backgroundFile;
        // A listed texture is either the undecodable file or a path that does not exist.
        if (c.textureListed) o.texture = c.textureExists ? undecodable : dir_ / "gone.png";
        const MaskResult r = build(Image(4, 4, grey(0)), mask, o);
        ASSERT_TRUE(r.picture) << c.name;
        // Every case falls back to the same value, 94. Only the messages differ: missing or
        // unreadable background files are reported, while a texture that is not listed or has gone
        // is not.
        EXPECT_EQ(r.picture->at(2, 3), grey(94)) << c.name;
        if (c.expectedMessageStart.empty()) {
            EXPECT_TRUE(r.messages.empty()) << c.name;
        } else {
            ASSERT_EQ(r.messages.size(), 1u) << c.name;
            EXPECT_EQ(r.messages[0].rfind(c.expectedMessageStart, 0), 0u) << c.name << ": " << r.messages[0];
        }
    }
}

TEST_F(MaskBuild, TextureAndFileBackgroundsAreTiled) {
    Image tile(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) tile.at(x, y) = {std::uint8_t(10 * x), std::uint8_t(10 * y), 5};
    const fs::path tileFile = file("tile.png", tile);
    const fs::path mask = file("mask.png", Image(1, 1, grey(0)));
    for (MaskBackground kind : {MaskBackground::Texture, MaskBackground::File}) {
        MaskOptions o;
        o.background = kind;
        o.texture = tileFile;
        o.backgroundFile = tileFile.string();
        const MaskResult r = build(Image(7, 5, grey(0)), mask, o);
        ASSERT_TRUE(r.picture);
        EXPECT_TRUE(r.messages.empty());
        // The tile repeats from the top-left: (6, 4) maps to (6 % 3, 4 % 2) = (0, 0), and (5, 3)
        // maps to (2, 1).
        EXPECT_EQ(r.picture->at(6, 4), tile.at(0, 0));
        EXPECT_EQ(r.picture->at(5, 3), tile.at(2, 1));
    }
}

// Expected values are a * b / c rounded half away from zero: 1 * -255 / 2 = -127.5 gives -128, and
// 24 * -255 / 49 = -124.9 gives -125.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case { int a, b, c, expected; };
    const Case cases[] = {
        {1, -255, 2, -128}, {1, 255, 2, 128}, {-3, 5, 2, -8}, {3, -5, -2, 8},
        {1, -255, 49, -5},  {24, -255, 49, -125}, {5, 7, 3, 12}, {0, 9, 4, 0},
        {1, 1, 0, -1},      {65536, 65536, 1, -1},  // divisor zero; quotient too large
        {65536, 65536, 4, 1 << 30},                // the product alone would overflow
    };
    for (const Case& c : cases) EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Gradient, DefaultOnAHundredRowsRunsInTwoRowBands) {
    Image canvas(3, 100, grey(77));
    paintGradient(canvas, GradientDirection::Vertical, grey(255), grey(0));
    for (int band = 0; band < 50; ++band) {
        // Two rows per band over 50 bands; band b gets 255 plus the rounded b * -255 / 49, so band
        // 1 is 250 and band 49 is 0.
        const Rgb expected = grey(255 + mulDiv(band, -255, 49));
        EXPECT_EQ(canvas.at(0, 2 * band), expected) << band;
        EXPECT_EQ(canvas.at(2, 2 * band + 1), expected) << band;
    }
    EXPECT_EQ(canvas.at(1, 0), grey(255));
    EXPECT_EQ(canvas.at(1, 2), grey(250));
    // Row 49 is in band 24: 24 * -255 / 49 rounds to -125, and 255 - 125 = 130.
    EXPECT_EQ(canvas.at(1, 49), grey(130));
    EXPECT_EQ(canvas.at(1, 99), grey(0));
}

TEST(Gradient, ShortAndOddAxes) {
    struct Case {
        int length;
        std::vector<int> expected;  // one value per line, start 0 and end 200
    };
    // Lines come in pairs, one colour per pair, stepping from start to end across the pairs. An
    // odd last line repeats the pair before it, and with fewer than two pairs everything stays at
    // the start.
    const Case cases[] = {
        {1, {0}},
        {2, {0, 0}},
        {3, {0, 0, 0}},
        {4, {0, 0, 200, 200}},
        {5, {0, 0, 200, 200, 200}},
        {6, {0, 0, 100, 100, 200, 200}},
        {7, {0, 0, 100, 100, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        Image rows(2, c.length, grey(9));
        paintGradient(rows, GradientDirection::Vertical, grey(0), grey(200));
        Image columns(c.length, 2, grey(9));
        // Rows and columns share one table, so both directions are checked against the same
        // values.
        paintGradient(columns, GradientDirection::Horizontal, grey(0), grey(200));
        for (int i = 0; i < c.length; ++i) {
            EXPECT_EQ(rows.at(1, i), grey(c.expected[i])) << "vertical " << c.length << " line " << i;
            EXPECT_EQ(columns.at(i, 1), grey(c.expected[i])) << "horizontal " << c.length << " line " << i;
        }
    }
}

TEST(Gradient, ChannelsRunSeparatelyAndMidpointsRoundAwayFromZero) {
    Image canvas(6, 1);
    paintGradient(canvas, GradientDirection::Horizontal, {255, 0, 10}, {0, 255, 10});
    // Six pixels make three bands, and pixel 2 is band 1: red is 255 + 1 * -255 / 2 = 255 - 128 =
    // 127, green is 0 + 128 = 128, and blue stays 10.
    EXPECT_EQ(canvas.at(2, 0), (Rgb{127, 128, 10}));
}

// A black mask, negated, lets the background cover the whole picture.
Image tiledBackground(int width, int height, const Image& tile) {
    MaskOptions o;
    o.background = MaskBackground::Texture;
    return composeMask(Image(width, height, grey(255)), Image(1, 1, grey(0)), o, &tile);
}

TEST(Tiling, SixtyFourSquareTileOnTwoHundredByHundred) {
    Image tile(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tile.at(x, y) = {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)};
    const Image canvas = tiledBackground(200, 100, tile);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(canvas.at(x, y), tile.at(x % 64, y % 64)) << x << "," << y;
}

TEST(Tiling, TileLargerThanTheCanvasGivesItsTopLeft) {
    Image tile(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) tile.at(x, y) = grey(10 * x + y);
    // (1, 2) lies inside the tile, so it takes tile(1, 2) = 10 * 1 + 2 = 12.
    EXPECT_EQ(tiledBackground(2, 3, tile).at(1, 2), grey(12));
}

TEST(PrepareMask, FastLinearGrowsAndShrinksAsWorkedByHand) {
    struct Case {
        Image mask;
        int width;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Growing 2 -> 8: p = j / 4, linear between neighbours, the last sample repeats.
        {greyRow({0, 200}), 8, {0, 50, 100, 150, 200, 200, 200, 200}},
        // Shrinking 6 -> 4: truncated means over samples floor(j * 1.5) ... floor(min(j + 1, 3) * 1.5).
        {greyRow({0, 11, 20, 30, 41, 50}), 4, {5, 20, 35, 41}},
        // Same length: unchanged.
        {greyRow({3, 1, 4}), 3, {3, 1, 4}},
    };
    for (const Case& c : cases) {
        // With invertMask true the levels pass through unnegated, so the expected rows are the
        // scaled levels themselves. For 6 -> 4 at j = 1, samples 1 to 3 average (11 + 20 + 30) / 3
        // = 20.3, truncated to 20.
        const Image kept = prepareMask(c.mask, c.width, 1, /*invertMask=*/true);
        EXPECT_EQ(redRow(kept, 0), c.expected) << c.mask.width() << " -> " << c.width;
    }
}

TEST(PrepareMask, VerticalPassAndNegative) {
    Image column(1, 2);
    column.at(0, 0) = grey(0);
    column.at(0, 1) = grey(200);
    // With invertMask false each level becomes 255 minus itself. The column grows to 0, 100, 200,
    // 200 over four rows, with the last sample repeating, then negates to 255, 155, 55, 55.
    const Image grown = prepareMask(column, 2, 4, /*invertMask=*/false);
    ASSERT_EQ(grown.width(), 2);
    ASSERT_EQ(grown.height(), 4);
    const int expected[] = {255, 155, 55, 55};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(grown.at(1, y), grey(expected[y])) << y;
}

// The mask is scaled a row at a time; every row must be the row the whole
// picture filter gives, growing, shrinking or keeping either axis.
TEST(MaskRows, StreamedScalingMatchesTheWholePictureFilter) {
    Image source(13, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) source.at(x, y) = {std::uint8_t(37 * x + 11 * y), std::uint8_t(x * y * 5), std::uint8_t(250 - 19 * y)};
    const std::pair<int, int> sizes[] = {{13, 9}, {13, 20}, {40, 9}, {5, 9}, {13, 4}, {31, 23}, {4, 3}, {1, 1}, {2, 40}, {60, 2}};
    for (const auto& [w, h] : sizes) {
        // ASSERT stops at the first differing pixel, so one bad size does not flood the output.
        const Image whole = resample(source, w, h, ResampleFilter::FastLinear);
        FastLinearRows rows(source, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(rows.row(y)[x], whole.at(x, y)) << w << "x" << h << " at " << x << "," << y;
    }
}

// A circle drawn in a 4:3 mask stays a circle on a square picture when the
// mask keeps its proportions; stretched, it becomes an ellipse. The margins
// above and below continue the mask's black edge, so the background shows.
TEST(KeepProportions, ACircleStaysRoundOnASquarePicture) {
    // A white disc of radius 12 in a black 40 x 30 mask: white shows the black picture and black
    // shows the white background.
    Image mask(40, 30, grey(0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 19.5) * (x - 19.5) + (y - 14.5) * (y - 14.5) <= 12 * 12) mask.at(x, y) = grey(255);
    const auto extents = [](const Image& result) {
        int left = result.width(), right = -1, top = result.height(), bottom = -1;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                if (result.at(x, y) == grey(0)) {  // the black picture shows
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return std::pair{right - left + 1, bottom - top + 1};
    };
    MaskOptions o;
    o.background = MaskBackground::Color;
    o.backColor = ColorChoice::of(grey(255));
    const auto [stretchedWidth, stretchedHeight] = extents(composeMask(Image(120, 120, grey(0)), mask, o, nullptr));
    // Stretched, the 40 x 30 mask scales by 3 across and by 4 down, so the disc of about 24 pixels
    // becomes about 72 wide and 96 high.
    EXPECT_GT(stretchedHeight - stretchedWidth, 10);
    o.keepProportions = true;
    const Image kept = composeMask(Image(120, 120, grey(0)), mask, o, nullptr);
    const auto [width, height] = extents(kept);
    // Fitted, the mask scales by 3 both ways, so the disc is about 24 * 3 = 72 across in both
    // directions.
    EXPECT_NEAR(width, 72, 3);
    EXPECT_LE(std::abs(width - height), 1);
    EXPECT_EQ(kept.at(60, 0), grey(255));
    EXPECT_EQ(kept.at(60, 119), grey(255));
    // 40 x 30 fits 120 wide at scale 3, giving 90 high with (120 - 90) / 2 = 15 above. 30 x 40
    // fits 121 high, so 30 * 121 / 40 = 90.75 becomes 91 wide and (120 - 91) / 2 = 14.5 becomes
    // 14.
    EXPECT_EQ(MaskRows::fittedArea(40, 30, 120, 120), (Rect{0, 15, 120, 90}));
    EXPECT_EQ(MaskRows::fittedArea(30, 40, 120, 121), (Rect{14, 0, 91, 121}));
}

}  // namespace
}  // namespace qm
