/*
 * Implements the token reading of pnm::TextReader and the three PNM writers. Readers call number()
 * for header fields and text samples, bit() for text bitmaps, and endOfHeader() once before binary
 * data; each of these throws Error on bad or missing input. The writers first put out a header.
 * They then send either packed binary rows to the sink or text samples through TextSamples,
 * turning colour into grey with a rounded luma where the kind needs it.
 */
#include "codecs/pnm_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace qm::codecs::pnm {

void TextReader::skipSpaceAndComments() {
    while (position_ < data_.size()) {
        const std::uint8_t c = data_[position_];
        // A comment runs to the end of its line; the line ending itself is left for the
        // white-space branch to consume.
        if (c == '#') {
            while (position_ < data_.size() && data_[position_] != '\n' && data_[position_] != '\r') ++position_;
        } else if (isSpace(c)) {
            ++position_;
        } else {
            return;
        }
    }
}

std::uint64_t TextReader::number(const char* what) {
    skipSpaceAndComments();
    if (position_ >= data_.size()) throw Error("truncated PNM data");
    if (data_[position_] < '0' || data_[position_] > '9') throw Error(std::string("bad ") + what + " in PNM data");
    std::uint64_t value = 0;
    while (position_ < data_.size() && data_[position_] >= '0' && data_[position_] <= '9') {
        value = value * 10 + (data_[position_++] - '0');
        // Checked after every digit, so the value stays below 2^32 and value * 10 + 9 can never
        // overflow 64 bits.
        if (value > 0xFFFFFFFFu) throw Error(std::string(what) + " too large");
    }
    return value;
}

bool TextReader::bit() {
    skipSpaceAndComments();
    // No separator is required between bits, so the text 0110 yields four samples.
    const std::uint8_t c = byte();
    if (c != '0' && c != '1') throw Error("bad PNM bitmap sample");
    return c == '1';
}

void TextReader::endOfHeader() {
    // number() stops at the first non-digit, so this consumes the one byte after the last header
    // field; binary data starts right after it.
    if (!isSpace(byte())) throw Error("bad PNM header");
}

namespace {

// Weights of 299, 587 and 114 per thousand, with 500 added to round: pure red (255, 0, 0) gives
// (76245 + 500) / 1000 = 76, and white gives 255.
std::uint8_t luma(Rgb c) { return std::uint8_t((299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000); }

void writeHeader(ByteSink& sink, int kind, const Image& image, bool withMaximum) {
    std::string text = {'P', char('0' + kind), '\n'};
    text += std::to_string(image.width());
    text += ' ';
    text += std::to_string(image.height());
    // Bitmaps carry no maximum. A 640 by 480 P6 header, for example, is P6, then 640 480, then
    // 255, each on its own line.
    text += withMaximum ? "\n255\n" : "\n";
    sink.write(text.data(), text.size());
}

// Text samples separated by spaces, lines kept within 70 characters; each
// line goes to the sink when it is full.
class TextSamples {
public:
    explicit TextSamples(ByteSink& sink) : sink_(sink) {}
    void add(unsigned value) {
        char text[12];
        const int length = std::snprintf(text, sizeof text, "%u", value);
        // A value that would push the line past 70 characters starts a new line instead. With 68
        // characters held, adding 255 needs 68 + 1 + 3 = 72, so the held line is sent and the next
        // line starts with 255.
        if (!line_.empty() && line_.size() + 1 + std::size_t(length) > 70) {
            line_ += '\n';
            sink_.write(line_.data(), line_.size());
            line_.clear();
        } else if (!line_.empty()) {
            line_ += ' ';
        }
        line_.append(text, std::size_t(length));
    }
    // Sends the last partial line. Writers call this in binary mode too, where the line is empty
    // and nothing is written.
    void finish() {
        if (line_.empty()) return;
        line_ += '\n';
        sink_.write(line_.data(), line_.size());
        line_.clear();
    }

private:
    ByteSink& sink_;
    std::string line_;
};

}  // namespace

// P6 rows are the picture's own bytes: they go to the file as they are.
void encodePpm(const Image& image, const SaveOptions& options, ByteSink& sink) {
    writeHeader(sink, options.pnmAscii ? 3 : 6, image, true);
    if (!options.pnmAscii) {
        sink.write(image.data(), std::size_t(image.pixelCount()) * 3);
        return;
    }
    TextSamples samples(sink);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.row(y)[x];
            samples.add(c.r), samples.add(c.g), samples.add(c.b);
        }
    samples.finish();
}

void encodePgm(const Image& image, const SaveOptions& options, ByteSink& sink) {
    writeHeader(sink, options.pnmAscii ? 2 : 5, image, true);
    TextSamples samples(sink);
    std::vector<std::uint8_t> line(std::size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const Rgb* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            // In text mode the row buffer stays unused; in binary mode the TextSamples object
            // stays empty.
            if (options.pnmAscii) samples.add(luma(row[x]));
            else line[std::size_t(x)] = luma(row[x]);
        }
        if (!options.pnmAscii) sink.write(line.data(), line.size());
    }
    samples.finish();
}

// Black where the luma is below the middle; 1 is black in PBM.
void encodePbm(const Image& image, const SaveOptions& options, ByteSink& sink) {
    writeHeader(sink, options.pnmAscii ? 1 : 4, image, false);
    const std::size_t rowBytes = (std::size_t(image.width()) + 7) / 8;
    std::vector<std::uint8_t> packed(rowBytes);
    TextSamples samples(sink);
    for (int y = 0; y < image.height(); ++y) {
        // Cleared for each row because only black bits are set below; padding bits in the last
        // byte stay 0.
        std::fill(packed.begin(), packed.end(), 0);
        for (int x = 0; x < image.width(); ++x) {
            const bool black = luma(image.row(y)[x]) < 128;
            // In text mode the bool is written as 1 for black or 0 for white. In binary mode pixel
            // x sets bit 7 - x % 8 of byte x / 8.
            if (options.pnmAscii) samples.add(black);
            else if (black) packed[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        if (!options.pnmAscii) sink.write(packed.data(), packed.size());
    }
    samples.finish();
}

}  // namespace qm::codecs::pnm
