// Edit menu commands that change the picture's size: scaling it and
// changing its canvas.
#include "tools/size_commands.h"

#include "app/edit_context.h"
#include "app/wait_cursor.h"
#include "core/resample.h"
#include "tools/canvas_size_dialog.h"
#include "tools/image_size_dialog.h"

namespace qm {

void SizeCommands::ImageSize() {
    Document& document = context_.document();
    refWidth = document.working().width();
    refHeight = document.working().height();
    TfImageSize dialog(refWidth, refHeight, context_.window());
    if (context_.prompts().exec(dialog) != QDialog::Accepted) return;
    const WaitCursor wait;
    document.saveUndoStep();
    context_.commit(resample(document.working(), dialog.newWidth(), dialog.newHeight(), dialog.filter()));
}

void SizeCommands::CanvasSize1Click() {
    Document& document = context_.document();
    std::optional<WaitCursor> wait(std::in_place);  // while the dialog copies the picture
    TfCanvasSize dialog(document.working(), context_.window());
    wait.reset();
    if (context_.prompts().exec(dialog) != QDialog::Accepted) return;
    wait.emplace();
    document.saveUndoStep();
    context_.commit(dialog.result());
}

}  // namespace qm
