#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/atomic_file.h"
#include "codecs/byte_sink.h"
#include "codecs/metadata.h"
#include "codecs/save_options.h"
#include "core/image.h"

namespace qm::codecs {

// What a reader learns besides the pixels, for the registry to act on.
struct PictureNotes {
    int frameCount = 1;              // frames or pages in the file; the reader returns the first
    std::vector<std::uint8_t> icc;   // profile of the returned pixels; empty when sRGB or unknown
    bool upright = false;            // the reader already applied the file's orientation
    Metadata metadata;               // EXIF/XMP the reader found itself (else the registry looks)
};

struct ReadHints {
    // When > 0 the reader may return a smaller picture whose larger side is
    // still at least this (JPEG scaled decoding); used for thumbnails.
    int minimumSide = 0;
    // When true the alpha plane of a picture that has one is returned as
    // stored instead of being flattened onto white.
    bool keepAlpha = false;
    // Where the reader leaves its notes; may be null.
    PictureNotes* notes = nullptr;
};

// One file format: the extensions that select it (lower case, without dot),
// a content sniff that confirms it, whichever of reader and writer it has,
// and what they can do.
struct Format {
    std::string name;                       // "PNG", "JPEG 2000 code stream"...
    std::vector<std::string> extensions;
    bool (*sniff)(std::span<const std::uint8_t> head) = nullptr;
    // Readers throw qm::Error with the reason (no file name: the registry adds it).
    Image (*decode)(std::span<const std::uint8_t> data, const ReadHints& hints) = nullptr;
    // Writers stream the file into `sink` and throw qm::Error with the reason.
    void (*encode)(const Image& image, const SaveOptions& options, ByteSink& sink) = nullptr;
    // Puts metadata, already prepared for the written picture, into a whole
    // encoded file; null for formats that hold none.
    std::vector<std::uint8_t> (*embed)(std::vector<std::uint8_t> file, const Metadata& metadata) = nullptr;
    // For formats whose metadata goes in while encoding: used instead of
    // encode and embed.
    void (*encodeWithMetadata)(const Image& image, const SaveOptions& options, const Metadata& metadata,
                               ByteSink& sink) = nullptr;
    bool writesAlpha = false;     // the writer stores an alpha plane
    bool decodesScaled = false;   // the reader honours ReadHints::minimumSide
    bool ownReader = false;       // the reader is this program's own code, not a library's
};

const std::vector<Format>& formats();
// The format selected by the extension of `path`, compared without case.
const Format* formatForPath(const std::filesystem::path& path);
const Format* formatForExtension(std::string_view extension);

bool canRead(const std::filesystem::path& path);
bool canWrite(const std::filesystem::path& path);

// A picture as read from a file, with what travels along to the writer.
struct Picture {
    Image image;
    Metadata metadata;
    int frameCount = 1;  // more than one: only the first frame or page is in `image`
};

// Reads a picture file: the format of its extension, confirmed by its content;
// when the content plainly belongs to another readable format, that reader is
// used. Every picture comes back 24-bit RGB without alpha (transparency
// flattened onto white), upright and in sRGB. Throws qm::Error "<file>: <reason>".
Picture readPicture(const std::filesystem::path& path, const ReadHints& hints = {});
Image readImage(const std::filesystem::path& path, const ReadHints& hints = {});

// Writes with the writer of the extension of `path`, through the atomic
// save pipeline (codecs/atomic_file.h): a failure never leaves a damaged
// file in place of a good one; `backup` names where the previous file is
// kept, if anywhere. An alpha plane is flattened onto white for writers
// without one. Throws qm::Error "<file>: <reason>", e.g. when no writer
// serves the extension. `metadata` (of the picture as read) goes into
// formats that hold it as preparedForWriting makes it, filtered by
// options.metadata.
void writeImage(const Image& image, const std::filesystem::path& path, const SaveOptions& options = {},
                const BackupName& backup = {}, const Metadata& metadata = {});

// Streams the file the writer of `format` makes of `image`, metadata
// included, into `sink`.
void encodeInto(const Format& format, const Image& image, const SaveOptions& options, const Metadata& metadata,
                ByteSink& sink);

// The whole file the writer of `format` makes of `image`, in memory.
std::vector<std::uint8_t> encodeToBytes(const Format& format, const Image& image, const SaveOptions& options = {},
                                        const Metadata& metadata = {});

}  // namespace qm::codecs
