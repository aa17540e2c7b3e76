/*
 * Reads and writes Windows bitmaps. Reading checks the BM signature and takes the pixel offset
 * from the 14-byte file header. It then hands everything after that header to the shared DIB
 * decoder, with the offset made relative to it. Writing always produces uncompressed 24-bit pixels
 * behind either a Windows or an OS/2 info header, as the save options choose.
 */
#include <cstring>
#include <vector>

#include "codecs/byte_reader.h"
#include "codecs/byte_sink.h"
#include "codecs/dib.h"
#include "codecs/formats.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// With 18 bytes or more, the little-endian info header size at offset 14 must lie between 12 and
// 124. A shorter head is accepted on the signature alone.
bool sniffBmp(std::span<const std::uint8_t> head) {
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return false;
    if (head.size() < 18) return true;
    const std::uint32_t headerSize = head[14] | (head[15] << 8) | (head[16] << 16) | (std::uint32_t(head[17]) << 24);
    return headerSize >= 12 && headerSize <= 124;
}

Image decodeBmp(std::span<const std::uint8_t> data, const ReadHints&) {
    ByteReader reader(data, "BMP header");
    if (reader.u8() != 'B' || reader.u8() != 'M') throw Error("not a BMP file");
    reader.skip(8);  // file size and reserved words: often wrong, never needed
    const std::uint32_t pixelOffset = reader.u32le();
    DibLayout layout;
    // Example: offset 54 becomes 40, just after a 40-byte info header. An offset that points
    // inside the file header is ignored, and the layout keeps its default.
    if (pixelOffset >= kFileHeaderSize) layout.pixelOffset = pixelOffset - kFileHeaderSize;
    return decodeDib(data.subspan(kFileHeaderSize), layout);
}

// 24-bit, bottom-up rows padded to 4 bytes, after a Windows 40-byte or an
// OS/2 12-byte info header.
void encodeBmp(const Image& image, const SaveOptions& options, ByteSink& sink) {
    const bool os2 = options.bmpFlavour == BmpFlavour::Os2;
    const std::size_t infoSize = os2 ? 12 : 40;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16.
    const std::size_t stride = (std::size_t(image.width()) * 3 + 3) / 4 * 4;
    const std::size_t pixelOffset = kFileHeaderSize + infoSize;
    const std::size_t fileSize = pixelOffset + stride * std::size_t(image.height());
    // The file size field is only 32 bits wide.
    if (fileSize > 0xFFFFFFFFu) throw Error("picture too large for a BMP file");

    // Zeroed and sized for the larger header, so fields not set below, such as compression and
    // palette counts, are zero. Only pixelOffset bytes of it are written.
    std::uint8_t h[kFileHeaderSize + 40] = {};
    h[0] = 'B', h[1] = 'M';
    putU32le(h + 2, std::uint32_t(fileSize));
    putU32le(h + 10, std::uint32_t(pixelOffset));
    std::uint8_t* info = h + kFileHeaderSize;
    putU32le(info, std::uint32_t(infoSize));
    if (os2) {
        putU16le(info + 4, unsigned(image.width()));
        putU16le(info + 6, unsigned(image.height()));
        putU16le(info + 8, 1);
        putU16le(info + 10, 24);
    } else {
        putU32le(info + 4, std::uint32_t(image.width()));
        putU32le(info + 8, std::uint32_t(image.height()));
        putU16le(info + 12, 1);
        putU16le(info + 14, 24);
        // Pixel data size including padding. The positive height marks the rows as bottom-up.
        putU32le(info + 20, std::uint32_t(stride * std::size_t(image.height())));
        putU32le(info + 24, 2835);  // 72 dots per inch
        putU32le(info + 28, 2835);
    }
    sink.write(h, pixelOffset);
    // Zero-filled once. Each row overwrites only its first width*3 bytes, so the padding stays
    // zero.
    std::vector<std::uint8_t> line(stride, 0);
    // Last row first, with the channels in blue, green, red order.
    for (int y = image.height() - 1; y >= 0; --y) {
        std::uint8_t* dst = line.data();
        const Rgb* src = image.row(y);
        for (int x = 0; x < image.width(); ++x, dst += 3) dst[0] = src[x].b, dst[1] = src[x].g, dst[2] = src[x].r;
        sink.write(line.data(), line.size());
    }
}

}  // namespace

Format bmpFormat() {
    Format f;
    f.name = "BMP";
    f.extensions = {"bmp", "dib", "rle"};
    f.sniff = sniffBmp;
    f.decode = decodeBmp;
    f.ownReader = true;
    f.encode = encodeBmp;
    return f;
}

}  // namespace qm::codecs
