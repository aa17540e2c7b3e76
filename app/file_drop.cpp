/*
 * Lets the window accept one dropped local file and open it. draggedFile decides what qualifies.
 * The event filter installed on the window uses it to accept or refuse a drag as it enters and
 * moves. On the drop, it queues the open for a later turn of the event loop.
 */
#include "app/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace qm {

std::optional<QString> draggedFile(const QMimeData& data) {
    if (!data.hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data.urls();
    // Example: two files, or one web address, give none.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    return urls.front().toLocalFile();
}

FileDrop::FileDrop(QWidget* window, std::function<void(const QString& path)> open)
    : QObject(window), open_(std::move(open)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Returning false passes the event on without accepting it.
            if (!draggedFile(*drag->mimeData())) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<QString> path = draggedFile(*drop->mimeData());
            if (!path) return false;
            drop->acceptProposedAction();
            // The path is copied into the lambda. The open runs after the drop handler has
            // returned, so any dialog it shows does not hold up the dragging program.
            QTimer::singleShot(0, this, [this, file = *path] { open_(file); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace qm
