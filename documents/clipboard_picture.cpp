/*
 * Moves pictures between the program and the system clipboard. Copying places a PictureMimeData
 * that holds the picture and offers three formats: a private one (an 8-byte header of width and
 * height, lowest byte first, then three bytes per pixel), PNG and a Qt image. Each format is
 * produced only when retrieveData is asked for it. Pasting tries, in order, this program's own
 * object still on the clipboard, the private format, PNG, then any image the clipboard offers, and
 * returns nothing when none of them yields a picture.
 */
#include "documents/clipboard_picture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

#include "core/error.h"
#include "widgets/picture_qimage.h"

namespace qm {
namespace {

// Width and height, four bytes each.
constexpr qsizetype kHeaderBytes = 8;

void putInt32(QByteArray& bytes, std::uint32_t value) {
    // Appends the four bytes lowest first, so 320 (0x00000140) becomes 40 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.append(char((value >> shift) & 0xff));
}

std::uint32_t int32At(const QByteArray& bytes, qsizetype offset) {
    std::uint32_t value = 0;
    // Each byte passes through uint8_t first so a char above 0x7f is not sign-extended into the
    // higher bits; the caller must make sure offset + 4 lies within the array.
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(std::uint8_t(bytes[offset + i])) << (8 * i);
    return value;
}

QByteArray encodeOwnFormat(const Image& picture) {
    QByteArray bytes;
    // Three bytes per pixel, so a 320 x 240 picture takes 230400 bytes after the 8-byte header.
    const auto pixelBytes = picture.pixelCount() * 3;
    bytes.reserve(kHeaderBytes + pixelBytes);
    putInt32(bytes, std::uint32_t(picture.width()));
    putInt32(bytes, std::uint32_t(picture.height()));
    bytes.append(reinterpret_cast<const char*>(picture.data()), pixelBytes);
    return bytes;
}

// Nothing when the header does not match the data that follows it.
std::optional<Image> decodeOwnFormat(const QByteArray& bytes) {
    if (bytes.size() < kHeaderBytes) return std::nullopt;
    // Held in 64 bits so the width * height * 3 product below is computed wider than int, and only
    // after sizeAllowed has accepted both values.
    const std::int64_t width = int32At(bytes, 0), height = int32At(bytes, 4);
    if (!sizeAllowed(width, height)) return std::nullopt;
    // The payload must be exactly three bytes per pixel; a shorter or longer one is refused, so
    // the memcpy below never reads beyond the array.
    if (bytes.size() - kHeaderBytes != width * height * 3) return std::nullopt;
    Image picture(static_cast<int>(width), static_cast<int>(height));
    std::memcpy(picture.data(), bytes.constData() + kHeaderBytes, std::size_t(width * height * 3));
    return picture;
}

// An empty image, or one that fromQImage rejects by throwing Error, yields nothing instead of an
// exception.
std::optional<Image> nonEmpty(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    try {
        return fromQImage(image);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

namespace {

const QString kPngMimeType = QStringLiteral("image/png");
const QString kQtImageMimeType = QStringLiteral("application/x-qt-image");

// The picture on the clipboard, turned into a format only when something
// asks for it: copying is instant, and PNG is encoded once, when pasted.
class PictureMimeData : public QMimeData {
public:
    explicit PictureMimeData(Image picture) : picture_(std::move(picture)) {}
    const Image& picture() const { return picture_; }

    // hasFormat answers from this same list, so the two never disagree about what is offered.
    QStringList formats() const override { return {kPictureMimeType, kPngMimeType, kQtImageMimeType}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        // The private format and the Qt image are rebuilt on every request; only PNG is cached.
        if (type == kPictureMimeType) return encodeOwnFormat(picture_);
        if (type == kQtImageMimeType) return toQImage(picture_);
        if (type == kPngMimeType) {
            // PNG is encoded on the first request and kept in png_, which is mutable because
            // retrieveData is const; later requests return the stored bytes.
            if (png_.isEmpty()) {
                QBuffer buffer(&png_);
                buffer.open(QIODevice::WriteOnly);
                toQImage(picture_).save(&buffer, "PNG");
            }
            return png_;
        }
        // Any other type yields an empty QVariant.
        return {};
    }

private:
    Image picture_;
    mutable QByteArray png_;
};

}  // namespace

void putPictureOnClipboard(const Image& picture) {
    // The clipboard takes ownership of the new object, and the picture is copied into it, so later
    // edits to the document do not change what was copied.
    QGuiApplication::clipboard()->setMimeData(new PictureMimeData(picture));
}

bool clipboardHasPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // True when any format that pictureFromClipboard reads is offered; the data can still fail to
    // decode, so true here does not promise a picture there.
    return data &&
           (data->hasFormat(kPictureMimeType) || data->hasFormat(kPngMimeType) || data->hasImage());
}

std::optional<Image> pictureFromClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return std::nullopt;
    // Our own copy, still on the clipboard: the picture itself.
    if (const auto* own = dynamic_cast<const PictureMimeData*>(data)) return own->picture();
    if (data->hasFormat(kPictureMimeType))
        if (auto picture = decodeOwnFormat(data->data(kPictureMimeType))) return picture;
    if (data->hasFormat(kPngMimeType))
        if (auto picture = nonEmpty(QImage::fromData(data->data(kPngMimeType), "PNG")))
            return picture;
    if (data->hasImage()) return nonEmpty(qvariant_cast<QImage>(data->imageData()));
    return std::nullopt;
}

}  // namespace qm
