#pragma once
#include "core/transform.h"

class QAction;

namespace qm {

class EditContext;

// Edit menu commands that turn, mirror and crop the picture, and the
// selection mode they share with the view.
class ToolCommands {
public:
    // `cropMode`: the checkable Crop command; checked while the mouse
    // drags a selection on the picture.
    ToolCommands(EditContext& context, QAction& cropMode) : context_(context), cropMode_(cropMode) {}
    // `degrees`: 90 counter-clockwise, -90 clockwise, or 180.
    void Rotate(int degrees);
    void Flip(FlipDirection direction);
    void Deselect();
    void CropToSel();

private:
    EditContext& context_;
    QAction& cropMode_;
};

}  // namespace qm
