#include "app/menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace qm {

MenuBarKeys::MenuBarKeys(QWidget* window, QMenuBar* bar) : QObject(window), window_(window), bar_(bar) {
    // Keys go to whichever control has the focus; the application sees them all first.
    qApp->installEventFilter(this);
}

void MenuBarKeys::openFirstMenu() {
    for (QAction* action : bar_->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            bar_->setActiveAction(action);
            return;
        }
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Alt released after a click, or on coming back from another window
    // (Alt+Tab), opens nothing. The menu bar taking the focus on Alt itself
    // (as some styles make it) is no such interruption.
    const bool menuBarTookFocus =
        type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason;
    if ((type == QEvent::FocusOut && !menuBarTookFocus) || type == QEvent::MouseButtonPress ||
        type == QEvent::Wheel || type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate)
        loneAlt_ = false;
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys for the window itself: a dialog, an open menu or another
    // window keeps its own keys.
    if (!widget || widget->window() != window_ || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget()) {
        loneAlt_ = false;
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return false;
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            loneAlt_ = false;
            openFirstMenu();
            return true;
        }
        // The press of Alt itself already carries the Alt modifier.
        loneAlt_ = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        return false;
    }
    if (key->key() == Qt::Key_Alt && loneAlt_) {
        loneAlt_ = false;
        openFirstMenu();
        return true;
    }
    return false;
}

}  // namespace qm
