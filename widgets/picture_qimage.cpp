/*
 * Converts between the core Image, a packed buffer of three bytes per pixel, and QImage, copying
 * the pixel data in each direction.
 */
#include "widgets/picture_qimage.h"

#include <QPainter>
#include <cstring>

namespace qm {

QImage toQImage(const Image& picture) {
    if (picture.empty()) return {};
    const QImage view(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
                      picture.width() * 3, QImage::Format_RGB888);
    // The view only borrows the Image's bytes, so a deep copy is returned that outlives the Image.
    return view.copy();
}

Image fromQImage(const QImage& image) {
    if (image.isNull()) return {};
    checkSize(image.width(), image.height(), "pasted picture");
    QImage rgb;
    if (image.hasAlphaChannel()) {
        rgb = QImage(image.size(), QImage::Format_RGB888);
        // White first, so painting the image in leaves transparent pixels over white.
        rgb.fill(Qt::white);
        QPainter painter(&rgb);
        painter.drawImage(0, 0, image);
    } else {
        rgb = image.convertToFormat(QImage::Format_RGB888);
    }
    Image picture(rgb.width(), rgb.height());
    // Copied row by row, since QImage scan lines may carry padding after width * 3 bytes.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(picture.row(y), rgb.constScanLine(y), std::size_t(rgb.width()) * 3);
    return picture;
}

}  // namespace qm
