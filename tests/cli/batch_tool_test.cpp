/*
 * Runs the built batch tool as a child process through the shell, in a fresh temporary folder for
 * each test, and checks its exit status, its stdout and stderr, and the files it leaves. SetUp
 * creates the folder with mkdtemp and TearDown removes it with everything in it. run sends both
 * streams to files in that folder and reads them back with readText. writePicture puts a small
 * picture with one marked pixel there, so output pixels can be traced back to their source. The
 * last test calls processFile in the same process instead of going through the tool.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/batch.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the child did not end through a normal exit, for example when it was killed by
    // a signal.
    int status = -1;
    std::string out, err;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BatchTool : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's own writable
        // buffer; on success the string then holds the created folder's path.
        std::string pattern = (fs::temp_directory_path() / "quillmount-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the real tool in the temporary folder; stderr is not a terminal,
    // so no progress bar gets in the way.
    ToolRun run(const std::string& arguments) {
        // Changing into the folder first makes the relative names in arguments, and the two
        // capture files, land there. The tool path macro is a string literal joined to its
        // neighbours by the compiler, and single quotes keep spaces in either path from splitting
        // the command.
        const std::string command = "cd '" + dir_.string() + "' && '" QUILLMOUNT_BATCH_TOOL "' " + arguments +
                                    " >stdout.txt 2>stderr.txt";
        ToolRun result;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status rather than the exit code; WIFEXITED and WEXITSTATUS
        // take the code out of it.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readText(dir_ / "stdout.txt");
        result.err = readText(dir_ / "stderr.txt");
        return result;
    }

    // A 3 x 2 picture with a marked top-right pixel.
    void writePicture(const std::string& name) {
        // Every pixel is {10, 20, 30} except (2, 0), the top-right corner, which is the one pixel
        // whose path through a turn or flip can be seen.
        Image image(3, 2, {10, 20, 30});
        image.at(2, 0) = {200, 100, 50};
        codecs::writeImage(image, dir_ / name);
    }

    fs::path dir_;
};

TEST_F(BatchTool, HelpAndUsageErrors) {
    const ToolRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    // --help writes its text to stdout, and the resize syntax shown must appear in it.
    EXPECT_NE(help.out.find("--resize W,H[,FILTER]"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    // A bad value exits with status 2, and the -d folder must not be created for a command that
    // never got past parsing.
    const ToolRun wrong = run("--flip sideways -d out a.png");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.starts_with("quillmount-batch: --flip: 'sideways' is not one of")) << wrong.err;
    // One line for the mistake and one pointing to --help, not the whole help.
    EXPECT_TRUE(wrong.err.ends_with("\nTry 'quillmount-batch --help' for more information.\n")) << wrong.err;
    // Exactly two newline characters: the message line and the --help hint.
    EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 2) << wrong.err;
    EXPECT_FALSE(fs::exists(dir_ / "out"));

    const ToolRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quillmount-batch " QUILLMOUNT_VERSION "\n");
}

TEST_F(BatchTool, WritesTheSingleInputToTheNamedFile) {
    writePicture("in.png");
    // The turn makes the 3 x 2 input 2 x 3; the flip keeps that size.
    const ToolRun result = run("--rotate 90 --flip vertical -o turned.png in.png");
    ASSERT_EQ(result.status, 0) << result.err;
    const Image out = codecs::readImage(dir_ / "turned.png");
    ASSERT_EQ(out.width(), 2);
    ASSERT_EQ(out.height(), 3);
    // A counter-clockwise turn takes the top-right pixel to the top-left;
    // the vertical flip then takes it to the bottom-left.
    EXPECT_EQ(out.at(0, 2), (Rgb{200, 100, 50}));
    // (0, 0) holds a plain pixel after both steps, which shows the marked pixel was moved rather
    // than copied.
    EXPECT_EQ(out.at(0, 0), (Rgb{10, 20, 30}));
}

TEST_F(BatchTool, AFailingFileIsReportedAndTheOthersGoOn) {
    writePicture("good1.png");
    writePicture("good2.png");
    std::ofstream(dir_ / "broken.png") << "not a picture at all";
    // Four inputs run two at a time. broken.png holds text and missing.png does not exist, so both
    // fail, and status 1 reports failed files even though the two good ones were written.
    const ToolRun result = run("-j 2 --resize 6,4,lanczos3 -d out --suffix _big --ext png good1.png broken.png missing.png good2.png");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("broken.png: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("missing.png: "), std::string::npos) << result.err;
    // Successful files print nothing on stderr, so "good" must not appear there.
    EXPECT_EQ(result.err.find("good"), std::string::npos) << result.err;
    // -d, --suffix and --ext together give out/<stem>_big.png, and --resize 6,4 gives 6 x 4.
    for (const char* name : {"out/good1_big.png", "out/good2_big.png"}) {
        const Image out = codecs::readImage(dir_ / name);
        EXPECT_EQ(out.width(), 6);
        EXPECT_EQ(out.height(), 4);
    }
    EXPECT_FALSE(fs::exists(dir_ / "out/broken_big.png"));
    EXPECT_FALSE(fs::exists(dir_ / "out/missing_big.png"));
    // Nothing half-written or temporary is left beside the results.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 2);
}

// A phone photograph comes out upright with its metadata, less what the
// options strip; a file of several frames is mentioned on stderr.
TEST_F(BatchTool, PhotographsKeepTheirMetadataAndFramesAreMentioned) {
    const fs::path photos = fs::path(QUILLMOUNT_TEST_DATA) / "photos";
    fs::copy_file(photos / "camera.jpg", dir_ / "camera.jpg");
    fs::copy_file(photos / "three-frames.gif", dir_ / "three.gif");
    const auto exifOf = [&](const char* name) {
        const std::vector<std::uint8_t> exif = codecs::readPicture(dir_ / name).metadata.exif;
        return std::string(exif.begin(), exif.end());
    };
    // The same photograph goes through three runs: no option keeps all metadata (written as WebP),
    // --strip-location, and --strip (written as PNG).
    const std::pair<const char*, const char*> runs[] = {{"", "kept.webp"}, {"--strip-location", "nowhere.jpg"},
                                                        {"--strip", "bare.png"}};
    for (const auto& [option, output] : runs) {
        const ToolRun result = run(std::string(option) + " -o " + output + " camera.jpg");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.err.empty()) << result.err;
        EXPECT_EQ(codecs::readImage(dir_ / output).width(), 32) << output;
    }
    EXPECT_NE(exifOf("kept.webp").find("Quillcam"), std::string::npos);
    EXPECT_NE(exifOf("nowhere.jpg").find("Quillcam"), std::string::npos);
    // The location-stripped EXIF still names the camera but is shorter than the full one.
    EXPECT_LT(exifOf("nowhere.jpg").size(), exifOf("kept.webp").size());  // the GPS block is gone
    EXPECT_TRUE(exifOf("bare.png").empty());

    const ToolRun frames = run("-o first.png three.gif");
    EXPECT_EQ(frames.status, 0);
    // The whole stderr is this one line, and the status stays 0, because using the first frame is
    // not a failure.
    EXPECT_EQ(frames.err, "three.gif: uses the first of 3 frames\n");
}

TEST_F(BatchTool, TransparencyIsRefusedByFormatsThatCannotStoreIt) {
    writePicture("in.png");
    // The job is built by hand rather than parsed; its one step adds an alpha channel at value
    // 128.
    BatchJob job;
    job.steps.push_back([](Image image) {
        image.ensureAlpha(128);
        return image;
    });
    try {
        // processFile must throw Error for a JPEG output, and the message must name out.jpg; no
        // file may be left behind.
        processFile(job, dir_ / "in.png", dir_ / "out.jpg");
        ADD_FAILURE() << "a JPEG was written with its transparency lost";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("out.jpg: JPEG files cannot store the transparency"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(dir_ / "out.jpg"));
    processFile(job, dir_ / "in.png", dir_ / "out.png");
    // keepAlpha is passed so the reading keeps the channel whose presence is being checked.
    EXPECT_TRUE(codecs::readImage(dir_ / "out.png", {.keepAlpha = true}).hasAlpha());
}

}  // namespace
}  // namespace qm::cli
