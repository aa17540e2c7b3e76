/*
 * Registers Windows cursor files. Reading goes through the shared icon file code in its cursor
 * mode, and no encoder is set.
 */
#include "codecs/formats.h"
#include "codecs/icon_file.h"

namespace qm::codecs {

namespace {

// Both functions only fix the kind to IconKind::Cursor before calling the icon file code.
bool sniff(std::span<const std::uint8_t> head) { return looksLikeIconFile(head, IconKind::Cursor); }
Image decode(std::span<const std::uint8_t> data, const ReadHints&) { return decodeIconFile(data, IconKind::Cursor); }

}  // namespace

Format curFormat() {
    Format f;
    f.name = "Windows cursor";
    f.extensions = {"cur"};
    f.sniff = sniff;
    f.decode = decode;
    f.ownReader = true;
    return f;
}

}  // namespace qm::codecs
