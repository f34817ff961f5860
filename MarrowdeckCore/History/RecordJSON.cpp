#include "MarrowdeckCore/History/RecordJSON.h"

#include <charconv>

namespace marrowdeck {

namespace {

std::string formatJSONDate(Date date) {
    auto text = formatDatabaseDate(date);
    text[10] = 'T';
    return text + "Z";
}

// Builds an object member by member, leaving absent optionals out.
class ObjectWriter {
public:
    ObjectWriter& text(const char* key, const std::string& value) {
        return add(key, JSONValue::string(value));
    }
    ObjectWriter& text(const char* key, std::string_view value) { return text(key, std::string(value)); }
    ObjectWriter& integer(const char* key, std::int64_t value) {
        return add(key, JSONValue::number(std::to_string(value)));
    }
    ObjectWriter& boolean(const char* key, bool value) { return add(key, JSONValue::boolean(value)); }
    ObjectWriter& date(const char* key, Date value) { return text(key, formatJSONDate(value)); }

    ObjectWriter& optional(const char* key, const std::optional<std::string>& value) {
        return value ? text(key, *value) : *this;
    }
    ObjectWriter& optional(const char* key, const std::optional<std::int64_t>& value) {
        return value ? integer(key, *value) : *this;
    }
    ObjectWriter& optional(const char* key, const std::optional<Date>& value) {
        return value ? date(key, *value) : *this;
    }

    JSONValue done() { return JSONValue::object(std::move(members_)); }

private:
    ObjectWriter& add(const char* key, JSONValue value) {
        members_.push_back(JSONMember{key, std::move(value)});
        return *this;
    }
    JSONValue::Object members_;
};

class ObjectReader {
public:
    explicit ObjectReader(const JSONValue& value) : value_(value) {
        if (!value.isObject()) throw RecordDecodingError("Expected an object");
    }

    std::string text(const char* key) const { return requireKind(key, JSONValue::Kind::string).text(); }
    std::optional<std::string> optionalText(const char* key) const {
        const auto* found = present(key);
        if (!found) return std::nullopt;
        return kindOf(key, *found, JSONValue::Kind::string).text();
    }
    std::int64_t integer(const char* key) const { return toInteger(key, requireKind(key, JSONValue::Kind::number)); }
    std::optional<std::int64_t> optionalInteger(const char* key) const {
        const auto* found = present(key);
        if (!found) return std::nullopt;
        return toInteger(key, kindOf(key, *found, JSONValue::Kind::number));
    }
    bool boolean(const char* key) const { return requireKind(key, JSONValue::Kind::boolean).boolValue(); }
    Date date(const char* key) const { return toDate(key, text(key)); }
    std::optional<Date> optionalDate(const char* key) const {
        const auto value = optionalText(key);
        if (!value) return std::nullopt;
        return toDate(key, *value);
    }
    template <typename Enum, typename Parse>
    Enum enumeration(const char* key, Parse parse) const {
        const auto value = parse(text(key));
        if (!value) throw RecordDecodingError(std::string("Unknown value for key ") + key);
        return *value;
    }

private:
    const JSONValue* present(const char* key) const {
        const auto* found = value_.find(key);
        return found && !found->isNull() ? found : nullptr;
    }
    const JSONValue& requireKind(const char* key, JSONValue::Kind kind) const {
        const auto* found = value_.find(key);
        if (!found) throw RecordDecodingError(std::string("Missing key ") + key);
        return kindOf(key, *found, kind);
    }
    static const JSONValue& kindOf(const char* key, const JSONValue& value, JSONValue::Kind kind) {
        if (value.kind() != kind) throw RecordDecodingError(std::string("Wrong kind of value for key ") + key);
        return value;
    }
    static std::int64_t toInteger(const char* key, const JSONValue& value) {
        const auto& text = value.text();
        std::int64_t result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (error != std::errc() || end != text.data() + text.size()) {
            throw RecordDecodingError(std::string("Expected a whole number for key ") + key);
        }
        return result;
    }
    static Date toDate(const char* key, const std::string& text) {
        std::optional<Date> date;
        if (!text.empty() && text.back() == 'Z') date = parseDatabaseDate(std::string_view(text).substr(0, text.size() - 1));
        if (!date) throw RecordDecodingError(std::string("Invalid date for key ") + key);
        return *date;
    }

    const JSONValue& value_;
};

}  // namespace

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

ClipboardItem clipboardItemFromJSON(const JSONValue& value) {
    const ObjectReader in(value);
    ClipboardItem item;
    item.id = in.text("id");
    item.contentType = in.enumeration<ContentType>("contentType", contentTypeFromRawValue);
    item.text = in.optionalText("text");
    item.preview = in.text("preview");
    item.imageFile = in.optionalText("imageFile");
    item.thumbFile = in.optionalText("thumbFile");
    item.imageWidth = in.optionalInteger("imageWidth");
    item.imageHeight = in.optionalInteger("imageHeight");
    item.ocrText = in.optionalText("ocrText");
    item.source = in.enumeration<ItemSource>("source", itemSourceFromRawValue);
    item.sourceBundleID = in.optionalText("sourceBundleID");
    item.sourceAppName = in.optionalText("sourceAppName");
    item.originalFileName = in.optionalText("originalFileName");
    item.createdAt = in.date("createdAt");
    item.lastUsedAt = in.date("lastUsedAt");
    item.useCount = in.integer("useCount");
    item.isPinned = in.boolean("isPinned");
    item.contentHash = in.text("contentHash");
    item.folderID = in.optionalText("folderID");
    item.byteSize = in.integer("byteSize");
    return item;
}

Folder folderFromJSON(const JSONValue& value) {
    const ObjectReader in(value);
    return Folder{in.text("id"), in.text("name"), in.integer("sortIndex"), in.date("createdAt")};
}

SavedItem savedItemFromJSON(const JSONValue& value) {
    const ObjectReader in(value);
    SavedItem item;
    item.id = in.text("id");
    item.kind = in.enumeration<SavedKind>("kind", savedKindFromRawValue);
    item.title = in.text("title");
    item.value = in.optionalText("value");
    item.username = in.optionalText("username");
    item.createdAt = in.date("createdAt");
    item.lastUsedAt = in.optionalDate("lastUsedAt");
    item.useCount = in.integer("useCount");
    return item;
}

}  // namespace marrowdeck
