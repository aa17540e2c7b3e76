/*
 * Names the program and makes an exception escaping any event handler end in an error box, so one
 * failed event does not end the program.
 */
#include "app/application.h"

#include <QMessageBox>
#include <exception>

#include "app/error_text.h"

namespace qm {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Quillmount");
    reportError = [](const QString& message) { QMessageBox::critical(activeWindow(), "Quillmount", message); };
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        while (overrideCursor()) restoreOverrideCursor();
        reportError(errorText(std::current_exception()));
        // False tells the toolkit the event went unhandled.
        return false;
    }
}

}  // namespace qm
