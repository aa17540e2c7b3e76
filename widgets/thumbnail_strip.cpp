/*
 * Lays out entries as cells of one fixed pitch on a horizontally scrolled viewport and paints only
 * the cells that touch the dirty area. An entry without a picture of its own is handed by
 * pictureOf to the Loader, whose thread runs the picture source and queues the result back to
 * pictureMade on the strip's thread. Each fill bumps a generation counter, so pictures still in
 * flight for older entries are dropped. The frame colours are chosen by contrast ratio against the
 * background, which follows the palette until a colour is set.
 */
#include "widgets/thumbnail_strip.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "codecs/header_size.h"
#include "codecs/registry.h"
#include "core/centred_thumbnail.h"
#include "widgets/picture_qimage.h"

namespace qm {

namespace {

constexpr int kHorizontalBorder = 2;  // between cells and at the ends
constexpr int kVerticalBorder = 2;    // below the cells
constexpr int kUpperGap = 5;          // above the cells
// paintEvent insets each picture by this width plus the 1-pixel cell border.
constexpr int kSelectionWidth = 2;
const QColor kSelectionColour(0, 0, 128);  // navy
const QColor kCellBorderColour(Qt::black);

// Relative luminance: each channel is linearised (at most 0.03928 is divided by 12.92, anything
// brighter goes through the 2.4 power curve) and then weighted, green most. White gives 1 and
// black gives 0.
double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Ratio from 1 for equal colours up to 21: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first candidate that stands out against `background` (a contrast of
// 3:1, enough for a frame), else the one that stands out most.
QColor visibleOn(const QColor& background, std::initializer_list<QColor> candidates) {
    // Starts from the first candidate, so it wins ties and is returned when no other does better;
    // the list must not be empty, and every call here passes two or three colours.
    QColor best = *candidates.begin();
    for (const QColor& c : candidates) {
        if (contrast(c, background) >= 3) return c;
        if (contrast(c, background) > contrast(best, background)) best = c;
    }
    return best;
}

// Whether a thumbnail may be made of the file: a regular file whose header
// claims no more than the limit, or, where the header tells nothing, a file
// small enough to try. Reads a few header bytes only.
bool worthDecoding(const std::filesystem::path& file) {
    // The error_code overloads keep a missing or unreadable path from throwing: it simply counts
    // as not regular, or as a size error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // A zero side is refused. 8000 by 8000 is exactly 64,000,000 pixels and passes, while 8001 by
    // 8000 is refused.
    if (const auto size = codecs::pictureSizeFromHeader(file))
        return size->width > 0 && size->height > 0 && size->width * size->height <= ThumbnailStrip::kThumbnailPixelLimit;
    // Without a size in the header, the byte count decides instead: at most 64u << 20, that is 64
    // MiB, and a failed size query refuses the file.
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    return !ec && bytes <= ThumbnailStrip::kUnmeasuredByteLimit;
}

}  // namespace

// Makes the pictures of entries on a thread of its own, one at a time in
// the order asked, and posts each back to the strip's thread.
class ThumbnailStrip::Loader {
public:
    explicit Loader(ThumbnailStrip* strip) : strip_(strip) {}
    // Stops after the picture in hand, if any; the rest are dropped.
    ~Loader() = default;

    // Called on the strip's thread. The job is queued under the lock, and the notify comes after
    // the lock is released, so the woken thread can take the lock at once.
    void ask(unsigned generation, int index, std::filesystem::path file, QSize cell, PictureSource source) {
        {
            const std::lock_guard lock(lock_);
            jobs_.push_back({generation, index, std::move(file), cell, std::move(source)});
        }
        wake_.notify_one();
    }

    // Empties the queue only. A job that run has already taken still posts its picture, and
    // pictureMade drops it by its generation.
    void dropQueued() {
        const std::lock_guard lock(lock_);
        jobs_.clear();
    }

private:
    struct Job {
        unsigned generation;
        int index;
        std::filesystem::path file;
        QSize cell;
        PictureSource source;
    };

    // wait returns false only when a stop has been requested while the queue is empty; the jthread
    // asks for that stop when it is destroyed and then joins.
    void run(const std::stop_token& stop) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(lock_);
                if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            QImage picture;
            try {
                // The source runs outside the lock, so a slow decode never holds up ask or
                // dropQueued.
                picture = job.source(job.file, job.cell);
            } catch (const std::exception&) {
                picture = QImage();  // shown as a file that cannot be read
            }
            // Dropped with the strip if it is gone by then.
            QMetaObject::invokeMethod(
                strip_,
                [strip = strip_, generation = job.generation, index = job.index, picture = std::move(picture)] {
                    // Runs on the strip's thread, where entries_ lives, so pictureMade needs no
                    // lock.
                    strip->pictureMade(generation, index, picture);
                },
                Qt::QueuedConnection);
        }
    }

    ThumbnailStrip* strip_;
    // Guards jobs_ only; strip_ never changes after construction.
    std::mutex lock_;
    // The _any variant is the one whose wait takes a stop_token.
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::jthread thread_{[this](std::stop_token stop) { run(stop); }};  // last: starts after the rest, stops first
};

ThumbnailStrip::ThumbnailStrip(QWidget* parent)
    : QAbstractScrollArea(parent), background_(palette().color(QPalette::Button)), source_(&pictureFromFile) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    // Sets the description of the empty strip, "0 pictures".
    describeSelection();
}

ThumbnailStrip::~ThumbnailStrip() = default;

void ThumbnailStrip::setThumbnailSize(QSize size) {
    // Each side is kept at least 1, so the division by the height in cellSize never sees zero.
    thumbnailSize_ = size.expandedTo(QSize(1, 1));
    updateScrollRange();
    viewport()->update();
}

void ThumbnailStrip::setThumbnailsBackground(QColor colour) {
    background_ = colour;
    // From now on a palette change no longer replaces the colour.
    backgroundFollowsPalette_ = false;
    // The centring source captured the old colour, so it is rebuilt. Pictures already made keep
    // the colour they were made with.
    if (centresNarrow_) centreNarrowPictures();
    viewport()->update();
}

// Navy and black as usual; on a dark or high-contrast palette, where they
// would vanish, the palette's own highlight and text colours.
QColor ThumbnailStrip::selectionColour() const {
    // The first colour with 3:1 contrast wins, so navy is kept wherever it shows.
    return visibleOn(background_, {kSelectionColour, palette().color(QPalette::Highlight),
                                   palette().color(QPalette::WindowText)});
}

QColor ThumbnailStrip::cellBorderColour() const {
    return visibleOn(background_, {kCellBorderColour, palette().color(QPalette::WindowText)});
}

void ThumbnailStrip::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Only while no background has been set explicitly.
    if (event->type() == QEvent::PaletteChange && backgroundFollowsPalette_) {
        background_ = palette().color(QPalette::Button);
        if (centresNarrow_) centreNarrowPictures();
        viewport()->update();
    }
}

// A screen reader hears the selected file and where it stands.
void ThumbnailStrip::describeSelection() {
    QString text;
    // For example, "b.png, 3 of 10" when index 2 of 10 is selected; with nothing selected, "10
    // pictures", or "1 picture" for a single entry.
    if (selected_ >= 0)
        text = QString("%1, %2 of %3")
                   .arg(QString::fromStdString(fileName(selected_).filename().string()))
                   .arg(selected_ + 1)
                   .arg(count());
    else
        text = count() == 1 ? QString("1 picture") : QString("%1 pictures").arg(count());
    if (accessibleDescription() != text) setAccessibleDescription(text);
}

void ThumbnailStrip::setPictureSource(PictureSource source) {
    source_ = std::move(source);
    // Any source set from outside ends centring, so later background changes leave it alone.
    // centreNarrowPictures sets the flag again after calling this.
    centresNarrow_ = false;
}

QImage ThumbnailStrip::pictureFromFile(const std::filesystem::path& file, QSize cell) {
    if (!worthDecoding(file)) return {};
    try {
        codecs::ReadHints hints;
        // Asks the codec for a decode whose larger side is at least the cell's larger side, for
        // example 100 for a 100 by 80 cell.
        hints.minimumSide = std::max(cell.width(), cell.height());
        const QImage picture = toQImage(codecs::readImage(file, hints));
        // A picture that already fits is returned unscaled. A larger one shrinks keeping its
        // aspect ratio: 400 by 200 into a 100 by 100 cell becomes 100 by 50.
        if (picture.width() <= cell.width() && picture.height() <= cell.height()) return picture;
        return picture.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } catch (const std::exception&) {
        // Any decode failure yields a null image, which is drawn as a crossed cell.
        return {};
    }
}

namespace {

bool decodesScaled(const std::filesystem::path& file) {
    const codecs::Format* format = codecs::formatForPath(file);
    // A format the registry does not know counts as not decoding scaled.
    return format && format->decodesScaled;
}

}  // namespace

void ThumbnailStrip::centreNarrowPictures() {
    // The colour is taken now: the source runs on the loader's thread.
    const QColor c = background_;
    setPictureSource([c](const std::filesystem::path& file, QSize cell) -> QImage {
        if (!worthDecoding(file)) return {};
        Image picture;
        try {
            codecs::ReadHints hints;
            hints.minimumSide = std::max({cell.width(), cell.height(), kCentredThumbnailSide});
            picture = codecs::readImage(file, hints);
            // A scaled decode keeps its larger side at least the hint, so
            // only then may a narrow result stand for a wider picture, or a
            // narrow picture come out too small to centre at its own size.
            if (needsCentredThumbnail(picture.width()) && decodesScaled(file) &&
                std::max(picture.width(), picture.height()) >= hints.minimumSide)
                picture = codecs::readImage(file);
        } catch (const std::exception&) {
            return {};
        }
        if (needsCentredThumbnail(picture.width())) {
            // Uses the colour captured when this source was built, not the strip's current
            // background.
            return toQImage(makeCentredThumbnail(picture, Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()),
                                                              std::uint8_t(c.blue())}));
        }
        const QImage shown = toQImage(picture);
        if (shown.width() <= cell.width() && shown.height() <= cell.height()) return shown;
        return shown.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    });
    centresNarrow_ = true;
}

void ThumbnailStrip::forgetEntries() {
    entries_.clear();
    // Pictures still in flight carry the old generation and fail pictureMade's check, so pending_
    // is reset here because they will never count it down.
    ++generation_;
    pending_ = 0;
    if (loader_) loader_->dropQueued();
}

void ThumbnailStrip::clear() {
    forgetEntries();
    selected_ = -1;
    horizontalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
    describeSelection();
}

int ThumbnailStrip::appendEntry(std::filesystem::path file) {
    // Has no picture yet: pictureOf asks the source for one the first time the cell is painted.
    entries_.push_back({std::move(file), {}, false});
    updateScrollRange();
    viewport()->update();
    describeSelection();
    return count() - 1;
}

int ThumbnailStrip::appendEntry(std::filesystem::path file, QImage picture) {
    // Marked ready, so the source never runs for this entry; a null picture here is drawn as
    // unreadable.
    entries_.push_back({std::move(file), std::move(picture), true});
    updateScrollRange();
    viewport()->update();
    describeSelection();
    return count() - 1;
}

void ThumbnailStrip::setFiles(const std::vector<std::filesystem::path>& files) {
    clear();
    entries_.reserve(files.size());
    for (const auto& file : files) entries_.push_back({file, {}, false});
    if (!entries_.empty()) selected_ = 0;
    updateScrollRange();
    viewport()->update();
    describeSelection();
}

void ThumbnailStrip::setSelectedIndex(int index) {
    // An index out of range, for example 5 with 5 entries, clears the selection instead of
    // failing.
    selected_ = (index >= 0 && index < count()) ? index : -1;
    if (selected_ >= 0) scrollToEntry(selected_);
    viewport()->update();
    describeSelection();
}

int ThumbnailStrip::selectedOrFirst() const {
    if (entries_.empty()) return -1;
    return selected_ >= 0 ? selected_ : 0;
}

QSize ThumbnailStrip::cellSize() const {
    // This is the height left below the 5-pixel gap and above the 2-pixel border. A 100 by 80
    // thumbnail in a viewport 50 high has 43 left, which gives a cell 100 * 43 / 80 = 53 wide and
    // 43 high. A viewport that is not yet sized (0 or less) keeps the full size.
    const int available = viewport()->height() - kUpperGap - kVerticalBorder;
    if (available <= 0 || available >= thumbnailSize_.height()) return thumbnailSize_;
    return {std::max(1, thumbnailSize_.width() * available / thumbnailSize_.height()), available};
}

int ThumbnailStrip::pitch() const { return cellSize().width() + kHorizontalBorder; }

QRect ThumbnailStrip::entryRect(int index) const {
    const QSize cell = cellSize();
    // Entry i starts at 2 + i * pitch in content space, and the scroll value is subtracted to
    // reach the viewport. With pitch 102, index 3 and scroll 100, x is 2 + 306 - 100 = 208.
    const int x = kHorizontalBorder + index * pitch() - horizontalScrollBar()->value();
    return {x, kUpperGap, cell.width(), cell.height()};
}

int ThumbnailStrip::entryAt(QPoint point) const {
    const int x = point.x() + horizontalScrollBar()->value() - kHorizontalBorder;
    // Needed because integer division truncates toward zero: -1 / 102 would otherwise give entry
    // 0.
    if (x < 0) return -1;
    const int index = x / pitch();
    // The contains check rejects the gap between cells and the areas above and below them. With
    // 100-wide cells and no scroll, x 102 gives index 0, but cell 0 spans 2 to 101, so the result
    // is -1.
    if (index >= count() || !entryRect(index).contains(point)) return -1;
    return index;
}

void ThumbnailStrip::scrollToEntry(int index) {
    const QRect r = entryRect(index);
    auto* bar = horizontalScrollBar();
    // Leaves one border of space beside the cell on whichever side it was cut off; a cell already
    // in full view does not scroll.
    if (r.left() < 0) bar->setValue(bar->value() + r.left() - kHorizontalBorder);
    else if (r.right() >= viewport()->width())
        bar->setValue(bar->value() + r.right() - viewport()->width() + 1 + kHorizontalBorder);
}

QSize ThumbnailStrip::sizeHint() const {
    // Three thumbnails wide, and tall enough for a full-size cell, its gaps, the scroll bar and
    // the frame on both sides.
    return {3 * (thumbnailSize_.width() + kHorizontalBorder),
            thumbnailSize_.height() + kUpperGap + kVerticalBorder + horizontalScrollBar()->sizeHint().height() +
                2 * frameWidth()};
}

void ThumbnailStrip::updateScrollRange() {
    // With 10 entries at pitch 102 the content is 1022 wide; a 500-wide viewport then gets the
    // range 0 to 522, and the range stays 0 while everything fits.
    const int content = kHorizontalBorder + count() * pitch();
    auto* bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->width()));
    bar->setPageStep(std::max(1, viewport()->width()));
}

const QImage* ThumbnailStrip::pictureOf(int index) {
    Entry& entry = entries_[std::size_t(index)];
    // Without a source, an entry with no picture is marked ready with a null image, so it is drawn
    // as unreadable.
    if (!entry.pictureReady && !source_) entry.pictureReady = true;
    if (entry.pictureReady) return &entry.picture;
    // requested keeps repeated repaints from queueing the same entry twice while its picture is
    // pending.
    if (!entry.requested) {
        entry.requested = true;
        ++pending_;
        // The loader and its thread are created only at the first request.
        if (!loader_) loader_ = std::make_unique<Loader>(this);
        // The source is passed by value, so a later setPictureSource does not change jobs that are
        // already queued.
        loader_->ask(generation_, index, entry.file, cellSize(), source_);
    }
    return nullptr;
}

void ThumbnailStrip::pictureMade(unsigned generation, int index, QImage picture) {
    // Drops pictures of an older fill, and indices outside the current entries.
    if (generation != generation_ || index < 0 || index >= count()) return;
    Entry& entry = entries_[std::size_t(index)];
    entry.picture = std::move(picture);
    entry.pictureReady = true;
    --pending_;
    // Repaints only the cell that received the picture.
    viewport()->update(entryRect(index));
}

bool ThumbnailStrip::picturesPending() const { return pending_ > 0; }

QImage ThumbnailStrip::entryPicture(int index) const {
    if (index < 0 || index >= count()) return {};
    const Entry& entry = entries_[std::size_t(index)];
    // A pending picture reads as null here, just as an unreadable file does.
    return entry.pictureReady ? entry.picture : QImage();
}

void ThumbnailStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    if (entries_.empty()) return;
    const int scroll = horizontalScrollBar()->value();
    // Uses the same content-x arithmetic as entryAt to find the entries under the dirty area; the
    // intersects check below skips any cell the area only grazes in a gap.
    const int first = std::max(0, (dirty.left() + scroll - kHorizontalBorder) / pitch());
    const int last = std::min(count() - 1, (dirty.right() + scroll - kHorizontalBorder) / pitch());
    const QColor borderColour = cellBorderColour();
    for (int i = first; i <= last; ++i) {
        const QRect cell = entryRect(i);
        if (!cell.intersects(dirty)) continue;
        painter.fillRect(cell, background_);
        // Keeps the picture clear of the 1-pixel border and the selection frame: a 100 by 100 cell
        // leaves 94 by 94.
        const QRect inner = cell.adjusted(1 + kSelectionWidth, 1 + kSelectionWidth, -1 - kSelectionWidth,
                                          -1 - kSelectionWidth);
        // This call may queue a decode, so only cells that are actually painted ever get decoded.
        const QImage* made = pictureOf(i);
        if (!made) {
            // Still being made: the cell stays empty until it arrives.
        } else if (made->isNull()) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
        } else {
            const QImage& picture = *made;
            QSize shown = picture.size();
            // Only shrinks the picture to fit; smaller pictures are centred at their own size.
            if (shown.width() > inner.width() || shown.height() > inner.height())
                shown.scale(inner.size(), Qt::KeepAspectRatio);
            const QRect target(inner.x() + (inner.width() - shown.width()) / 2,
                               inner.y() + (inner.height() - shown.height()) / 2, shown.width(), shown.height());
            // Smoothing is turned on only when the picture is drawn at a different size.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, shown != picture.size());
            painter.drawImage(target, picture);
        }
        painter.setPen(borderColour);
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel pen draws one pixel past the width and height, so the rectangle is shrunk by
        // one to stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (i == selected_) {
            QPen pen(selectionColour(), kSelectionWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            // The 2-wide pen is centred on the path, so an inset of 2.0 covers pixels 1 and 2 from
            // each edge, just inside the border line.
            painter.drawRect(QRectF(cell).adjusted(1 + kSelectionWidth / 2.0, 1 + kSelectionWidth / 2.0,
                                                   -1 - kSelectionWidth / 2.0, -1 - kSelectionWidth / 2.0));
        }
    }
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The range depends on the viewport's width, and the cell size on its height.
    updateScrollRange();
}

void ThumbnailStrip::selectByUser(int index) {
    // An invalid index, such as -1 from a click between cells, is ignored.
    if (index < 0 || index >= count()) return;
    selected_ = index;
    scrollToEntry(index);
    viewport()->update();
    describeSelection();
    // Emitted even when the entry was already selected.
    emit imageSelected(index);
}

void ThumbnailStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    selectByUser(entryAt(event->position().toPoint()));
}

void ThumbnailStrip::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // With nothing selected, Left picks entry 0 and Right picks 0 + 1 - 1 = 0 as well; on an empty
    // strip every key gives an index that selectByUser ignores.
    case Qt::Key_Left: selectByUser(std::max(0, selectedOrFirst() - 1)); return;
    case Qt::Key_Right: selectByUser(std::min(count() - 1, selected_ + 1)); return;
    case Qt::Key_Home: selectByUser(0); return;
    case Qt::Key_End: selectByUser(count() - 1); return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void ThumbnailStrip::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    auto* bar = horizontalScrollBar();
    // angleDelta counts eighths of a degree, 120 per notch, so one notch moves 120 * 20 / 40 = 60
    // pixels; turning the wheel toward the user (negative) scrolls right.
    bar->setValue(bar->value() - steps * bar->singleStep() / 40);
    event->accept();
}

bool ThumbnailStrip::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = entryAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
            // Accepting the event while ignoring it hides any old tip when no entry is under the
            // pointer.
            return true;
        }
        const Entry& entry = entries_[std::size_t(index)];
        QString text = QString::fromStdString(entry.file.string());
        // Only for an entry that is ready and null; a pending entry shows just its path.
        if (entry.pictureReady && entry.picture.isNull()) text += "\ncannot be read as a picture";
        QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace qm
