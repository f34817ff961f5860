#pragma once
// The first syntax error of a JSON text, with the place the user has to look:
// line and column both count from 1, columns in characters, not bytes.
#include <exception>
#include <string>

namespace marrowdeck {

class JSONParseError : public std::exception {
public:
    JSONParseError(std::string message, int line, int column);

    const std::string& message() const { return message_; }
    int line() const { return line_; }
    int column() const { return column_; }

    // "<message> at line <line>, column <column>"
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const JSONParseError& a, const JSONParseError& b) {
        return a.message_ == b.message_ && a.line_ == b.line_ && a.column_ == b.column_;
    }

private:
    std::string message_;
    int line_;
    int column_;
    std::string description_;
};

}  // namespace marrowdeck
