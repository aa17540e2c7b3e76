#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "codecs/byte_sink.h"
#include "codecs/colour_profile.h"
#include "codecs/formats.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

bool sniffJpeg(std::span<const std::uint8_t> head) {
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

// libjpeg's error manager extended with a jump back into our frame and the
// message to report once there.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// A file that ends early is refused rather than shown half grey, also when
// an end marker follows the cut (libjpeg then meets the marker inside the
// scan: "premature end of data segment"); other warnings (stray bytes
// between markers) leave a usable picture.
void onJpegMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level == -1 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "truncated JPEG data");
        std::longjmp(errors->jump, 1);
    }
}

// Real progressive files have about ten scans; thousands of tiny ones make
// a small file take minutes to decode.
constexpr int kMaxScans = 1000;

void limitScans(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "damaged JPEG data: too many scans");
        std::longjmp(errors->jump, 1);
    }
}

void installErrors(jpeg_common_struct* cinfo, JpegErrors& errors) {
    cinfo->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    errors.message[0] = '\0';
}

// Every block of a Huffman-coded scan takes at least one bit, and the first
// scan covers at least one component whole: a file smaller than that is cut
// short, however large its header says the picture is. (Arithmetic coding
// has no such floor.) Refused before the decoder allocates anything.
std::string tooLittleData(const jpeg_decompress_struct& cinfo, std::size_t size) {
    if (cinfo.arith_code) return {};
    std::uint64_t fewestBlocks = UINT64_MAX;
    for (int i = 0; i < cinfo.num_components; ++i)
        fewestBlocks = std::min<std::uint64_t>(fewestBlocks, std::uint64_t(cinfo.comp_info[i].width_in_blocks) *
                                                                 cinfo.comp_info[i].height_in_blocks);
    if (std::uint64_t(size) * 8 >= fewestBlocks) return {};
    return "truncated JPEG data: " + std::to_string(size) + " bytes cannot hold the " +
           std::to_string(cinfo.image_width) + " x " + std::to_string(cinfo.image_height) + " pixels its header claims";
}

// Largest libjpeg reduction whose larger side still reaches `minimumSide`.
int scaleDenominator(int width, int height, int minimumSide) {
    if (minimumSide <= 0) return 1;
    const int larger = std::max(width, height);
    for (int denominator : {8, 4, 2})
        if ((larger + denominator - 1) / denominator >= minimumSide) return denominator;
    return 1;
}

std::vector<std::uint8_t> iccProfile(j_decompress_ptr cinfo) {
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    if (!jpeg_read_icc_profile(cinfo, &icc, &length) || !icc) return {};
    std::vector<std::uint8_t> profile(icc, icc + length);
    std::free(icc);
    return profile;
}

// JFIF density in dots per inch; 0 when it states only an aspect ratio.
void noteDensity(const jpeg_decompress_struct& cinfo, Metadata& metadata) {
    if (!cinfo.saw_JFIF_marker || cinfo.X_density == 0 || cinfo.Y_density == 0) return;
    const double toInch = cinfo.density_unit == 1 ? 1.0 : cinfo.density_unit == 2 ? 2.54 : 0.0;
    metadata.dpiX = cinfo.X_density * toInch, metadata.dpiY = cinfo.Y_density * toInch;
}

Image decodeJpeg(std::span<const std::uint8_t> data, const ReadHints& hints) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    Image image;
    std::unique_ptr<JSAMPLE[]> cmykRow;
    std::optional<CmykToSrgb> cmykToSrgb;
    std::vector<std::uint8_t> icc;  // declared before the jump point, like everything with a destructor
    installErrors(reinterpret_cast<j_common_ptr>(&cinfo), errors);
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    cinfo.progress = &progress;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw Error(errors.message[0] ? std::string(errors.message) : std::string("damaged JPEG data"));
    }
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        const std::int64_t width = cinfo.image_width, height = cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
        checkSize(width, height, "JPEG header");
    }
    if (const std::string why = tooLittleData(cinfo, data.size()); !why.empty()) {
        jpeg_destroy_decompress(&cinfo);
        throw Error(why);
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    icc = iccProfile(&cinfo);
    // Adobe writes CMYK inverted, as almost every CMYK JPEG is.
    if (cmyk) cmykToSrgb.emplace(icc, cinfo.saw_Adobe_marker);
    if (hints.notes) {
        if (!cmyk) hints.notes->icc = icc;
        noteDensity(cinfo, hints.notes->metadata);
    }
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(scaleDenominator(int(cinfo.image_width), int(cinfo.image_height),
                                                               hints.minimumSide));
    jpeg_start_decompress(&cinfo);
    image = Image(int(cinfo.output_width), int(cinfo.output_height));
    if (cmyk) cmykRow.reset(new JSAMPLE[std::size_t(cinfo.output_width) * 4]);
    // Rows go straight into the picture, as many per call as the decoder
    // produces at once.
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (cmyk) {
            rows[0] = cmykRow.get();
            jpeg_read_scanlines(&cinfo, rows, 1);
            cmykToSrgb->convert(cmykRow.get(), image.row(y), image.width());
            continue;
        }
        const int count = std::min<int>(16, int(cinfo.output_height) - y);
        for (int i = 0; i < count; ++i) rows[i] = reinterpret_cast<JSAMPROW>(image.row(y + i));
        jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// libjpeg's destination manager over a sink: the encoder fills a small
// buffer, which goes to the sink each time it is full.
struct SinkDestination {
    jpeg_destination_mgr manager;
    ByteSink* sink;
    SinkFailure failure;
    JOCTET buffer[1 << 16];
};

void startDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<SinkDestination*>(cinfo->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = sizeof destination->buffer;
}

void passToSink(j_compress_ptr cinfo, std::size_t count) {
    auto* destination = reinterpret_cast<SinkDestination*>(cinfo->dest);
    if (!destination->failure.attempt([&] { destination->sink->write(destination->buffer, count); }))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

boolean emptyDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<SinkDestination*>(cinfo->dest);
    passToSink(cinfo, sizeof destination->buffer);
    startDestination(cinfo);
    return TRUE;
}

void finishDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<SinkDestination*>(cinfo->dest);
    passToSink(cinfo, sizeof destination->buffer - destination->manager.free_in_buffer);
}

// Luma sampling factors; the two colour components keep one sample per
// luma block group.
void setSubsampling(jpeg_compress_struct& cinfo, const SaveOptions& options) {
    ChromaSubsampling chosen = options.jpegSubsampling;
    if (chosen == ChromaSubsampling::Automatic)
        chosen = options.jpegQuality >= 90 ? ChromaSubsampling::Full444 : ChromaSubsampling::Quarter420;
    cinfo.comp_info[0].h_samp_factor = chosen == ChromaSubsampling::Full444 ? 1 : 2;
    cinfo.comp_info[0].v_samp_factor = chosen == ChromaSubsampling::Quarter420 ? 2 : 1;
    for (int c = 1; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
}

void encodeJpeg(const Image& image, const SaveOptions& options, ByteSink& sink) {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    auto destination = std::make_unique<SinkDestination>();
    destination->sink = &sink;
    destination->manager.init_destination = startDestination;
    destination->manager.empty_output_buffer = emptyDestination;
    destination->manager.term_destination = finishDestination;
    installErrors(reinterpret_cast<j_common_ptr>(&cinfo), errors);
    jpeg_create_compress(&cinfo);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        destination->failure.rethrow();
        throw Error(errors.message[0] ? std::string(errors.message) : std::string("cannot encode JPEG"));
    }
    cinfo.dest = &destination->manager;
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(options.jpegQuality, 1, 100), TRUE);
    setSubsampling(cinfo, options);
    if (options.jpegProgressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(image.row(int(cinfo.next_scanline))));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

// The JFIF header libjpeg writes states the resolution as well.
void setJfifDensity(std::vector<std::uint8_t>& file, const Metadata& metadata) {
    const bool jfif = file.size() > 18 && file[2] == 0xFF && file[3] == 0xE0 && std::equal(file.begin() + 6, file.begin() + 11, "JFIF");
    if (!jfif || metadata.dpiX < 1 || metadata.dpiY < 1 || metadata.dpiX > 65535 || metadata.dpiY > 65535) return;
    const auto x = unsigned(std::lround(metadata.dpiX)), y = unsigned(std::lround(metadata.dpiY));
    file[13] = 1;  // dots per inch
    file[14] = std::uint8_t(x >> 8), file[15] = std::uint8_t(x), file[16] = std::uint8_t(y >> 8), file[17] = std::uint8_t(y);
}

std::vector<std::uint8_t> embedJpegMetadata(std::vector<std::uint8_t> file, const Metadata& metadata) {
    setJfifDensity(file, metadata);
    return embedWithExiv2(std::move(file), metadata);
}

}  // namespace

Format jpegFormat() {
    Format f;
    f.name = "JPEG";
    f.extensions = {"jpg", "jpeg", "jpe"};
    f.sniff = sniffJpeg;
    f.decode = decodeJpeg;
    f.decodesScaled = true;
    f.encode = encodeJpeg;
    f.embed = embedJpegMetadata;
    return f;
}

}  // namespace qm::codecs
