#pragma once
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace qm::testing {

// What a screen reader announces the widget as. Here a combo box's name is
// its current text; its label comes through the "labelled by" relation (a
// buddy label, or the group box around it), and readers take it from there.
inline QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face) return {};
    if (qobject_cast<QComboBox*>(widget)) {
        const auto labels = face->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name).trimmed();
    }
    return face->text(QAccessible::Name);
}

// A focused widget as the test tables name it: its object name, else its
// accessible name.
inline QString namedOwner(QWidget* widget) {
    return widget->objectName().isEmpty() ? accessibleName(widget) : widget->objectName();
}

// Shows `window`, then presses Tab from its first focus until the focus comes
// round again: the names of the widgets visited, in order. Stops after 40.
inline QStringList tabChain(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return {"window not active"};
    QWidget* first = QApplication::focusWidget();
    if (!first) return {"no focus"};
    QStringList visited{namedOwner(first)};
    for (int presses = 0; presses < 40; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first) break;
        visited << namedOwner(now);
    }
    return visited;
}

}  // namespace qm::testing
