#pragma once
// The strict recursive-descent parser behind JSONTools::parse. It reads UTF-8
// bytes with a single index and stops at the first error.
#include <cstddef>
#include <string>
#include <string_view>

#include "MarrowdeckCore/TextTools/JSONParseError.h"
#include "MarrowdeckCore/TextTools/JSONValue.h"

namespace marrowdeck {

class JSONParser {
public:
    // Containers open at once that make a document fail: bounds the recursion
    // of the parser and of everything that walks a parsed value.
    static constexpr int nestingLimit = 512;

    // Drops a leading byte-order mark; the view must outlive the parser.
    explicit JSONParser(std::string_view text);

    // The whole document; throws JSONParseError.
    JSONValue parseDocument();

private:
    JSONValue parseValue();
    JSONValue parseLiteral(std::string_view literal, JSONValue value);
    JSONValue parseNumber();
    std::string parseString();
    void appendEscape(std::string& out);
    JSONValue parseArray();
    JSONValue parseObject();

    void skipWhitespace();
    bool atEnd() const { return index_ >= bytes_.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(bytes_[index_]); }
    [[noreturn]] void fail(const std::string& message, std::size_t position) const;

    std::string_view bytes_;
    std::size_t index_ = 0;
    int depth_ = 0;
};

}  // namespace marrowdeck
