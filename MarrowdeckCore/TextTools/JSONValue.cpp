/*
 * Stores a JSON value as a kind tag beside a variant payload. The factories set both together, and
 * that pairing is what the accessors rely on. Strings and numbers share the std::string
 * alternative, so the tag alone tells them apart, and null carries the empty std::monostate.
 */
#include "MarrowdeckCore/TextTools/JSONValue.h"

namespace marrowdeck {

JSONValue::JSONValue() : kind_(Kind::null) {}
JSONValue::JSONValue(const JSONValue&) = default;
// Being noexcept lets a growing vector of values move its elements instead of copying whole
// subtrees.
JSONValue::JSONValue(JSONValue&&) noexcept = default;
JSONValue& JSONValue::operator=(const JSONValue&) = default;
JSONValue& JSONValue::operator=(JSONValue&&) noexcept = default;
JSONValue::~JSONValue() = default;

JSONValue::JSONValue(Kind kind, std::variant<std::monostate, bool, std::string, Array, Object> payload)
    : kind_(kind), payload_(std::move(payload)) {}

JSONValue JSONValue::object() { return JSONValue(Kind::object, Object()); }
JSONValue JSONValue::array() { return JSONValue(Kind::array, Array()); }
JSONValue JSONValue::object(Object members) { return JSONValue(Kind::object, std::move(members)); }
JSONValue JSONValue::array(Array elements) { return JSONValue(Kind::array, std::move(elements)); }
JSONValue JSONValue::string(std::string text) { return JSONValue(Kind::string, std::move(text)); }
JSONValue JSONValue::number(std::string text) { return JSONValue(Kind::number, std::move(text)); }
JSONValue JSONValue::boolean(bool value) { return JSONValue(Kind::boolean, value); }
JSONValue JSONValue::null() { return JSONValue(); }

const JSONValue::Object& JSONValue::members() const { return std::get<Object>(payload_); }
JSONValue::Object& JSONValue::members() { return std::get<Object>(payload_); }
const JSONValue::Array& JSONValue::elements() const { return std::get<Array>(payload_); }
JSONValue::Array& JSONValue::elements() { return std::get<Array>(payload_); }
// Checks the payload type, not the kind, which is why it serves strings and numbers alike.
const std::string& JSONValue::text() const { return std::get<std::string>(payload_); }
bool JSONValue::boolValue() const { return std::get<bool>(payload_); }

// Scans in document order, so {"a":1,"a":2} yields the 1. The pointer aims into this value's own
// members and dangles once that vector reallocates or the value is destroyed.
const JSONValue* JSONValue::find(std::string_view key) const {
    if (kind_ != Kind::object) return nullptr;
    for (const JSONMember& member : members()) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

// Arrays and objects compare in order, so the same members in another order are unequal. Numbers
// compare as text: 1.0 differs from 1.
bool operator==(const JSONValue& a, const JSONValue& b) {
    // The kind separates a number from a string with the same text.
    return a.kind_ == b.kind_ && a.payload_ == b.payload_;
}

}  // namespace marrowdeck
