/*
 * Converts history records to JSON objects and back. Encoding chains calls on a writer that
 * collects members in call order and finally hands them over as one object. Decoding wraps the
 * JSON value in a reader that offers typed access by key, and the shared field readers, which also
 * serve database rows, drive it. The keys written here must therefore equal the names those
 * readers ask for. The first missing, mistyped or unparsable field ends decoding with an
 * exception, so no partly filled record is returned.
 */
#include "MarrowdeckCore/History/RecordJSON.h"

#include <charconv>

#include "MarrowdeckCore/History/RecordFields.h"

namespace marrowdeck {

namespace {

// Index 10 is the place between the day and the time: "2024-03-05 09:07:00.250" becomes
// "2024-03-05T09:07:00.250Z". The text must be at least 11 characters long for this write.
std::string formatJSONDate(Date date) {
    auto text = formatDatabaseDate(date);
    text[10] = 'T';
    return text + "Z";
}

// Builds an object member by member, leaving absent optionals out.
class ObjectWriter {
public:
    ObjectWriter& text(std::string_view key, const std::string& value) {
        return add(key, JSONValue::string(value));
    }
    // The explicit std::string selects the overload above; passing the view on unchanged would
    // call this one again without end.
    ObjectWriter& text(std::string_view key, std::string_view value) { return text(key, std::string(value)); }
    ObjectWriter& integer(std::string_view key, std::int64_t value) {
        // The number is handed over as decimal text, so large values such as 9007199254740993 are
        // not rounded through a double.
        return add(key, JSONValue::number(std::to_string(value)));
    }
    ObjectWriter& boolean(std::string_view key, bool value) { return add(key, JSONValue::boolean(value)); }
    ObjectWriter& date(std::string_view key, Date value) { return text(key, formatJSONDate(value)); }

    ObjectWriter& optional(std::string_view key, const std::optional<std::string>& value) {
        // An absent value adds no member at all, not even a null, and the chain goes on.
        return value ? text(key, *value) : *this;
    }
    ObjectWriter& optional(std::string_view key, const std::optional<std::int64_t>& value) {
        return value ? integer(key, *value) : *this;
    }
    ObjectWriter& optional(std::string_view key, const std::optional<Date>& value) {
        return value ? date(key, *value) : *this;
    }

    // Moves the members out, so this must be the last call on a writer.
    JSONValue done() { return JSONValue::object(std::move(members_)); }

private:
    ObjectWriter& add(std::string_view key, JSONValue value) {
        // Nothing checks for a key added twice; the callers name each key once.
        members_.push_back(JSONMember{std::string(key), std::move(value)});
        return *this;
    }
    JSONValue::Object members_;
};

// The reader that the recordfields templates expect. It keeps only a reference to the JSON value,
// which must outlive it; the callers below use it as a temporary within one expression.
class ObjectReader {
public:
    explicit ObjectReader(const JSONValue& value) : value_(value) {
        // Checked up front, so the accessors can look up keys without asking again whether this is
        // an object.
        if (!value.isObject()) throw RecordDecodingError("Expected an object");
    }

    std::string text(std::string_view key) const { return requireKind(key, JSONValue::Kind::string).text(); }
    std::optional<std::string> optionalText(std::string_view key) const {
        const auto* found = present(key);
        if (!found) return std::nullopt;
        // A value that is there but of another kind is an error, not an absent field.
        return kindOf(key, *found, JSONValue::Kind::string).text();
    }
    std::int64_t integer(std::string_view key) const {
        return toInteger(key, requireKind(key, JSONValue::Kind::number));
    }
    std::optional<std::int64_t> optionalInteger(std::string_view key) const {
        const auto* found = present(key);
        if (!found) return std::nullopt;
        return toInteger(key, kindOf(key, *found, JSONValue::Kind::number));
    }
    bool boolean(std::string_view key) const {
        return requireKind(key, JSONValue::Kind::boolean).boolValue();
    }
    Date date(std::string_view key) const { return toDate(key, text(key)); }
    // Only a missing key or null counts as absent. An empty text is present and fails as an
    // invalid date.
    std::optional<Date> optionalDate(std::string_view key) const {
        const auto value = optionalText(key);
        if (!value) return std::nullopt;
        return toDate(key, *value);
    }
    // Must not return: recordfields::enumeration dereferences its empty optional right after this
    // call.
    [[noreturn]] void invalidValue(std::string_view key) const {
        throw RecordDecodingError("Unknown value for key " + std::string(key));
    }

private:
    // Folds a missing key and an explicit null into one null pointer for the optional accessors.
    const JSONValue* present(std::string_view key) const {
        const auto* found = value_.find(key);
        return found && !found->isNull() ? found : nullptr;
    }
    // Null is not folded into absence here: a required key holding null passes the lookup and then
    // fails in kindOf as the wrong kind of value.
    const JSONValue& requireKind(std::string_view key, JSONValue::Kind kind) const {
        const auto* found = value_.find(key);
        if (!found) throw RecordDecodingError("Missing key " + std::string(key));
        return kindOf(key, *found, kind);
    }
    static const JSONValue& kindOf(std::string_view key, const JSONValue& value, JSONValue::Kind kind) {
        if (value.kind() != kind)
            throw RecordDecodingError("Wrong kind of value for key " + std::string(key));
        return value;
    }
    static std::int64_t toInteger(std::string_view key, const JSONValue& value) {
        const auto& text = value.text();
        std::int64_t result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        // Parsing must succeed and use up the whole text. "12" passes, while "1.5" and "1e3" stop
        // after the 1 and are refused, as is a number beyond 64 bits.
        if (error != std::errc() || end != text.data() + text.size()) {
            throw RecordDecodingError("Expected a whole number for key " + std::string(key));
        }
        return result;
    }
    static Date toDate(std::string_view key, const std::string& text) {
        std::optional<Date> date;
        // The closing Z is required and cut off before parsing; without it the date stays empty
        // and the error below is thrown. The emptiness check comes first because back() on an
        // empty string is undefined.
        if (!text.empty() && text.back() == 'Z')
            date = parseDatabaseDate(std::string_view(text).substr(0, text.size() - 1));
        if (!date) throw RecordDecodingError("Invalid date for key " + std::string(key));
        return *date;
    }

    const JSONValue& value_;
};

}  // namespace

// A key that differs from its name in recordfields::clipboardItem would make decoding fail for a
// required field, but silently drop the value of an optional one.
JSONValue toJSON(const ClipboardItem& item) {
    return ObjectWriter()
        .text("id", item.id)
        .text("contentType", rawValue(item.contentType))
        .optional("text", item.text)
        .text("preview", item.preview)
        .optional("imageFile", item.imageFile)
        .optional("thumbFile", item.thumbFile)
        .optional("imageWidth", item.imageWidth)
        .optional("imageHeight", item.imageHeight)
        .optional("ocrText", item.ocrText)
        .text("source", rawValue(item.source))
        .optional("sourceBundleID", item.sourceBundleID)
        .optional("sourceAppName", item.sourceAppName)
        .optional("originalFileName", item.originalFileName)
        .date("createdAt", item.createdAt)
        .date("lastUsedAt", item.lastUsedAt)
        .integer("useCount", item.useCount)
        .boolean("isPinned", item.isPinned)
        .text("contentHash", item.contentHash)
        .optional("folderID", item.folderID)
        .integer("byteSize", item.byteSize)
        .done();
}

JSONValue toJSON(const Folder& folder) {
    return ObjectWriter()
        .text("id", folder.id)
        .text("name", folder.name)
        .integer("sortIndex", folder.sortIndex)
        .date("createdAt", folder.createdAt)
        .done();
}

// Unlike in a clipboard item, lastUsedAt is optional here, and its key is left out when there is
// no date.
JSONValue toJSON(const SavedItem& item) {
    return ObjectWriter()
        .text("id", item.id)
        .text("kind", rawValue(item.kind))
        .text("title", item.title)
        .optional("value", item.value)
        .optional("username", item.username)
        .date("createdAt", item.createdAt)
        .optional("lastUsedAt", item.lastUsedAt)
        .integer("useCount", item.useCount)
        .done();
}

// The returned record owns copies of its texts, so the JSON value may be destroyed afterwards.
ClipboardItem clipboardItemFromJSON(const JSONValue& value) {
    return recordfields::clipboardItem(ObjectReader(value));
}

Folder folderFromJSON(const JSONValue& value) { return recordfields::folder(ObjectReader(value)); }

SavedItem savedItemFromJSON(const JSONValue& value) { return recordfields::savedItem(ObjectReader(value)); }

}  // namespace marrowdeck
