#pragma once
#include <QSpinBox>

class QTimer;

namespace qm {

// A spin box whose value changes only when it is complete: at once for an
// arrow, a wheel or page step; for typed digits when the user presses Enter,
// leaves the box, or stops typing for a moment. Handlers that derive other
// fields from the value (and write back into this box) then see the number
// the user meant, not each of its digits on the way.
class TypedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit TypedSpinBox(QWidget* parent = nullptr);

    // How long typing must pause before the typed number counts.
    static constexpr int kTypingPauseMs = 800;

    // Takes the typed text as the value when it is a number in range.
    void commitTyped();

private:
    QTimer* typingPause_;
};

}  // namespace qm
