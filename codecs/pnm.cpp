/*
 * Decodes the six PNM kinds (P1 to P6) into an RGB picture and builds the three registry entries
 * PNM, PGM and PBM. The three entries share one sniffer and one decoder and differ only in name,
 * extensions and encoder. decodePnm reads the header with a pnm::TextReader, checks that the data
 * can hold the claimed samples, and allocates the picture. It then hands the same reader, now just
 * past the header, to the text or binary sample loop. Every sample is clamped to the header's
 * maximum and scaled to 8 bits, and bitmaps map 1 to black and 0 to white.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codecs/formats.h"
#include "codecs/pixel_convert.h"
#include "codecs/pnm_text.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

// P1/P4 bitmaps (1 is black), P2/P5 grey maps, P3/P6 colour; the first
// three kinds store numbers as text, the last three as binary samples.
struct PnmHeader {
    int kind = 0;  // 1..6
    std::int64_t width = 0, height = 0;
    // Stays 1 for P1/P4, whose header has no maximum field; for the other kinds readHeader sets it
    // to a value from 1 to 65535.
    unsigned maximum = 1;
    bool bitmap() const { return kind == 1 || kind == 4; }
    bool ascii() const { return kind <= 3; }
    int channels() const { return kind == 3 || kind == 6 ? 3 : 1; }
};

// Claims data that starts with 'P', a kind digit from 1 to 6 and a white-space byte, so P7 or a
// digit followed directly by a comment is not claimed.
bool sniffPnm(std::span<const std::uint8_t> head) {
    return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && pnm::isSpace(head[2]);
}

PnmHeader readHeader(pnm::TextReader& text) {
    PnmHeader h;
    if (text.byte() != 'P') throw Error("not a PNM file");
    const int kind = text.byte() - '0';
    if (kind < 1 || kind > 6) throw Error("not a PNM file (unknown kind P" + std::to_string(kind) + ")");
    h.kind = kind;
    h.width = text.number("PNM width");
    h.height = text.number("PNM height");
    // The size is checked before the maximum is read, so an oversized header fails with the size
    // error even if the maximum is also bad.
    checkSize(h.width, h.height, "PNM");
    if (!h.bitmap()) {
        const std::uint64_t maximum = text.number("PNM maximum value");
        if (maximum < 1 || maximum > 65535)
            throw Error("PNM maximum value " + std::to_string(maximum) + " outside 1 to 65535");
        h.maximum = unsigned(maximum);
    }
    // Only binary kinds need the single separator byte consumed here; text samples are found by
    // number() and bit(), which skip white space and comments themselves.
    if (!h.ascii()) text.endOfHeader();
    return h;
}

// Samples above the maximum count as the maximum.
std::uint8_t scaled(std::uint64_t value, unsigned maximum) {
    return scaleTo8(unsigned(std::min<std::uint64_t>(value, maximum)), maximum);
}

void readBinary(pnm::TextReader& text, const PnmHeader& h, Image& image) {
    const std::size_t width = std::size_t(h.width);
    if (h.bitmap()) {
        // Bitmap rows hold eight pixels a byte and are padded to a whole byte; width 10, for
        // example, takes 2 bytes with the last 6 bits unused.
        const std::size_t rowBytes = (width + 7) / 8;
        // Dividing the remaining bytes by rowBytes, instead of multiplying rowBytes by the height,
        // keeps this check from overflowing.
        if (text.remaining() / rowBytes < std::size_t(h.height)) throw Error("truncated PNM data");
        for (int y = 0; y < image.height(); ++y) {
            const std::uint8_t* src = text.take(rowBytes);
            Rgb* out = image.row(y);
            for (std::size_t x = 0; x < width; ++x) {
                // Bits are taken most significant first: pixel 10 is bit 5 (7 - 2) of byte 1. A
                // set bit gives black; padding bits are never read, because each row starts at its
                // own take().
                const std::uint8_t v = (src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
                out[x] = {v, v, v};
            }
        }
        return;
    }
    // A maximum above 255 means each sample takes two bytes.
    const std::size_t sampleBytes = h.maximum > 255 ? 2 : 1;
    const std::size_t rowBytes = width * std::size_t(h.channels()) * sampleBytes;
    if (text.remaining() / rowBytes < std::size_t(h.height)) throw Error("truncated PNM data");
    if (sampleBytes == 1) {
        // Eight-bit samples (nearly every file): full-range colour rows are
        // the picture's own rows; any other maximum goes through a table.
        if (h.channels() == 3 && h.maximum == 255) {
            // The whole sample block is copied in one go, which relies on the picture storing its
            // rows back to back as r, g, b bytes.
            std::memcpy(image.data(), text.take(rowBytes * std::size_t(h.height)), rowBytes * std::size_t(h.height));
            return;
        }
        std::uint8_t level[256];
        // The 256-entry table is built once for all rows; byte values above the maximum get the
        // same level as the maximum.
        for (unsigned v = 0; v < 256; ++v) level[v] = scaled(v, h.maximum);
        for (int y = 0; y < image.height(); ++y) {
            const std::uint8_t* src = text.take(rowBytes);
            Rgb* out = image.row(y);
            for (std::size_t x = 0; x < width; ++x) {
                if (h.channels() == 3) out[x] = {level[src[3 * x]], level[src[3 * x + 1]], level[src[3 * x + 2]]};
                else out[x].r = out[x].g = out[x].b = level[src[x]];
            }
        }
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = text.take(rowBytes);
        Rgb* out = image.row(y);
        // Each two-byte sample is read high byte first, so bytes 0x01 0x00 give 256 before
        // scaling.
        auto sample = [&](std::size_t i) { return scaled(unsigned((src[2 * i] << 8) | src[2 * i + 1]), h.maximum); };
        for (std::size_t x = 0; x < width; ++x) {
            if (h.channels() == 3) out[x] = {sample(3 * x), sample(3 * x + 1), sample(3 * x + 2)};
            else out[x].r = out[x].g = out[x].b = sample(x);
        }
    }
}

void readAscii(pnm::TextReader& text, const PnmHeader& h, Image& image) {
    const std::size_t width = std::size_t(h.width);
    for (int y = 0; y < image.height(); ++y) {
        Rgb* out = image.row(y);
        for (std::size_t x = 0; x < width; ++x) {
            if (h.bitmap()) {
                const std::uint8_t v = text.bit() ? 0 : 255;
                out[x] = {v, v, v};
            } else if (h.channels() == 3) {
                // The three samples are read in the file's red, green, blue order.
                const std::uint8_t r = scaled(text.number("PNM sample"), h.maximum);
                const std::uint8_t g = scaled(text.number("PNM sample"), h.maximum);
                out[x] = {r, g, scaled(text.number("PNM sample"), h.maximum)};
            } else {
                out[x].r = out[x].g = out[x].b = scaled(text.number("PNM sample"), h.maximum);
            }
        }
    }
}

Image decodePnm(std::span<const std::uint8_t> data, const ReadHints&) {
    pnm::TextReader text(data);
    const PnmHeader h = readHeader(text);
    // Every text sample takes at least one character: refuse a header that
    // claims more samples than the file has bytes before allocating.
    if (h.ascii() && text.remaining() / std::size_t(h.channels()) / std::size_t(h.width) < std::size_t(h.height))
        throw Error("truncated PNM data");
    // The picture is allocated only after the header and the size checks pass, so a lying header
    // fails before any large allocation.
    Image image(int(h.width), int(h.height));
    if (h.ascii()) readAscii(text, h, image);
    else readBinary(text, h, image);
    return image;
}

// Builds a registry entry. Every PNM entry decodes any of P1 to P6, so a .pgm file holding colour
// data still reads as colour.
Format pnmReader(std::string name, std::vector<std::string> extensions,
                 void (*encode)(const Image&, const SaveOptions&, ByteSink&)) {
    Format f;
    f.name = std::move(name);
    f.extensions = std::move(extensions);
    f.sniff = sniffPnm;
    f.decode = decodePnm;
    f.encode = encode;
    f.ownReader = true;
    return f;
}

}  // namespace

// Both pxm and ppm map to the PPM writer, which writes P3 or P6.
Format pnmFormat() { return pnmReader("PNM", {"pxm", "ppm"}, pnm::encodePpm); }
Format pgmFormat() { return pnmReader("PGM", {"pgm"}, pnm::encodePgm); }
Format pbmFormat() { return pnmReader("PBM", {"pbm"}, pnm::encodePbm); }

}  // namespace qm::codecs
