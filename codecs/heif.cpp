/*
 * Reads the primary picture of an HEIF file in memory with libheif into an 8-bit RGB Image, with
 * an alpha channel when the picture has one. decodeHeif opens a context over the caller's bytes
 * and checks the sizes the handle declares before decoding. When notes are wanted it records the
 * colour profile and the first Exif and XMP blocks. It then copies the interleaved plane row by
 * row. The deleters release the context, handle and decoded image on every exit, including a throw
 * from check. heifFormat sets no encoder, so the format is read only.
 */
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <string>

#include "codecs/colour_profile.h"
#include "codecs/formats.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

// An ISO base media file whose "ftyp" names one of the HEIF still-picture
// brands; AVIF has a reader of its own.
bool sniffHeif(std::span<const std::uint8_t> head) {
    // Bytes 4 to 8 must be "ftyp"; only the major brand at 8 to 12 is compared, and compatible
    // brands are not read.
    if (head.size() < 12 || !std::equal(head.begin() + 4, head.begin() + 8, "ftyp")) return false;
    static const char* const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
    const std::string major(reinterpret_cast<const char*>(&head[8]), 4);
    return std::find(std::begin(kBrands), std::end(kBrands), major) != std::end(kBrands);
}

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

// Unsupported features or file types replace the caller's wording with their own message; any
// other error is prefixed with `what`.
void check(const heif_error& error, const char* what) {
    if (error.code == heif_error_Ok) return;
    std::string reason = std::string(what) + (error.message && *error.message ? std::string(": ") + error.message : "");
    if (error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype)
        reason = "unsupported kind of HEIF picture" + (error.message ? std::string(": ") + error.message : "");
    throw Error(reason);
}

// prof and rICC profiles are copied raw, and nclx values are turned into a profile by
// codedColourProfile. Any other type, an empty profile or a failed read leaves notes.icc as it
// was.
void noteColour(heif_image_handle* handle, PictureNotes& notes) {
    switch (heif_image_handle_get_color_profile_type(handle)) {
        case heif_color_profile_type_prof:
        case heif_color_profile_type_rICC: {
            const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
            std::vector<std::uint8_t> icc(size);
            if (size && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
                notes.icc = std::move(icc);
            break;
        }
        case heif_color_profile_type_nclx: {
            heif_color_profile_nclx* nclx = nullptr;
            if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx) {
                notes.icc = codedColourProfile(nclx->color_primaries, nclx->transfer_characteristics);
                heif_nclx_color_profile_free(nclx);
            }
            break;
        }
        default: break;
    }
}

// Gives an empty block both for a zero-sized item and for a failed read.
std::vector<std::uint8_t> metadataBlock(heif_image_handle* handle, heif_item_id id) {
    std::vector<std::uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
    if (block.empty() || heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
    return block;
}

// The nullptr type filter lists every block. Only the first Exif block and the first RDF/XML block
// are kept, and values already filled in are never replaced; a negative count yields no IDs.
void noteMetadata(heif_image_handle* handle, Metadata& metadata) {
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
    std::vector<heif_item_id> ids(std::size_t(std::max(0, count)));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
    for (heif_item_id id : ids) {
        const std::string type = heif_image_handle_get_metadata_type(handle, id);
        const std::string content = heif_image_handle_get_metadata_content_type(handle, id);
        if (type == "Exif" && metadata.exif.empty()) {
            metadata.exif = exifFromItem(metadataBlock(handle, id));
        } else if (type == "mime" && content == "application/rdf+xml" && metadata.xmp.empty()) {
            const std::vector<std::uint8_t> xmp = metadataBlock(handle, id);
            metadata.xmp.assign(xmp.begin(), xmp.end());
        }
    }
}

// The primary picture, turned and mirrored as its container says (the
// EXIF orientation of an HEIF file only repeats that and is not applied
// again).
Image decodeHeif(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffHeif(data)) throw Error("not an HEIF file");
    // Reading without copy makes the context refer to `data`, which outlives it because the
    // context is freed before decodeHeif returns.
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context) throw Error("not enough memory to read the HEIF file");
    check(heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr),
          "damaged HEIF data");
    heif_image_handle* rawHandle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &rawHandle), "HEIF file without a primary picture");
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    // Both the ispe size and the handle's size pass checkSize before heif_decode_image allocates
    // anything.
    checkSize(heif_image_handle_get_ispe_width(handle.get()), heif_image_handle_get_ispe_height(handle.get()),
              "HEIF header");
    checkSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()), "HEIF header");
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    if (hints.notes) {
        noteColour(handle.get(), *hints.notes);
        noteMetadata(handle.get(), hints.notes->metadata);
        // The decoded picture already has the container's transforms applied, so the caller is
        // told not to turn it again.
        hints.notes->upright = true;
    }
    heif_image* rawImage = nullptr;
    check(heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr),
          "damaged HEIF picture data");
    std::unique_ptr<heif_image, ImageDeleter> decoded(rawImage);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    // The copy relies on the decoded plane's own size and stride, not the header's.
    if (!plane || width <= 0 || height <= 0) throw Error("damaged HEIF picture data");
    checkSize(width, height, "HEIF picture");
    Image image(width, height);
    if (alpha) image.ensureAlpha();
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by the stride, which may exceed width × channels; ptrdiff_t keeps y ×
        // stride from overflowing int.
        const std::uint8_t* in = plane + std::ptrdiff_t(y) * stride;
        Rgb* out = image.row(y);
        for (int x = 0; x < width; ++x, in += alpha ? 4 : 3) {
            out[x] = {in[0], in[1], in[2]};
            if (alpha) image.alphaRow(y)[x] = in[3];
        }
    }
    return image;
}

}  // namespace

Format heifFormat() {
    Format f;
    f.name = "HEIF";
    f.extensions = {"heic", "heif"};
    f.sniff = sniffHeif;
    f.decode = decodeHeif;
    return f;
}

}  // namespace qm::codecs
