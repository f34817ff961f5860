/*
 * Composes the full error text once, at construction, so what() can return a stored string.
 */
#include "MarrowdeckCore/TextTools/JSONParseError.h"

namespace marrowdeck {

// description_ reads message_ because the parameter has been moved from; message_ must stay
// declared before it.
JSONParseError::JSONParseError(std::string message, int line, int column)
    : message_(std::move(message)),
      line_(line),
      column_(column),
      description_(message_ + " at line " + std::to_string(line) + ", column " + std::to_string(column)) {}

}  // namespace marrowdeck
