#include "app/error_text.h"

#include <new>

#include "core/error.h"

namespace qm {

QString boxText(const std::string& message) {
    QString text = QString::fromStdString(message);
    // Message boxes break lines at line feeds; the carriage return that
    // follows would show as a stray mark.
    text.replace(QString::fromLatin1(kMessageLineBreak), "\n");
    return text;
}

QString errorText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "There is not enough memory for this command.";
    } catch (const std::exception& error) {
        return boxText(error.what());
    } catch (...) {
        return "An unexpected error stopped the command.";
    }
}

}  // namespace qm
