/*
 * Keeps the table of known formats and routes reading and writing through it. Reading picks a
 * format from the file extension and lets content sniffing override it. It then post-processes the
 * decoded picture: colour conversion with any embedded profile, metadata merging, EXIF orientation
 * and, unless the hints say otherwise, flattening alpha onto white. Writing picks the format by
 * extension alone and flattens alpha for formats that cannot store it. It sends the encoder's
 * output through an atomic file write, with metadata either handed to the encoder or embedded into
 * the finished bytes.
 */
#include "codecs/registry.h"

#include <algorithm>
#include <cctype>

#include "codecs/colour_profile.h"
#include "codecs/formats.h"
#include "codecs/mapped_file.h"
#include "codecs/orientation.h"
#include "codecs/pixel_convert.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

std::string lowerExtension(std::string_view extension) {
    // One leading dot is dropped and letters are lowered, so .JPG and jpg both give jpg.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool sniffs(const Format& format, std::span<const std::uint8_t> head) {
    // A format claims data only if it can both sniff and decode.
    return format.sniff && format.decode && format.sniff(head);
}

// Formats whose content claims the data, other than `except`, in table order.
std::vector<const Format*> claimants(std::span<const std::uint8_t> data, const Format* except) {
    std::vector<const Format*> found;
    for (const Format& format : formats())
        if (&format != except && sniffs(format, data)) found.push_back(&format);
    return found;
}

Image decodeWith(const Format& format, std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!format.decode) throw Error(format.name + " files cannot be read");
    if (hints.notes) *hints.notes = PictureNotes{};  // nothing left over from a reader that refused
    return format.decode(data, hints);
}

// The extension decides, unless the content plainly belongs to another
// format (a PNG saved as .jpg). Formats without a magic number (raw fax,
// Targa) get their own reader first and the claimants only if it refuses.
Image decodeByContent(const Format* byExtension, std::span<const std::uint8_t> data, const ReadHints& hints) {
    // When the extension's own format recognises the content, it reads the file directly.
    if (byExtension && sniffs(*byExtension, data)) return decodeWith(*byExtension, data, hints);
    const std::vector<const Format*> others = claimants(data, byExtension);
    // A format with a decoder but no sniffer cannot confirm the content, so its reader is simply
    // tried.
    const bool extensionHasNoMagic = byExtension && byExtension->decode && !byExtension->sniff;
    if (extensionHasNoMagic) {
        try {
            return decodeWith(*byExtension, data, hints);
        } catch (const Error&) {
            // With no other claimant, the reader's own error is rethrown.
            if (others.empty()) throw;
        }
    }
    // The first claimant in table order wins, so the order in formats() decides between formats
    // whose sniffers overlap.
    if (!others.empty()) return decodeWith(*others.front(), data, hints);
    // With no claimant at all, the extension's format is tried anyway and its error reported.
    if (byExtension) return decodeWith(*byExtension, data, hints);
    throw Error("not a picture in any format this program reads");
}

// The reader's own findings first; Exiv2 fills in what it did not report.
Metadata mergedMetadata(Metadata fromReader, std::span<const std::uint8_t> data) {
    // The file is parsed for metadata only when EXIF or XMP is missing. IPTC is filled only from
    // that parse, so it stays empty when the reader gave both EXIF and XMP but no IPTC.
    if (fromReader.exif.empty() || fromReader.xmp.empty()) {
        Metadata found = readMetadata(data);
        if (fromReader.exif.empty()) fromReader.exif = std::move(found.exif);
        if (fromReader.xmp.empty()) fromReader.xmp = std::move(found.xmp);
        if (fromReader.iptc.empty()) fromReader.iptc = std::move(found.iptc);
    }
    resolutionFromExif(fromReader);
    return fromReader;
}

}  // namespace

const std::vector<Format>& formats() {
    // Formats with a reliable magic number first: the content sniff of a
    // file whose extension lies picks the first claimant.
    static const std::vector<Format> all = {
        pngFormat(), jpegFormat(), gifFormat(), tiffFormat(), jp2Format(), j2kFormat(),
        psdFormat(), bmpFormat(),  dcxFormat(), icoFormat(),  curFormat(), pcxFormat(),
        pnmFormat(), pgmFormat(),  pbmFormat(), tgaFormat(),  wbmpFormat(), faxFormat(),
        metafileFormat(), avifFormat(), heifFormat(), webpFormat(), jxlFormat(),
    };
    // Built once on the first call; C++ makes this initialisation thread-safe.
    return all;
}

const Format* formatForExtension(std::string_view extension) {
    const std::string wanted = lowerExtension(extension);
    if (wanted.empty()) return nullptr;
    for (const Format& format : formats())
        if (std::find(format.extensions.begin(), format.extensions.end(), wanted) != format.extensions.end())
            return &format;
    return nullptr;
}

const Format* formatForPath(const std::filesystem::path& path) {
    return formatForExtension(path.extension().string());
}

bool canRead(const std::filesystem::path& path) {
    const Format* format = formatForPath(path);
    // Decided by the extension alone; the file's content is not examined.
    return format && format->decode;
}

bool canWrite(const std::filesystem::path& path) {
    const Format* format = formatForPath(path);
    return format && format->encode;
}

Picture readPicture(const std::filesystem::path& path, const ReadHints& hints) {
    try {
        const MappedFile file(path);
        PictureNotes notes;
        // A copy of the hints whose notes point at a local PictureNotes, so the decoder can report
        // a profile, metadata, orientation and frame count.
        ReadHints withNotes = hints;
        withNotes.notes = &notes;
        Picture picture;
        picture.image = decodeByContent(formatForPath(path), file.bytes(), withNotes);
        convertToSrgb(picture.image, notes.icc);
        picture.metadata = mergedMetadata(std::move(notes.metadata), file.bytes());
        // The orientation is taken from the merged metadata, so this step must follow the merge.
        // It is skipped when the decoder set notes.upright.
        if (!notes.upright) picture.image = upright(std::move(picture.image), exifOrientation(picture.metadata));
        picture.frameCount = notes.frameCount;
        if (!hints.keepAlpha) flattenOntoWhite(picture.image);
        return picture;
    } catch (const Error& e) {
        // Errors get the path attached, and running out of memory becomes an Error that names the
        // file.
        throw e.inFile(path);
    } catch (const std::bad_alloc&) {
        throw Error(path, "not enough memory for this picture");
    }
}

Image readImage(const std::filesystem::path& path, const ReadHints& hints) {
    return readPicture(path, hints).image;
}

void writeImage(const Image& image, const std::filesystem::path& path, const SaveOptions& options,
                const BackupName& backup, const Metadata& metadata) {
    const Format* format = formatForPath(path);
    if (!format || !format->encode) {
        const std::string extension = path.extension().string();
        if (extension.empty()) throw Error(path, "the name has no extension to choose a format by");
        throw Error(path, "cannot write files of type \"" + extension + "\"");
    }
    if (image.empty()) throw Error(path, "there is no picture to write");
    Image opaque;
    // The caller's picture is left untouched; only a copy is flattened, and only when the format
    // cannot store alpha.
    if (image.hasAlpha() && !format->writesAlpha) {
        opaque = image;
        flattenOntoWhite(opaque);
    }
    const Image& written = opaque.empty() ? image : opaque;
    // The encoder writes into the sink that writeFileAtomically supplies, and the backup naming is
    // passed through.
    writeFileAtomically(path, [&](ByteSink& sink) { encodeInto(*format, written, options, metadata, sink); }, backup);
}

void encodeInto(const Format& format, const Image& image, const SaveOptions& options, const Metadata& metadata,
                ByteSink& sink) {
    // Metadata is prepared only for formats that can carry it, using the picture's width and
    // height.
    const bool holdsMetadata = format.embed || format.encodeWithMetadata;
    const Metadata prepared =
        holdsMetadata ? preparedForWriting(metadata, image.width(), image.height(), options.metadata) : Metadata{};
    if (format.encodeWithMetadata) {
        format.encodeWithMetadata(image, options, prepared, sink);
    } else if (format.embed && !prepared.empty()) {
        // Metadata is put into a complete file, so this one is made in memory.
        MemorySink whole;
        format.encode(image, options, whole);
        // embed receives the complete file bytes and returns them with the metadata added.
        sink.write(format.embed(std::move(whole.bytes()), prepared));
    } else {
        // Also taken when embed exists but the prepared metadata is empty, so such files stream
        // straight to the sink.
        format.encode(image, options, sink);
    }
}

std::vector<std::uint8_t> encodeToBytes(const Format& format, const Image& image, const SaveOptions& options,
                                        const Metadata& metadata) {
    // Runs the same encode path as writing a file, into memory.
    MemorySink sink;
    encodeInto(format, image, options, metadata, sink);
    return std::move(sink.bytes());
}

}  // namespace qm::codecs
