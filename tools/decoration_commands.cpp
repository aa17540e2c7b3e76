// Tools menu commands: a plain border and a soft drop shadow.
#include "tools/decoration_commands.h"

#include <QLineEdit>

#include "app/edit_context.h"
#include "app/wait_cursor.h"
#include "tools/border_dialog.h"
#include "tools/edit_value.h"
#include "tools/shadow_dialog.h"
#include "tools/soft_shadow.h"

namespace qm {

// The view's background; the shadow is flattened onto it.
constexpr Rgb kViewBackground{192, 192, 192};

void DecorationCommands::Border1Click() {
    Tform_border dialog(context_.window());
    // Any answer but Accepted leaves the document and its undo history untouched.
    if (context_.prompts().exec(dialog) != QDialog::Accepted) return;
    const WaitCursor wait;
    Document& document = context_.document();
    // The undo step is saved before the working image is copied and changed, so undo returns to
    // the picture without the border.
    document.saveUndoStep();
    Image picture = document.working();
    addBorder(picture, dialog.widths(), dialog.colour(), dialog.outside());
    context_.commit(std::move(picture));
}

void DecorationCommands::Shadow1Click() {
    Tform_shadow dialog(context_.window());
    if (context_.prompts().exec(dialog) != QDialog::Accepted) return;
    Document& document = context_.document();
    document.saveUndoStep();
    const QString radiusText = dialog.Edit5->text();
    // A radius written in the local or the C decimal form is accepted; anything else shows the
    // error and commits nothing.
    const std::optional<double> radius = editDecimal(radiusText);
    if (!radius) {
        context_.prompts().error(context_.window(), notADecimalMessage(radiusText));
        return;
    }
    const ShadowParams params{*radius, dialog.offsetX(), dialog.offsetY(), dialog.colour()};
    const WaitCursor wait;
    // The shadow is computed from the working image and flattened onto the grey view background,
    // and that result becomes the new picture.
    context_.commit(softShadowFlattened(document.working(), params, kViewBackground));
}

}  // namespace qm
