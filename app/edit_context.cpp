/*
 * Carries out the shared end of every edit. commit swaps in the new working image, and
 * pictureRestored then drops a selection that no longer fits and has the display repaint and
 * refresh its status and controls. newPicture resets the document and redraws everything, caption
 * included. run wraps each command so that an escaping exception becomes an error box.
 */
#include "app/edit_context.h"

#include <QApplication>

#include "app/error_text.h"

namespace qm {

EditContext::EditContext(QWidget& window, DocumentDisplay& display, Document& document, Prompts& prompts,
                         std::filesystem::path dataDir)
    : window_(window), display_(display), document_(document), prompts_(prompts), dataDir_(std::move(dataDir)) {}

void EditContext::commit(Image picture, SelectionAfter selection) {
    // The sizes are read before the swap, because pictureRestored compares them with the new
    // picture's.
    const int oldWidth = document_.working().width(), oldHeight = document_.working().height();
    document_.setWorking(std::move(picture));
    // A flip keeps the size, so the size check alone would keep a selection that now marks other
    // pixels.
    if (selection == SelectionAfter::Dropped) document_.setSelection(std::nullopt);
    pictureRestored(oldWidth, oldHeight);
}

void EditContext::pictureRestored(int oldWidth, int oldHeight) {
    // A selection made on a picture of another size no longer marks what
    // the user chose, and may lie outside the pixels: Crop must not use it.
    const Image& picture = document_.working();
    // Example: a 400x300 picture rotated to 300x400 loses its selection.
    if (picture.width() != oldWidth || picture.height() != oldHeight) document_.setSelection(std::nullopt);
    display_.repaintView();
    display_.RefreshStatus();
    showSelection();
}

void EditContext::newPicture(Image picture, const std::string& fileName, codecs::Metadata metadata) {
    document_.newPicture(std::move(picture), fileName, std::move(metadata));
    display_.repaintView();
    display_.RefreshStatus();
    // A new picture has no selection, so the text is cleared without asking the document.
    display_.setSelectionText(QString());
    display_.setDocumentCaption();
    display_.UpdateControls();
}

void EditContext::showSelection() {
    if (const auto& selection = document_.selection())
        display_.setSelectionText(QString("Selected: %1x%2").arg(selection->width()).arg(selection->height()));
    else
        display_.setSelectionText(QString());
    // Controls are updated in both branches, since the commands ruled by the selection change with
    // it.
    display_.UpdateControls();
}

void EditContext::dropSelection() {
    document_.setSelection(std::nullopt);
    display_.repaintView();
    showSelection();
}

void EditContext::run(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        // A command that failed half-way must not leave the hourglass behind.
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        prompts_.error(&window_, errorText(std::current_exception()));
    }
}

}  // namespace qm
