/*
 * Converts the two enums of an item to and from their stored texts and builds items, either from a
 * full set of fields or from copied text. Both directions of the conversion share one table per
 * enum, so they cannot disagree with each other. A text item starts from the default constructor
 * and is filled field by field, bypassing the long constructor and its date fallback.
 */
#include "MarrowdeckCore/History/ClipboardItem.h"

#include <utility>

#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {

namespace {

// Position is the enum's numeric value, so the order must follow the declarations in the header:
// "url" at 1 is ContentType::url. A swap here still compiles but gives stored rows another
// meaning.
constexpr std::array<std::string_view, 3> contentTypeRawValues{"text", "url", "image"};
constexpr std::array<std::string_view, 5> itemSourceRawValues{
    "clipboard", "screenshotFolder", "screenshotClipboard", "download", "fileImport"};

// The match is exact, case included. The cast holds because the index found is the enumerator's
// value: "image" is found at i = 2, which becomes ContentType::image.
template <typename Enum, std::size_t N>
std::optional<Enum> fromRawValue(const std::array<std::string_view, N>& rawValues, std::string_view raw) {
    for (std::size_t i = 0; i < N; ++i) {
        if (rawValues[i] == raw) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

// The index is unchecked, so `type` must be a declared enumerator.
std::string_view rawValue(ContentType type) { return contentTypeRawValues[static_cast<std::size_t>(type)]; }

std::string_view rawValue(ItemSource source) { return itemSourceRawValues[static_cast<std::size_t>(source)]; }

std::optional<ContentType> contentTypeFromRawValue(std::string_view raw) {
    return fromRawValue<ContentType>(contentTypeRawValues, raw);
}

std::optional<ItemSource> itemSourceFromRawValue(std::string_view raw) {
    return fromRawValue<ItemSource>(itemSourceRawValues, raw);
}

// Inside the parentheses each name means the parameter, not the field, so value_or reads the
// `createdAt` passed in. Several neighbouring parameters share a type, and swapped arguments
// compile unnoticed.
ClipboardItem::ClipboardItem(std::string id, ContentType contentType, std::optional<std::string> text,
                             std::string preview, std::optional<std::string> imageFile,
                             std::optional<std::string> thumbFile, std::optional<std::int64_t> imageWidth,
                             std::optional<std::int64_t> imageHeight, std::optional<std::string> ocrText,
                             ItemSource source, std::optional<std::string> sourceBundleID,
                             std::optional<std::string> sourceAppName,
                             std::optional<std::string> originalFileName, Date createdAt,
                             std::optional<Date> lastUsedAt, std::int64_t useCount, bool isPinned,
                             std::string contentHash, std::optional<std::string> folderID,
                             std::int64_t byteSize)
    : id(std::move(id)),
      contentType(contentType),
      text(std::move(text)),
      preview(std::move(preview)),
      imageFile(std::move(imageFile)),
      thumbFile(std::move(thumbFile)),
      imageWidth(imageWidth),
      imageHeight(imageHeight),
      ocrText(std::move(ocrText)),
      source(source),
      sourceBundleID(std::move(sourceBundleID)),
      sourceAppName(std::move(sourceAppName)),
      originalFileName(std::move(originalFileName)),
      createdAt(createdAt),
      lastUsedAt(lastUsedAt.value_or(createdAt)),
      useCount(useCount),
      isPinned(isPinned),
      contentHash(std::move(contentHash)),
      folderID(std::move(folderID)),
      byteSize(byteSize) {}

// Pin, folder, use count and the image fields keep their defaults.
ClipboardItem ClipboardItem::textItem(const std::string& text, std::optional<std::string> sourceBundleID,
                                      std::optional<std::string> sourceAppName, Date date) {
    ClipboardItem item;
    item.id = makeUUID();
    item.contentType = TextAnalysis::isURL(text) ? ContentType::url : ContentType::text;
    item.text = text;
    item.preview = TextAnalysis::firstLine(text, TextAnalysis::previewLength);
    item.source = ItemSource::clipboard;
    item.sourceBundleID = std::move(sourceBundleID);
    item.sourceAppName = std::move(sourceAppName);
    item.createdAt = date;
    // Set explicitly, as the default constructor does not derive it from `createdAt`.
    item.lastUsedAt = date;
    item.contentHash = ContentHasher::textHash(text);
    // Bytes, not characters: "é" in UTF-8 counts 2 when precomposed.
    item.byteSize = static_cast<std::int64_t>(text.size());
    return item;
}

}  // namespace marrowdeck
