#pragma once
// Why a local transform produced nothing, in words the user reads as they are.
#include <exception>
#include <optional>
#include <string>

#include "MarrowdeckCore/TextTools/JSONParseError.h"

namespace marrowdeck {

class TransformError : public std::exception {
public:
    enum class Kind { invalidJSON, noContactsFound, empty };

    static TransformError invalidJSON(JSONParseError error);
    static TransformError noContactsFound();
    static TransformError empty();

    Kind kind() const { return kind_; }
    // The parse error of an invalidJSON error.
    const std::optional<JSONParseError>& parseError() const { return parseError_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const TransformError& a, const TransformError& b) {
        return a.kind_ == b.kind_ && a.parseError_ == b.parseError_;
    }

private:
    TransformError(Kind kind, std::optional<JSONParseError> parseError, std::string message);

    Kind kind_;
    std::optional<JSONParseError> parseError_;
    std::string message_;
};

}  // namespace marrowdeck
