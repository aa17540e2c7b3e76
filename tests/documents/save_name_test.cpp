/*
 * Checks helpers that derive save names and file-dialog filter strings without touching any file.
 * reducedSaveName and backupPath are compared with fixed paths. The joined filter lists are
 * checked for order, contents and count, and each pattern in them is looked up in the codec
 * registry, which must hold a reader for it, or a writer for the save list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "codecs/registry.h"

#include "documents/file_filters.h"
#include "documents/save_name.h"

namespace qm {
namespace {

TEST(SaveName, DropsFolderAndThreeLetterExtensionOnly) {
    // Only an extension of exactly three characters after the file name's last dot is dropped: a
    // dot in a folder, a four-letter or doubled extension stays, and ".png" alone reduces to
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"/photos/beach.jpg", "beach"},
        {"/photos/beach.jpeg", "beach.jpeg"},
        {"/photos/beach.tar.gz", "beach.tar.gz"},
        {"beach", "beach"},
        {"abc", "abc"},
        {"/photos/.png", ""},
        {"/photos/archive.2024/notes", "notes"},
        {"/photos/plage.jpé", "plage"},  // three characters, four bytes
    };
    for (const auto& [name, reduced] : cases) EXPECT_EQ(reducedSaveName(name), reduced) << name;
}

TEST(SaveName, BackupReplacesTheExtension) {
    EXPECT_EQ(backupPath("/photos/beach.jpg"), "/photos/beach.bak");
    EXPECT_EQ(backupPath("/photos/beach.png"), "/photos/beach.bak");
    // A name without an extension still gets ".bak" appended.
    EXPECT_EQ(backupPath("/photos/beach"), "/photos/beach.bak");
}

TEST(FileFilters, JoinedWithBarsAndGifNotSaved) {
    const std::string save = joinFilters(saveFilters());
    EXPECT_TRUE(save.starts_with("JPEG Bitmap (JPG)|*.jpg|TIFF Bitmap (TIF)|*.tif|PaintBrush (PCX)|*.pcx|"));
    EXPECT_TRUE(save.ends_with("|Adobe PhotoShop (PSD)|*.psd|WebP Image (WEBP)|*.webp|AV1 Image (AVIF)|*.avif"));
    EXPECT_EQ(save.find("gif"), std::string::npos);
    // 21 entries, the first an "All graphics" entry joining many patterns with ';'.
    EXPECT_EQ(openFilters().size(), 21u);
    const std::string open = joinFilters(openFilters());
    EXPECT_EQ(open.substr(0, 26), "All graphics|*.tif;*.tiff;");
    EXPECT_NE(open.find("*.wbmp;*.dcx;*.heic;*.heif;*.avif;*.webp;*.jxl|TIFF Bitmap"), std::string::npos);
    EXPECT_TRUE(open.ends_with("|Multipage PCX (DCX)|*.dcx|High Efficiency Image (HEIC;HEIF)|*.heic;*.heif|"
                               "AV1 Image (AVIF)|*.avif|WebP Image (WEBP)|*.webp|JPEG XL Image (JXL)|*.jxl"));
}

// Every pattern of the lists has a reader, and every saved one a writer.
TEST(FileFilters, EveryPatternHasItsCodec) {
    for (const FileFilter& filter : openFilters())
        for (std::string_view rest = filter.patterns; !rest.empty();) {
            // end is the next ';' or the end of rest; substr(2) skips "*.", so "*.tif;*.tiff"
            // yields "tif" first.
            const std::size_t end = std::min(rest.find(';'), rest.size());
            const std::string extension(rest.substr(2, end - 2));
            const codecs::Format* format = codecs::formatForExtension(extension);
            EXPECT_TRUE(format && format->decode) << extension;
            // At the last pattern end + 1 exceeds rest.size(), so min keeps remove_prefix in range
            // and ends the loop.
            rest.remove_prefix(std::min(rest.size(), end + 1));
        }
    for (const FileFilter& filter : saveFilters())
        EXPECT_TRUE(codecs::canWrite("x" + std::string(filter.patterns.substr(1)))) << filter.patterns;
}

}  // namespace
}  // namespace qm
