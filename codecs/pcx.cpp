/*
 * Reads and writes PCX pictures. The decoder parses the 128-byte header into a PcxHeader and
 * checks that the file could hold the pixels the header claims. It then pulls one scan line of all
 * planes at a time from RleLines and turns it into RGB (plus alpha for four 8-bit planes) with
 * convertLine. Bit depth and plane count choose between the 16-entry header palette, the trailing
 * 256-entry palette and direct colour. RleLines keeps a half-used run between calls, so lines must
 * be fetched in order from the top. The encoder writes 8-bit RGB in three planes, packing each
 * plane of each line on its own.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "codecs/byte_reader.h"
#include "codecs/byte_sink.h"
#include "codecs/formats.h"
#include "codecs/pcx_page.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

// Fixed header length; the pixel data is taken from this offset whatever the header fields say.
constexpr std::size_t kHeaderSize = 128;
// A run count lives in the low six bits of a byte whose top two bits are set, so 63 is the most
// one count byte can express.
constexpr std::size_t kLongestRun = 63;

// Holds only the fields the decoder uses. Width and height are 64-bit so that a window whose
// maximum is below its minimum gives zero or a negative size for checkSize instead of wrapping.
struct PcxHeader {
    bool compressed = true;
    int bitsPerPixel = 0, planes = 0;
    std::int64_t width = 0, height = 0;
    std::size_t bytesPerLine = 0;
    std::array<Rgb, 16> headerPalette{};
};

// Field offsets are 0 marker, 1 version, 2 encoding, 3 bits per pixel, 4-11 window, 12-15
// resolution, 16-63 the 16-colour palette, 64 reserved, 65 planes and 66-67 bytes per plane line;
// the rest up to kHeaderSize is skipped.
PcxHeader readHeader(std::span<const std::uint8_t> data) {
    ByteReader r(data, "PCX header");
    if (r.u8() != 0x0A) throw Error("not a PCX file");
    r.u8();  // version
    PcxHeader h;
    const unsigned encoding = r.u8();
    if (encoding > 1) throw Error("unsupported PCX encoding " + std::to_string(encoding));
    h.compressed = encoding == 1;
    h.bitsPerPixel = r.u8();
    const int xMin = r.u16le(), yMin = r.u16le(), xMax = r.u16le(), yMax = r.u16le();
    r.skip(4);  // resolution
    for (Rgb& c : h.headerPalette) {
        const auto e = r.bytes(3);
        c = {e[0], e[1], e[2]};
    }
    r.u8();
    h.planes = r.u8();
    h.bytesPerLine = r.u16le();
    r.seek(kHeaderSize);

    h.width = std::int64_t(xMax) - xMin + 1;
    h.height = std::int64_t(yMax) - yMin + 1;
    checkSize(h.width, h.height, "PCX");
    const int bits = h.bitsPerPixel, planes = h.planes;
    // The accepted layouts are one bit in one to four planes (black and white, or up to 16 header
    // colours), 2, 4 or 8 packed bits in one plane, and 8 bits in three or four planes (RGB,
    // RGBA).
    const bool planar1 = bits == 1 && planes >= 1 && planes <= 4;
    const bool packed = (bits == 2 || bits == 4 || bits == 8) && planes == 1;
    const bool rgb = bits == 8 && (planes == 3 || planes == 4);
    if (!planar1 && !packed && !rgb)
        throw Error("unsupported PCX layout: " + std::to_string(bits) + " bits in " + std::to_string(planes) + " planes");
    // Each plane's line must hold width times bits: a width of 10 at 4 bits needs 40 bits, so
    // bytesPerLine must be at least 5.
    if (h.bytesPerLine < std::size_t((h.width * bits + 7) / 8))
        throw Error("PCX line length " + std::to_string(h.bytesPerLine) + " is too short for the width");
    return h;
}

// Fills one scan line (all planes) at a time; a run may carry over from one
// line into the next, as some writers let it.
class RleLines {
public:
    RleLines(std::span<const std::uint8_t> data, bool compressed) : reader_(data, "PCX data"), compressed_(compressed) {}

    // Fills `line`, whose size is bytesPerLine times planes.
    void next(std::vector<std::uint8_t>& line) {
        if (!compressed_) {
            const auto bytes = reader_.bytes(line.size());
            std::copy(bytes.begin(), bytes.end(), line.begin());
            return;
        }
        for (std::size_t i = 0; i < line.size();) {
            // A byte with both top bits set is a count (its low six bits) followed by the value;
            // any other byte is one literal. A count of 0 fills nothing, and the loop reads the
            // next byte.
            if (pending_ == 0) {
                const std::uint8_t b = reader_.u8();
                if ((b & 0xC0) == 0xC0) {
                    pending_ = b & 0x3F;
                    value_ = reader_.u8();
                } else {
                    pending_ = 1;
                    value_ = b;
                }
            }
            // Only as much of the run as the line still needs is used; the remainder stays in
            // pending_ for the next call.
            const std::size_t n = std::min<std::size_t>(pending_, line.size() - i);
            std::fill_n(line.begin() + std::ptrdiff_t(i), n, value_);
            i += n;
            pending_ -= unsigned(n);
        }
    }

private:
    ByteReader reader_;
    bool compressed_;
    unsigned pending_ = 0;
    std::uint8_t value_ = 0;
};

// The 256-colour palette that follows the pixels of 8-bit files; files
// without one are grey.
std::array<Rgb, 256> trailingPalette(std::span<const std::uint8_t> data) {
    std::array<Rgb, 256> palette;
    const std::size_t size = data.size();
    // The palette is the last 768 bytes, preceded by the marker 0x0C, and the file must also be
    // long enough for the header.
    if (size >= kHeaderSize + 769 && data[size - 769] == 0x0C) {
        const std::uint8_t* p = data.data() + size - 768;
        for (int i = 0; i < 256; ++i) palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    } else {
        for (int i = 0; i < 256; ++i) palette[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    }
    return palette;
}

void convertLine(const PcxHeader& h, const std::vector<std::uint8_t>& line, const std::array<Rgb, 256>& palette,
                 Rgb* out, std::uint8_t* alpha) {
    const int width = int(h.width);
    const std::size_t bpl = h.bytesPerLine;
    // The planes follow one another in `line`, each bytesPerLine long: red at 0, green at bpl,
    // blue at 2*bpl and, with four planes, alpha at 3*bpl.
    if (h.bitsPerPixel == 8 && h.planes >= 3) {
        for (int x = 0; x < width; ++x) {
            out[x] = {line[x], line[bpl + x], line[2 * bpl + x]};
            if (alpha) alpha[x] = line[3 * bpl + x];
        }
    } else if (h.bitsPerPixel == 8) {
        for (int x = 0; x < width; ++x) out[x] = palette[line[x]];
    } else if (h.bitsPerPixel == 1 && h.planes == 1) {
        for (int x = 0; x < width; ++x) {
            // The most significant bit comes first; a set bit is white.
            const std::uint8_t v = (line[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            out[x] = {v, v, v};
        }
    } else if (h.bitsPerPixel == 1) {
        for (int x = 0; x < width; ++x) {
            unsigned index = 0;
            // Plane p gives bit p of the palette index: bits 1, 0, 1, 1 in planes 0 to 3 make
            // index 13.
            for (int p = 0; p < h.planes; ++p) index |= ((line[std::size_t(p) * bpl + x / 8] >> (7 - x % 8)) & 1u) << p;
            out[x] = h.headerPalette[index];
        }
    } else {
        const int bits = h.bitsPerPixel;
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            // Packed pixels put the leftmost one in the high bits. At 4 bits, x 3 starts at bit
            // 12, so it is byte 1 shifted by 8-4-4 = 0: its low nibble.
            const std::size_t bit = std::size_t(x) * bits;
            out[x] = h.headerPalette[(line[bit / 8] >> (8 - bits - bit % 8)) & mask];
        }
    }
}

bool sniffPcx(std::span<const std::uint8_t> head) { return looksLikePcx(head); }

Image decodePcx(std::span<const std::uint8_t> data, const ReadHints&) { return decodePcxPage(data); }

// Runs never reach past `count`, so calling this once per plane keeps runs from crossing planes or
// lines.
void packRle(std::vector<std::uint8_t>& out, const std::uint8_t* line, std::size_t count) {
    for (std::size_t i = 0; i < count;) {
        std::size_t run = 1;
        while (i + run < count && run < kLongestRun && line[i + run] == line[i]) ++run;
        // A lone byte with its top two bits set would read as a count, so it is written as a run
        // of one: 0xC5 becomes 0xC1 0xC5.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(std::uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

// Version 5, 8 bits in three planes (red, green, blue), run-length encoded.
void encodePcx(const Image& image, const SaveOptions&, ByteSink& sink) {
    const std::size_t width = std::size_t(image.width());
    // Lines of an even length, as readers expect, unless that would not fit.
    const std::size_t bytesPerLine = width % 2 && width < 0xFFFF ? width + 1 : width;
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    // Marker, version 5, run-length encoding and 8 bits. The window minimum at bytes 4-7 stays 0,
    // so the stored maximum is the size minus one.
    out[0] = 0x0A, out[1] = 5, out[2] = 1, out[3] = 8;
    putU16le(&out[8], unsigned(image.width() - 1));
    putU16le(&out[10], unsigned(image.height() - 1));
    putU16le(&out[12], 72);
    putU16le(&out[14], 72);
    out[65] = 3;
    putU16le(&out[66], unsigned(bytesPerLine));
    putU16le(&out[68], 1);  // colour
    sink.write(out.data(), out.size());
    // When the width is odd, the padding byte stays 0, because only the first `width` bytes are
    // overwritten for each plane.
    std::vector<std::uint8_t> plane(bytesPerLine, 0);
    for (int y = 0; y < image.height(); ++y) {
        const Rgb* row = image.row(y);
        out.clear();
        for (int channel = 0; channel < 3; ++channel) {
            for (std::size_t x = 0; x < width; ++x)
                plane[x] = channel == 0 ? row[x].r : channel == 1 ? row[x].g : row[x].b;
            packRle(out, plane.data(), plane.size());
        }
        sink.write(out.data(), out.size());
    }
}

}  // namespace

// Needs four bytes: marker 0x0A, a version up to 5 other than 1, encoding 0 or 1, and a bit depth
// of 1, 2, 4 or 8.
bool looksLikePcx(std::span<const std::uint8_t> head) {
    if (head.size() < 4 || head[0] != 0x0A) return false;
    const unsigned version = head[1], encoding = head[2], bits = head[3];
    return version <= 5 && version != 1 && encoding <= 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

Image decodePcxPage(std::span<const std::uint8_t> data) {
    const PcxHeader h = readHeader(data);
    const std::size_t lineSize = h.bytesPerLine * std::size_t(h.planes);
    // Every two bytes of run-length data give at most 63 bytes of pixels, so
    // a header that claims more than the file could hold is refused before
    // the picture is allocated.
    const std::size_t available = data.size() - kHeaderSize;
    const std::size_t needed = lineSize * std::size_t(h.height);
    // 63 / 2 + 1 is 32 in integer arithmetic, at least the 31.5 ratio, so 1000 compressed bytes
    // may claim up to 32000 bytes of lines.
    if ((h.compressed ? available * (kLongestRun / 2 + 1) : available) < needed) throw Error("truncated PCX data");

    Image image(int(h.width), int(h.height));
    const bool withAlpha = h.bitsPerPixel == 8 && h.planes == 4;
    if (withAlpha) image.ensureAlpha();
    const std::array<Rgb, 256> palette =
        h.bitsPerPixel == 8 && h.planes == 1 ? trailingPalette(data) : std::array<Rgb, 256>{};
    RleLines lines(data.subspan(kHeaderSize), h.compressed);
    std::vector<std::uint8_t> line(lineSize);
    // Lines must be read top to bottom in one pass, since RleLines carries run state from one line
    // to the next.
    for (int y = 0; y < image.height(); ++y) {
        lines.next(line);
        convertLine(h, line, palette, image.row(y), withAlpha ? image.alphaRow(y) : nullptr);
    }
    return image;
}

// Registers the PCX name, extension, sniffing, decoding and encoding.
Format pcxFormat() {
    Format f;
    f.name = "PCX";
    f.extensions = {"pcx"};
    f.sniff = sniffPcx;
    f.decode = decodePcx;
    f.ownReader = true;
    f.encode = encodePcx;
    return f;
}

}  // namespace qm::codecs
