// Editing an item's text, which can make it the same content as another row:
// the two are then merged into the edited one.
#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/ItemQueries.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {

namespace q = itemqueries;

std::optional<ClipboardItem> HistoryRepository::editText(const std::string& id,
                                                         const std::string& newText) const {
    return pool().write([&](const Connection& connection) -> std::optional<ClipboardItem> {
        auto item = q::findByID(connection, id);
        if (!item || item->isImage()) return std::nullopt;
        // Equal under canonical equivalence: nothing to write.
        if (item->text && unicode::toNFC(*item->text) == unicode::toNFC(newText)) return item;

        const auto newHash = ContentHasher::textHash(newText);
        if (newHash != item->contentHash) {
            const auto other = q::findByHash(connection, newHash);
            if (other && other->id != item->id && !other->isImage()) {
                item->isPinned = item->isPinned || other->isPinned;
                if (!item->folderID) item->folderID = other->folderID;
                item->useCount += other->useCount;
                // Deleted first, so that the hash stays unique throughout.
                q::deleteByIDs(connection, {other->id});
            }
        }

        item->text = newText;
        item->preview = TextAnalysis::firstLine(newText, TextAnalysis::previewLength);
        item->contentType = TextAnalysis::isURL(newText) ? ContentType::url : ContentType::text;
        item->contentHash = newHash;
        item->byteSize = static_cast<std::int64_t>(newText.size());
        updateRecord(connection, *item);
        return item;
    });
}

}  // namespace marrowdeck
