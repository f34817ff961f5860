/*
 * Builds each transform error through a static factory, since the constructor is private, so a
 * kind comes with its own wording and only invalidJSON carries a parse error.
 */
#include "MarrowdeckCore/TextTools/TransformError.h"

namespace marrowdeck {

TransformError::TransformError(Kind kind, std::optional<JSONParseError> parseError, std::string message)
    : kind_(kind), parseError_(std::move(parseError)), message_(std::move(message)) {}

TransformError TransformError::invalidJSON(JSONParseError error) {
    // Must be composed first: error is moved from on the next line.
    std::string message = "Invalid JSON: " + error.description();
    return TransformError(Kind::invalidJSON, std::move(error), std::move(message));
}

TransformError TransformError::noContactsFound() {
    return TransformError(Kind::noContactsFound, std::nullopt,
                          "No contacts found. Try text containing names with emails or phone numbers.");
}

TransformError TransformError::empty() {
    return TransformError(Kind::empty, std::nullopt, "Nothing to transform.");
}

}  // namespace marrowdeck
