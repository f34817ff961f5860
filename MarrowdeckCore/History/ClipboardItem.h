#pragma once
// A captured piece of content (text, link or image) with its origin, dates,
// use counts, pin and folder: one row of table "item".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MarrowdeckCore/Common/HashCombine.h"
#include "MarrowdeckCore/Database/DatabaseDate.h"

namespace marrowdeck {

enum class ContentType { text, url, image };
enum class ItemSource { clipboard, screenshotFolder, screenshotClipboard, download, fileImport };

inline constexpr std::array<ContentType, 3> allContentTypes{ContentType::text, ContentType::url,
                                                            ContentType::image};
inline constexpr std::array<ItemSource, 5> allItemSources{ItemSource::clipboard, ItemSource::screenshotFolder,
                                                          ItemSource::screenshotClipboard,
                                                          ItemSource::download, ItemSource::fileImport};

// The raw texts under which the cases are stored and encoded.
std::string_view rawValue(ContentType type);
std::string_view rawValue(ItemSource source);
// None for a text that is not one of the raw values.
std::optional<ContentType> contentTypeFromRawValue(std::string_view raw);
std::optional<ItemSource> itemSourceFromRawValue(std::string_view raw);

struct ClipboardItem {
    // The names of the columns of table "item" that queries are built from.
    struct Columns {
        static constexpr std::string_view id = "id";
        static constexpr std::string_view contentType = "contentType";
        static constexpr std::string_view text = "text";
        static constexpr std::string_view source = "source";
        static constexpr std::string_view lastUsedAt = "lastUsedAt";
        static constexpr std::string_view createdAt = "createdAt";
        static constexpr std::string_view isPinned = "isPinned";
        static constexpr std::string_view contentHash = "contentHash";
        static constexpr std::string_view folderID = "folderID";
        static constexpr std::string_view useCount = "useCount";
    };
    static constexpr std::string_view databaseTableName = "item";

    std::string id;
    ContentType contentType = ContentType::text;
    std::optional<std::string> text;
    std::string preview;
    std::optional<std::string> imageFile;
    std::optional<std::string> thumbFile;
    std::optional<std::int64_t> imageWidth;
    std::optional<std::int64_t> imageHeight;
    std::optional<std::string> ocrText;
    ItemSource source = ItemSource::clipboard;
    std::optional<std::string> sourceBundleID;
    std::optional<std::string> sourceAppName;
    std::optional<std::string> originalFileName;
    Date createdAt;
    Date lastUsedAt;
    std::int64_t useCount = 0;
    bool isPinned = false;
    std::string contentHash;
    std::optional<std::string> folderID;
    std::int64_t byteSize = 0;

    ClipboardItem() = default;
    // Every field in declaration order; an absent `lastUsedAt` becomes
    // `createdAt`.
    ClipboardItem(std::string id, ContentType contentType, std::optional<std::string> text,
                  std::string preview, std::optional<std::string> imageFile,
                  std::optional<std::string> thumbFile, std::optional<std::int64_t> imageWidth,
                  std::optional<std::int64_t> imageHeight, std::optional<std::string> ocrText,
                  ItemSource source, std::optional<std::string> sourceBundleID,
                  std::optional<std::string> sourceAppName, std::optional<std::string> originalFileName,
                  Date createdAt, std::optional<Date> lastUsedAt, std::int64_t useCount, bool isPinned,
                  std::string contentHash, std::optional<std::string> folderID, std::int64_t byteSize);

    // A new text or link item for text copied at `date`: a fresh id, the
    // preview line, the content hash and the UTF-8 size of the text as given.
    static ClipboardItem textItem(const std::string& text, std::optional<std::string> sourceBundleID,
                                  std::optional<std::string> sourceAppName, Date date);

    bool isImage() const { return contentType == ContentType::image; }
    bool isScreenshot() const {
        return source == ItemSource::screenshotFolder || source == ItemSource::screenshotClipboard;
    }

    bool operator==(const ClipboardItem&) const = default;
};

}  // namespace marrowdeck

template <>
struct std::hash<marrowdeck::ClipboardItem> {
    std::size_t operator()(const marrowdeck::ClipboardItem& i) const noexcept {
        return marrowdeck::hashFields(i.id, i.contentType, i.text, i.preview, i.imageFile, i.thumbFile,
                                      i.imageWidth, i.imageHeight, i.ocrText, i.source, i.sourceBundleID,
                                      i.sourceAppName, i.originalFileName, i.createdAt, i.lastUsedAt,
                                      i.useCount, i.isPinned, i.contentHash, i.folderID, i.byteSize);
    }
};
