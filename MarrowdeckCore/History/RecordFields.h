#pragma once
// Reads the history records field by field from any source that offers the
// fields by name: a database row or a JSON object. A reader provides text,
// optionalText, integer, optionalInteger, boolean, date and optionalDate for a
// name, and invalidValue(name), which throws its own decoding error.
#include <string_view>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"

namespace marrowdeck::recordfields {

template <typename Enum, typename Reader, typename Parse>
Enum enumeration(const Reader& in, std::string_view name, Parse parse) {
    const auto value = parse(in.text(name));
    if (!value) in.invalidValue(name);
    return *value;
}

template <typename Reader>
ClipboardItem clipboardItem(const Reader& in) {
    ClipboardItem item;
    item.id = in.text("id");
    item.contentType = enumeration<ContentType>(in, "contentType", contentTypeFromRawValue);
    item.text = in.optionalText("text");
    item.preview = in.text("preview");
    item.imageFile = in.optionalText("imageFile");
    item.thumbFile = in.optionalText("thumbFile");
    item.imageWidth = in.optionalInteger("imageWidth");
    item.imageHeight = in.optionalInteger("imageHeight");
    item.ocrText = in.optionalText("ocrText");
    item.source = enumeration<ItemSource>(in, "source", itemSourceFromRawValue);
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

template <typename Reader>
Folder folder(const Reader& in) {
    return Folder{in.text("id"), in.text("name"), in.integer("sortIndex"), in.date("createdAt")};
}

// Fields are set directly: a stored record is taken as it is, not normalised
// again by the constructor.
template <typename Reader>
SavedItem savedItem(const Reader& in) {
    SavedItem item;
    item.id = in.text("id");
    item.kind = enumeration<SavedKind>(in, "kind", savedKindFromRawValue);
    item.title = in.text("title");
    item.value = in.optionalText("value");
    item.username = in.optionalText("username");
    item.createdAt = in.date("createdAt");
    item.lastUsedAt = in.optionalDate("lastUsedAt");
    item.useCount = in.integer("useCount");
    return item;
}

}  // namespace marrowdeck::recordfields
