/*
 * Steps an integer held as text in a QLineEdit. Two auto-repeating arrow buttons and the edit's Up
 * and Down keys all call step, which reads the edit's number, adds the delta and writes the
 * clamped result back. lastPosition_ remembers the last written value, so a step from unparsable
 * or out-of-range text starts from there.
 */
#include "tools/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

UpDown::UpDown(QLineEdit* associate, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), associate_(associate), minimum_(minimum), maximum_(maximum), lastPosition_(position) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        Qt::ArrowType arrow;
        int delta;
        const char* name;
    } arrows[] = {{Qt::UpArrow, 1, "Increase"}, {Qt::DownArrow, -1, "Decrease"}};
    for (const auto& [arrow, delta, name] : arrows) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAccessibleName(name);
        button->setAutoRepeat(true);
        button->setFixedSize(17, 11);
        // The buttons never take focus, so clicking them leaves the caret in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { step(delta); });
    }
    setPosition(position);
    // The arrow keys in the edit step like the arrow buttons.
    associate_->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Example with range 1 to 50: the text " 7 " gives 7, while "60" or "abc" gives the last written
// value.
int UpDown::position() const {
    bool ok = false;
    const int typed = associate_->text().trimmed().toInt(&ok);
    return ok && typed >= minimum_ && typed <= maximum_ ? typed : lastPosition_;
}

void UpDown::setPosition(int position) {
    lastPosition_ = std::clamp(position, minimum_, maximum_);
    const QString text = QString::number(lastPosition_);
    if (associate_->text() != text) associate_->setText(text);
}

// At 50 in a range of 1 to 50, a +1 step gives 51, which setPosition clamps back to 50.
void UpDown::step(int delta) { setPosition(position() + delta); }

}  // namespace qm
