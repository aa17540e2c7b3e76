// --resize with the proportional sizes: Wx, xH, WxH and N%.
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/resize_size.h"
#include "core/error.h"

namespace qm::cli {
namespace {

Size targetOf(const std::string& text, int width, int height) {
    const OptionValue value("--resize", text);
    const auto size = parseProportionalSize(value, text);
    if (!size) throw std::logic_error(text + " was not read as a proportional size");
    return proportionalTarget(*size, width, height);
}

TEST(ResizeSize, KeepsTheProportionsAndRoundsHalvesToEven) {
    const struct { const char* text; Size picture, expected; } cases[] = {
        {"1600x", {6000, 4000}, {1600, 1067}},      // 1066.67
        {"x1200", {6000, 4000}, {1800, 1200}},
        {"1600x1200", {6000, 4000}, {1600, 1067}},  // the width is the tighter side
        {"1600x1200", {3000, 4000}, {900, 1200}},   // portrait: the height is
        {"1600x1200", {400, 300}, {1600, 1200}},    // small pictures grow to fit
        {"1600x1600", {4000, 6000}, {1067, 1600}},
        {"50x", {100, 33}, {50, 16}},               // 16.5 rounds to even, as the Image Size dialog does
        {"150x", {100, 33}, {150, 50}},             // 49.5
        {"1x", {1000, 10}, {1, 1}},                 // never below one pixel
        {"50%", {6000, 4000}, {3000, 2000}},
        {"50%", {5, 3}, {2, 2}},                    // 2.5 and 1.5
        {"12.5%", {80, 41}, {10, 5}},               // 5.125
        {"1%", {10, 10}, {1, 1}},
        {"300%", {7, 3}, {21, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " of " + std::to_string(c.picture.width) + "x" +
                     std::to_string(c.picture.height));
        EXPECT_EQ(targetOf(c.text, c.picture.width, c.picture.height), c.expected);
    }
    const OptionValue value("--resize", "1600");
    EXPECT_FALSE(parseProportionalSize(value, "1600"));  // the W of W,H
}

TEST(ResizeSize, StepsResizeEachPictureByItsOwnSize) {
    const auto run = [](const std::string& option, Image picture) {
        const BatchJob job = parseCommandLine({"--resize", option, "-o", "out.png", "in.png"}, {});
        return job.steps.front()(std::move(picture));
    };
    Image picture(4, 2, Rgb{0, 0, 0});
    picture.at(3, 1) = {200, 0, 0};
    const Image half = run("50%,nearest", picture);
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    EXPECT_EQ(half.at(1, 0), (Rgb{200, 0, 0}));
    const Image wide = run("x4", Image(3, 2, Rgb{}));
    EXPECT_EQ(wide.width(), 6);
    // The exact pair stays as it was: 0 keeps a side, so the height stays.
    const Image stretched = run("8,0", Image(4, 2, Rgb{}));
    EXPECT_EQ(stretched.width(), 8);
    EXPECT_EQ(stretched.height(), 2);
    // Too large shows for the file it is too large for.
    try {
        run("10000%", Image(1000, 1000, Rgb{}));
        ADD_FAILURE() << "a 100000 x 100000 picture was asked for";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace qm::cli
