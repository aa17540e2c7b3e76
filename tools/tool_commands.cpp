// Edit menu commands that turn, mirror and crop the picture, and the
// selection mode they share with the view.
#include "tools/tool_commands.h"

#include <QAction>

#include "app/edit_context.h"
#include "app/wait_cursor.h"
#include "core/draw.h"
#include "documents/clipboard_picture.h"

namespace qm {

void ToolCommands::Rotate(int degrees) {
    const WaitCursor wait;
    Document& document = context_.document();
    document.saveUndoStep();
    context_.commit(rotate(document.working(), degrees), SelectionAfter::Dropped);
}

void ToolCommands::Flip(FlipDirection direction) {
    const WaitCursor wait;
    Document& document = context_.document();
    document.saveUndoStep();
    Image picture = document.working();
    flip(picture, direction);
    context_.commit(std::move(picture), SelectionAfter::Dropped);
}

void ToolCommands::Deselect() {
    cropMode_.setChecked(false);
    context_.dropSelection();
}

void ToolCommands::CropToSel() {
    const std::optional<Selection> selection = context_.document().selection();
    if (!selection) return;
    const WaitCursor wait;
    Document& document = context_.document();
    const Image cropped = copyRect(document.working(), selection->rect());
    if (cropped.empty()) return;
    document.saveUndoStep();
    // The crop travels through the clipboard and stays there; when the
    // clipboard does not give it back, the picture is cropped directly.
    putPictureOnClipboard(cropped);
    std::optional<Image> pasted = pictureFromClipboard();
    const bool clipboardWorked =
        pasted && pasted->width() == cropped.width() && pasted->height() == cropped.height();
    cropMode_.setChecked(false);
    context_.commit(clipboardWorked ? std::move(*pasted) : cropped, SelectionAfter::Dropped);
}

}  // namespace qm
