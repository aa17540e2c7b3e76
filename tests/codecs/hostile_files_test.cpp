#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "codec_test_support.h"
#include "codecs/formats.h"
#include "codecs/registry.h"
#include "core/error.h"

// Small files whose headers claim large pictures, each made here: every
// reader refuses them from the header and the amount of data, before it
// allocates the picture.
namespace qm::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempDir;

void put16le(Bytes& out, unsigned v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32le(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void set16be(Bytes& out, std::size_t at, unsigned v) { out[at] = std::uint8_t(v >> 8), out[at + 1] = std::uint8_t(v); }
void set32be(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

Bytes gif(unsigned screenWidth, unsigned screenHeight, unsigned frameWidth, unsigned frameHeight) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16le(out, screenWidth);
    put16le(out, screenHeight);
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // two-colour table
    out.push_back(0x2C);
    put16le(out, 0), put16le(out, 0), put16le(out, frameWidth), put16le(out, frameHeight);
    out.insert(out.end(), {0, 2, 20});
    out.insert(out.end(), 20, 0x55);
    out.insert(out.end(), {0, 0x3B});
    return out;
}

// One strip of `stored` bytes of noise for a picture of 8-bit RGB.
Bytes tiff(std::uint32_t width, std::uint32_t height, unsigned compression, std::uint32_t stored) {
    Bytes out = {'I', 'I', 42, 0};
    put32le(out, 8);
    const struct {
        unsigned tag, type;
        std::uint32_t value;
    } entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, compression}, {262, 3, 2},
                   {273, 4, 8 + 2 + 10 * 12 + 4}, {277, 3, 3}, {278, 4, height}, {279, 4, stored}, {284, 3, 1}};
    put16le(out, 10);
    for (const auto& e : entries) {
        put16le(out, e.tag), put16le(out, e.type), put32le(out, 1);
        if (e.type == 3) put16le(out, e.value), put16le(out, 0);
        else put32le(out, e.value);
    }
    put32le(out, 0);
    for (std::uint32_t i = 0; i < stored; ++i) out.push_back(std::uint8_t(i * 37));
    return out;
}

// A real small file of `format`, its header then made to claim a large size.
Bytes encoded(const char* extension, const Image& picture = testing::patternImage(64, 64)) {
    return encodeToBytes(*formatForExtension(extension), picture);
}

Bytes jpegClaiming(unsigned width, unsigned height) {
    Bytes out = encoded("jpg");
    const std::uint8_t sof[] = {0xFF, 0xC0};
    const auto at = std::size_t(std::search(out.begin(), out.end(), sof, sof + 2) - out.begin());
    set16be(out, at + 5, height);
    set16be(out, at + 7, width);
    // The scan cut short, with an end marker after it.
    const std::uint8_t sos[] = {0xFF, 0xDA};
    out.resize(std::size_t(std::search(out.begin(), out.end(), sos, sos + 2) - out.begin()) + 30);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes j2kClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes out = encoded("j2k");
    set32be(out, 8, width), set32be(out, 12, height);    // picture
    set32be(out, 24, width), set32be(out, 28, height);   // one tile
    return out;
}

// A JPEG cut in its scan with an end marker after the cut: libjpeg only
// warns and fills the rest with grey.
Bytes jpegCutBeforeItsEnd() {
    Bytes out = encoded("jpg", testing::patternImage(200, 200));
    out.resize(out.size() * 2 / 3);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Decodes in a child process and returns its peak memory in megabytes, or
// -1 when the file was accepted.
long peakMegabytesOfRefusal(const std::filesystem::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            readImage(file);
        } catch (const Error&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss / 1024;
}

TEST(HostileFiles, ClaimsBeyondTheDataAreRefusedBeforeAllocating) {
    TempDir dir;
    const struct {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;
    } cases[] = {
        {"frame.gif", [] { return gif(22000, 22000, 22000, 22000); }, "cannot hold"},
        {"screen.gif", [] { return gif(22000, 22000, 2, 2); }, "screen"},
        {"deflate.tif", [] { return tiff(22000, 22000, 8, 600); }, "cannot hold"},
        {"lzw.tif", [] { return tiff(22000, 22000, 5, 600); }, "cannot hold"},
        {"plain.tif", [] { return tiff(22000, 22000, 1, 600); }, "cannot hold"},
        {"tile.j2k", [] { return j2kClaiming(22000, 22000); }, "cannot hold"},
        {"claim.jpg", [] { return jpegClaiming(22000, 22000); }, "cannot hold"},
        {"cut-before-end.jpg", jpegCutBeforeItsEnd, "truncated JPEG data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeBytes(dir / c.name, c.make());
        try {
            readImage(dir / c.name);
            ADD_FAILURE() << "accepted";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        const long peak = peakMegabytesOfRefusal(dir / c.name);
        EXPECT_GE(peak, 0);
        EXPECT_LT(peak, 300);
    }
}

}  // namespace
}  // namespace qm::codecs
