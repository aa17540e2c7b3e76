#pragma once
#include <QString>
#include <exception>
#include <string>

namespace qm {

// How the window words a failure for an error box. Out of memory gets a
// sentence of its own; the file messages' line break becomes the box's.
QString errorText(const std::exception_ptr& failure);
QString boxText(const std::string& message);

}  // namespace qm
