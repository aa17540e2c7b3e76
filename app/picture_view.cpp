/*
 * Shows the document's working image scaled by its zoom inside a scroll area, centred on each axis
 * where it fits and scrolled where it does not. Mouse drags on the picture create or resize a
 * rectangular selection, which is written straight into the shared Document. A preview image, when
 * set, replaces the picture and the selection until it is cleared. shownZoom_ remembers the zoom
 * last shown, so pictureChanged, which must be called after the document changes, can keep the
 * middle of the view in place. A pop-up menu opens from the mouse, from the Menu key or from
 * Shift+F10.
 */
#include "app/picture_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/document.h"

namespace qm {

namespace {

// The background drawn around the picture and behind any preview.
const QColor kSilver(192, 192, 192);
// Caps scroll ranges at half of INT_MAX, so a huge picture at a high zoom still has a range that
// fits in an int.
constexpr double kMaxScrollRange = INT_MAX / 2;

// Negative values become 0. For example, a picture 600 pixels wide in an 800-pixel view gives
// -200, so the scroll range is 0.
int clampToInt(double value) { return static_cast<int>(std::clamp(value, 0.0, kMaxScrollRange)); }

}  // namespace

// Keeps a reference to document, so the document must outlive the view.
PictureView::PictureView(Document& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document) {
    setFrameShape(QFrame::NoFrame);
    // Mouse tracking sends move events without a button held, so mouseMoved is emitted on every
    // move.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The view promises to paint every pixel itself; paintEvent keeps that promise by filling the
    // exposed area before drawing anything else.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Reachable with Tab, so its pop-up menu opens from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Picture");
    shownZoom_ = document_.zoom();
}

// Switching selecting off also ends any drag in progress, so a later move no longer changes the
// selection.
void PictureView::setSelecting(bool on) {
    selecting_ = on;
    viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!on) dragging_ = false;
}

// A zoom of 200 gives a scale of 2.0, so each image pixel covers 2 view pixels.
double PictureView::scale() const { return document_.zoom() / 100.0; }

QPointF PictureView::pictureOrigin() const { return pictureOriginAt(scale()); }

// For example, a 300-pixel-wide image at scale 2 in an 800-pixel view is 600 wide, so x =
// floor(200 / 2) = 100. A wider picture starts at minus the scroll value instead.
QPointF PictureView::pictureOriginAt(double atScale) const {
    const Image& image = document_.working();
    const double width = image.width() * atScale, height = image.height() * atScale;
    const QSize view = viewport()->size();
    const double x = width < view.width() ? std::floor((view.width() - width) / 2) : -horizontalScrollBar()->value();
    const double y = height < view.height() ? std::floor((view.height() - height) / 2) : -verticalScrollBar()->value();
    return {x, y};
}

// Maps a view position to the image pixel under it, clamped into the image. With origin 100 and
// scale 2, x 105 gives floor(2.5) = 2. Positions outside the picture give the nearest edge pixel,
// and an empty image gives (0, 0).
QPoint PictureView::pixelAt(QPointF position) const {
    const Image& image = document_.working();
    const QPointF origin = pictureOrigin();
    const double x = std::floor((position.x() - origin.x()) / scale());
    const double y = std::floor((position.y() - origin.y()) / scale());
    return {static_cast<int>(std::clamp(x, 0.0, double(std::max(0, image.width() - 1)))),
            static_cast<int>(std::clamp(y, 0.0, double(std::max(0, image.height() - 1))))};
}

void PictureView::updateScrollBars() {
    const Image& image = document_.working();
    const QSize view = viewport()->size();
    // The scaled size is rounded up, so a partly shown last pixel can still be scrolled into view.
    // For example, 1000 pixels in an 800-pixel view gives a range of 200.
    const double width = std::ceil(image.width() * scale()), height = std::ceil(image.height() * scale());
    horizontalScrollBar()->setRange(0, clampToInt(width - view.width()));
    verticalScrollBar()->setRange(0, clampToInt(height - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(32);
    verticalScrollBar()->setSingleStep(32);
}

void PictureView::showPreview(QImage preview) {
    preview_ = std::move(preview);
    viewport()->update();
}

void PictureView::clearPreview() {
    if (preview_.isNull()) return;
    preview_ = QImage();
    viewport()->update();
}

// Clears the preview and resets the scroll ranges for the new picture size. After a zoom it
// scrolls so that the picture point under the middle of the view stays there.
void PictureView::pictureChanged() {
    clearPreview();
    const double zoom = document_.zoom();
    // The shownZoom_ > 0 test prevents a division by zero in oldScale.
    if (zoom != shownZoom_ && shownZoom_ > 0) {
        // Zooming keeps the picture point at the middle of the view in place.
        const QPointF middle(viewport()->width() / 2.0, viewport()->height() / 2.0);
        // Where the picture stood before the zoom: centred if it fitted then.
        const double oldScale = shownZoom_ / 100.0;
        // For example, with the view's middle at x 400, an old scale of 1 and a scroll of 200, the
        // origin is -200, so the point is 600. At scale 2 the new scroll value is 1200 - 400 =
        // 800.
        const QPointF picturePoint = (middle - pictureOriginAt(oldScale)) / oldScale;
        // The new ranges must be set before setValue, or the old range would clamp the value.
        updateScrollBars();
        horizontalScrollBar()->setValue(clampToInt(picturePoint.x() * scale() - middle.x()));
        verticalScrollBar()->setValue(clampToInt(picturePoint.y() * scale() - middle.y()));
    } else {
        updateScrollBars();
    }
    shownZoom_ = zoom;
    viewport()->update();
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Repaints instead of shifting pixels, because paintPicture works out the origin from the current
// scroll values.
void PictureView::scrollContentsBy(int, int) { viewport()->update(); }

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kSilver);
    // A preview hides both the picture and the selection until it is cleared.
    if (!preview_.isNull()) {
        paintPreview(painter);
        return;
    }
    if (document_.working().empty()) return;
    paintPicture(painter, event->rect());
    if (document_.selection()) paintSelection(painter);
}

// The preview fills as much of the view as it can without growing, inside
// a dashed outline, with a "Preview" banner over its top-left corner, so it
// cannot be taken for the picture itself.
void PictureView::paintPreview(QPainter& painter) {
    // The usable area is the view minus 4 pixels on each side. For example, a 500×200 preview in a
    // 400×300 view is scaled to 392×156.8. A preview that already fits keeps its size.
    const QSize view = viewport()->size();
    QSizeF shown = preview_.size();
    if (shown.width() > view.width() - 8 || shown.height() > view.height() - 8)
        shown.scale(QSizeF(std::max(1, view.width() - 8), std::max(1, view.height() - 8)), Qt::KeepAspectRatio);
    const QRectF target(QPointF((view.width() - shown.width()) / 2.0, (view.height() - shown.height()) / 2.0), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, preview_);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    // The outline sits 1.5 pixels outside the image, so it never covers preview pixels.
    painter.drawRect(target.adjusted(-1.5, -1.5, 1.5, 1.5));

    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    const QString text = QStringLiteral("Preview");
    const QRect banner = QFontMetrics(font).boundingRect(text).adjusted(-8, -4, 8, 4);
    // boundingRect is measured from the text baseline, so its top-left is subtracted first; this
    // puts the banner 8 pixels in from the preview's top-left corner.
    const QRect placed = banner.translated(target.topLeft().toPoint() + QPoint(8, 8) - banner.topLeft());
    painter.fillRect(placed, QColor(180, 20, 20, 220));
    painter.setPen(Qt::white);
    painter.drawText(placed, Qt::AlignCenter, text);
}

// Builds only the exposed part of the picture, pixel by pixel, as a device-resolution image and
// draws it in one call.
void PictureView::paintPicture(QPainter& painter, const QRect& exposed) {
    const Image& image = document_.working();
    const QPointF origin = pictureOrigin();
    const QRectF onScreen(origin, QSizeF(image.width() * scale(), image.height() * scale()));
    // If the exposed area misses the picture, nothing is drawn over the silver background.
    const QRect target = exposed & onScreen.toAlignedRect();
    if (target.isEmpty()) return;

    // Work in device pixels, so a high-density screen shows the picture sharp.
    const double ratio = viewport()->devicePixelRatioF();
    // s is the number of device pixels per image pixel, so a zoom of 100 on a display with a ratio
    // of 2 gives 2.
    const double s = scale() * ratio;
    const QPointF deviceOrigin = origin * ratio;
    // Rounds outward, flooring the top-left and ceiling the size, so no exposed device pixel is
    // left unpainted.
    const QRect device(QPoint(int(std::floor(target.left() * ratio)), int(std::floor(target.top() * ratio))),
                       QSize(int(std::ceil(target.width() * ratio)), int(std::ceil(target.height() * ratio))));

    // Sample per screen pixel, so the work follows the exposed area and not
    // the picture's size. Shrunk pictures average four samples spread over
    // each screen pixel's footprint, which keeps fine detail from flickering.
    const bool shrunk = s < 0.5;
    // When the picture is shrunk, samples sit at a quarter and three quarters of each screen
    // pixel; otherwise one sample sits at its centre. At s = 0.25 a screen pixel covers 4 image
    // pixels, so the samples fall on the 2nd and 4th.
    const double offsets[2] = {shrunk ? 0.25 : 0.5, shrunk ? 0.75 : 0.5};
    // Converts a device coordinate to an image index, clamped to 0 through size - 1, so rounding
    // at the edges never reads outside a row.
    const auto sampleIndex = [s](double screen, double start, int size) {
        return static_cast<int>(std::clamp(std::floor((screen - start) / s), 0.0, double(size - 1)));
    };
    // Column indices are computed once for the whole area and reused on every row.
    std::vector<int> columns[2];
    for (int k = 0; k < 2; ++k) {
        columns[k].resize(device.width());
        for (int i = 0; i < device.width(); ++i)
            columns[k][i] = sampleIndex(device.left() + i + offsets[k], deviceOrigin.x(), image.width());
    }
    QImage shown(device.size(), QImage::Format_RGB32);
    for (int j = 0; j < device.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(j));
        const double y = device.top() + j;
        const Rgb* top = image.row(sampleIndex(y + offsets[0], deviceOrigin.y(), image.height()));
        if (!shrunk) {
            for (int i = 0; i < device.width(); ++i) {
                const Rgb& p = top[columns[0][i]];
                line[i] = qRgb(p.r, p.g, p.b);
            }
            continue;
        }
        const Rgb* bottom = image.row(sampleIndex(y + offsets[1], deviceOrigin.y(), image.height()));
        for (int i = 0; i < device.width(); ++i) {
            const Rgb& a = top[columns[0][i]];
            const Rgb& b = top[columns[1][i]];
            const Rgb& c = bottom[columns[0][i]];
            const Rgb& d = bottom[columns[1][i]];
            // Adding 2 before dividing by 4 rounds to the nearest value: 10 + 11 + 11 + 11 = 43,
            // plus 2 is 45, divided by 4 gives 11.
            line[i] = qRgb((a.r + b.r + c.r + d.r + 2) / 4, (a.g + b.g + c.g + d.g + 2) / 4,
                           (a.b + b.b + c.b + d.b + 2) / 4);
        }
    }
    // With the ratio set, drawImage treats the device-sized image as logical size, so it lands on
    // the exposed area exactly.
    shown.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(device.topLeft()) / ratio, shown);
}

// x2 and y2 are inclusive, hence the + 1, so a one-pixel selection at scale 3 is 3 view pixels
// wide. A selection must be present.
QRectF PictureView::selectionOnScreen() const {
    const Selection& sel = *document_.selection();
    const QPointF origin = pictureOrigin();
    const double s = scale();
    return QRectF(QPointF(origin.x() + sel.x1 * s, origin.y() + sel.y1 * s),
                  QPointF(origin.x() + (sel.x2 + 1) * s, origin.y() + (sel.y2 + 1) * s));
}

void PictureView::paintSelection(QPainter& painter) {
    // Shrinking by 1 keeps the 1-pixel pen inside the selection's last row and column.
    const QRectF edge = selectionOnScreen().adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(edge);
    // White 4-on, 4-off dashes over a solid black line give alternating black and white segments.
    QPen dashes(Qt::white, 1, Qt::CustomDashLine);
    dashes.setDashPattern({4, 4});
    painter.setPen(dashes);
    painter.drawRect(edge);

    // Hollow grips outlined in black with a white ring inside, so that one
    // of the two stands out on any picture and under any colour scheme.
    const double xs[3] = {edge.left(), edge.center().x(), edge.right()};
    const double ys[3] = {edge.top(), edge.center().y(), edge.bottom()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The centre is skipped, which leaves eight grips: four at the corners and four at the
            // middles of the sides.
            if (i == 1 && j == 1) continue;
            const QPointF centre(std::round(xs[i]), std::round(ys[j]));
            const QRectF grip(centre.x() - kGripSize, centre.y() - kGripSize, 2 * kGripSize, 2 * kGripSize);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(grip);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(grip.adjusted(1, 1, -1, -1));
        }
}

// Hit-tests the eight grips within kGripSize + 2 pixels and returns the edge opposite the grab as
// the drag anchor. For the left grips that is x2 and for the right grips x1; for the middle grips
// the locked axis keeps its edges in dragTo.
std::optional<QPoint> PictureView::gripAnchor(QPointF position, bool& horizontalOnly, bool& verticalOnly) const {
    if (!document_.selection()) return std::nullopt;
    const Selection& sel = *document_.selection();
    const QRectF edge = selectionOnScreen().adjusted(0, 0, -1, -1);
    const double xs[3] = {edge.left(), edge.center().x(), edge.right()};
    const double ys[3] = {edge.top(), edge.center().y(), edge.bottom()};
    const int anchorX[3] = {sel.x2, sel.x1, sel.x1};
    const int anchorY[3] = {sel.y2, sel.y1, sel.y1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) continue;
            if (std::abs(position.x() - xs[i]) > kGripSize + 2 || std::abs(position.y() - ys[j]) > kGripSize + 2)
                continue;
            // A side grip moves one edge only.
            verticalOnly = i == 1;
            horizontalOnly = j == 1;
            return QPoint(anchorX[i], anchorY[j]);
        }
    return std::nullopt;
}

// Spans the anchor and the pixel, with min and max putting x1 ≤ x2 and y1 ≤ y2 whichever way the
// drag goes. A locked axis keeps the held selection's edges, and a lock has no effect when no
// selection is held.
void PictureView::dragTo(QPoint pixel) {
    Selection next;
    const std::optional<Selection>& held = document_.selection();
    if (lockX_ && held) {
        next.x1 = held->x1;
        next.x2 = held->x2;
    } else {
        next.x1 = std::min(anchor_.x(), pixel.x());
        next.x2 = std::max(anchor_.x(), pixel.x());
    }
    if (lockY_ && held) {
        next.y1 = held->y1;
        next.y2 = held->y2;
    } else {
        next.y1 = std::min(anchor_.y(), pixel.y());
        next.y2 = std::max(anchor_.y(), pixel.y());
    }
    document_.setSelection(next);
    viewport()->update();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    // While a preview is shown, a click only dismisses it and never starts a selection.
    if (showingPreview()) {
        clearPreview();
        return;
    }
    // Other buttons, clicks while not selecting, and clicks on an empty picture go to the scroll
    // area's default handling.
    if (event->button() != Qt::LeftButton || !selecting_ || document_.working().empty()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    bool horizontalOnly = false, verticalOnly = false;
    dragging_ = true;
    // Grabbing a grip counts as a move at once, so releasing without moving keeps the selection as
    // it is.
    if (const auto anchor = gripAnchor(event->position(), horizontalOnly, verticalOnly)) {
        anchor_ = *anchor;
        lockX_ = verticalOnly;
        lockY_ = horizontalOnly;
        dragMoved_ = true;
    } else {
        // Anywhere else, the press pixel becomes the anchor; nothing changes until the pointer
        // reaches a different pixel.
        anchor_ = pressPixel_ = pixelAt(event->position());
        lockX_ = lockY_ = false;
        dragMoved_ = false;
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        const QPoint pixel = pixelAt(event->position());
        if (pixel != pressPixel_) dragMoved_ = true;
        if (dragMoved_) dragTo(pixel);
    }
    // Emitted for every move, whether or not a drag is in progress.
    emit mouseMoved();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        // A click without a drag drops the selection.
        if (!dragMoved_) {
            document_.setSelection(std::nullopt);
            viewport()->update();
        }
    }
    // Emitted for every release, whatever the button.
    emit mouseReleased();
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
    // Without a pop-up menu set, context-menu requests do nothing.
    if (!popupMenu_) return;
    // From the Menu key the pop-up opens over the selection, or the middle
    // of the view, wherever the mouse happens to be.
    popupMenu_->exec(event->reason() == QContextMenuEvent::Keyboard ? keyboardMenuPosition() : event->globalPos());
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the pop-up menu just as the Menu key does, at the same keyboard position.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), keyboardMenuPosition());
        contextMenuEvent(&menu);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Uses the selection's centre when it lies inside the view, otherwise the view's centre, and
// converts it to global coordinates for QMenu::exec.
QPoint PictureView::keyboardMenuPosition() const {
    QPoint at = viewport()->rect().center();
    if (document_.selection()) {
        const QPoint centre = selectionOnScreen().center().toPoint();
        if (viewport()->rect().contains(centre)) at = centre;
    }
    return viewport()->mapToGlobal(at);
}

}  // namespace qm
