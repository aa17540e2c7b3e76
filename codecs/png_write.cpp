#include "codecs/png_write.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/parallel.h"

namespace qm::codecs {

namespace {

enum Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

// Raw and filtered bytes of one row; `previous` is the raw row above (zeros
// for the first row), `bpp` the bytes of one pixel.
struct RowFilter {
    std::size_t length;
    int bpp;
    std::array<std::vector<std::uint8_t>, 5> candidates;

    RowFilter(std::size_t rowLength, int bytesPerPixel) : length(rowLength), bpp(bytesPerPixel) {
        for (auto& c : candidates) c.resize(length);
    }

    static unsigned magnitude(std::uint8_t v) { return v < 128 ? v : 256u - v; }

    static std::uint8_t paeth(int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
    }

    // The filter whose output has the smallest sum of magnitudes (as
    // signed bytes), the usual choice for photographs; returns its bytes.
    const std::vector<std::uint8_t>& choose(const std::uint8_t* row, const std::uint8_t* previous, Filter& chosen) {
        const std::size_t n = length;
        const std::size_t b = std::size_t(bpp);
        std::uint8_t* none = candidates[kNone].data();
        std::uint8_t* sub = candidates[kSub].data();
        std::uint8_t* up = candidates[kUp].data();
        std::uint8_t* average = candidates[kAverage].data();
        std::uint8_t* pae = candidates[kPaeth].data();
        std::memcpy(none, row, n);
        for (std::size_t i = 0; i < b; ++i) {
            sub[i] = row[i];
            up[i] = std::uint8_t(row[i] - previous[i]);
            average[i] = std::uint8_t(row[i] - (previous[i] >> 1));
            pae[i] = std::uint8_t(row[i] - previous[i]);
        }
        for (std::size_t i = b; i < n; ++i) {
            sub[i] = std::uint8_t(row[i] - row[i - b]);
            up[i] = std::uint8_t(row[i] - previous[i]);
            average[i] = std::uint8_t(row[i] - ((row[i - b] + previous[i]) >> 1));
        }
        for (std::size_t i = b; i < n; ++i) pae[i] = std::uint8_t(row[i] - paeth(row[i - b], previous[i], previous[i - b]));
        unsigned long best = ~0ul;
        for (int f = kNone; f <= kPaeth; ++f) {
            unsigned long sum = 0;
            const std::uint8_t* bytes = candidates[std::size_t(f)].data();
            for (std::size_t i = 0; i < n; ++i) sum += magnitude(bytes[i]);
            if (sum < best) best = sum, chosen = Filter(f);
        }
        return candidates[chosen];
    }
};

// The raw bytes of row y: the picture's own, or RGBA assembled with alpha.
const std::uint8_t* rawRow(const Image& image, int y, std::vector<std::uint8_t>& rgba) {
    if (!image.hasAlpha()) return reinterpret_cast<const std::uint8_t*>(image.row(y));
    const Rgb* in = image.row(y);
    const std::uint8_t* a = image.alphaRow(y);
    for (int x = 0; x < image.width(); ++x) {
        std::uint8_t* p = rgba.data() + 4 * std::size_t(x);
        p[0] = in[x].r, p[1] = in[x].g, p[2] = in[x].b, p[3] = a[x];
    }
    return rgba.data();
}

// One band of rows, filtered and deflated on its own: it ends with a sync
// flush (an empty stored block, byte aligned) unless it is the last, which
// ends the stream. `adler` is the Adler-32 of its filtered bytes.
struct Band {
    std::vector<std::uint8_t> deflated;
    uLong adler = 1;
    uLong length = 0;
};

void deflateBand(const Image& image, int from, int to, bool last, int level, Band& band) {
    const int bpp = image.hasAlpha() ? 4 : 3;
    const std::size_t rowLength = std::size_t(image.width()) * std::size_t(bpp);
    std::vector<std::uint8_t> rgba(image.hasAlpha() ? rowLength : 0), previousRgba(rgba.size());
    const std::vector<std::uint8_t> zeros(from == 0 ? rowLength : 0, 0);
    RowFilter filter(rowLength, bpp);

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("not enough memory to write the PNG file");
    struct End {
        z_stream* stream;
        ~End() { deflateEnd(stream); }
    } end{&stream};
    band.deflated.resize(deflateBound(&stream, uLong((rowLength + 1) * std::size_t(to - from))) + 64);
    stream.next_out = band.deflated.data();
    stream.avail_out = uInt(band.deflated.size());

    const std::uint8_t* previous = from == 0 ? zeros.data() : rawRow(image, from - 1, previousRgba);
    for (int y = from; y < to; ++y) {
        const std::uint8_t* row = rawRow(image, y, rgba);
        Filter chosen = kNone;
        const std::vector<std::uint8_t>& filtered = filter.choose(row, previous, chosen);
        std::uint8_t type = chosen;
        band.adler = adler32(band.adler, &type, 1);
        band.adler = adler32(band.adler, filtered.data(), uInt(rowLength));
        band.length += uLong(rowLength + 1);
        stream.next_in = &type;
        stream.avail_in = 1;
        deflate(&stream, Z_NO_FLUSH);
        stream.next_in = const_cast<Bytef*>(filtered.data());
        stream.avail_in = uInt(rowLength);
        const bool finalRow = y + 1 == to;
        if (deflate(&stream, finalRow ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH) == Z_STREAM_ERROR ||
            stream.avail_in != 0)
            throw Error("cannot compress the PNG data");
        if (image.hasAlpha()) std::swap(rgba, previousRgba), previous = previousRgba.data();
        else previous = row;
    }
    band.deflated.resize(band.deflated.size() - stream.avail_out);
}

void put32(std::uint8_t* out, std::uint32_t v) {
    out[0] = std::uint8_t(v >> 24), out[1] = std::uint8_t(v >> 16), out[2] = std::uint8_t(v >> 8), out[3] = std::uint8_t(v);
}

void writeChunk(ByteSink& sink, const char (&type)[5], const std::uint8_t* data, std::size_t length) {
    std::uint8_t head[8];
    put32(head, std::uint32_t(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length) crc = crc32(crc, data, uInt(length));
    std::uint8_t tail[4];
    put32(tail, std::uint32_t(crc));
    sink.write(head, 8);
    if (length) sink.write(data, length);
    sink.write(tail, 4);
}

// Rows per band: a few megabytes of row data, so the threads share the
// picture in many pieces and the pieces stay small.
int bandRows(std::size_t rowLength) {
    constexpr std::size_t kBandBytes = std::size_t(4) << 20;
    return int(std::clamp<std::size_t>(kBandBytes / (rowLength + 1), 16, std::size_t(kMaxSide)));
}

}  // namespace

void writePng(const Image& image, const SaveOptions& options, ByteSink& sink) {
    const int level = std::clamp(options.pngCompression, 0, 9);
    const bool withAlpha = image.hasAlpha();
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    sink.write(kSignature, 8);
    std::uint8_t header[13];
    put32(header, std::uint32_t(image.width()));
    put32(header + 4, std::uint32_t(image.height()));
    header[8] = 8;                   // bits per sample
    header[9] = withAlpha ? 6 : 2;   // RGBA or RGB
    header[10] = header[11] = header[12] = 0;
    writeChunk(sink, "IHDR", header, sizeof header);

    // The zlib header (32K window; the level hint in its flags), the
    // bands' deflate data, and the Adler-32 of all filtered bytes.
    const std::uint8_t hint = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    std::uint8_t zlibHeader[2] = {0x78, std::uint8_t(hint << 6)};
    zlibHeader[1] = std::uint8_t(zlibHeader[1] + (31 - (zlibHeader[0] * 256 + zlibHeader[1]) % 31));
    writeChunk(sink, "IDAT", zlibHeader, 2);

    const std::size_t rowLength = std::size_t(image.width()) * (withAlpha ? 4 : 3);
    const int rowsPerBand = bandRows(rowLength);
    const int bandCount = (image.height() + rowsPerBand - 1) / rowsPerBand;
    // A group of bands at a time, one per thread, written in order.
    const int group = std::max(1, workerThreads());
    uLong adler = 1;
    std::vector<Band> bands{std::size_t(group)};
    for (int first = 0; first < bandCount; first += group) {
        const int count = std::min(group, bandCount - first);
        parallelBands(count, 1, [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const int band = first + i;
                const int top = band * rowsPerBand, bottom = std::min(image.height(), top + rowsPerBand);
                bands[std::size_t(i)] = {};
                deflateBand(image, top, bottom, band + 1 == bandCount, level, bands[std::size_t(i)]);
            }
        });
        for (int i = 0; i < count; ++i) {
            const Band& band = bands[std::size_t(i)];
            writeChunk(sink, "IDAT", band.deflated.data(), band.deflated.size());
            adler = adler32_combine(adler, band.adler, z_off_t(band.length));
        }
    }
    std::uint8_t checksum[4];
    put32(checksum, std::uint32_t(adler));
    writeChunk(sink, "IDAT", checksum, 4);
    writeChunk(sink, "IEND", nullptr, 0);
}

}  // namespace qm::codecs
