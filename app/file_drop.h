#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace qm {

// The local file a drag carries, when it carries exactly one; a drag of
// several files, of web addresses or of text is not a document to open.
std::optional<QString> draggedFile(const QMimeData& data);

// Lets a window take a picture file dropped on it: the window accepts drags
// of one local file and hands the file's path to `open` once the drop is
// over, so that an error box does not hold up the program the file came from.
class FileDrop : public QObject {
public:
    FileDrop(QWidget* window, std::function<void(const QString& path)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString& path)> open_;
};

}  // namespace qm
