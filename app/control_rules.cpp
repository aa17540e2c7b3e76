/*
 * Maps each enabled-when rule to the parts of the control state it reads.
 */
#include "app/control_rules.h"

namespace qm {

bool isEnabled(EnabledWhen when, const ControlState& state) {
    switch (when) {
        case EnabledWhen::ImageLoaded: return state.imageLoaded;
        case EnabledWhen::UndoHeld: return state.undoHeld;
        case EnabledWhen::ImageLoadedWithSelection: return state.imageLoaded && state.hasSelection;
    }
    // Reached only for a value outside the enum; that command is then disabled.
    return false;
}

}  // namespace qm
