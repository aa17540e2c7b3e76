/*
 * Checks how command-line arguments become a BatchJob: OptionValue taking one option's comma list
 * apart, the UsageError message for each kind of mistake, and the steps, settings and output paths
 * of accepted lines. parse passes an empty second argument to parseCommandLine, the argument the
 * frame and mask tests fill with their data folder. usageErrorOf returns the caught message or
 * "(accepted)", so a line that parses fails its prefix check with that word in the report. Parsed
 * steps are applied to small pictures to check the order they run in.
 */
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/option_value.h"
#include "core/error.h"

namespace qm::cli {
namespace {

BatchJob parse(std::vector<std::string> arguments) { return parseCommandLine(arguments, {}); }

std::string usageErrorOf(std::vector<std::string> arguments) {
    try {
        parse(std::move(arguments));
    } catch (const UsageError& error) {
        return error.what();
    }
    // Sentinel text for a command line that parsed without throwing.
    return "(accepted)";
}

TEST(OptionValue, PositionalsKeysAndFlagsAreTakenApart) {
    OptionValue value("--frame", "wood3,inside,thickness=20,colour=#FF8000,edge=auto");
    // "inside" is a bare flag, "wood3" the single positional, and the rest are key=value items.
    EXPECT_TRUE(value.flag("inside"));
    EXPECT_FALSE(value.flag("outside"));
    EXPECT_EQ(value.positionalCount(), 1);
    EXPECT_EQ(value.positional(0, "the style"), "wood3");
    // integer(key, default, min, max): 20 lies within 1..100; an absent key yields the default 5.
    EXPECT_EQ(value.integer("thickness", 5, 1, 100), 20);
    EXPECT_EQ(value.integer("missing", 5, 1, 100), 5);
    // #FF8000 reads as red 255, green 128, blue 0.
    EXPECT_EQ(value.colour("colour", {}), ColorChoice::of({255, 128, 0}));
    // "auto" gives an automatic choice instead of the given default.
    EXPECT_TRUE(value.colour("edge", ColorChoice::of({1, 2, 3})).automatic);
    // finish passes because every item has been read.
    EXPECT_NO_THROW(value.finish());
}

TEST(OptionValue, LeftoverItemsAndBadColoursAreNamed) {
    OptionValue leftover("--mask", "oval,opacity=50");
    // Only the positional is read, so finish must reject the unread opacity=50 by its exact text.
    leftover.positional(0, "the style");
    EXPECT_THROW(
        try { leftover.finish(); } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), "--mask: unexpected item 'opacity=50'");
            throw;
        },
        UsageError);
    // Five digits, seven digits, non-hex digits, a colour name and a sign inside the digits are
    // all refused.
    for (const char* bad : {"#12345", "#1234567", "#GG0000", "red", "#-12345"}) {
        OptionValue value("--border", std::string("colour=") + bad);
        EXPECT_THROW(value.colour("colour", {}), UsageError) << bad;
    }
    // An empty item between commas and a repeated key are refused when the value is constructed,
    // before any item is asked for.
    EXPECT_THROW(OptionValue("--border", "a,,b"), UsageError);
    EXPECT_THROW(OptionValue("--border", "size=1,size=2"), UsageError);
}

TEST(CommandLine, MistakesAreUsageErrorsNamingTheirOption) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--resize", "10,abc", "-d", "out", "a.png"}, "--resize: 'abc' is not a whole number"},
        {{"--resize", "10", "-d", "out", "a.png"}, "--resize: missing H"},
        {{"--resize", "10,10,sharp", "-d", "out", "a.png"}, "--resize: 'sharp' is not one of none, triangle"},
        {{"--resize", "70000,10", "-d", "out", "a.png"}, "--resize: a side may be at most 65535 pixels"},
        {{"--resize", "-60000,60000", "-d", "out", "a.png"}, "--resize: 60000 x 60000 is more pixels than allowed"},
        {{"--resize", "0x100", "-d", "out", "a.png"}, "--resize: '0' is outside 1..65535"},
        {{"--resize", "70000x", "-d", "out", "a.png"}, "--resize: '70000' is outside 1..65535"},
        {{"--resize", "x", "-d", "out", "a.png"}, "--resize: 'x' needs a width before it or a height after it"},
        {{"--resize", "16OOx", "-d", "out", "a.png"}, "--resize: '16OO' is not a whole number"},
        {{"--resize", "1600x,sharp", "-d", "out", "a.png"}, "--resize: 'sharp' is not one of none, triangle"},
        {{"--resize", "1600x,0", "-d", "out", "a.png"}, "--resize: '0' is not one of none"},
        {{"--resize", "0%", "-d", "out", "a.png"}, "--resize: '0%' is not a percentage above 0 and up to 10000%"},
        {{"--resize", "10001%", "-d", "out", "a.png"}, "--resize: '10001%' is not a percentage"},
        {{"--resize", "-5%", "-d", "out", "a.png"}, "--resize: '-5%' is not a percentage"},
        {{"--resize", "1.2345678%", "-d", "out", "a.png"}, "--resize: '1.2345678%' is not a percentage"},
        {{"--resize", "%", "-d", "out", "a.png"}, "--resize: '%' is not a percentage"},
        {{"--border", "101%", "-d", "out", "a.png"}, "--border: '101%' is not a percentage above 0 and up to 100%"},
        {{"--border", "2%,1,2", "-d", "out", "a.png"}, "--border: missing R"},
        {{"--flip", "sideways", "-d", "out", "a.png"}, "--flip: 'sideways' is not one of horizontal, vertical"},
        {{"--rotate=45", "-d", "out", "a.png"}, "--rotate: '45' is not one of 90, -90, 180"},
        {{"--crop", "0,0,5,5,7", "-d", "out", "a.png"}, "--crop: unexpected item '7'"},
        {{"--crop", "0,0,0,5", "-d", "out", "a.png"}, "--crop: width and height must be at least 1"},
        {{"--rotate"}, "--rotate: a value is needed"},
        {{"--sharpen", "2", "-d", "out", "a.png"}, "unknown option --sharpen"},
        {{"-j", "0", "-d", "out", "a.png"}, "-j: '0' is outside 1..1024"},
        {{"--quality", "101", "-d", "out", "a.png"}, "--quality: '101' is outside 1..100"},
        {{"-d", "out"}, "no input files"},
        {{"a.png"}, "say where to write: -o FILE or -d DIR"},
        {{"-o", "x.png", "a.png", "b.png"}, "-o takes a single input"},
        {{"-o", "x.png", "-d", "out", "a.png"}, "-o and -d cannot be used together"},
        {{"-o", "x.png", "--suffix", "_s", "a.png"}, "--ext and --suffix go with -d"},
        {{"-d", "out", "--ext", "png", "one/a.jpg", "two/a.tif"}, "two inputs would both be written to out/a.png"},
    };
    // A prefix match lets a message go on past the expected text, for example with more choices in
    // a list.
    for (const auto& c : cases) {
        const std::string message = usageErrorOf(c.arguments);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
}

TEST(CommandLine, OperationsKeepTheirOrderAndOutputsTheirNames) {
    // "--crop=0,0,1,2" uses the joined form; "--" ends the options, so "-b.tif" is an input;
    // "--ext" accepts ".png" with its dot.
    BatchJob job = parse({"--rotate", "90", "--crop=0,0,1,2", "-j", "3", "--quality", "75", "-d", "out", "--ext",
                          ".png", "--suffix", "_small", "pics/a.jpg", "--", "-b.tif"});
    // Only --rotate and --crop become steps; -j and --quality set job fields.
    ASSERT_EQ(job.steps.size(), 2u);
    EXPECT_EQ(job.jobs, 3);
    EXPECT_EQ(job.saveOptions.jpegQuality, 75);
    const std::vector<std::filesystem::path> expected = {"out/a_small.png", "out/-b_small.png"};
    EXPECT_EQ(outputPaths(job), expected);

    // Rotate first, then crop: a 3 x 2 picture becomes 2 x 3, of which the
    // top-left 1 x 2 is kept.
    Image image(3, 2, {0, 0, 0});
    image.at(2, 0) = {9, 9, 9};  // top-right moves to the top-left corner
    // Steps run in the order given: the turn makes the picture 2 x 3, and the crop then keeps its
    // left column, 1 x 2.
    for (const Step& step : job.steps) image = step(std::move(image));
    ASSERT_EQ(image.width(), 1);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.at(0, 0), (Rgb{9, 9, 9}));

    // Without --suffix or --ext, the output keeps the input's stem and extension.
    EXPECT_EQ(outputPaths(parse({"-d", "out", "a.jpg"})).front(), std::filesystem::path("out/a.jpg"));
    // -h and --version are set even when an unknown option follows, and no error is thrown for it.
    EXPECT_TRUE(parse({"-h", "--nonsense"}).showHelp);
    EXPECT_TRUE(parse({"--version", "--nonsense"}).showVersion);
}

TEST(CommandLine, CropOutsideThePictureFailsThatFile) {
    BatchJob job = parse({"--crop", "10,10,2,2", "-d", "out", "a.png"});
    // Whether the crop fits is known only once the picture is seen, so the step throws Error, not
    // UsageError.
    EXPECT_THROW(job.steps.front()(Image(4, 4, {})), Error);
}

}  // namespace
}  // namespace qm::cli
