// New and New from Clipboard.
#include "documents/new_commands.h"

#include "app/edit_context.h"
#include "app/wait_cursor.h"
#include "documents/clipboard_picture.h"
#include "documents/new_image_dialog.h"

namespace qm {

void NewCommands::New1Click() {
    TNewImageForm dialog(context_.window());
    // A cancelled dialog leaves the current document untouched.
    if (context_.prompts().exec(dialog) != QDialog::Accepted) return;
    const WaitCursor hourglass;
    // Size and fill are read from the dialog once it has been accepted; the new picture takes the
    // untitled name.
    context_.newPicture(Image(dialog.ImageWidth, dialog.ImageHeight, dialog.FillColor), Document::kUntitled);
}

void NewCommands::NewfromClipboard1Click() {
    const WaitCursor hourglass;
    // Checked first so an empty clipboard gets a warning, while a picture that is offered but
    // cannot be read gets an error below.
    if (!clipboardHasPicture()) {
        context_.prompts().warning(nullptr, "Warning", "Clipboard does not contain graphic objects");
        return;
    }
    auto picture = pictureFromClipboard();
    if (!picture) {
        context_.prompts().error(context_.window(), "The picture on the clipboard could not be read");
        return;
    }
    context_.newPicture(std::move(*picture), Document::kUntitled);
}

}  // namespace qm
