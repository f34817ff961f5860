#pragma once
// A parsed JSON document kept the way it was written: object members stay in
// document order (duplicate keys included) and numbers keep their source text,
// so printing a parsed value never reorders keys or rounds a number.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace marrowdeck {

struct JSONMember;

class JSONValue {
public:
    enum class Kind { object, array, string, number, boolean, null };

    using Object = std::vector<JSONMember>;
    using Array = std::vector<JSONValue>;

    // null
    JSONValue();
    // Defined where JSONMember is complete, which some compilers need.
    JSONValue(const JSONValue&);
    JSONValue(JSONValue&&) noexcept;
    JSONValue& operator=(const JSONValue&);
    JSONValue& operator=(JSONValue&&) noexcept;
    ~JSONValue();

    static JSONValue object();
    static JSONValue object(Object members);
    static JSONValue array();
    static JSONValue array(Array elements);
    static JSONValue string(std::string text);
    // `text` must already be a JSON number as written (e.g. "1.50", "-2e10").
    static JSONValue number(std::string text);
    static JSONValue boolean(bool value);
    static JSONValue null();

    Kind kind() const { return kind_; }
    bool isObject() const { return kind_ == Kind::object; }
    bool isArray() const { return kind_ == Kind::array; }
    bool isString() const { return kind_ == Kind::string; }
    bool isNumber() const { return kind_ == Kind::number; }
    bool isBool() const { return kind_ == Kind::boolean; }
    bool isNull() const { return kind_ == Kind::null; }

    // Payload accessors; each throws std::bad_variant_access on the wrong kind.
    const Object& members() const;
    Object& members();
    const Array& elements() const;
    Array& elements();
    // The decoded text of a string, or the source text of a number.
    const std::string& text() const;
    bool boolValue() const;

    // The value of the first member named `key`, or nullptr (also when this
    // is not an object).
    const JSONValue* find(std::string_view key) const;

    friend bool operator==(const JSONValue& a, const JSONValue& b);

private:
    JSONValue(Kind kind, std::variant<std::monostate, bool, std::string, Array, Object> payload);

    Kind kind_;
    std::variant<std::monostate, bool, std::string, Array, Object> payload_;
};

struct JSONMember {
    std::string key;
    JSONValue value;

    friend bool operator==(const JSONMember&, const JSONMember&) = default;
};

}  // namespace marrowdeck
