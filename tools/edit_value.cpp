/*
 * Turns edit-box text into whole numbers and decimals for the tool dialogs, and words the error
 * shown for an unreadable decimal.
 */
#include "tools/edit_value.h"

#include <QLocale>
#include <cmath>

#include "core/whole_number.h"

namespace qm {

int editInteger(const QString& text, int fallback) {
    return parseWholeNumber(text.toStdString()).value_or(fallback);
}

std::optional<double> editDecimal(const QString& text) {
    const QString trimmed = text.trimmed();
    // The user's locale is tried before the C locale, so with a comma-decimal locale both "3,5"
    // and "3.5" read as 3.5.
    for (QLocale locale : {QLocale(), QLocale::c()}) {
        // "3,5" is no 35: thousands separators are not part of a radius.
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(trimmed, &ok);
        // Infinite or NaN results are refused even when the text parses.
        if (ok && std::isfinite(value)) return value;
    }
    return std::nullopt;
}

QString notADecimalMessage(const QString& text) {
    return QString("'%1' is not a valid floating point value").arg(text);
}

}  // namespace qm
