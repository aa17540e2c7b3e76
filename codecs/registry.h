#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/atomic_file.h"
#include "codecs/byte_sink.h"
#include "codecs/save_options.h"
#include "core/image.h"

namespace qm::codecs {

struct ReadHints {
    // When > 0 the reader may return a smaller picture whose larger side is
    // still at least this (JPEG scaled decoding); used for thumbnails.
    int minimumSide = 0;
    // When true the alpha plane of a picture that has one is returned as
    // stored instead of being flattened onto white.
    bool keepAlpha = false;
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

// Reads a picture file: the format of its extension, confirmed by its content;
// when the content plainly belongs to another readable format, that reader is
// used. Every picture comes back 24-bit RGB without alpha (transparency
// flattened onto white). Throws qm::Error "<file>: <reason>".
Image readImage(const std::filesystem::path& path, const ReadHints& hints = {});

// Writes with the writer of the extension of `path`, through the atomic
// save pipeline (codecs/atomic_file.h): a failure never leaves a damaged
// file in place of a good one; `backup` names where the previous file is
// kept, if anywhere. An alpha plane is flattened onto white for writers
// without one. Throws qm::Error "<file>: <reason>", e.g. when no writer
// serves the extension.
void writeImage(const Image& image, const std::filesystem::path& path, const SaveOptions& options = {},
                const BackupName& backup = {});

// The whole file the writer of `format` makes of `image`, in memory.
std::vector<std::uint8_t> encodeToBytes(const Format& format, const Image& image, const SaveOptions& options = {});

}  // namespace qm::codecs
