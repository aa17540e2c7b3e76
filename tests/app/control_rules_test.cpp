/*
 * Checks isEnabled for all three EnabledWhen conditions against a table of states. Judging by the
 * expected results, each state triple reads as picture loaded, undo held and selection present.
 * Every case gives the expected answer for each condition.
 */
#include <gtest/gtest.h>

#include "app/control_rules.h"

namespace qm {
namespace {

TEST(ControlRules, ConditionsCombineLoadedUndoAndSelection) {
    struct Case {
        ControlState state;
        bool loaded, undo, selection;
    } cases[] = {
        {{false, false, false}, false, false, false},
        {{true, false, false}, true, false, false},
        {{true, true, false}, true, true, false},
        // A selection left over without a picture enables nothing.
        {{false, false, true}, false, false, false},
        {{true, false, true}, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isEnabled(EnabledWhen::ImageLoaded, c.state), c.loaded);
        EXPECT_EQ(isEnabled(EnabledWhen::UndoHeld, c.state), c.undo);
        EXPECT_EQ(isEnabled(EnabledWhen::ImageLoadedWithSelection, c.state), c.selection);
    }
}

}  // namespace
}  // namespace qm
