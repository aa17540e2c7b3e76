#pragma once

namespace qm {

// What the enabled state of a command depends on.
struct ControlState {
    bool imageLoaded = false;
    bool undoHeld = false;
    bool hasSelection = false;
};

// The condition under which a ruled command is enabled; the main window
// pairs each of its ruled actions with one. Commands without a rule are
// always enabled and never touched.
enum class EnabledWhen { ImageLoaded, UndoHeld, ImageLoadedWithSelection };

bool isEnabled(EnabledWhen when, const ControlState& state);

}  // namespace qm
