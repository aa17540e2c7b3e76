/*
 * Runs every question as a modal dialog with the normal arrow cursor held for as long as it is
 * open, through a scoped guard. openFile and saveFile remember the folder of the last chosen path
 * in lastFolder_, so the next file dialog starts there. saveFile also remembers, for each whole
 * filter string, the filter last saved with, and puts the caller's save options back when the
 * dialog is cancelled. The other prompts only wrap a message box, the caller's dialog or the
 * desktop's URL handler.
 */
#include "app/prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "documents/save_dialog.h"

namespace qm {

namespace {

// A question shows the normal cursor, even while a command holds the
// hourglass for its work.
class NormalCursorWhileAsking {
public:
    // The constructor pushes an override cursor and the destructor pops it, so each prompt leaves
    // the override stack as it found it, even when the dialog call throws. Copying is deleted so
    // that one push is never followed by two pops.
    NormalCursorWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursorWhileAsking() { QApplication::restoreOverrideCursor(); }
    NormalCursorWhileAsking(const NormalCursorWhileAsking&) = delete;
    NormalCursorWhileAsking& operator=(const NormalCursorWhileAsking&) = delete;
};

}  // namespace

std::optional<QString> Prompts::openFile(QWidget* parent, const QString& filter) {
    const NormalCursorWhileAsking cursor;
    const QString path = QFileDialog::getOpenFileName(parent, "Open", lastFolder_, filter);
    // An empty path is the cancelled case; lastFolder_ stays as it was.
    if (path.isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

std::optional<QString> Prompts::saveFile(QWidget* parent, const QString& proposed, const QString& filter,
                                         codecs::SaveOptions& options) {
    const NormalCursorWhileAsking cursor;
    // Options changed with the advanced button count only if the user saves.
    const codecs::SaveOptions before = options;
    SaveDialog dialog(parent, proposed, filter.split(";;"), options);
    // Only a relative proposed name is placed in lastFolder_; an absolute one keeps its own
    // folder.
    if (!lastFolder_.isEmpty() && QFileInfo(proposed).isRelative()) dialog.setDirectory(lastFolder_);
    // Like one dialog kept for the whole run, it opens on the filter last saved with.
    if (const auto last = lastSaveFilters_.constFind(filter); last != lastSaveFilters_.constEnd())
        dialog.selectNameFilter(*last);
    dialog.selectFile(proposed);
    // The dialog gets a preview only when pictureToSave is set and returns a picture.
    if (const Image* picture = pictureToSave ? pictureToSave() : nullptr) dialog.setPreview(*picture);
    if (dialog.exec() != QDialog::Accepted) {
        // The advanced button edits `options` in place, so a cancel has to copy the saved state
        // back.
        options = before;
        return std::nullopt;
    }
    lastFolder_ = QFileInfo(dialog.chosenPath()).absolutePath();
    lastSaveFilters_[filter] = dialog.selectedNameFilter();
    return dialog.chosenPath();
}

bool Prompts::confirm(QWidget* parent, const QString& title, const QString& text) {
    const NormalCursorWhileAsking cursor;
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Prompts::error(QWidget* parent, const QString& text) {
    const NormalCursorWhileAsking cursor;
    QMessageBox::critical(parent, "Quillmount", text);
}

void Prompts::warning(QWidget* parent, const QString& title, const QString& text) {
    const NormalCursorWhileAsking cursor;
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

int Prompts::exec(QDialog& dialog) {
    const NormalCursorWhileAsking cursor;
    return dialog.exec();
}

void Prompts::openAddress(QWidget*, const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace qm
