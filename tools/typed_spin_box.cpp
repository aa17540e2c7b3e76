#include "tools/typed_spin_box.h"

#include <QLineEdit>
#include <QTimer>

namespace qm {

TypedSpinBox::TypedSpinBox(QWidget* parent) : QSpinBox(parent), typingPause_(new QTimer(this)) {
    // Steps and finished edits still change the value at once.
    setKeyboardTracking(false);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(kTypingPauseMs);
    connect(typingPause_, &QTimer::timeout, this, &TypedSpinBox::commitTyped);
    connect(lineEdit(), &QLineEdit::textEdited, typingPause_, qOverload<>(&QTimer::start));
    connect(this, &QSpinBox::valueChanged, typingPause_, &QTimer::stop);
}

void TypedSpinBox::commitTyped() {
    typingPause_->stop();
    // A half-typed text (empty, a lone sign) stays as it is until the user
    // finishes it or leaves the box.
    QString text = lineEdit()->displayText();
    int position = lineEdit()->cursorPosition();
    if (validate(text, position) == QValidator::Acceptable) interpretText();
}

}  // namespace qm
