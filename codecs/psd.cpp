/*
 * Reads and writes flat Photoshop files. The writer puts out a fixed header for three 8-bit RGB
 * channels with empty colour-mode, resource and layer sections. It then writes the channels in
 * planar order, red rows first, either raw or PackBits-packed behind a table of packed row
 * lengths. The reader walks the same sections with a bounds-checked Reader and copies any ICC
 * profile from the image resources into the caller's notes. It then expands the first one or three
 * planes into the RGB picture, spreading a grey plane over all three bytes of each pixel.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "codecs/byte_sink.h"
#include "codecs/formats.h"
#include "core/error.h"

// Flat Photoshop files: one merged RGB picture, 8 bits per channel, with
// no layers. The reader takes the merged picture of any file of that kind
// (and of grey ones), which is what every Photoshop-compatible program
// writes into the file for readers like this one.
namespace qm::codecs {

namespace {

// Colour-mode numbers as stored in the header's mode field.
constexpr int kModeGrey = 1, kModeRgb = 3;

bool sniffPsd(std::span<const std::uint8_t> head) {
    // Checks for the 8BPS signature followed by version 1 as a 16-bit big-endian value; version 2
    // files are not claimed.
    return head.size() >= 6 && head[0] == '8' && head[1] == 'B' && head[2] == 'P' && head[3] == 'S' && head[4] == 0 &&
           head[5] == 1;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    // Both helpers write high byte first.
    out.push_back(std::uint8_t(v >> 8)), out.push_back(std::uint8_t(v));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// PackBits: runs of 3 to 128 equal bytes as (1 - n, byte), the rest as
// literal groups of up to 128 bytes (n - 1, bytes...).
void packBits(const std::uint8_t* in, std::size_t count, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < 128 && in[i + run] == in[i]) ++run;
        // A run of 3 or more becomes a two-byte repeat with header 257 - run: a run of 3 writes
        // 254 (-2 as a signed byte), and a run of 128 writes 129.
        if (run >= 3) {
            out.push_back(std::uint8_t(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        std::size_t literal = 0;
        // The literal group stops where three equal bytes begin, so that run is packed next.
        // Because the run check above failed, the group always holds at least one byte. For
        // example, A A B at the end of a row gives header 2 followed by the three bytes.
        while (i + literal < count && literal < 128) {
            if (i + literal + 2 < count && in[i + literal] == in[i + literal + 1] && in[i + literal] == in[i + literal + 2])
                break;
            ++literal;
        }
        out.push_back(std::uint8_t(literal - 1));
        out.insert(out.end(), in + i, in + i + literal);
        i += literal;
    }
}

// Rows go to the sink as they are packed; the table of packed row lengths
// before them is filled in at the end.
void encodePsd(const Image& image, const SaveOptions& options, ByteSink& sink) {
    const int width = image.width(), height = image.height();
    // Width and height are checked against 30000 before any bytes are written.
    if (width > 30000 || height > 30000) throw Error("Photoshop files hold at most 30000 pixels a side");
    std::vector<std::uint8_t> out = {'8', 'B', 'P', 'S'};
    put16(out, 1);
    // Six reserved zero bytes, then a channel count of 3.
    out.insert(out.end(), 6, 0);
    put16(out, 3);
    put32(out, std::uint32_t(height));
    put32(out, std::uint32_t(width));
    put16(out, 8);
    put16(out, kModeRgb);
    put32(out, 0);  // colour mode data
    put32(out, 0);  // image resources
    put32(out, 0);  // layers and masks
    // Compression 1 is PackBits, 0 is raw.
    put16(out, options.psdRle ? 1 : 0);
    sink.write(out.data(), out.size());
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(width));
    if (!options.psdRle) {
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < height; ++y) {
                // Each picture row is read as r, g, b bytes, and channel c is picked out into a
                // one-channel row.
                const auto* row = reinterpret_cast<const std::uint8_t*>(image.row(y));
                for (int x = 0; x < width; ++x) plane[std::size_t(x)] = row[3 * x + c];
                sink.write(plane.data(), plane.size());
            }
        return;
    }
    // Row byte counts for every channel row first, then the packed rows.
    const std::uint64_t countsAt = sink.position();
    std::vector<std::uint8_t> counts(std::size_t(3) * height * 2);
    sink.write(counts.data(), counts.size());
    std::vector<std::uint8_t> packed;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint8_t*>(image.row(y));
            for (int x = 0; x < width; ++x) plane[std::size_t(x)] = row[3 * x + c];
            packed.clear();
            packBits(plane.data(), plane.size(), packed);
            sink.write(packed.data(), packed.size());
            const std::size_t at = (std::size_t(c) * height + y) * 2;
            // Each length is stored big-endian at entry c * height + y, matching the planar order
            // of the rows.
            counts[at] = std::uint8_t(packed.size() >> 8), counts[at + 1] = std::uint8_t(packed.size());
        }
    const std::uint64_t end = sink.position();
    // Overwrites the zeros with the real lengths, then returns to the end so any later writes land
    // after the pixel data.
    sink.seek(countsAt);
    sink.write(counts.data(), counts.size());
    sink.seek(end);
}

// Reads big-endian values from a byte span. Every read checks the length first and throws Error on
// short data, so callers need no bounds checks of their own.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint32_t u16() { return need(2), pos_ += 2, std::uint32_t(data_[pos_ - 2] << 8 | data_[pos_ - 1]); }
    std::uint32_t u32() { return u16() << 16 | u16(); }
    void skip(std::uint64_t n) { need(n), pos_ += std::size_t(n); }
    // Returns a pointer into the data and advances past it; no bytes are copied.
    const std::uint8_t* take(std::uint64_t n) { return need(n), pos_ += std::size_t(n), data_.data() + pos_ - n; }
    std::size_t remaining() const { return data_.size() - pos_; }

private:
    void need(std::uint64_t n) const {
        if (n > remaining()) throw Error("truncated Photoshop file");
    }
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Consumes exactly packedLength bytes from the reader up front, so the reader ends at the next row
// whatever this row contains.
void unpackBits(Reader& in, std::size_t packedLength, std::uint8_t* out, std::size_t count) {
    const std::uint8_t* p = in.take(packedLength);
    const std::uint8_t* end = p + packedLength;
    std::size_t filled = 0;
    while (p < end && filled < count) {
        // A header from 0 to 127 copies n + 1 bytes, clipped to what the row has left. A header
        // from -1 to -127 repeats the next byte 1 - n times, so 0xFE gives 3 copies. A header of
        // -128 is skipped.
        const int n = std::int8_t(*p++);
        if (n >= 0) {
            const std::size_t literal = std::min<std::size_t>(std::size_t(n) + 1, std::size_t(end - p));
            if (filled + literal > count) throw Error("damaged Photoshop channel data");
            std::copy(p, p + literal, out + filled);
            p += literal, filled += literal;
        } else if (n != -128) {
            if (p == end || filled + std::size_t(1 - n) > count) throw Error("damaged Photoshop channel data");
            std::fill_n(out + filled, 1 - n, *p++);
            filled += std::size_t(1 - n);
        }
    }
    // The row must decode to exactly count bytes; packed bytes left over after that are ignored.
    if (filled != count) throw Error("damaged Photoshop channel data");
}

// The ICC profile among the image resources ("8BIM", id 1039, a padded
// Pascal name, the length and the data, padded to even).
std::vector<std::uint8_t> iccProfile(std::span<const std::uint8_t> resources) {
    constexpr std::uint32_t kIccProfileResource = 1039;
    try {
        Reader in(resources);
        // The smallest possible resource is 12 bytes: 4 for the signature, 2 for the id, at least
        // 2 for the name and 4 for the length.
        while (in.remaining() >= 12) {
            const std::uint8_t* signature = in.take(4);
            // Any block without the signature ends the search with no profile.
            if (!std::equal(signature, signature + 4, "8BIM")) return {};
            const std::uint32_t id = in.u16();
            const std::uint8_t nameLength = *in.take(1);
            // The name's length byte plus its characters is padded to an even size: an empty name
            // skips 1 more byte, and a 3-letter name skips none.
            in.skip(nameLength + (nameLength % 2 == 0 ? 1 : 0));
            const std::uint32_t length = in.u32();
            const std::uint8_t* bytes = in.take(length);
            if (id == kIccProfileResource) return {bytes, bytes + length};
            // Resource data is padded to an even length.
            in.skip(length % 2);
        }
    } catch (const Error&) {
        // A damaged resource block costs the profile, not the picture.
    }
    return {};
}

Image decodePsd(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffPsd(data)) throw Error("not a Photoshop file (or a large-document one)");
    Reader in(data);
    // Skips the signature and version, already checked by sniffPsd, and six reserved bytes.
    in.skip(12);
    const std::uint32_t channels = in.u16(), height = in.u32(), width = in.u32(), depth = in.u16(), mode = in.u16();
    checkSize(width, height, "Photoshop header");
    if (depth != 8 || (mode != kModeRgb && mode != kModeGrey))
        throw Error("unsupported kind of Photoshop file (only 8-bit RGB and grey)");
    // Grey needs one plane and RGB three; further channels are allowed but never read.
    const std::uint32_t needed = mode == kModeRgb ? 3 : 1;
    if (channels < needed) throw Error("damaged Photoshop header");
    in.skip(in.u32());  // colour mode data
    const std::uint32_t resourcesLength = in.u32();
    const std::span<const std::uint8_t> resources(in.take(resourcesLength), resourcesLength);
    // Set only when the caller passed notes; readPicture does, and converts the picture to sRGB
    // with this profile.
    if (hints.notes) hints.notes->icc = iccProfile(resources);
    in.skip(in.u32());  // layers and masks
    const std::uint32_t compression = in.u16();
    if (compression > 1) throw Error("unsupported Photoshop compression");
    std::vector<std::uint32_t> lengths;
    if (compression == 1)
        for (std::uint64_t i = 0; i < std::uint64_t(channels) * height; ++i) lengths.push_back(in.u16());
    Image image(static_cast<int>(width), static_cast<int>(height));
    std::vector<std::uint8_t> plane(width);
    for (std::uint32_t c = 0; c < needed; ++c)
        for (std::uint32_t y = 0; y < height; ++y) {
            if (compression == 1) unpackBits(in, lengths[std::size_t(c) * height + y], plane.data(), width);
            else std::copy_n(in.take(width), width, plane.begin());
            auto* row = reinterpret_cast<std::uint8_t*>(image.row(int(y)));
            for (std::uint32_t x = 0; x < width; ++x)
                for (std::uint32_t k = (mode == kModeGrey ? 0 : c); k < (mode == kModeGrey ? 3 : c + 1); ++k)
                    row[3 * x + k] = plane[x];
        }
    return image;
}

}  // namespace

Format psdFormat() {
    Format f;
    f.name = "Photoshop";
    f.extensions = {"psd"};
    f.sniff = sniffPsd;
    f.decode = decodePsd;
    f.ownReader = true;
    f.encode = encodePsd;
    return f;
}

}  // namespace qm::codecs
