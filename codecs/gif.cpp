/*
 * Reads the first frame of a GIF held in memory through giflib, and writes a single-frame GIF.
 * decodeGif checks the signature and hands giflib a MemoryReader through readFromMemory. It then
 * walks the records: each extension may update the transparent index, the first image descriptor
 * goes to readFirstFrame, and the rest of the file is only counted for the notes. readFirstFrame
 * refuses implausible sizes before it allocates. encodeGif quantises to at most 256 colours and
 * pads the palette to a power of two. It sends giflib's output to the sink through writeToSink,
 * whose SinkFailure holds any sink exception until giflib has closed the file.
 */
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "codecs/formats.h"
#include "codecs/byte_sink.h"
#include "codecs/memory_io.h"
#include "codecs/quantize.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

// Only the two GIF signatures are accepted, GIF87a and GIF89a, and input shorter than six bytes is
// never taken for a GIF.
bool sniffGif(std::span<const std::uint8_t> head) {
    return head.size() >= 6 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F' && head[3] == '8' &&
           (head[4] == '7' || head[4] == '9') && head[5] == 'a';
}

// giflib's input callback: UserData is the MemoryReader that decodeGif passes to DGifOpen. The
// count returned is whatever read delivers, so a short read near the end of the data reaches
// giflib unchanged.
int readFromMemory(GifFileType* gif, GifByteType* out, int count) {
    return int(static_cast<MemoryReader*>(gif->UserData)->read(out, std::size_t(count)));
}

// Lives on encodeGif's stack for as long as giflib writes, and is reached through UserData.
struct GifOutput {
    ByteSink& sink;
    SinkFailure failure;
};

// A sink exception is caught and stored in failure instead of unwinding through giflib's C frames.
// Returning 0 makes giflib report an error, and encodeGif rethrows the stored exception after
// closing.
int writeToSink(GifFileType* gif, const GifByteType* in, int count) {
    auto* output = static_cast<GifOutput*>(gif->UserData);
    return output->failure.attempt([&] { output->sink.write(in, std::size_t(count)); }) ? count : 0;
}

// Lets the decoder be closed on every path, including the exceptions thrown by failGif; the
// close's own error code is not asked for.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifReader = std::unique_ptr<GifFileType, GifCloser>;

// Read failures and early end of file count as truncation. Any other code uses giflib's text, and
// the fallback is used when there is no code (also for a null gif) or no text.
[[noreturn]] void failGif(const GifFileType* gif, const char* fallback) {
    const int code = gif ? gif->Error : 0;
    if (code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON) throw Error("truncated GIF data");
    const char* text = code ? GifErrorString(code) : nullptr;
    throw Error(text ? std::string("damaged GIF data: ") + text : std::string(fallback));
}

// The transparent colour index of the frame that follows a graphic
// control extension, or -1.
int readExtension(GifFileType* gif, int transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) failGif(gif, "damaged GIF extension");
    // block[0] is the sub-block's length, so only a graphic control block of at least 4 bytes sets
    // the index, and a later one replaces an earlier one. Any other extension passes the incoming
    // value through.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        DGifExtensionToGCB(block[0], block + 1, &control);
        transparent = control.TransparentColor;
    }
    // The remaining sub-blocks are drained so that the reader stands at the next record.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) failGif(gif, "damaged GIF extension");
    }
    return transparent;
}

// The most pixels LZW data of `bytes` bytes can give: after a clear code the
// k-th code stands for at most k + 1 pixels, codes take at least 3 bits,
// and once the table is full (4096 entries) codes of 12 bits give at most
// 4096 pixels each.
double mostPixelsFrom(std::size_t bytes) {
    const double bits = double(bytes) * 8;
    // Worked example for 100 bytes: 800 bits give min(266.7, 4096) growing codes, no rest, and
    // 266.7 × 269.7 / 2 ≈ 35,955 pixels. growing × (growing + 3) / 2 is the sum of k + 1 for k
    // from 1 to growing.
    const double growing = std::min(bits / 3, 4096.0);
    const double rest = std::max(0.0, bits - growing * 3);
    return growing * (growing + 3) / 2 + rest / 12 * 4096;
}

// Refuses, before anything is allocated, a frame that the rest of the file
// is too short to hold, and a screen far larger than its first frame (the
// uncovered part would be nothing but a huge transparent margin).
void checkDataCanHoldFrame(const GifFileType* gif, std::size_t remaining) {
    const GifImageDesc& frame = gif->Image;
    const double area = double(frame.Width) * frame.Height;
    // source.remaining() is measured after the image descriptor, so only the frame's own data and
    // what follows count.
    if (area > mostPixelsFrom(remaining))
        throw Error("truncated GIF data: " + std::to_string(remaining) + " bytes cannot hold the " +
                    std::to_string(frame.Width) + " x " + std::to_string(frame.Height) + " pixels its header claims");
    // The screen is widened to cover the frame's offset exactly as readFirstFrame does, so both
    // checks see the same size.
    const double screen = double(std::max(gif->SWidth, frame.Left + frame.Width)) *
                          std::max(gif->SHeight, frame.Top + frame.Height);
    constexpr double kLargeScreen = 16e6;
    // Example: a 5000 × 5000 screen (25e6) around a 1000 × 1000 frame is refused, while the same
    // screen around a 4000 × 4000 frame (16e6, and 25e6 < 64e6) passes.
    if (screen > kLargeScreen && screen > 4 * area)
        throw Error("damaged GIF header: a screen of " + std::to_string(gif->SWidth) + " x " +
                    std::to_string(gif->SHeight) + " pixels around a frame of " + std::to_string(frame.Width) +
                    " x " + std::to_string(frame.Height));
}

// The first frame, drawn on the logical screen; what it leaves uncovered or
// marks transparent gets alpha 0.
Image readFirstFrame(GifFileType* gif, int transparent, const MemoryReader& source) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) failGif(gif, "damaged GIF image header");
    const GifImageDesc& frame = gif->Image;
    checkSize(frame.Width, frame.Height, "GIF frame");
    // Runs after checkSize on the frame and before the Image or line buffer is allocated.
    checkDataCanHoldFrame(gif, source.remaining());
    // A local colour table takes precedence over the global one.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0) throw Error("GIF frame without a colour table");
    const int screenWidth = std::max(gif->SWidth, frame.Left + frame.Width);
    const int screenHeight = std::max(gif->SHeight, frame.Top + frame.Height);
    checkSize(screenWidth, screenHeight, "GIF screen");
    // The whole screen starts white with alpha 0; only drawn, non-transparent pixels become
    // opaque, and transparent ones keep the white.
    Image image(screenWidth, screenHeight, {255, 255, 255});
    image.ensureAlpha(0);
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    // The four interlace passes start at rows 0, 4, 2, 1 and step 8, 8, 4, 2, so each frame row is
    // read exactly once.
    static const int kInterlaceStart[] = {0, 4, 2, 1}, kInterlaceStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    // Starts true when the screen is larger than the frame, because the margin keeps alpha 0.
    bool anyTransparent = screenWidth != frame.Width || screenHeight != frame.Height;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kInterlaceStart[pass] : 0, step = frame.Interlace ? kInterlaceStep[pass] : 1;
        for (int y = start; y < frame.Height; y += step) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) failGif(gif, "truncated GIF data");
            Rgb* out = image.row(frame.Top + y) + frame.Left;
            std::uint8_t* alpha = image.alphaRow(frame.Top + y) + frame.Left;
            for (int x = 0; x < frame.Width; ++x) {
                const int index = line[std::size_t(x)];
                if (index == transparent) {
                    anyTransparent = true;
                    continue;
                }
                // Indices past the table's end show as black, as in browsers.
                const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                out[x] = {c.Red, c.Green, c.Blue};
                alpha[x] = 255;
            }
        }
    }
    // The alpha channel is dropped only when every screen pixel was covered by an opaque pixel.
    if (!anyTransparent) image.dropAlpha();
    return image;
}

// Frames after the first, counted by skipping their compressed data; a
// damaged tail ends the count without spoiling the first frame.
int countFurtherFrames(GifFileType* gif) {
    int frames = 0;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return frames;
        int code = 0;
        GifByteType* block = nullptr;
        if (record == EXTENSION_RECORD_TYPE) {
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return frames;
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return frames;
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR || DGifGetCode(gif, &code, &block) == GIF_ERROR) return frames;
            // A frame is counted as soon as its descriptor and first code block are read, so a
            // frame whose later data is damaged still counts. The terminator, like any other
            // record type, ends the loop through the else branch.
            ++frames;
            while (block)
                if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return frames;
        } else {
            return frames;
        }
    }
}

Image decodeGif(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffGif(data)) throw Error("not a GIF file");
    MemoryReader source{data};
    int error = 0;
    GifReader gif(DGifOpen(&source, readFromMemory, &error));
    // A read failure on open means the data ended inside the screen header.
    if (!gif) throw Error(error == D_GIF_ERR_READ_FAILED ? "truncated GIF data" : "not a readable GIF file");
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) failGif(gif.get(), "damaged GIF data");
        if (record == EXTENSION_RECORD_TYPE) transparent = readExtension(gif.get(), transparent);
        else if (record == IMAGE_DESC_RECORD_TYPE) {
            Image first = readFirstFrame(gif.get(), transparent, source);
            // Counting reads through the rest of the file, so it runs only when notes are wanted.
            if (hints.notes) hints.notes->frameCount = 1 + countFurtherFrames(gif.get());
            return first;
        }
        else if (record == TERMINATE_RECORD_TYPE) throw Error("GIF file without a picture");
    }
}

// Smallest bit count, at least 1, whose power of two holds the colours: 0 to 2 colours give 1, 3
// gives 2, 200 gives 8.
int paletteBits(std::size_t colours) {
    int bits = 1;
    while ((std::size_t(1) << bits) < colours) ++bits;
    return bits;
}

void encodeGif(const Image& image, const SaveOptions& options, ByteSink& sink) {
    const IndexedImage indexed = quantize(image, 256, options.gifDither);
    const int bits = paletteBits(indexed.palette.size());
    // GIF colour tables have a power-of-two size; unused entries are black.
    std::vector<GifColorType> colours(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size(); ++i)
        colours[i] = {indexed.palette[i].r, indexed.palette[i].g, indexed.palette[i].b};
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map) throw Error("not enough memory to write the GIF file");
    GifOutput output{sink, {}};
    int error = 0;
    GifFileType* gif = EGifOpen(&output, writeToSink, &error);
    if (!gif) {
        GifFreeMapObject(map);
        throw Error("cannot start a GIF file");
    }
    // The colour resolution equals the table's bit count, the background index is 0, and the
    // single frame sits at 0,0 without a local table and without interlace.
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < image.height(); ++y) {
        // Indices are row-major with the picture's width per row. The const_cast is needed only
        // because EGifPutLine takes a non-const pointer.
        auto* row = const_cast<GifPixelType*>(indexed.indices.data() + std::size_t(y) * image.width());
        ok = EGifPutLine(gif, row, image.width()) != GIF_ERROR;
    }
    // EGifCloseFile is evaluated before `ok`, so the file is closed and giflib's state freed even
    // after a failed line.
    ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
    GifFreeMapObject(map);
    // A sink failure is reported ahead of giflib's generic failure.
    output.failure.rethrow();
    if (!ok) throw Error("cannot encode GIF");
}

}  // namespace

Format gifFormat() {
    Format f;
    f.name = "GIF";
    f.extensions = {"gif"};
    f.sniff = sniffGif;
    f.decode = decodeGif;
    f.encode = encodeGif;
    return f;
}

}  // namespace qm::codecs
