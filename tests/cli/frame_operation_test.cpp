// --frame and --frame-style.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/command_line.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace fs = std::filesystem;

namespace qm::cli {
namespace {

class FrameOperation : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder named after the running test keeps tests from sharing patterns.
        data_ = fs::temp_directory_path() /
                ("qm-frame-operation-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears anything left from an earlier run under the same name.
        fs::remove_all(data_);
        fs::create_directories(data_ / "frame/wood");
        fs::create_directories(data_ / "frame/user");
        // oak10 is 8 x 4 red and Oak2 is 8 x 6 green; in the sizes checked, a pattern's height is
        // the frame's thickness.
        codecs::writeImage(Image(8, 4, Rgb{200, 0, 0}), data_ / "frame/wood/oak10.png");
        codecs::writeImage(Image(8, 6, Rgb{0, 200, 0}), data_ / "frame/wood/Oak2.png");
        // The user's own patterns: here, not in the home folder of whoever runs the tests.
        setenv("XDG_DATA_HOME", (data_ / "home").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(data_); }

    Image run(const std::string& option, const std::string& value, Image picture) {
        // Steps come from the parsed job and are applied to the picture in order.
        const BatchJob job = parseCommandLine({option, value, "-o", "out.png", "in.png"}, {data_});
        for (const Step& step : job.steps) picture = step(std::move(picture));
        return picture;
    }
    std::string refusal(const std::string& option, const std::string& value) {
        try {
            parseCommandLine({option, value, "-o", "out.png", "in.png"}, {data_});
        } catch (const UsageError& error) {
            return error.what();
        }
        return "accepted";
    }
    std::string pattern(const char* name) const { return (data_ / "frame/wood" / name).string(); }

    fs::path data_;
};

TEST_F(FrameOperation, FramesWithAPatternFile) {
    // The inside frame keeps the width at 20: the corner shows the red pattern and the centre the
    // picture.
    const Image inside = run("--frame", pattern("oak10.png"), Image(20, 10, Rgb{1, 2, 3}));
    EXPECT_EQ(inside.width(), 20);
    EXPECT_EQ(inside.at(0, 0), (Rgb{200, 0, 0}));
    EXPECT_EQ(inside.at(10, 5), (Rgb{1, 2, 3}));

    // Outside, with a thickness of 6 in this result: 20 + 2 * 6 = 32 and 10 + 2 * 6 = 22, so (6,
    // 6) is the first picture pixel.
    const Image outside = run("--frame", pattern("oak10.png") + ",position=outside,width=-6,rotate180",
                              Image(20, 10, Rgb{1, 2, 3}));
    EXPECT_EQ(outside.width(), 32);
    EXPECT_EQ(outside.height(), 22);
    EXPECT_EQ(outside.at(6, 6), (Rgb{1, 2, 3}));
}

// size=P% makes the thickness a share of the picture's shorter side and
// scales the whole pattern; fit lays whole repeats on each edge.
TEST_F(FrameOperation, ProportionalSizeAndWholeRepeats) {
    // 12.5% of the shorter side 40 is 5, so 80 + 2 * 5 = 90; at x 45, row 4 is frame and row 5 is
    // picture.
    const Image outside = run("--frame", pattern("oak10.png") + ",size=12.5%,position=outside", Image(80, 40, Rgb{1, 2, 3}));
    EXPECT_EQ(outside.width(), 90);  // 12.5% of 40 = 5 thick each side
    EXPECT_EQ(outside.at(45, 4), (Rgb{200, 0, 0}));
    EXPECT_EQ(outside.at(45, 5), (Rgb{1, 2, 3}));
    // index=1 is oak10; fit keeps the inside frame's width at 30.
    EXPECT_EQ(run("--frame-style", "wood,index=1,size=25%,fit", Image(30, 16, Rgb{})).width(), 30);
}

TEST_F(FrameOperation, FrameStyleTakesThePatternsInNameOrder) {
    EXPECT_EQ(run("--frame-style", "wood,position=outside", Image(10, 10, Rgb{})).width(), 22);  // Oak2, 6 thick
    // Style names match regardless of case.
    EXPECT_EQ(run("--frame-style", "Wood,index=1,position=outside", Image(10, 10, Rgb{})).width(), 18);
}

TEST_F(FrameOperation, UserDefinedListsTheDataFolderAndTheUsersFolderAsOne) {
    fs::create_directories(data_ / "home/quillmount/frame/user");
    codecs::writeImage(Image(8, 4, Rgb{}), data_ / "frame/user/b10.png");
    codecs::writeImage(Image(8, 6, Rgb{}), data_ / "home/quillmount/frame/user/b2.png");
    codecs::writeImage(Image(8, 5, Rgb{}), data_ / "home/quillmount/frame/user/a.png");
    // The list merges both folders by name, with numbers compared by value: a (5 thick, 20), b2 (6
    // thick, 22), then b10 (4 thick, 18), so b2 comes before b10.
    EXPECT_EQ(run("--frame-style", "user,index=0,position=outside", Image(10, 10, Rgb{})).width(), 20);  // a
    EXPECT_EQ(run("--frame-style", "user,index=1,position=outside", Image(10, 10, Rgb{})).width(), 22);  // b2
    EXPECT_EQ(run("--frame-style", "user,index=2,position=outside", Image(10, 10, Rgb{})).width(), 18);  // b10
}

TEST_F(FrameOperation, RefusesWhatCannotFrameBeforeAnyPicture) {
    // With broken.bmp the wood style holds 3 patterns, which the index 3 message counts.
    std::ofstream(data_ / "frame/wood/broken.bmp") << "BM not really";
    const struct { const char* option; std::string value; std::string reason; } cases[] = {
        {"--frame", "/no/such/oak.png", "The file: /no/such/oak.png does not exist."},
        {"--frame", pattern("broken.bmp"), "The file: " + pattern("broken.bmp") + " could not be read as a picture"},
        {"--frame", pattern("oak10.png") + ",position=around", "'around' is not one of"},
        {"--frame", pattern("oak10.png") + ",width=thick", "'thick'"},
        {"--frame", pattern("oak10.png") + ",width=70000", "outside"},
        {"--frame", pattern("oak10.png") + ",size=4", "e.g. size=4%"},
        {"--frame", pattern("oak10.png") + ",size=26%", "0.5% to 25%"},
        {"--frame", pattern("oak10.png") + ",size=0.4%", "0.5% to 25%"},
        {"--frame", pattern("oak10.png") + ",size=x%", "0.5% to 25%"},
        {"--frame", pattern("oak10.png") + ",size=4%,width=3", "exclude each other"},
        {"--frame-style", "walnut", "no frame style 'walnut'"},
        {"--frame-style", "user", "no patterns for the style 'user' in " + (data_ / "frame/user").string() + " or " +
                                      (data_ / "home/quillmount/frame/user").string()},
        {"--frame-style", "wood,index=3", "index 3: the style 'wood' has 3 patterns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const std::string message = refusal(c.option, c.value);
        // Matching a piece of the message lets the rest of it vary.
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace qm::cli
