#include <gtest/gtest.h>

#include "corpus_references.h"

// Public conformance files against reference decodes (ImageMagick's, or
// OpenJPEG's own where ImageMagick falls short): tests/data/corpora/
// references.tsv, made by make_references.py there, which says why.
namespace qm::codecs {
namespace {

const std::filesystem::path kCorpora = testing::kTestData / "corpora";

// A copy of a PNG without its gamma and primaries chunks. The references
// hold the stored samples (see make_references.py); the colour conversion
// those chunks ask for is tested on its own.
std::vector<std::uint8_t> withoutColourChunks(const std::vector<std::uint8_t>& png) {
    std::vector<std::uint8_t> copy(png.begin(), png.begin() + std::min<std::ptrdiff_t>(8, std::ptrdiff_t(png.size())));
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        const std::size_t end = std::min(png.size(), at + 12 + length);
        const std::string type(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
        if (type != "gAMA" && type != "cHRM") copy.insert(copy.end(), png.begin() + std::ptrdiff_t(at), png.begin() + std::ptrdiff_t(end));
        at = end;
    }
    return copy;
}

// Reads under the extension the suite gave the file; a raw fax stream is
// named .g3 there, which the program knows as .g3n.
Image readCorpusFile(const std::filesystem::path& path) {
    if (path.extension() == ".png") {
        testing::TempDir dir;
        testing::writeBytes(dir / path.filename().string(), withoutColourChunks(testing::readBytes(path)));
        return readImage(dir / path.filename().string());
    }
    if (path.extension() != ".g3") return readImage(path);
    testing::TempDir dir;
    std::filesystem::copy_file(path, dir / (path.stem().string() + ".g3n"));
    return readImage(dir / (path.stem().string() + ".g3n"));
}

void checkSuite(const std::string& suite) {
    testing::checkCorpus(
        {testing::loadCorpusReferences(kCorpora / "references.tsv"),
         [&](const testing::CorpusReference& r) { return r.file.rfind(suite + "/", 0) == 0; },
         [](const testing::CorpusReference& r) { return readCorpusFile(kCorpora / r.file); },
         [](const testing::CorpusReference& r) {
             return kCorpora / "references" / (std::filesystem::path(r.file).filename().string() + ".png");
         }},
        suite);
}

TEST(Corpus, PngSuite) { checkSuite("pngsuite"); }
TEST(Corpus, LibtiffImages) { checkSuite("libtiff"); }
TEST(Corpus, JpegTwoThousandConformance) { checkSuite("openjpeg"); }

}  // namespace
}  // namespace qm::codecs
