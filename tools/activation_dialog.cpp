#include "tools/activation_dialog.h"

#include <QApplication>
#include <QEvent>

namespace qm {

bool ActivationDialog::ownsWindow(const QWidget* window) const {
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

bool ActivationDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate: {
        // The application's active window is already the one taking over;
        // none means another program took it, which leaves this dialog the
        // active one of this program.
        const QWidget* next = QApplication::activeWindow();
        if (next && !ownsWindow(next)) activeForm_ = false;
        break;
    }
    case QEvent::WindowActivate:
        if (!activeForm_) {
            activeForm_ = true;
            FormActivate();
        }
        break;
    case QEvent::Hide:
        // Closed or hidden by the program; a minimised window comes back as it was.
        if (!event->spontaneous()) activeForm_ = false;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

}  // namespace qm
