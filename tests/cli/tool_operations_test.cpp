// --border, --shadow and --canvas: their values, and the same pictures the
// window makes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "codecs/registry.h"
#include "core/compose.h"
#include "core/error.h"
#include "tools/soft_shadow.h"

namespace qm::cli {
namespace {

// Parses a whole command line with a dummy output and input, then feeds the picture through every
// parsed step in order, each step taking the previous result by move, so no file is read or
// written.
Image runOperation(const std::string& option, const std::string& value, Image picture) {
    const BatchJob job = parseCommandLine({option, value, "-o", "out.png", "in.png"}, {});
    for (const Step& step : job.steps) picture = step(std::move(picture));
    return picture;
}

TEST(ToolOperations, BadValuesAreRefusedBeforeAnyFileWithAReason) {
    // Each value must be refused while parsing, as a UsageError whose message contains the given
    // reason; in.png never has to exist.
    const struct { const char* option; const char* value; const char* reason; } cases[] = {
        {"--shadow", "abc,3,3", "'abc' is not a valid floating point value"},
        {"--shadow", "3", "missing DX"},
        {"--shadow", "1e9,0,0", "too large"},
        {"--shadow", "3,40000,0", "too large"},
        {"--shadow", "3,3,3,background=#12", "not a colour"},
        {"--border", "-1,0,0,0", "'-1' is outside"},
        {"--border", "1,2,3", "missing R"},
        {"--border", "1,2,3,4,outside", "unexpected item 'outside'"},
        {"--canvas", "10000,5", "'10000' is outside 1..9999"},
        {"--canvas", "0,5", "'0' is outside"},
        {"--canvas", "5,5,anchor=middle", "'middle' is not one of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        try {
            parseCommandLine({c.option, c.value, "-o", "out.png", "in.png"}, {});
            // Reached only when parsing accepted the value.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(ToolOperations, BorderOutsideAndInside) {
    const Image picture(10, 10, Rgb{50, 60, 70});
    // The four values are top, left, bottom, right: 2 + 10 + 4 = 16 wide and 1 + 10 + 3 = 14 high,
    // so the picture starts at (2, 1) and the right border at x = 12.
    const Image outside = runOperation("--border", "1,2,3,4", picture);
    ASSERT_EQ(outside.width(), 16);
    ASSERT_EQ(outside.height(), 14);
    EXPECT_EQ(outside.at(2, 1), (Rgb{50, 60, 70}));
    EXPECT_EQ(outside.at(1, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(outside.at(12, 10), (Rgb{0, 0, 0}));
    // An inside border keeps the 10 x 10 size and paints over the outer pixels: columns 0 and 1
    // take the colour, column 2 is still the picture.
    const Image inside = runOperation("--border", "2,2,2,2,inside,color=#ff8000", picture);
    ASSERT_EQ(inside.width(), 10);
    EXPECT_EQ(inside.at(1, 5), (Rgb{255, 128, 0}));
    EXPECT_EQ(inside.at(2, 5), (Rgb{50, 60, 70}));
}

TEST(ToolOperations, BorderWidthsAsPercentagesOfTheShorterSide) {
    // Percentages are of the shorter side, 20 pixels here, and round half to even, except that any
    // non-zero share gives at least one pixel.
    const struct { const char* value; int width, height; } cases[] = {
        {"10%", 44, 24},          // 2 pixels of the 20-pixel side, all round
        {"1,12.5%,0,25%", 47, 21}, // left 2.5 rounds to 2 (even), right 5
        {"2.5%,0,0,0", 40, 21},   // half a pixel is still a border of 1
        {"3", 46, 26},            // one width in pixels for all four sides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Image framed = runOperation("--border", c.value, Image(40, 20, Rgb{50, 60, 70}));
        EXPECT_EQ(framed.width(), c.width);
        EXPECT_EQ(framed.height(), c.height);
    }
    // 25% of 20 is 5 pixels, so columns 0 to 4 are border and column 5 is the picture.
    const Image inside = runOperation("--border", "25%,inside", Image(40, 20, Rgb{50, 60, 70}));
    EXPECT_EQ(inside.width(), 40);
    EXPECT_EQ(inside.at(4, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(inside.at(5, 10), (Rgb{50, 60, 70}));
}

TEST(ToolOperations, ShadowIsTheWindowsShadowOnSilverUnlessAskedOtherwise) {
    const Image picture(20, 12, Rgb{255, 10, 100});
    // The expected result comes from the window's own addSoftShadow. It is flattened onto silver
    // (192, 192, 192) for the default, or left with its alpha for background=none.
    Image expected = picture;
    addSoftShadow(expected, {3, 3, 3, Rgb{0, 0, 0}});
    Image transparent = expected;
    removeAlpha(expected, Rgb{192, 192, 192});
    EXPECT_EQ(runOperation("--shadow", "3,3,3", picture), expected);
    EXPECT_EQ(runOperation("--shadow", "3,3,3,background=none", picture), transparent);
    // With a colour and a background given, the output has no alpha and the top-left pixel shows
    // the white background.
    const Image onWhite = runOperation("--shadow", "2.5,-4,1,color=#0000ff,background=#ffffff", picture);
    EXPECT_FALSE(onWhite.hasAlpha());
    EXPECT_EQ(onWhite.at(0, 0), (Rgb{255, 255, 255}));
}

TEST(ToolOperations, TransparentShadowIsWrittenOnlyWhereAlphaCanBeStored) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillmount-shadow-alpha";
    std::filesystem::create_directories(dir);
    codecs::writeImage(Image(8, 6, Rgb{9, 9, 9}), dir / "in.png");
    const auto job = [&](const std::string& out) {
        return parseCommandLine({"--shadow", "1,2,2,background=none", "-o", (dir / out).string(), (dir / "in.png").string()}, {});
    };
    // A PNG keeps the transparency, and its top-left pixel is fully transparent.
    processFile(job("out.png"), dir / "in.png", dir / "out.png");
    const Image written = codecs::readImage(dir / "out.png", {.keepAlpha = true});
    EXPECT_TRUE(written.hasAlpha());
    EXPECT_EQ(written.alphaRow(0)[0], 0);
    try {
        // BMP output must fail with the reason and leave no out.bmp behind, which is checked after
        // the catch.
        processFile(job("out.bmp"), dir / "in.png", dir / "out.bmp");
        ADD_FAILURE() << "a BMP was written with the transparency lost";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot store the transparency"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
    std::filesystem::remove_all(dir);
}

TEST(ToolOperations, CanvasAnchorsAndColour) {
    Image picture(4, 2, Rgb{1, 2, 3});
    // The spare 3 columns and 2 rows are halved downwards to 1 and 1, so the picture covers x 1 to
    // 4 and y 1 to 2, with white around it.
    const Image centred = runOperation("--canvas", "7,4", picture);
    EXPECT_EQ(centred.at(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(centred.at(1, 1), (Rgb{1, 2, 3}));   // half of 3 is 1
    EXPECT_EQ(centred.at(5, 2), (Rgb{255, 255, 255}));
    // Anchored bottom-right, the picture covers x 3 to 6 and y 2 to 3, and the named colour fills
    // the rest, as at (2, 3).
    const Image corner = runOperation("--canvas", "7,4,anchor=bottom-right,color=#102030", picture);
    EXPECT_EQ(corner.at(3, 2), (Rgb{1, 2, 3}));
    EXPECT_EQ(corner.at(2, 3), (Rgb{16, 32, 48}));
    // A canvas smaller than the picture crops it, keeping the anchored top-right corner.
    const Image cut = runOperation("--canvas", "2,2,anchor=top-right", picture);
    EXPECT_EQ(cut.width(), 2);
    EXPECT_EQ(cut.at(0, 0), (Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace qm::cli
